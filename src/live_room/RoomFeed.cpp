/*
 * Makes one live's membership out of the shared chat channel: join registers this object as the
 * delegate, and the response handlers pass replies on as signals. scid_ is the state they share;
 * while it is empty no room is joined and room replies are dropped. A refused login goes through
 * retryJoin until one succeeds or the room is left.
 */
#include "live_room/RoomFeed.h"

#include "platform/Clock.h"

RoomFeed::RoomFeed(ZRLiveChatManager& chat, QObject* parent) : QObject(parent), chat_(&chat) {}

RoomFeed::~RoomFeed() {
    leave();
}

void RoomFeed::join(const QString& scid) {
    scid_ = scid;
    // What the last live left behind goes first: its list flag, its grown delay and its pending
    // retry.
    listReceived_ = false;
    retryDelay_ = kFirstRetry;
    retry_.invalidate();
    if (!chat_)
        return;
    chat_->setLiveDelegate(this);
    if (chat_->hasConnectServer()) {
        chat_->loginLiveRoom(scid);
    } else {
        // Without a connection no login is sent from here; the channel is given the live's id and
        // told to start.
        chat_->setCurrentLiveId(scid);
        chat_->startChatServer();
    }
}

void RoomFeed::leave() {
    retry_.invalidate();
    if (scid_.isEmpty())
        return;
    // Cleared before the logout, so a reply delivered during that call already counts as no
    // room's.
    scid_.clear();
    // If another listener has taken the channel over, a logout here would end its room instead.
    if (chat_ && chat_->liveDelegate() == this) {
        chat_->logoutLiveRoom();
        chat_->setLiveDelegate(nullptr);
    }
}

bool RoomFeed::sendComment(qint64 memberId, const QString& content) {
    return isJoined() && chat_ &&
           chat_->sendComment(scid_, memberId, content, Clock::sharedInstance().now().toSecsSinceEpoch());
}

bool RoomFeed::sendPraise(qint64 memberId, qint64 count) {
    return isJoined() && count > 0 && chat_ && chat_->sendPraise(scid_, memberId, count);
}

bool RoomFeed::sendLiveInfo(int status) {
    return isJoined() && chat_ && chat_->sendLiveInfo(scid_, status);
}

void RoomFeed::retryJoin() {
    // The timer compares this copy with scid_, so a retry meant for an earlier live does nothing.
    // The waits run 1, 2, 4, 8 and 16 s, then stay at 30 s.
    const QString scid = scid_;
    retry_.startOnce(retryDelay_, [this, scid] {
        if (scid_ == scid && chat_)
            chat_->loginLiveRoom(scid);
    });
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetry);
}

void RoomFeed::onLoginLiveResponse(SXLoginLiveReplyPacket& reply) {
    if (scid_.isEmpty())
        return;
    if (!reply.succeeded()) {
        retryJoin();
        return;
    }
    retryDelay_ = kFirstRetry;
    // An accepted reply without members leaves listReceived_ alone, so the next list with members
    // still counts as the first.
    if (!reply.entry() || reply.entry()->members.empty())
        return;
    // Entry replies carry the scid of their members' room; another room's members are not ours.
    if (!isThisRoom(reply.entry()->members.front().scid))
        return;
    const bool first = !listReceived_;
    listReceived_ = true;
    emit membersEntered(*reply.entry(), first);
}

void RoomFeed::onLogoutLiveResponse(SXLogoutLiveReplyPacket& reply) {
    if (isJoined() && reply.succeeded() && reply.exit())
        emit memberLeft(*reply.exit());
}

void RoomFeed::onCommentResponse(SXCommentReplyPacket& reply) {
    if (isJoined() && !reply.succeeded() && reply.text() && !reply.text()->isEmpty()) {
        emit commentRefused(*reply.text());
        return;
    }
    if (reply.succeeded() && reply.comment() && isThisRoom(reply.comment()->scid))
        emit commentArrived(*reply.comment());
}

void RoomFeed::onPraiseResponse(SXPraiseReplyPacket& reply) {
    if (reply.succeeded() && reply.praise() && isThisRoom(reply.praise()->scid))
        emit praiseArrived(*reply.praise());
}

void RoomFeed::onGiftResponse(SXGiftReplyPacket& reply) {
    if (reply.succeeded() && reply.gift() && isThisRoom(reply.gift()->scid))
        emit giftArrived(*reply.gift());
}

void RoomFeed::onLiveInfoResponse(SXLiveInfoReplyPacket& reply) {
    if (reply.succeeded() && reply.info() && isThisRoom(reply.info()->scid))
        emit liveInfoArrived(*reply.info());
}

void RoomFeed::onMessageResponse(SXMessageReplyPacket& reply) {
    if (!reply.succeeded() || !reply.message())
        return;
    // The id may come as a JSON number or a string; 123 and "123" compare alike. A missing one
    // becomes an empty string, which isThisRoom accepts while a room is joined.
    const QJsonValue scid = reply.message()->record.value("scid");
    if (isThisRoom(scid.isDouble() ? QString::number(scid.toInteger()) : scid.toString()))
        emit systemMessageArrived(*reply.message());
}

void RoomFeed::onReceivePing() {
    emit pinged();
}

void RoomFeed::onServiceStatusConnectChanged(qint64 status) {
    emit connectionChanged(status);
}
