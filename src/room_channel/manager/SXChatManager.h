#pragma once

#include "platform/ZRLiveTimer.h"
#include "room_channel/client/SXChatTextClient.h"

#include <QObject>
#include <QString>

/// What the chat manager reports, by command. Every method has a default that does nothing.
class SXChatManagerDelegate {
public:
    virtual ~SXChatManagerDelegate() = default;
    /// A start found no server address.
    virtual void onNeedRequestChatServer() {}
    virtual void onPublishedChatMessage(SXPacket& packet, bool result) {
        Q_UNUSED(packet)
        Q_UNUSED(result)
    }
    virtual void onLoginResponse(SXLoginReplyPacket& reply) { Q_UNUSED(reply) }
    virtual void onLogoutResponse(SXLogoutReplyPacket& reply) { Q_UNUSED(reply) }
    virtual void onLoginLiveResponse(SXLoginLiveReplyPacket& reply) { Q_UNUSED(reply) }
    virtual void onLogoutLiveResponse(SXLogoutLiveReplyPacket& reply) { Q_UNUSED(reply) }
    virtual void onCommentResponse(SXCommentReplyPacket& reply) { Q_UNUSED(reply) }
    virtual void onPraiseResponse(SXPraiseReplyPacket& reply) { Q_UNUSED(reply) }
    virtual void onGiftResponse(SXGiftReplyPacket& reply) { Q_UNUSED(reply) }
    virtual void onLiveInfoResponse(SXLiveInfoReplyPacket& reply) { Q_UNUSED(reply) }
    virtual void onMessageResponse(SXMessageReplyPacket& reply) { Q_UNUSED(reply) }
    virtual void onUnknownResponse(SXUnknownReplyPacket& reply) { Q_UNUSED(reply) }
    /// A private message pushed to this member, or the answer to one he sent (command 500 or 501).
    virtual void onPrivateResponse(SXPrivateReplyPacket& reply) { Q_UNUSED(reply) }
    /// The server answered a ping.
    virtual void onReceivePing() {}
    /// 0 closed, 1 connecting, 3 connected, -1 failed or dropped.
    virtual void onServiceStatusConnectChanged(qint64 status) { Q_UNUSED(status) }
};

/// The channel's session: the server address, the member's login, the key the server granted and the room the
/// member is in. It logs in whenever a connection opens and re-enters its room after each login.
class SXChatManager : public QObject, private SXChatTextClientDelegate {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kResendDelay{1};
    /// Wait before logging in again when the server granted no key.
    static constexpr std::chrono::seconds kLoginRetryDelay{5};
    static constexpr quint16 kDefaultPort = 443;

    explicit SXChatManager(QObject* parent = nullptr);
    ~SXChatManager() override;

    void setDelegate(SXChatManagerDelegate* delegate) { delegate_ = delegate; }

    /// Connects when an address is known, else asks the delegate for one. Nothing without a login text.
    void startChatServer();
    /// Leaves the room, logs out, closes the connection and forgets the login text.
    void stopChatServer();
    void startChatTextServer();
    void stopChatTextServer() { client_.close(); }
    bool hasConnectServer() const { return client_.hasConnect(); }

    /// "host" or "host:port"; without a port, 443.
    void setChatTextHost(const QString& host) { chatTextHost_ = host; }
    const QString& chatTextHost() const { return chatTextHost_; }
    /// "<member id>_<access token>". A different login on a live connection logs the old one out and the new in.
    void setLoginMemberIdAndAccessToken(const QString& login);
    const QString& loginMemberIdAndAccessToken() const { return login_; }
    /// The room to enter after the next login; nothing is sent.
    void setCurrentLiveId(const QString& liveId) { currentLiveId_ = liveId; }
    const QString& currentLiveId() const { return currentLiveId_; }
    void setSdkCode(std::uint8_t sdkCode) { sdkCode_ = sdkCode; }
    std::uint8_t sdkCode() const { return sdkCode_; }
    /// Values of 0 or less keep the current ones.
    void setBreathHeartInterval(qint64 interval, qint64 readTimeout, qint64 writeTimeout, qint64 allTimeout,
                                qint64 maxBeatHeartFailCount);

    const QString& loginMemberAccessKey() const { return accessKey_; }
    bool hasLoginLiveRoom() const { return hasLoginLiveRoom_; }

    bool loginServer();
    bool logoutServer();
    bool loginLiveRoom(const QString& liveId);
    bool logoutLiveRoom();
    bool sendLiveInfo(const QString& liveId, qint64 status);
    bool sendComment(const QString& liveId, qint64 memberId, const QString& content, qint64 ts);
    bool sendPraise(const QString& liveId, qint64 memberId, qint64 praises);
    bool sendGift(const QString& liveId, qint64 memberId, qint64 giftId, qint64 giftNum);
    /// A private message's JSON text; it needs a login, not a room.
    bool sendPrivateMessage(QByteArray json);
    /// Tells the server that the private message of that server id was received and kept.
    bool acknowledgePrivateMessage(qint64 messageId);
    /// Stamps the packet with the session and the sdk code and sends it; a connection that is down is started.
    bool sendPacket(const std::shared_ptr<SXPacket>& packet);

    SXChatTextClient& client() { return client_; }

private:
    void onReceivedChatMessage(SXPacket& packet) override;
    void onServiceConnectStatusChanged(qint64 status) override;
    void onReceivePing() override;
    void takeLoginReply(const SXLoginReplyPacket& reply);

    bool sendRoomMessage(const QString& liveId, const QJsonObject& body, std::shared_ptr<SXPacket> (*make)(QByteArray));
    void reportSend(const std::shared_ptr<SXPacket>& packet, bool result);

    SXChatManagerDelegate* delegate_ = nullptr;
    SXChatTextClient client_;
    QString chatTextHost_;
    QString login_;
    QString currentLiveId_;
    std::uint8_t sdkCode_ = 10;
    QString accessKey_;
    bool hasLoginLiveRoom_ = false;
    ZRLiveTimer loginRetry_;
};
