#include "tests/scenarios/LiveLoop.h"
#include "tests/support/Waiting.h"

#include <cmath>

using namespace std::chrono_literals;

namespace {

const QString kAnchorPhone = "13800000008"; // a member with no demo live of his own
const QString kAnchorName = "老周";
const QString kViewerPhone = "13900000123";
const QString kViewerPassword = "secret9";

} // namespace

TEST_F(LiveLoop, AnAnchorAndANewViewerMeetInALiveAndItsReplay) {
    signIn(anchor(), kAnchorPhone, "123456");
    qint64 spent = 0;   // by the viewer on gifts
    qint64 given = 0;   // by the anchor in envelopes
    qint64 grabbed = 0; // by the viewer from envelopes

    // The anchor goes on air from the tab bar's publish button.
    ASSERT_TRUE(anchor().click("tab.publish"));
    ASSERT_TRUE(waitUntil([&] { return anchor().read("publishChooser", "settled").toBool(); }));
    ASSERT_TRUE(anchor().click("chooseLive"));
    ASSERT_TRUE(anchor().waitFor("publishLive"));
    // The form slides in, and takes no tap until it has come to rest.
    // The form opens the anchor's own room, which hosts his broadcast; he is on air once his picture goes out.
    ASSERT_TRUE(anchor().clickFor("publishButton", "liveRoom", 60s))
        << "the form took no tap, among " << anchor().names("").join(" ").toStdString();
    if (!waitUntil([&] { return anchor().read("liveRoom", "videoShown").toBool(); }, 60s)) {
        photograph(anchor(), "not-on-air");
        FAIL() << "not on air, among " << anchor().names("").join(" ").toStdString() << "\n"
               << anchor().log().right(2000).toStdString() << "\n"
               << (backendLog += backend.readLog()).right(3000).toStdString();
    }
    photograph(anchor(), "on-air");
    // His picture shows in his own room before the server lists the live; the viewer's lists come from the server.
    ASSERT_TRUE(serverLists(kAnchorName, kAnchorPhone));

    // A new member joins once the live is on, so that his first home page lists it.
    ASSERT_NO_FATAL_FAILURE(registerMember(viewer(), kViewerPhone, kViewerPassword, "新来的鱼"));
    photograph(viewer(), "home");
    const qint64 anchorCoins = coins(kAnchorPhone);
    const qint64 viewerCoins = coins(kViewerPhone, kViewerPassword);
    ASSERT_GE(anchorCoins, 0);
    ASSERT_GE(viewerCoins, 0);

    // The viewer finds the live on the home tab and watches it: the picture moves, and it is the anchor's camera.
    ASSERT_TRUE(openLiveOf(viewer(), kAnchorName));
    ASSERT_TRUE(viewer().waitFor("roomVideo", 60s));
    EXPECT_TRUE(pictureMoves(viewer(), 20s));
    const QImage preview = anchor().grab("roomVideo");
    EXPECT_GT(likeness(viewer().grab("roomVideo"), preview), 0.8) << "the viewer sees another picture";
    photograph(viewer(), "watching");

    // A comment from the viewer reaches the other window through the room server.
    const QString words = "主播好，第一次来";
    ASSERT_TRUE(comment(viewer(), words));
    EXPECT_TRUE(waitUntil([&] { return anchor().texts("commentList").contains(words); }, 30s))
        << anchor().texts("commentList").join(" | ").toStdString();
    photograph(anchor(), "comment");

    // An envelope from the anchor: the viewer's card comes up by itself; the grab shows the amount and the lucky
    // list, and follows the anchor. Reopened from its comment row, it shows the same amount and pays nothing more.
    ASSERT_TRUE(anchor().click("envelopeButton"));
    ASSERT_TRUE(anchor().waitFor("handOutCard"));
    const qint64 envelopePrice = anchor().read("handOutCard", "card.priceDigits").toString().toLongLong();
    EXPECT_GT(envelopePrice, 0);
    ASSERT_TRUE(anchor().click("sendEnvelope"));
    ASSERT_TRUE(waitUntil([&] { return !anchor().has("handOutCard"); }))
        << anchor().read("handOutCard", "card.toast").toString().toStdString();
    given += envelopePrice;

    // The card closes itself after a while: a late grab opens it again from its row.
    ASSERT_TRUE(viewer().waitFor("envelopeRow", 60s)) << viewer().log().right(2000).toStdString();
    if (!viewer().has("grabCard")) {
        ASSERT_TRUE(viewer().click("envelopeRow"));
    }
    ASSERT_TRUE(viewer().click("grabButton"));
    ASSERT_TRUE(viewer().waitFor("envelopeAmount")) << viewer().read("grabCard", "card.toast").toString().toStdString()
                                                    << " among " << viewer().names("").join(" ").toStdString();
    const QString amount = viewer().read("grabCard", "card.amountDigits").toString();
    EXPECT_GT(amount.toLongLong(), 0) << viewer().read("grabCard", "card.amountText").toString().toStdString();
    EXPECT_TRUE(waitUntil([&] { return viewer().texts("luckyList").contains(QStringLiteral("新来的鱼")); }))
        << viewer().texts("luckyList").join(" | ").toStdString();
    EXPECT_TRUE(waitUntil([&] { return viewer().read("liveRoom", "visit.anchorFollow.followed").toBool(); }))
        << "grabbing the anchor's envelope follows the anchor";
    grabbed += amount.toLongLong();
    photograph(viewer(), "envelope");

    ASSERT_TRUE(viewer().clickAt("envelopeCover", {0.5, 0.03}));
    ASSERT_TRUE(waitUntil([&] { return !viewer().has("grabCard"); }));
    ASSERT_TRUE(viewer().click("envelopeRow"));
    ASSERT_TRUE(viewer().waitFor("envelopeAmount"));
    EXPECT_EQ(viewer().read("grabCard", "card.amountDigits").toString(), amount);
    ASSERT_TRUE(viewer().clickAt("envelopeCover", {0.5, 0.03}));
    ASSERT_TRUE(waitUntil([&] { return !viewer().has("grabCard"); }));

    // A gift from the viewer, paid from what the envelope brought: the coins go down by its price, once.
    ASSERT_TRUE(viewer().click("giftButton"));
    ASSERT_TRUE(viewer().waitFor("giftPanel"));
    const auto balance = [&] { return viewer().read("giftPanel", "panel.goldcoin").toInteger(-1); };
    const qint64 before = viewerCoins + grabbed;
    ASSERT_TRUE(waitUntil([&] { return balance() == before; })) << balance() << " coins, not " << before;
    const qint64 price = viewer().read("giftCell.0", "price").toString().remove(QStringLiteral("金币")).toLongLong();
    ASSERT_GT(price, 0);
    ASSERT_LE(price, before) << "the viewer cannot pay for the first gift";
    ASSERT_TRUE(viewer().click("giftCell.0"));
    ASSERT_TRUE(viewer().click("giftSend"));
    EXPECT_TRUE(waitUntil([&] { return balance() == before - price; })) << balance();
    spent += price;
    photograph(anchor(), "gift");
    ASSERT_TRUE(viewer().click("giftPanelOutside"));
    ASSERT_TRUE(waitUntil([&] { return !viewer().has("giftPanel"); }));

    // The anchor ends: both windows say so.
    // His own envelope's card may still be up over the room: the first tap then closes it.
    ASSERT_TRUE(anchor().clickFor("closeRoom", "endLive"));
    ASSERT_TRUE(anchor().click("endLive"));
    EXPECT_TRUE(anchor().waitFor("endFigures", 30s));
    // The viewer is told, and asked whether to go on to another live.
    EXPECT_TRUE(waitUntil(
        [&] { return viewer().read("roomAlertText", "text").toString().contains(QStringLiteral("直播已经结束")); },
        60s));
    photograph(anchor(), "ended");

    // The viewer leaves the ended room and finds the ended live on the found tab, which lists the newest first; its
    // tile opens the replay, which plays with the comment at its time.
    ASSERT_TRUE(viewer().click("alertQuit"));
    ASSERT_TRUE(waitUntil([&] { return !viewer().has("liveRoom"); }));
    ASSERT_TRUE(viewer().click("tab.1"));
    QString tile;
    ASSERT_TRUE(waitUntil([&] {
        for (const QString& name : viewer().names("foundLive."))
            if (viewer().read(name, "record.name").toString() == kAnchorName) {
                tile = name;
                return true;
            }
        return false;
    })) << viewer().names("").join(" ").toStdString();
    ASSERT_TRUE(viewer().click(tile));
    ASSERT_TRUE(viewer().waitFor("replayControls", 60s))
        << viewer().names("").join(" ").toStdString() << viewer().texts("liveEnd").join("|").toStdString()
        << viewer().log().right(3000).toStdString() << (backendLog += backend.readLog()).right(3000).toStdString();
    const auto playing = [&] { return viewer().read("replayControls", "playback.playing").toBool(); };
    if (!waitUntil(playing, 10s)) {
        ASSERT_TRUE(viewer().click("replayPlay"));
        EXPECT_TRUE(waitUntil(playing));
    }
    // A short replay may end before a slow check: its picture and its comment are watched for together. The comment
    // stands at the time it was sent into the live, and a loaded machine makes the live before it long: it is waited
    // for until the replay has played to its end.
    const auto playback = [&](const char* property) {
        return viewer().read("replayControls", QStringLiteral("playback.") + property);
    };
    const double length = playback("duration").toDouble();
    const auto limit = 20s + std::chrono::seconds(std::isfinite(length) ? qint64(length) : 0);
    const QImage first = videoMiddle(viewer());
    bool moved = false;
    bool commented = false;
    bool ended = false;
    double at = 0;
    EXPECT_TRUE(waitUntil(
                    [&] {
                        moved = moved || likeness(first, videoMiddle(viewer())) < 0.995;
                        at = playback("position").toDouble();
                        commented = commented || viewer().texts("commentList").contains(words);
                        ended = !viewer().has("replayControls") || playback("hasEnded").toBool();
                        return (moved && commented) || ended;
                    },
                    limit) &&
                moved && commented)
        << "the picture " << (moved ? "moved" : "stood still") << "; the comment "
        << (commented ? "came" : "did not come") << " by " << at << " s of " << length << " s"
        << (ended ? ", the end" : "");
    photograph(viewer(), "replay");

    // The coins add up: what the viewer spent on gifts is gone from him, once, and what he grabbed has arrived; the
    // anchor's envelope cost him only what was grabbed, since the live's end returned the rest. Only the viewer
    // takes from it. (An anchor's gifts are earnings, not coins.)
    EXPECT_GT(given, grabbed);
    EXPECT_EQ(coins(kViewerPhone, kViewerPassword), viewerCoins - spent + grabbed);
    EXPECT_EQ(coins(kAnchorPhone), anchorCoins - grabbed);
}
