/*
 * Drives the two private-message lists, which share openConversation and deleteConversation. The
 * main list rereads its rows and the unread count of the other list from the member store, at each
 * appearance and, while visible, after an announced message. refresh_ and
 * waitingToRefreshChatList_ work as a pair: the flag holds back further requests while the timer
 * runs and also while the page is hidden. Row taps arrive from the QML as signals of
 * ConversationListModel. The second list reads the store once, in its constructor, and afterwards
 * only loses rows the user deletes.
 */
#include "messages/lists/ZRLiveChatViewController.h"

#include "api/ZRLiveLoginUser.h"
#include "messages/PrivateMessages.h"
#include "platform/SystemEvents.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "ui_kit/navigation/NavigationStack.h"

namespace {

constexpr auto kUri = "Chengyutai.Messages";
constexpr qint64 kManyUnread = 100;

ZRLiveChatDBMgr* memberStore() {
    return ZRLiveChatDBMgr::shareLiveChatDBMgr();
}

} // namespace

// Marking as read needs a signed-in user, opening the page does not. The page gets isfocus 1 only
// if the relation in force is exactly 1: tmprelation when it is 0 or more, else relation.
void openConversation(const ZRLiveChatRelationViewModel& record) {
    const auto user = ZRLiveLoginUser::loginUser();
    if (user && PrivateMessages::hasSharedInstance())
        PrivateMessages::sharedInstance().writer().markConversationRead(user->memberid,
                                                                        QString::number(record.friendid));
    if (ZRLiveAppEnvironment::hasSharedInstance())
        ZRLiveAppEnvironment::sharedInstance().open(route::PrivateChat{
            .memberid = QString::number(record.friendid),
            .nickname = record.nickname,
            .avatar = record.avatar,
            .isfocus = (record.tmprelation >= 0 ? record.tmprelation : record.relation) == 1 ? 1 : 0});
}

void deleteConversation(qint64 partnerId) {
    const auto user = ZRLiveLoginUser::loginUser();
    // Without a store or a signed-in user nothing is deleted, though the calling list still drops
    // its row.
    if (ZRLiveChatDBMgr* store = memberStore(); store && user)
        store->deleteMemberFriend(user->memberid.toLongLong(), {partnerId});
}

ZRLiveChatViewController::ZRLiveChatViewController() : CKBaseViewController(viewIn(kUri, "ZRLiveChatView.qml")) {
    setTitle(QStringLiteral("私信"));
    connect(&rows_, &ConversationListModel::openRequested, this, &ZRLiveChatViewController::openRow);
    connect(&rows_, &ConversationListModel::deleteRequested, this, &ZRLiveChatViewController::deleteRow);
    auto& centre = ZRLiveNotificationCenter::sharedInstance();
    connect(&centre, &ZRLiveNotificationCenter::liveChatReceivedNewMessage, this,
            &ZRLiveChatViewController::unReadPrivateChatMessage);
    // The application's own reachability watch goes on; the list only listens to what it announces.
    connect(&centre, &ZRLiveNotificationCenter::reachabilityStatusChange, this,
            [this](SystemEvents::Reachability status) {
                isNetWorkStatusViewIsShow(status != SystemEvents::Reachability::NotReachable);
            });
    // The signal only tells of later changes, so the present state is asked for once here.
    if (SystemEvents::hasSharedInstance())
        isNetWorkStatusViewIsShow(SystemEvents::sharedInstance().isReachable());
}

QString ZRLiveChatViewController::badgeText() const {
    if (unknownCount_ <= 0)
        return {};
    return unknownCount_ >= kManyUnread ? QStringLiteral("...") : QString::number(unknownCount_);
}

// Widths follow the length of badgeText: 7 gets 18, 42 gets 28, and 100, shown as dots, gets 32.
int ZRLiveChatViewController::badgeWidth() const {
    if (unknownCount_ < 10)
        return 18;
    return unknownCount_ < kManyUnread ? 28 : 32;
}

void ZRLiveChatViewController::getChatListDataWithOtherUserID() {
    ZRLiveChatDBMgr* store = memberStore();
    if (!store)
        return;
    // The store may not have been opened yet when the list first appears, and both reads below
    // need it.
    if (!store->isOpend())
        store->openDB();
    // An empty answer is an empty list, not the rows of before (a conversation may just have moved or gone).
    rows_.setRows(store->getMemberFriends().value_or(QList<ZRLiveChatRelationViewModel>{}));
    updateMessageNum(store->getUnReadCountOfUnknownFriends());
}

void ZRLiveChatViewController::unReadPrivateChatMessage() {
    if (waitingToRefreshChatList_)
        return;
    waitingToRefreshChatList_ = true;
    // The flag falls only after the read, so an announcement that comes in before then adds no
    // second timer.
    refresh_.startOnce(kRefreshDelay, [this] {
        getChatListDataWithOtherUserID();
        waitingToRefreshChatList_ = false;
    });
}

void ZRLiveChatViewController::updateMessageNum(qint64 count) {
    if (count == unknownCount_)
        return;
    unknownCount_ = count;
    emit badgeChanged();
}

void ZRLiveChatViewController::isNetWorkStatusViewIsShow(bool usable) {
    // The argument says the network is usable, the member that the banner shows, so the two are
    // opposites. Equal states emit nothing.
    if (networkBannerShown_ == !usable)
        return;
    networkBannerShown_ = !usable;
    emit networkBannerShownChanged();
}

void ZRLiveChatViewController::noattention() {
    NavigationStack* stack = navigationStack();
    // As a page inside another screen this controller may have no stack of its own; the host's is
    // used then.
    if (!stack && host_)
        stack = host_->navigationStack();
    if (stack)
        stack->push(new ZRLiveChatNotFollowedViewController());
}

void ZRLiveChatViewController::deleteRow(int row) {
    if (row < 0 || row >= rows_.rowCount())
        return;
    // Read before removeAt, after which the same index means the next conversation or none.
    const qint64 partner = rows_.rows().at(row).friendid;
    rows_.removeAt(row);
    deleteConversation(partner);
}

void ZRLiveChatViewController::openRow(int row) {
    if (row >= 0 && row < rows_.rowCount())
        openConversation(rows_.rows().at(row));
}

void ZRLiveChatViewController::viewWillAppear() {
    // A pending refresh is dropped because the list is read at once; clearing the flag lets
    // announcements start the timer again.
    refresh_.invalidate();
    waitingToRefreshChatList_ = false;
    getChatListDataWithOtherUserID();
}

void ZRLiveChatViewController::viewWillDisappear() {
    refresh_.invalidate();
    // Left set with no timer running, so announcements are ignored while hidden. viewWillAppear
    // makes up for them with a full read.
    waitingToRefreshChatList_ = true;
}

ZRLiveChatNotFollowedViewController::ZRLiveChatNotFollowedViewController()
    : CKBaseViewController(viewIn(kUri, "ZRLiveChatNotFollowedView.qml")) {
    setTitle(QStringLiteral("未关注人私信"));
    connect(&rows_, &ConversationListModel::openRequested, this, &ZRLiveChatNotFollowedViewController::openRow);
    connect(&rows_, &ConversationListModel::deleteRequested, this, &ZRLiveChatNotFollowedViewController::deleteRow);
    if (ZRLiveChatDBMgr* store = memberStore())
        rows_.setRows(store->getMemberFriendUnknowns().value_or(QList<ZRLiveChatRelationViewModel>{}));
    // Fixed here for the page's life, in line with the CONSTANT property: deleting the last row
    // later does not change it.
    showsEmpty_ = rows_.rowCount() == 0;
}

void ZRLiveChatNotFollowedViewController::deleteRow(int row) {
    if (row < 0 || row >= rows_.rowCount())
        return;
    // The partner's id has to be read while the row still exists, so the store comes before the
    // list.
    deleteConversation(rows_.rows().at(row).friendid);
    rows_.removeAt(row);
}

void ZRLiveChatNotFollowedViewController::openRow(int row) {
    if (row >= 0 && row < rows_.rowCount())
        openConversation(rows_.rows().at(row));
}
