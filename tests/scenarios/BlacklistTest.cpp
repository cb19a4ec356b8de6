#include "tests/scenarios/LiveLoop.h"
#include "tests/support/Waiting.h"

using namespace std::chrono_literals;

namespace {

const QString kAnchorPhone = "13800000008"; // a member with no demo live of his own
const QString kAnchorName = "老周";
const QString kViewerName = "橘子汽水";

/// An anchor on air and a viewer in his live: the anchor blocks the viewer from his user card, finds him in the
/// message centre's blacklist once the live is over and swipes him away there; in the next live the viewer speaks.
class Blacklist : public LiveLoop {
protected:
    void SetUp() override {
        LiveLoop::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(signIn(anchor(), kAnchorPhone, "123456"));
        ASSERT_NO_FATAL_FAILURE(signIn(viewer(), "13800000005", "123456"));
    }

    /// The anchor goes on air from the tab bar's publish button and the viewer opens his live.
    void goLiveAndJoin() {
        ASSERT_TRUE(anchor().click("tab.publish"));
        ASSERT_TRUE(waitUntil([&] { return anchor().read("publishChooser", "settled").toBool(); }));
        ASSERT_TRUE(anchor().click("chooseLive"));
        ASSERT_TRUE(anchor().clickFor("publishButton", "liveRoom", 60s));
        ASSERT_TRUE(waitUntil([&] { return anchor().read("liveRoom", "videoShown").toBool(); }, 60s));
        ASSERT_TRUE(serverLists(kAnchorName, kAnchorPhone));
        // The viewer's lists were had before the live began: he opens the application again, signed in.
        viewer().stop();
        ASSERT_TRUE(viewer().start()) << viewer().error().toStdString();
        ASSERT_TRUE(viewer().waitFor("tabBar"));
        ASSERT_TRUE(openLiveOf(viewer(), kAnchorName));
    }

    /// The anchor ends his live and leaves its figures: 完成 takes him back past the publish form.
    void endLive() {
        ASSERT_TRUE(anchor().clickFor("closeRoom", "endLive"));
        ASSERT_TRUE(anchor().click("endLive"));
        ASSERT_TRUE(anchor().waitFor("endFigures", 30s));
        ASSERT_TRUE(anchor().click("endDone"));
        if (!waitUntil(
                [&] {
                    return !anchor().has("endFigures") && !anchor().has("liveRoom") && !anchor().has("publishLive");
                },
                20s)) {
            photograph(anchor(), "blacklist-end-stays");
            FAIL() << "the ended live stays, among " << anchor().names("").join(" ").toStdString();
        }
    }

    /// Whether the room's comment list in that window shows the words within the limit.
    static bool shows(AppProcess& app, const QString& words, std::chrono::milliseconds limit) {
        return waitUntil(
            [&] {
                const QStringList texts = app.texts("commentList");
                return std::any_of(texts.begin(), texts.end(),
                                   [&](const QString& text) { return text.contains(words); });
            },
            limit);
    }

    /// The blacklist's row of the member of that name, once it shows; empty when it does not within the limit.
    QString blockedRow(const QString& nickname, std::chrono::milliseconds limit = 20s) {
        QString found;
        (void)waitUntil(
            [&] {
                for (const QString& name : anchor().names("blackRow."))
                    if (anchor().read(name, "record.nickname").toString() == nickname)
                        found = name;
                return !found.isEmpty();
            },
            limit);
        return found;
    }
};

TEST_F(Blacklist, ABlockedViewerIsSwipedOutOfTheBlacklistAndMayCommentAgain) {
    ASSERT_NO_FATAL_FAILURE(goLiveAndJoin());
    const QString face = audienceFace(anchor(), kViewerName);
    ASSERT_FALSE(face.isEmpty()) << anchor().names("audience.").join(" ").toStdString();
    ASSERT_TRUE(anchor().click(face));
    ASSERT_TRUE(anchor().click("cardBlacklist"));
    ASSERT_TRUE(waitUntil([&] { return anchor().read("cardBlacklist", "text").toString() == "取消拉黑"; }, 10s))
        << anchor().read("cardBlacklist", "text").toString().toStdString();
    photograph(anchor(), "blacklist-card");

    // The viewer is told, and may not write.
    ASSERT_TRUE(viewer().waitFor("alert", 20s));
    EXPECT_TRUE(viewer().texts("alert").join(" ").contains("您已经被拉黑了"))
        << viewer().texts("alert").join(" ").toStdString();
    photograph(viewer(), "blacklist-told");
    ASSERT_TRUE(viewer().click("promptButton0"));
    // Asked to write, the room opens no bar.
    ASSERT_TRUE(viewer().click("commentButton"));
    EXPECT_FALSE(viewer().waitFor("commentField", 3s));
    photograph(viewer(), "blacklist-refused");

    // The anchor finds him among the blocked and swipes him away; he is still gone when the list is opened again.
    ASSERT_TRUE(anchor().click("cardClose"));
    ASSERT_NO_FATAL_FAILURE(endLive());
    if (!anchor().clickFor("tab.2", "messageEntry.4", 20s)) {
        photograph(anchor(), "blacklist-no-tabs");
        FAIL() << "no message tab, among " << anchor().names("").join(" ").toStdString();
    }
    ASSERT_TRUE(anchor().clickFor("messageEntry.4", "blackList", 10s));
    const QString row = blockedRow(kViewerName);
    ASSERT_FALSE(row.isEmpty()) << anchor().texts("blackRows").join(" | ").toStdString();
    ASSERT_TRUE(anchor().drag("blackRowContent", {0.8, 0.5}, {-150, 0}, row));
    ASSERT_TRUE(waitUntil([&] { return anchor().read("blackRowContent", "x", row).toDouble() == -80; }, 5s))
        << "the row stays open on 删除, at " << anchor().read("blackRowContent", "x", row).toDouble();
    photograph(anchor(), "blacklist-swiped");
    const int held = anchor().read("blackRows", "count").toInt();
    ASSERT_TRUE(anchor().click("blackRowDelete", row));
    // The list keeps the rows it may use again, undrawn, under their names: its count tells what it holds.
    ASSERT_TRUE(waitUntil([&] { return anchor().read("blackRows", "count").toInt() == held - 1; }, 10s));
    ASSERT_TRUE(anchor().click("backButton"));
    ASSERT_TRUE(waitUntil([&] { return !anchor().has("blackList"); }, 5s));
    ASSERT_TRUE(anchor().clickFor("messageEntry.4", "blackList", 10s));
    ASSERT_TRUE(waitUntil([&] { return !anchor().has("firstLoad"); }, 20s));
    EXPECT_TRUE(blockedRow(kViewerName, 3s).isEmpty()) << anchor().texts("blackRows").join(" | ").toStdString();
    EXPECT_FALSE(anchor().has("blackRow.0")) << "he was the only one";
    photograph(anchor(), "blacklist-emptied");

    // In his next live, the anchor reads what the viewer writes.
    ASSERT_TRUE(anchor().click("backButton"));
    ASSERT_TRUE(anchor().click("tab.0"));
    ASSERT_NO_FATAL_FAILURE(goLiveAndJoin());
    ASSERT_TRUE(comment(viewer(), "又能说话了"));
    EXPECT_TRUE(shows(anchor(), "又能说话了", 30s)) << anchor().texts("commentList").join(" | ").toStdString();
    photograph(anchor(), "blacklist-comment-again");
}

} // namespace
