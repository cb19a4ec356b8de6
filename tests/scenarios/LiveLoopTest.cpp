#include "tests/scenarios/LiveLoop.h"
#include "tests/support/Waiting.h"

using namespace std::chrono_literals;

namespace {

const QString kAnchorPhone = "13800000008"; // a member with no demo live of his own
const QString kAnchorName = "老周";
// A demo live that both windows watch while the anchor cannot go on air from the tab bar.
const QString kDemoAnchorName = "夜航星";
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
    const bool onAir = stepReady("go live", anchor(), "publishLive");
    if (onAir) {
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
    } else {
        // Both watch a demo live instead, so that what crosses between them is still proved. The way on from the
        // chooser may have left the window in a room of its own: the anchor steps back out of it first.
        photograph(anchor(), "not-on-air");
        if (anchor().has("liveRoom")) {
            if (anchor().has("audienceGuide"))
                (void)anchor().click("audienceGuide");
            ASSERT_TRUE(anchor().click("closeRoom"));
            ASSERT_TRUE(waitUntil([&] { return !anchor().has("liveRoom"); }));
        }
        ASSERT_TRUE(openLiveOf(anchor(), kDemoAnchorName));
    }

    // A new member joins once the live is on, so that his first home page lists it.
    ASSERT_NO_FATAL_FAILURE(registerMember(viewer(), kViewerPhone, kViewerPassword, "新来的鱼"));
    photograph(viewer(), "home");
    const qint64 anchorCoins = coins(kAnchorPhone);
    const qint64 viewerCoins = coins(kViewerPhone, kViewerPassword);
    ASSERT_GE(anchorCoins, 0);
    ASSERT_GE(viewerCoins, 0);

    // The viewer finds the live on the home tab and watches it: the picture moves, and it is the anchor's camera.
    ASSERT_TRUE(openLiveOf(viewer(), onAir ? kAnchorName : kDemoAnchorName));
    ASSERT_TRUE(viewer().waitFor("roomVideo", 60s));
    EXPECT_TRUE(pictureMoves(viewer(), 20s));
    if (onAir) {
        const QImage preview = anchor().grab("roomVideo");
        EXPECT_GT(likeness(viewer().grab("roomVideo"), preview), 0.8) << "the viewer sees another picture";
    }
    photograph(viewer(), "watching");

    // A comment from the viewer reaches the other window through the room server.
    const QString words = "主播好，第一次来";
    ASSERT_TRUE(comment(viewer(), words));
    EXPECT_TRUE(waitUntil([&] { return anchor().texts("commentList").contains(words); }, 30s))
        << anchor().texts("commentList").join(" | ").toStdString();
    photograph(anchor(), "comment");

    // A gift from the viewer: the viewer's coins go down by its price, once.
    if (stepReady("gift", viewer(), "giftButton")) {
        ASSERT_TRUE(viewer().click("giftButton"));
        ASSERT_TRUE(viewer().waitFor("giftPanel"));
        const int before = viewer().read("giftBalance", "text").toString().toInt();
        const int price = viewer().read("giftCell.0", "record.price").toInt();
        ASSERT_TRUE(viewer().click("giftCell.0"));
        ASSERT_TRUE(viewer().click("giftSend"));
        EXPECT_TRUE(
            waitUntil([&] { return viewer().read("giftBalance", "text").toString().toInt() == before - price; }));
        spent += price;
        photograph(anchor(), "gift");
    }

    // An envelope from the anchor, grabbed by the viewer from the comments.
    if (onAir && stepReady("envelope", anchor(), "envelopeButton")) {
        ASSERT_TRUE(anchor().click("envelopeButton"));
        ASSERT_TRUE(anchor().click("sendEnvelope"));
        ASSERT_TRUE(viewer().click("envelopeRow"));
        ASSERT_TRUE(viewer().click("grabButton"));
        EXPECT_TRUE(viewer().waitFor("envelopeAmount"));
        given += anchor().read("sendEnvelope", "amount").toInt();
        grabbed += viewer().read("envelopeAmount", "text").toString().toInt();
        photograph(viewer(), "envelope");
    }

    if (onAir) {
        // The anchor ends: both windows say so.
        ASSERT_TRUE(anchor().click("closeRoom"));
        ASSERT_TRUE(anchor().waitFor("endLive"));
        ASSERT_TRUE(anchor().click("endLive"));
        EXPECT_TRUE(anchor().waitFor("endFigures", 30s));
        // The viewer is told, and asked whether to go on to another live.
        EXPECT_TRUE(waitUntil(
            [&] { return viewer().read("roomAlertText", "text").toString().contains(QStringLiteral("直播已经结束")); },
            60s));
        photograph(anchor(), "ended");

        // The replay plays, with the comment at its time.
        if (stepReady("replay", viewer(), "replayPlay")) {
            ASSERT_TRUE(viewer().click("replayPlay"));
            EXPECT_TRUE(pictureMoves(viewer(), 20s));
            EXPECT_TRUE(waitUntil([&] { return viewer().texts("commentList").contains(words); }, 60s));
            photograph(viewer(), "replay");
        }
    }

    // The coins add up: what the viewer spent on gifts and what the anchor handed out in envelopes are gone from
    // them, once; what the viewer grabbed has arrived. (An anchor's gifts are earnings, not coins.)
    EXPECT_EQ(coins(kViewerPhone, kViewerPassword), viewerCoins - spent + grabbed);
    EXPECT_EQ(coins(kAnchorPhone), anchorCoins - given);
}
