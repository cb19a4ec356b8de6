/*
 * Feeds pushes into the signed-in member's stores and checks what the two conversation lists, the
 * unread badge and the network banner make of them. deliver() hands a push straight to the
 * messages side, so no server round trip is involved, and a list shows it once it has read the
 * store. Signals emitted on the fixture's centre play the rest of the application, and advance()
 * moves the time that a delayed refresh waits on.
 */
#include "messages/lists/ZRLiveChatViewController.h"
#include "messages/tests/MessagesFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

class ListsTest : public MessagesFixture {
protected:
    // Has to be the id that deliver() writes as the recipient.
    ListsTest() { signInAs("1"); }

    QStringList names(ConversationListModel* rows) {
        QStringList found;
        for (int row = 0; row < rows->rowCount(); ++row)
            found << rows->data(rows->index(row), ConversationListModel::NicknameRole).toString();
        return found;
    }
};

TEST_F(ListsTest, ShowsFollowedConversationsWithTheOthersCountAndFollowsTheStore) {
    deliver(2, "早", true);
    deliver(3, "你好", false);
    deliver(3, "在吗", false);
    ZRLiveChatViewController list;
    QAbstractItemModelTester tester(list.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.getChatListDataWithOtherUserID();
    EXPECT_EQ(names(list.rows()), QStringList{"会员2"});
    // Counts messages, not people: member 3 wrote twice, and member 2 is left out because he is
    // followed.
    EXPECT_EQ(list.unknownCount(), 2);
    EXPECT_EQ(list.badgeText(), "2");
    EXPECT_TRUE(list.rows()->data(list.rows()->index(0), ConversationListModel::UnreadDotRole).toBool());

    // Opening a conversation reads it; the list shows so when it comes back.
    list.openRow(0);
    list.getChatListDataWithOtherUserID();
    EXPECT_FALSE(list.rows()->data(list.rows()->index(0), ConversationListModel::UnreadDotRole).toBool());
    EXPECT_EQ(memberStore().getUnReadCountOfFriends(), 0);

    // The last followed conversation is unfollowed: the list is empty, not what it showed before.
    emit centre.userRelationChanged("2", 0, false);
    list.getChatListDataWithOtherUserID();
    EXPECT_EQ(list.rows()->rowCount(), 0);

    // Member 2 has moved here rather than vanished. This list needs no call to load: its rows are
    // there once it is built.
    ZRLiveChatNotFollowedViewController others;
    EXPECT_EQ(names(others.rows()), (QStringList{"会员2", "会员3"}));
    EXPECT_FALSE(others.showsEmpty());
}

TEST_F(ListsTest, ASwipedOffConversationStaysGone) {
    deliver(2, "早", true);
    deliver(4, "晚", true);
    {
        // Scoped so that the list is gone before the messages side it works on is reset.
        ZRLiveChatViewController list;
        list.getChatListDataWithOtherUserID();
        ASSERT_EQ(list.rows()->rowCount(), 2);
        // Looked up by name, so the test does not depend on the order of the rows.
        list.deleteRow(names(list.rows()).indexOf("会员4"));
        EXPECT_EQ(names(list.rows()), QStringList{"会员2"});
    }
    // As after a restart: the stores are read again from their files.
    messages.reset();
    // The facade stays; a deletion remembered only in memory would bring member 4 back here.
    messages.emplace(*facade, QStringList{"127.0.0.1"});
    ZRLiveChatViewController list;
    list.getChatListDataWithOtherUserID();
    EXPECT_EQ(names(list.rows()), QStringList{"会员2"});

    ZRLiveChatNotFollowedViewController others;
    EXPECT_TRUE(others.showsEmpty());
}

TEST_F(ListsTest, CoalescesAnnouncementsIntoOneRefreshASecondLater) {
    ZRLiveChatViewController list;
    // A refresh resets the model, so the resets count the refreshes.
    QSignalSpy refreshed(list.rows(), &QAbstractItemModel::modelReset);
    for (int i = 0; i < 3; ++i)
        emit centre.liveChatReceivedNewMessage();
    // The two steps bracket the deadline: nothing at 999 ms, exactly one refresh at 1000 ms.
    advance(std::chrono::milliseconds(999));
    EXPECT_EQ(refreshed.size(), 0);
    advance(std::chrono::milliseconds(1));
    EXPECT_EQ(refreshed.size(), 1);
    EXPECT_FALSE(list.waitingToRefreshChatList());
}

TEST_F(ListsTest, BadgeAndNetworkBanner) {
    ZRLiveChatViewController list;
    // Zero and negative counts give no text but keep the one-digit width; from 100 on the number
    // gives way to dots.
    const struct {
        qint64 count;
        const char* text;
        int width;
    } badges[] = {{0, "", 18}, {-3, "", 18}, {9, "9", 18}, {10, "10", 28}, {99, "99", 28}, {100, "...", 32}};
    for (const auto& badge : badges) {
        list.updateMessageNum(badge.count);
        EXPECT_EQ(list.badgeText(), badge.text) << badge.count;
        EXPECT_EQ(list.badgeWidth(), badge.width) << badge.count;
    }
    EXPECT_FALSE(list.networkBannerShown());
    emit centre.reachabilityStatusChange(SystemEvents::Reachability::NotReachable);
    EXPECT_TRUE(list.networkBannerShown());
    emit centre.reachabilityStatusChange(SystemEvents::Reachability::Cellular);
    EXPECT_FALSE(list.networkBannerShown());
}

} // namespace
