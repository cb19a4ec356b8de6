/*
 * Runs the private chat panels inside a live room: a contact list in two modes, one conversation,
 * the flags for which panels show, and the unread dot. A conversation opens either straight from a
 * member's details or from a tapped contact, whose profile is requested first. A selection counter
 * ties that request to its tap, so an answer overtaken by a later choice is dropped. New-message
 * notices light the dot and, while the list is open, reload it from the store after a delay.
 */
#include "messages/room_chat/ZRLivePrivateChat.h"

#include "api/ProfileRecords.h"
#include "api/ZRLiveHttpClient.h"
#include "messages/store/ZRLiveChatDBMgr.h"
#include "platform/DeviceFacts.h"
#include "shell/ZRLiveNotificationCenter.h"

namespace {

ChatConversation::Options roomOptions() {
    // The fields left out keep their defaults, so the room's more panel offers no camera item.
    // Without device facts the width falls back to 375.
    return {.voiceAllowed = false,
            .screenWidth = DeviceFacts::hasSharedInstance() ? DeviceFacts::sharedInstance().screenSize.width() : 375.0};
}

} // namespace

ZRLivePrivateChat::ZRLivePrivateChat(QObject* parent) : ZRLivePrivateChat(roomOptions(), parent) {}

ZRLivePrivateChat::ZRLivePrivateChat(ChatConversation::Options options, QObject* parent)
    : QObject(parent), conversation_(std::move(options)) {
    connect(&contacts_, &ConversationListModel::openRequested, this, &ZRLivePrivateChat::selectContact);
    connect(&contacts_, &ConversationListModel::deleteRequested, this, &ZRLivePrivateChat::deleteContact);
    if (ZRLiveNotificationCenter::hasSharedInstance()) {
        auto& centre = ZRLiveNotificationCenter::sharedInstance();
        connect(&centre, &ZRLiveNotificationCenter::liveChatReceivedNewMessage, this,
                &ZRLivePrivateChat::unReadPrivateChatMessage);
        connect(&centre, &ZRLiveNotificationCenter::privateChatUnreadCount, this, [this](qint64 count) {
            // The count is reduced to shown or not shown, so going from 3 to 2 unread emits
            // nothing.
            if (redDot_ != (count >= 1)) {
                redDot_ = count >= 1;
                emit redDotChanged();
            }
        });
    }
    // The signals tell only of changes from now on; messages already unread are picked up here.
    getUnReadChatMessage();
}

// The three flags change together under one signal. Callers pass the current value of a flag they
// mean to keep.
void ZRLivePrivateChat::setPanels(bool list, bool chat, bool masked) {
    if (list == listOpen_ && chat == chatOpen_ && masked == masked_)
        return;
    listOpen_ = list;
    chatOpen_ = chat;
    masked_ = masked;
    emit panelsChanged();
}

void ZRLivePrivateChat::liveChatListBtnDid() {
    howToRefreshChatList();
    setPanels(true, chatOpen_, masked_);
}

void ZRLivePrivateChat::chatWithMe(const QString& memberid, const QString& nickname, const QString& avatar,
                                   int isfocus) {
    if (memberid.isEmpty())
        return;
    // Makes a profile request still running for a tapped contact stale, so its answer cannot
    // replace this conversation.
    ++selection_;
    // Both 1 and 2 mean he is followed, and are passed on as 1; any other value becomes 0.
    conversation_.openMember(memberid, nickname, avatar, isfocus == 1 || isfocus == 2 ? 1 : 0);
    setPanels(listOpen_, true, true);
}

void ZRLivePrivateChat::howToRefreshChatList() {
    refreshChatListWithMode(listMode_);
}

void ZRLivePrivateChat::refreshChatListWithMode(int mode) {
    ZRLiveChatDBMgr* store = ZRLiveChatDBMgr::shareLiveChatDBMgr();
    if (!store || (mode != 0 && mode != 1)) {
        contacts_.setRows({});
        return;
    }
    // Mode 0 reads the friends and mode 1 the unknowns; a read that yields no list shows an empty
    // one.
    contacts_.setRows((mode == 0 ? store->getMemberFriends() : store->getMemberFriendUnknowns())
                          .value_or(QList<ZRLiveChatRelationViewModel>{}));
}

void ZRLivePrivateChat::newlyleftBtnDid() {
    if (listMode_ != 0) {
        listMode_ = 0;
        emit listModeChanged();
    }
    // Reloads even when the mode was already 0, so a tap on the current tab refreshes the list.
    refreshChatListWithMode(0);
}

void ZRLivePrivateChat::weiGuanZhuRightBtnDid() {
    if (listMode_ != 1) {
        listMode_ = 1;
        emit listModeChanged();
    }
    refreshChatListWithMode(1);
}

void ZRLivePrivateChat::liveChatListBackViewDid(double y, double height) {
    // y grows downwards, so a larger y lies on the panel or its tabs and is ignored; a tap exactly
    // on the edge still closes everything.
    if (y > height - kPanelHeight - kTabHeight)
        return;
    conversation_.close();
    contacts_.setRows({});
    setPanels(false, false, false);
}

void ZRLivePrivateChat::selectContact(int row) {
    if (row < 0 || row >= contacts_.rowCount())
        return;
    const ZRLiveChatRelationViewModel contact = contacts_.rows().at(row);
    const QString memberid = QString::number(contact.friendid);
    // Taken at the tap, since the list may be in the other mode by the time the profile arrives.
    const qint64 relation = listMode_ == 0 ? 1 : 0;
    const quint64 selection = ++selection_;
    if (!ZRLiveHttpClient::hasSharedInstance())
        return;
    // The conversation opens with the member's own record; a failed request leaves the list as it is.
    ZRLiveHttpClient::sharedInstance().getMemberProfile(
        memberid, {.context = this, .success = [this, memberid, relation, selection](const ZRMemberProfile& profile) {
                       // If contact A was tapped as selection 5 and B as 6, A's late answer finds
                       // 5 against 6 and is dropped.
                       if (selection != selection_)
                           return;
                       const ZRLiveUser& user = profile.user;
                       CLUser partner;
                       partner.userID = memberid;
                       partner.nikename = user.nickname;
                       partner.setUsername(user.nickname);
                       partner.avatarURL = user.avatar;
                       partner.vType = user.ytypevt;
                       partner.level = user.level;
                       conversation_.open(partner, relation);
                       setPanels(listOpen_, true, false);
                   }});
}

void ZRLivePrivateChat::deleteContact(int row) {
    contacts_.removeAt(row);
}

void ZRLivePrivateChat::chatNavigationLeftBtnDid() {
    ++selection_;
    conversation_.close();
    // Hides the conversation first; the call below then reloads the list and opens it, whether or
    // not it was open before.
    setPanels(listOpen_, false, false);
    liveChatListBtnDid();
}

void ZRLivePrivateChat::chatNavigationRightBtnDid() {
    ++selection_;
    conversation_.close();
    contacts_.setRows({});
    setPanels(false, false, false);
}

void ZRLivePrivateChat::getUnReadChatMessage() {
    ZRLiveChatDBMgr* store = ZRLiveChatDBMgr::shareLiveChatDBMgr();
    // Without a store there is nothing to count, and the dot goes out.
    const bool dot = store && store->getUnReadCount() >= 1;
    if (dot != redDot_) {
        redDot_ = dot;
        emit redDotChanged();
    }
}

void ZRLivePrivateChat::unReadPrivateChatMessage() {
    if (!redDot_) {
        redDot_ = true;
        emit redDotChanged();
    }
    // The dot is lit even with the list closed, but only an open list needs reloading. Messages
    // arriving during the delay start no second one, as the pending reload reads the store when it
    // runs and finds them too.
    if (waitingToRefreshChatList_ || !listOpen_)
        return;
    waitingToRefreshChatList_ = true;
    refresh_.startOnce(kRefreshDelay, [this] {
        howToRefreshChatList();
        // Cleared once the reload is done, so the next message can schedule another.
        waitingToRefreshChatList_ = false;
    });
}
