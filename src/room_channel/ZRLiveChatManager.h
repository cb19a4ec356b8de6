#pragma once

#include "platform/Service.h"
#include "room_channel/manager/SXChatManager.h"

#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

/// Who is signed in, as far as the channel needs to know.
class ChatSession {
public:
    struct Login {
        qint64 memberId = 0;
        QString accessToken;
    };
    virtual ~ChatSession() = default;
    virtual std::optional<Login> signedInUser() const = 0;
};

/// Where the channel's server address and settings come from: a call of the HTTP API.
class ChatSettingsSource {
public:
    virtual ~ChatSettingsSource() = default;
    /// Success gets the reply's "data" object (empty when it had none); neither is called once the context died.
    virtual void requestChatHost(QObject* context, std::function<void(const QJsonObject& data)> success,
                                 std::function<void()> failure) = 0;
};

/// The channel's settings as the server gives them; every field is optional.
struct ZRChatConfig {
    std::optional<QString> host;
    std::optional<std::uint8_t> sdkcode;
    std::optional<qint64> heartbeatInterval;
    std::optional<qint64> readTimeout;
    std::optional<qint64> writeTimeout;
    std::optional<qint64> allTimeout;
    std::optional<qint64> maxFail;

    /// Nothing when the data is no settings record at all.
    static std::optional<ZRChatConfig> fromJson(const QJsonObject& data);
};

class ZRLiveChatManager;

/// A listener of the facade: the chat manager's events, plus two that no one raises. Defaults do nothing.
/// A listener that is destroyed stops listening by itself.
class ZRLiveChatManagerDelegate : public SXChatManagerDelegate {
public:
    ~ZRLiveChatManagerDelegate() override;
    virtual void onReceivedChatMessage(SXPacket& packet) { Q_UNUSED(packet) }
    virtual void onServiceValidateTime(qint64 time) { Q_UNUSED(time) }

private:
    friend class ZRLiveChatManager;
    ZRLiveChatManager* facade_ = nullptr;
};

/// The one object the application talks to for the room channel. It starts the channel whenever a member is
/// signed in, asks the API for the server's address when it has none, and hands every event first to the live
/// room's listener and then to the private chat's.
class ZRLiveChatManager : public QObject, public Service<ZRLiveChatManager>, private SXChatManagerDelegate {
    Q_OBJECT

public:
    /// Wait before asking for the address again after a failed request.
    static constexpr std::chrono::seconds kHostRetryDelay{5};
    static constexpr std::uint8_t kDefaultSdkCode = 10;

    /// Starts the channel when someone is signed in.
    ZRLiveChatManager(ChatSession& session, ChatSettingsSource& settings, QObject* parent = nullptr);
    ~ZRLiveChatManager() override;

    static ZRLiveChatManager& getSharedInstance() { return sharedInstance(); }

    /// Starts the channel for whoever is signed in now; nothing when nobody is.
    void startIfLogin();
    void requestHost();
    /// Applies the settings (when the data is a record) and connects to the address.
    void startChatManagerWithHost(const QString& host, const QJsonObject& data);

    // Handed to the chat manager unchanged; without one (nobody signed in yet) they do nothing and answer false.
    void setChatTextHost(const QString& host);
    void startChatServer();
    bool hasConnectServer() const;
    void stopChatServer();
    bool loginLiveRoom(const QString& liveId);
    void setCurrentLiveId(const QString& liveId);
    bool logoutLiveRoom();
    bool sendLiveInfo(const QString& liveId, qint64 status);
    bool sendComment(const QString& liveId, qint64 memberId, const QString& content, qint64 ts);
    bool sendPraise(const QString& liveId, qint64 memberId, qint64 praises);
    bool sendGift(const QString& liveId, qint64 memberId, qint64 giftId, qint64 giftNum);
    bool sendPacket(const std::shared_ptr<SXPacket>& packet);
    /// Hands a private message's JSON text to the server, in or out of a room: true when it went out on a session
    /// the server accepted. The server's answer follows as privateMessageAnswered.
    bool sendChat(const QString& json);
    /// The receipt of a pushed private message, once it is kept; until then the server pushes it at every login.
    bool acknowledgePrivateMessage(qint64 messageId);

    void setLiveDelegate(ZRLiveChatManagerDelegate* delegate) { attach(liveDelegate_, delegate); }
    ZRLiveChatManagerDelegate* liveDelegate() const { return liveDelegate_; }
    void setChatDelegate(ZRLiveChatManagerDelegate* delegate) { attach(chatDelegate_, delegate); }
    ZRLiveChatManagerDelegate* chatDelegate() const { return chatDelegate_; }

    SXChatManager* chatManager() const { return chatManager_.get(); }
    bool requestingHost() const { return requestingHost_; }

signals:
    /// A private message pushed to the signed-in member: the server's JSON text.
    void privateMessageReceived(const QString& json);
    /// The server's answer to a private message this member sent: `accepted` with the server's id, or refused with a
    /// reason. `json` names the message by its "to" and "ackId".
    void privateMessageAnswered(const QString& json, bool accepted);
    /// The channel signed in with the server: what waited for an answer can go again.
    void channelSignedIn();

private:
    friend class ZRLiveChatManagerDelegate;

    void attach(ZRLiveChatManagerDelegate*& slot, ZRLiveChatManagerDelegate* delegate);
    void forget(ZRLiveChatManagerDelegate* delegate);
    void hostRequestFailed();
    template <typename Call>
    void fanOut(Call call);

    void onNeedRequestChatServer() override;
    void onPublishedChatMessage(SXPacket& packet, bool result) override;
    void onLoginResponse(SXLoginReplyPacket& reply) override;
    void onLogoutResponse(SXLogoutReplyPacket& reply) override;
    void onLoginLiveResponse(SXLoginLiveReplyPacket& reply) override;
    void onLogoutLiveResponse(SXLogoutLiveReplyPacket& reply) override;
    void onCommentResponse(SXCommentReplyPacket& reply) override;
    void onPraiseResponse(SXPraiseReplyPacket& reply) override;
    void onGiftResponse(SXGiftReplyPacket& reply) override;
    void onLiveInfoResponse(SXLiveInfoReplyPacket& reply) override;
    void onMessageResponse(SXMessageReplyPacket& reply) override;
    void onUnknownResponse(SXUnknownReplyPacket& reply) override;
    void onPrivateResponse(SXPrivateReplyPacket& reply) override;
    void onReceivePing() override;
    void onServiceStatusConnectChanged(qint64 status) override;

    ChatSession& session_;
    ChatSettingsSource& settings_;
    std::unique_ptr<SXChatManager> chatManager_;
    std::optional<ChatSession::Login> loginUser_;
    ZRLiveChatManagerDelegate* liveDelegate_ = nullptr;
    ZRLiveChatManagerDelegate* chatDelegate_ = nullptr;
    bool requestingHost_ = false;
};
