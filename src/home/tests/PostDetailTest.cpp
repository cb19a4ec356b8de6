/*
 * Checks a photo's page: sending, resending, answering and deleting comments, liking, editing and
 * deleting the post, and what the lists elsewhere show of it. SetUp() takes the first photo of the
 * ranking and opens its page, and the tests act on that page or on new ones built after another
 * member signs in. A sent comment appears at once as an echo in row 0 and gets its id with the
 * server's reply, so the tests compare the state before and after that reply. Faults set in the
 * backend refuse or delay chosen requests, and onServer() tells what was really stored.
 */
#include "home/ZRDetailViewController.h"
#include "home/ZRHomePageController.h"
#include "home/ZRPhotoRankViewController.h"
#include "social/ZRInputSignatureViewController.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/RecordingNavigation.h"
#include "ui_kit/navigation/NavigationStack.h"

namespace {

class PostDetail : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        signIn("13800000005");
        // The callback's context. It has to live until the wait below is over, as the reply is
        // delivered while waiting.
        QObject owner;
        client->call(ApiRequest{.path = "/live/api/get_rank_pictures"},
                     Callbacks<QString>{.context = &owner, .success = [&](const QString& scid) { photo = scid; }},
                     [](const Envelope& envelope) { return std::optional(envelope.data["list"][0]["scid"].text()); });
        // The page can only be built once the reply has given a scid. An empty ranking ends the
        // set-up here.
        ASSERT_TRUE(waitUntil([&] { return !photo.isEmpty(); }));
        detail = std::make_unique<ZRDetailViewController>(*client, photo);
        ASSERT_TRUE(
            waitUntil([&] { return !detail->comments()->isRefreshing() && detail->post().value("kind") == "photo"; }));
    }

    // The newest comment comes first: row(0) is the last one sent, and each send moves the earlier
    // ones down by one.
    QVariantMap row(int at) const { return detail->comments()->getDataAt(at).toMap(); }
    void send(const QString& text) {
        detail->setDraft(text);
        detail->sendDraft();
    }
    /// The comments the server holds for the post, as a fresh page shows them.
    QStringList onServer() {
        // A second page has none of the echoes of the first, so a comment that exists only on the
        // sender's screen is not counted. It loads no further page, so it suits posts with few
        // comments.
        ZRDetailViewController fresh(*client, photo);
        // EXPECT_TRUE and not ASSERT_TRUE, because a function that returns a value cannot use the
        // latter.
        EXPECT_TRUE(waitUntil([&] { return !fresh.comments()->isRefreshing(); }));
        QStringList contents;
        for (const QVariant& comment : fresh.comments()->rows())
            contents << comment.toMap().value("content").toString();
        return contents;
    }

    QString photo;
    std::unique_ptr<ZRDetailViewController> detail;
};

TEST_F(PostDetail, AFailedSendShowsSendingThenFailedAndAResendCountsOnce) {
    const qint64 before = detail->commentCount();
    // The fault applies to one request, so the first send is refused and the resend gets through.
    ASSERT_TRUE(
        backend.setFaults(R"([{"path":"/comment/api/create_comment","action":"refuse","result":0,"times":1}])"));
    send("第一条评论");
    EXPECT_EQ(row(0).value("time"), "发送中");
    // The count goes up with the echo, before the server has answered.
    EXPECT_EQ(detail->commentCount(), before + 1);
    ASSERT_TRUE(waitUntil([&] { return row(0).value("failed").toBool(); }));
    EXPECT_EQ(row(0).value("time"), "发送失败");
    EXPECT_EQ(detail->actionsFor(0), QStringList{"重新发送"});
    const QVariantList sheet = detail->sheetFor(0);
    // The sheet is the row's actions with the cancel entry added at the end: one action makes two
    // entries.
    ASSERT_EQ(sheet.size(), 2);
    EXPECT_EQ(sheet[1].toMap().value("title"), "取消");
    EXPECT_FALSE(sheet[0].toMap().value("danger").toBool());
    // There is one comment, so row 5 is out of range and gives an empty sheet.
    EXPECT_TRUE(detail->sheetFor(5).isEmpty());

    detail->choose(0, "重新发送");
    EXPECT_EQ(row(0).value("time"), "发送中");
    // The id comes from the server, so its arrival marks the comment as stored.
    ASSERT_TRUE(waitUntil([&] { return !row(0).value("commentId").toString().isEmpty(); }));
    EXPECT_EQ(detail->commentCount(), before + 1) << "a resend is the same comment";
    EXPECT_EQ(detail->comments()->rowCount(), 1);
    // One entry on the server as well: the refused attempt left nothing behind.
    EXPECT_EQ(onServer(), QStringList{"第一条评论"});
}

TEST_F(PostDetail, ACommentDeletedWhileSendingGoesOnceItHasAnIdAndAFailedDeleteComesBack) {
    // The delay holds back the first create alone, so that comment is still without an id when it
    // is deleted.
    ASSERT_TRUE(backend.setFaults(R"([{"path":"/comment/api/create_comment","action":"delay","ms":300,"times":1}])"));
    send("马上删掉");
    send("留下来");
    ASSERT_EQ(row(1).value("content"), "马上删掉");
    EXPECT_TRUE(detail->sheetFor(1).value(0).toMap().value("danger").toBool()) << "deleting is marked";
    // The row goes at once, but the server can be asked to delete only after the late reply has
    // brought the id.
    detail->choose(1, "删除评论");
    EXPECT_EQ(detail->comments()->rowCount(), 1);
    ASSERT_TRUE(waitUntil([&] { return !row(0).value("commentId").toString().isEmpty(); }));
    for (int i = 0; i < 20; ++i)
        drainEvents();
    // Asks again with fresh pages until the server agrees, since its delete follows some time
    // after the row has gone from this screen.
    ASSERT_TRUE(waitUntil([&] { return onServer() == QStringList{"留下来"}; }));

    // The server refuses the delete: the comment is back in its place, with a tip.
    ASSERT_TRUE(
        backend.setFaults(R"([{"path":"/comment/api/delete_comment","action":"refuse","result":4001,"times":1}])"));
    detail->choose(0, "删除评论");
    // The row is taken out before the reply, which is why the refusal has to put it back.
    EXPECT_EQ(detail->comments()->rowCount(), 0);
    ASSERT_TRUE(waitUntil([&] { return detail->comments()->rowCount() == 1; }));
    EXPECT_EQ(row(0).value("content"), "留下来");
}

TEST_F(PostDetail, AnAnswerCarriesTheIdOfItsCommentOnce) {
    send("有人吗");
    ASSERT_TRUE(waitUntil([&] { return !row(0).value("commentId").toString().isEmpty(); }));
    signIn("13800000006");
    // A new page for the new member, as the old one was built while the comment's author was
    // signed in.
    detail = std::make_unique<ZRDetailViewController>(*client, photo);
    ASSERT_TRUE(waitUntil([&] { return detail->comments()->rowCount() == 1; }));
    ASSERT_TRUE(detail->actionsFor(0).contains("回复评论"));
    detail->choose(0, "回复评论");
    // Choosing to answer sends nothing yet; it puts the author's name in front of the draft, and
    // the test adds its words after it.
    EXPECT_EQ(detail->draft(), "回复@橘子汽水 :");
    detail->setDraft(detail->draft() + "在的");
    detail->sendDraft();
    ASSERT_TRUE(waitUntil([&] { return !row(0).value("commentId").toString().isEmpty(); }));
    EXPECT_EQ(row(0).value("replyTo"), "橘子汽水");
    EXPECT_TRUE(row(0).value("text").toString().startsWith("回复@橘子汽水 :"));
    // Sent without choosing an answer again, so the comment must not inherit the one before it.
    send("再说一句");
    ASSERT_TRUE(waitUntil([&] { return !row(0).value("commentId").toString().isEmpty(); }));
    EXPECT_EQ(row(0).value("replyTo"), "") << "the answer was used once";
}

TEST_F(PostDetail, DeletingOnesOwnPhotoDropsItFromTheListsAndClosesOnlyItsOwnPage) {
    // A follower of the photo's author has it in the followed feed.
    signIn("13800000006");
    auto* home = new ZRHomePageController(*client);
    NavigationStack homeStack(home);
    ASSERT_TRUE(waitUntil([&] { return !home->followed()->isRefreshing(); }));
    // Reads the list anew on each call, so it can be asked before and after the delete.
    const auto holds = [&](const QString& scid) {
        for (const QVariant& row : home->followed()->rows())
            if (row.toMap().value("scid") == scid)
                return true;
        return false;
    };
    ASSERT_TRUE(holds(photo));

    // The photo's author signs in while the follower's home page stays open, to see that page
    // react to the delete.
    signIn("13800000003");
    NavigationStack own(new CKBaseViewController(QUrl()));
    NavigationStack other(new CKBaseViewController(QUrl()));
    auto* page = new ZRDetailViewController(*client, photo);
    auto* unrelated = new ZRDetailViewController(*client, "some-other-post");
    own.push(page, false);
    other.push(unrelated, false);
    // Whose post it is shows only after the post has loaded, and deletePost() is called after
    // that.
    ASSERT_TRUE(waitUntil([&] { return page->isOwnPost(); }));
    EXPECT_FALSE(unrelated->isOwnPost());

    page->deletePost();
    EXPECT_FALSE(holds(photo)) << "the lists drop it at once";
    // The page closes later than the lists drop the photo, so this has to be awaited. Depth 1 is
    // the root left alone.
    ASSERT_TRUE(waitUntil([&] { return own.depth() == 1; }));
    EXPECT_EQ(other.depth(), 2) << "another post's page stays";
}

} // namespace

namespace {

TEST_F(PostDetail, ATapOnThePictureLikesThisPostAndTheCommentButtonStaysPut) {
    const qint64 before = detail->post().value("praiseCount").toLongLong();
    FeedItemActions& actions = *detail->feedActions();
    // The second argument decides: 300 counts as a like, 10 falls in the top bar and does not.
    EXPECT_TRUE(actions.likeTap(detail->post(), 300));
    EXPECT_FALSE(actions.likeTap(detail->post(), 10)) << "the top bar is no like";
    EXPECT_EQ(actions.likeNum(), 1);
    // Exactly one more than before: the refused tap added nothing.
    ASSERT_TRUE(waitUntil([&] { return detail->post().value("praiseCount").toLongLong() == before + 1; }));
    // The page of the post opens nothing more from its own comment button.
    RecordingNavigation navigation;
    environment->setNavigation(&navigation);
    actions.commentButtonTag(detail->post());
    // This tap does open something, so the single entry below shows both that the recorder works
    // and that the comment button stayed silent.
    actions.iconButtonTag(detail->post());
    // The recorder is a local, so the environment must let go of it before the test ends.
    environment->setNavigation(nullptr);
    EXPECT_EQ(navigation.opened, QStringList{"user"});
}

} // namespace

namespace {

TEST_F(PostDetail, EditingOnesOwnPhotoShowsOnItsPageAndInEveryList) {
    // The page from SetUp() was opened by another member and stays open, so it has to learn of the
    // edit through the notice and not from its own doing.
    signIn("13800000003");
    auto* home = new ZRHomePageController(*client);
    NavigationStack homeStack(home);
    ZRPhotoRankViewController rank(*client);
    ASSERT_TRUE(waitUntil([&] { return !home->followed()->isRefreshing() && !rank.photos()->isRefreshing(); }));
    const auto rankedDesc = [&] {
        for (const QVariant& row : rank.photos()->rows())
            if (row.toMap().value("scid") == photo)
                return row.toMap().value("desc").toString();
        // Differs from an empty text, so a photo missing from the ranking is not taken for one
        // without a description.
        return QStringLiteral("(absent)");
    };
    ASSERT_NE(rankedDesc(), "(absent)");
    // Stays empty if the notice does not come, so that case differs from a notice without a
    // reload.
    std::optional<bool> followedReloads;
    QObject after;
    // Qt calls slots in the order they were connected. This one is connected after the home page
    // was built, so it looks at the list after the page's earlier connections have run. The state
    // is taken here because the reload may be over by the end of the test.
    QObject::connect(&centre, &ZRLiveNotificationCenter::homePostEdited, &after,
                     [&] { followedReloads = home->followed()->isRefreshing(); });

    ZRInputSignatureViewController editor(*client, photo, true, detail->post().value("desc").toString());
    editor.setText("改过的 #海边日落#");
    editor.btnDoneClick();
    EXPECT_TRUE(waitUntil([&] { return detail->post().value("desc") == "改过的 #海边日落#"; }))
        << "the post's own page";
    EXPECT_TRUE(waitUntil([&] { return rankedDesc() == "改过的 #海边日落#"; }));
    EXPECT_EQ(followedReloads, true) << "the followed feed asks for its first page again";
}

} // namespace

namespace {

TEST_F(PostDetail, ACommentSentAfterTheSecondPageJoinsThePagesAndTheOldestAreStillReached) {
    // 45 comments from another member: three pages of the server's.
    signIn("13800000006");
    QObject owner;
    int made = 0;
    for (int i = 0; i < 45; ++i)
        client->call(
            ApiRequest{.path = "/comment/api/create_comment",
                       .fields = {{"scid", photo}, {"content", QStringLiteral("旧评论%1").arg(i)}, {"type", "2"}}},
            Callbacks<Done>{.context = &owner, .success = [&](Done) { ++made; }},
            [](const Envelope&) { return std::optional(Done{}); });
    // All 45 must be stored before the page is opened, or its first pages would shift under the
    // test.
    ASSERT_TRUE(waitUntil([&] { return made == 45; }));
    signIn("13800000005");
    detail = std::make_unique<ZRDetailViewController>(*client, photo);
    PagedListModel& list = *detail->comments();
    // The server gives 20 comments a page, so the 45 make pages of 20, 20 and 5.
    ASSERT_TRUE(waitUntil([&] { return !list.isRefreshing() && list.rowCount() == 20; }));
    list.loadMore();
    ASSERT_TRUE(waitUntil([&] { return !list.isLoadingMore() && list.rowCount() == 40; }));

    send("新来的");
    EXPECT_FALSE(list.isRefreshing()) << "sending reloads nothing";
    EXPECT_EQ(list.page(), 2);
    // The echo counts as one of the list: 45 + 1 in total and 40 + 1 rows, while the page stays 2.
    EXPECT_EQ(list.total(), 46);
    EXPECT_EQ(list.rowCount(), 41);
    ASSERT_TRUE(waitUntil([&] { return !row(0).value("commentId").toString().isEmpty(); }));
    EXPECT_EQ(list.page(), 2) << "the reply leaves the pages as they are";

    // With 46 comments in pages of 20, the third page holds positions 41 to 46. Position 41 is
    // already the last of the 41 rows, so it must be left out and five rows join: 41 + 5 = 46.
    list.loadMore();
    ASSERT_TRUE(waitUntil([&] { return !list.isLoadingMore() && list.page() == 3; }));
    QStringList contents;
    for (const QVariant& comment : list.rows())
        contents << comment.toMap().value("content").toString();
    EXPECT_EQ(contents.size(), 46);
    EXPECT_EQ(contents.removeDuplicates(), 0) << "no comment twice";
    EXPECT_EQ(contents.first(), "新来的");
    EXPECT_EQ(contents.last(), "旧评论0") << "the oldest is reached";
    // The rows have reached the total of 46, so there is nothing further to ask for.
    EXPECT_FALSE(list.canLoadMore());
}

TEST_F(PostDetail, ASendAnsweredWithoutItsRecordKeepsTheEcho) {
    // The server takes the comment but sends no record back.
    ASSERT_TRUE(backend.setFaults(
        R"([{"path":"/comment/api/create_comment","action":"refuse","result":1,"msg":"","times":1}])"));
    const qint64 before = detail->commentCount();
    send("看得见我吗");
    // Waits for the end of sending and not for an id, because this reply brings none.
    ASSERT_TRUE(waitUntil([&] { return !row(0).value("sending").toBool(); }));
    EXPECT_FALSE(row(0).value("failed").toBool());
    EXPECT_EQ(row(0).value("content"), "看得见我吗");
    EXPECT_EQ(row(0).value("text"), "看得见我吗");
    // Result 1 counts as a success even without a record, so the echo keeps its own text and name
    // and just its time changes from sending to just now.
    EXPECT_EQ(row(0).value("time"), "刚刚");
    EXPECT_FALSE(row(0).value("nickname").toString().isEmpty());
    EXPECT_EQ(detail->commentCount(), before + 1);
    // The comment is offered for deleting and not for resending, so it is treated as sent.
    EXPECT_EQ(detail->actionsFor(0), QStringList{"删除评论"});
}

} // namespace
