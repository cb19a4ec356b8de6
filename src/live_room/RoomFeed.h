#pragma once

#include "platform/ZRLiveTimer.h"
#include "room_channel/RoomEvents.h"
#include "room_channel/ZRLiveChatManager.h"

#include <QObject>
#include <QPointer>

/// The room's membership of the room channel: it joins the live on show, leaves it, and turns the channel's replies
/// into typed signals for that live alone. A push that names another live is dropped, so that a late "ended" of the
/// last live cannot end the next one. A refused join is tried again after a growing pause.
class RoomFeed : public QObject, public ZRLiveChatManagerDelegate {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kFirstRetry{1000};
    static constexpr std::chrono::milliseconds kLongestRetry{30000};

    explicit RoomFeed(ZRLiveChatManager& chat, QObject* parent = nullptr);
    ~RoomFeed() override;

    /// Becomes the channel's room listener and joins the live, leaving any other room first.
    void join(const QString& scid);
    /// Leaves the room; what still arrives for it is dropped.
    void leave();
    QString scid() const { return scid_; }
    bool isJoined() const { return !scid_.isEmpty(); }

    bool sendComment(qint64 memberId, const QString& content);
    bool sendPraise(qint64 memberId, qint64 count);
    bool sendLiveInfo(int status);

signals:
    /// `firstList` marks the first member list after joining: the whole room, one's own entry among it.
    void membersEntered(const RoomEntry& entry, bool firstList);
    void memberLeft(const RoomExit& exit);
    void commentArrived(const RoomComment& comment);
    /// The server refused one's own comment, and said why.
    void commentRefused(const QString& reason);
    void praiseArrived(const RoomPraise& praise);
    void giftArrived(const RoomGift& gift);
    void liveInfoArrived(const RoomLiveInfo& info);
    void systemMessageArrived(const RoomSystemMessage& message);
    void pinged();
    void connectionChanged(qint64 status);

private:
    bool isThisRoom(const QString& scid) const { return scid_.isEmpty() ? false : scid.isEmpty() || scid == scid_; }
    void retryJoin();

    void onLoginLiveResponse(SXLoginLiveReplyPacket& reply) override;
    void onLogoutLiveResponse(SXLogoutLiveReplyPacket& reply) override;
    void onCommentResponse(SXCommentReplyPacket& reply) override;
    void onPraiseResponse(SXPraiseReplyPacket& reply) override;
    void onGiftResponse(SXGiftReplyPacket& reply) override;
    void onLiveInfoResponse(SXLiveInfoReplyPacket& reply) override;
    void onMessageResponse(SXMessageReplyPacket& reply) override;
    void onReceivePing() override;
    void onServiceStatusConnectChanged(qint64 status) override;

    /// The channel, for as long as it lives: a room may go after the services it was opened with.
    QPointer<ZRLiveChatManager> chat_;
    QString scid_;
    bool listReceived_ = false;
    std::chrono::milliseconds retryDelay_ = kFirstRetry;
    ZRLiveTimer retry_;
};
