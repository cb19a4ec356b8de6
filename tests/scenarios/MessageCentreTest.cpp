#include "tests/scenarios/LiveLoop.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/Waiting.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kSecondName = "阿紫";

/// Two members in two windows: the second likes, comments on and follows the first member's new photo, and the first
/// sees it in his message centre without a restart, then answers from there.
class MessageCentre : public LiveLoop {
protected:
    // The windows hear of new doings at their next read of the counters: every two seconds here, not every twenty,
    // so that the test waits for the reads and not for the interval.
    MessageCentre() { backend.addArguments({"--read-message-seconds", "2"}); }

    void SetUp() override {
        LiveLoop::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(signIn(first(), "13800000008", "123456"));
        ASSERT_NO_FATAL_FAILURE(signIn(second(), "13800000007", "123456"));
    }

    AppProcess& first() { return anchor(); }
    AppProcess& second() { return viewer(); }

    /// The text of the badge on a message centre row, empty while it hides.
    static QString badge(AppProcess& app, int row) {
        const QString name = QString("messageBadge.%1").arg(row);
        return app.has(name) ? app.texts(name).value(0) : QString();
    }

    /// Goes back one screen, as the bar's back button does.
    static bool back(AppProcess& app) { return app.key("Esc"); }
};

TEST_F(MessageCentre, TheOtherMembersDoingsRaiseTheBadgesWithoutARestartAndTheAnswerReachesHisWindow) {
    ASSERT_TRUE(first().clickFor("tab.2", "messageEntry.3"));
    EXPECT_TRUE(badge(first(), 3).isEmpty()) << "nobody has praised anything yet";

    // The second member acts on the first member's new photo, as his own application would ask the server.
    ASSERT_TRUE(signInThroughApi(*client, "13800000008"));
    const QString firstId = ZRLiveLoginUser::loginUser()->memberid;
    const auto photo = publishPhotoThroughApi(*client, "周末的湖边");
    ASSERT_TRUE(photo);
    ASSERT_TRUE(signInThroughApi(*client, "13800000007"));
    QObject owner;
    int done = 0;
    const auto count = [&](const auto&) { ++done; };
    const auto fail = [](const ApiError& error) { ADD_FAILURE() << error.text().toStdString(); };
    client->likePhotoOrVideo(photo->scid, 1, {.context = &owner, .success = count, .failure = fail});
    client->sendComment(photo->scid, "湖水真清", {}, {.context = &owner, .success = count, .failure = fail});
    client->attentionUserWithId(firstId, {.context = &owner, .success = count, .failure = fail});
    ASSERT_TRUE(waitUntil([&] { return done == 3; }));

    // The first window hears of it at its next read of the counters, without being touched.
    ASSERT_TRUE(waitUntil(
        [&] { return !badge(first(), 3).isEmpty() && !badge(first(), 2).isEmpty() && !badge(first(), 1).isEmpty(); },
        90s))
        << first().texts("messageCentre").join(" | ").toStdString();
    EXPECT_TRUE(first().has("redDot.2"));
    photograph(first(), "centre-badges");

    // Each list shows the second member's row and its badge goes. A tap may land while a screen still slides: each
    // is given until its list shows.
    ASSERT_TRUE(first().clickFor("messageEntry.3", "messageRow.0"));
    EXPECT_TRUE(first().texts("messageRow.0").join(" ").contains(kSecondName));
    ASSERT_TRUE(back(first()));
    ASSERT_TRUE(first().waitFor("messageEntry.1"));
    EXPECT_TRUE(waitUntil([&] { return badge(first(), 3).isEmpty(); }));
    ASSERT_TRUE(first().clickFor("messageEntry.1", "newFanRow.0"));
    EXPECT_TRUE(first().texts("newFanRow.0").join(" ").contains(kSecondName));
    ASSERT_TRUE(back(first()));
    ASSERT_TRUE(first().waitFor("messageEntry.2"));

    // The comment's row opens the post with the answer begun; the answer goes to the post.
    ASSERT_TRUE(first().clickFor("messageEntry.2", "messageRow.0"));
    EXPECT_TRUE(first().texts("messageRow.0").join(" ").contains("湖水真清"));
    photograph(first(), "centre-comments");
    ASSERT_TRUE(first().click("messageRow.0"));
    ASSERT_TRUE(first().waitFor("commentField"));
    EXPECT_EQ(first().read("commentField", "text").toString(), "回复@" + kSecondName + " :");
    ASSERT_TRUE(first().type("commentField", "谢谢"));
    ASSERT_TRUE(first().click("commentSend"));
    EXPECT_TRUE(waitUntil([&] { return first().texts("commentList").join(" ").contains("谢谢"); }))
        << first().texts("commentList").join(" | ").toStdString();
    photograph(first(), "answered");
    ASSERT_TRUE(back(first()));
    ASSERT_TRUE(back(first()));
    ASSERT_TRUE(first().waitFor("messageEntry.0"));
    EXPECT_TRUE(waitUntil([&] { return badge(first(), 1).isEmpty() && badge(first(), 2).isEmpty(); }));
    // Once the system messages are read too, nothing is unread and the tab's dot goes out.
    ASSERT_TRUE(first().clickFor("messageEntry.0", "systemRow.0"));
    ASSERT_TRUE(back(first()));
    ASSERT_TRUE(first().waitFor("messageEntry.0"));
    EXPECT_TRUE(waitUntil([&] { return badge(first(), 0).isEmpty() && !first().has("redDot.2"); }));

    // The second window finds the answer among the comments on its posts.
    ASSERT_TRUE(second().clickFor("tab.2", "messageEntry.2"));
    ASSERT_TRUE(waitUntil([&] { return !badge(second(), 2).isEmpty(); }, 90s)) << "the answer counts as new";
    ASSERT_TRUE(second().clickFor("messageEntry.2", "messageRow.0"));
    EXPECT_TRUE(waitUntil([&] { return second().texts("receivedComments").join(" ").contains("谢谢"); }))
        << second().texts("receivedComments").join(" | ").toStdString();
    // A comment row shows no name beside its avatar: the avatar opens the one who wrote it.
    EXPECT_TRUE(second().has("messageAvatar", "messageRow.0"));
    QTest::qWait(500); // the page's slide, for the picture
    photograph(second(), "answer-received");

    EXPECT_TRUE(first().qmlWarnings().isEmpty()) << first().qmlWarnings().join("\n").toStdString();
    EXPECT_TRUE(second().qmlWarnings().isEmpty()) << second().qmlWarnings().join("\n").toStdString();
}

} // namespace
