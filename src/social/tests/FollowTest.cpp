/*
 * Checks the follow button alone and together with other buttons that show the same member. A tap
 * changes them all before the server has answered, and a refusal, planted in the backend's fault
 * list, has to bring them all back. The buttons know each other only through the member id, so a
 * button may be rebound or destroyed while its request is under way.
 */
#include "social/ZRFollowButton.h"
#include "tests/support/BackendFixture.h"

namespace {

class Follow : public BackendFixture {
protected:
    /// Members of the demo: the viewer follows the first, not the third.
    static constexpr auto kViewer = "13800000005";

    // The argument is a search key, so a nickname works as well as a phone number. The first hit
    // is taken.
    QString memberOf(const QString& phone) {
        QString id;
        QObject owner;
        client->call(
            ApiRequest{.path = "/member/so_api/search_member", .fields = {{"key", phone}}},
            Callbacks<QString>{.context = &owner, .success = [&](const QString& found) { id = found; }},
            [](const Envelope& envelope) { return std::optional(envelope.data["list"][0]["memberid"].text()); });
        EXPECT_TRUE(waitUntil([&] { return !id.isEmpty(); }));
        return id;
    }

    /// Waits for the request of a tapped button to come back.
    void settle(const ZRFollowButton& button) {
        ASSERT_TRUE(waitUntil([&] { return !button.isLoading(); }));
    }
};

TEST_F(Follow, TheToggleTableAndTheLooks) {
    // The states toggle in pairs, 0 with 1 and 2 with 3; only 1 and 2 count as followed. State 3
    // looks like 0, but following from it gives the mutual 2.
    const struct {
        int before, after;
        const char* text;
    } table[] = {{0, 1, "关注"}, {1, 0, "已关注"}, {2, 3, "互相关注"}, {3, 2, "关注"}};
    for (const auto& row : table) {
        EXPECT_EQ(ZRFollowButton::toggled(row.before), row.after) << row.before;
        ZRFollowButton button;
        button.updateWithUser("42", row.before);
        EXPECT_EQ(button.text(), row.text) << row.before;
        EXPECT_EQ(button.isFollowed(), row.before == 1 || row.before == 2);
    }
}

TEST_F(Follow, ATapFlipsEveryButtonOfTheMemberAndARefusalRevertsThemAll) {
    signIn(kViewer);
    const QString member = memberOf("澄屿小鹿");
    ZRFollowButton feed, row, other;
    feed.updateWithUser(member, 1);
    row.updateWithUser(member, 1);
    other.updateWithUser("999999", 1);

    // Unfollow: every button of the member shows it at once.
    row.attentionUser();
    EXPECT_EQ(feed.isfocus(), 0);
    EXPECT_EQ(row.isfocus(), 0);
    EXPECT_EQ(other.isfocus(), 1);
    row.attentionUser();
    // An accepted second tap would have turned the 0 back into 1.
    EXPECT_EQ(row.isfocus(), 0) << "no second request while one is on its way";
    settle(row);
    EXPECT_EQ(feed.isfocus(), 0);

    // A refused follow reverts them all, even when the tapped row was reused for another member meanwhile.
    ASSERT_TRUE(backend.setFaults(R"([{"path":"/member/api/follow_friends","action":"refuse","result":5001,)"
                                  R"("msg":"关注太频繁了","times":1}])"));
    {
        auto reused = std::make_unique<ZRFollowButton>();
        reused->updateWithUser(member, 0);
        reused->attentionUser();
        EXPECT_EQ(feed.isfocus(), 1);
        // Rebound before the reply: the refusal must go to the buttons of the old member, not to
        // the one that was tapped.
        reused->updateWithUser("999999", 3);
        ASSERT_TRUE(waitUntil([&] { return feed.isfocus() == 0; }));
        EXPECT_EQ(reused->isfocus(), 3) << "the reused row keeps its new member";
        EXPECT_EQ(other.isfocus(), 1);
        ASSERT_TRUE(waitUntil([&] { return !reused->isLoading(); }));
    }

    // A row that went away before the reply: the others still follow the server's answer.
    auto gone = std::make_unique<ZRFollowButton>();
    gone->updateWithUser(member, 0);
    ASSERT_TRUE(
        backend.setFaults(R"([{"path":"/member/api/follow_friends","action":"refuse","result":4001,"times":1}])"));
    gone->attentionUser();
    // The tap has already shown the others as following, so the way back to 0 cannot depend on the
    // destroyed button.
    gone.reset();
    ASSERT_TRUE(waitUntil([&] { return feed.isfocus() == 0; }));
    EXPECT_EQ(row.isfocus(), 0);
}

TEST_F(Follow, AButtonOfTheViewerIsHiddenAndForgetsItsMember) {
    signIn(kViewer);
    ZRFollowButton button;
    // Bound to another member first, like a reused row, so that the old id has to be cleared.
    button.updateWithUser("7", 1);
    button.updateWithUser(ZRLiveLoginUser::loginUser()->memberid, 0);
    EXPECT_TRUE(button.isHidden());
    EXPECT_TRUE(button.memberid().isEmpty());
    emit centre.userRelationChanged("7", 0, false);
    EXPECT_EQ(button.isfocus(), 0);
    button.attentionUser();
    EXPECT_FALSE(button.isLoading()) << "nothing is sent for the viewer";
}

} // namespace
