/*
 * Stands between the app and a single chat channel: it signs the channel in, finds its host,
 * passes commands down and spreads replies to two listeners, one for the live room and one for
 * chat. The channel exists only once a user is signed in, so each command first checks for it.
 * When the channel asks for a server, the settings are requested, retried after a delay on
 * failure, and applied before the channel starts. Listeners and facade point at each other, and
 * whichever dies first clears the link.
 */
#include "room_channel/ZRLiveChatManager.h"

#include "room_channel/packet/JsonValues.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChatFacade, "chengyutai.room_channel")

std::optional<ZRChatConfig> ZRChatConfig::fromJson(const QJsonObject& data) {
    // An empty object means no settings at all, as distinct from settings with some fields absent,
    // which stay unset in the result.
    if (data.isEmpty())
        return std::nullopt;
    ZRChatConfig config;
    if (data["host"].isString())
        config.host = data["host"].toString();
    if (const auto code = json_values::number(data["sdkcode"]))
        config.sdkcode = static_cast<std::uint8_t>(*code);
    config.heartbeatInterval = json_values::number(data["heartbeat_interval"]);
    config.readTimeout = json_values::number(data["read_timeout"]);
    config.writeTimeout = json_values::number(data["write_timeout"]);
    config.allTimeout = json_values::number(data["all_timeout"]);
    config.maxFail = json_values::number(data["max_fail"]);
    return config;
}

// Takes a dying listener out of its slots, so that fanOut cannot call it afterwards.
ZRLiveChatManagerDelegate::~ZRLiveChatManagerDelegate() {
    if (facade_)
        facade_->forget(this);
}

ZRLiveChatManager::ZRLiveChatManager(ChatSession& session, ChatSettingsSource& settings, QObject* parent)
    : QObject(parent), session_(session), settings_(settings) {
    startIfLogin();
}

// Listeners may outlive the facade: clearing their back pointers keeps their destructors from
// calling into a destroyed object. If one listener holds both slots, the first call empties both
// and the second gets null and returns. The channel is also detached, so it no longer reports here
// while it is torn down.
ZRLiveChatManager::~ZRLiveChatManager() {
    forget(liveDelegate_);
    forget(chatDelegate_);
    if (chatManager_)
        chatManager_->setDelegate(nullptr);
}

// Can be called again after a sign-in: the channel and its default code are set up once, while the
// login is renewed each time. Without a signed-in user it returns early and leaves an existing
// channel as it is.
void ZRLiveChatManager::startIfLogin() {
    loginUser_ = session_.signedInUser();
    if (!loginUser_)
        return;
    if (!chatManager_) {
        chatManager_ = std::make_unique<SXChatManager>();
        chatManager_->setDelegate(this);
        chatManager_->setSdkCode(kDefaultSdkCode);
    }
    // Id and token travel as one text joined by an underscore: 42 and abc give 42_abc.
    chatManager_->setLoginMemberIdAndAccessToken(
        QStringLiteral("%1_%2").arg(loginUser_->memberId).arg(loginUser_->accessToken));
    // A channel that is already connected is not started again; it just holds the new login.
    if (!chatManager_->hasConnectServer())
        chatManager_->startChatServer();
}

// The flag lets one request run at a time, however often the channel reports its need. It covers
// the request itself, not the wait before a retry.
void ZRLiveChatManager::requestHost() {
    if (requestingHost_)
        return;
    requestingHost_ = true;
    settings_.requestChatHost(
        this,
        [this](const QJsonObject& data) {
            // Cleared before anything else, as the retry and a new need of the channel would
            // otherwise be turned away for good.
            requestingHost_ = false;
            const QString host = data["host"].toString();
            // Starting without an address would only ask again at once, and so on without end.
            if (host.isEmpty()) {
                qCWarning(lcChatFacade) << "the room settings name no host";
                hostRequestFailed();
                return;
            }
            startChatManagerWithHost(host, data);
        },
        [this] {
            requestingHost_ = false;
            hostRequestFailed();
        });
}

// Each failure arms one more attempt, so the asking goes on at this interval until the settings
// name a host.
void ZRLiveChatManager::hostRequestFailed() {
    ZRLiveTimer::after(kHostRetryDelay, this, [this] { requestHost(); });
}

void ZRLiveChatManager::startChatManagerWithHost(const QString& host, const QJsonObject& data) {
    if (!chatManager_)
        return;
    if (const auto config = ZRChatConfig::fromJson(data)) {
        // Absent numbers are passed as 0, so settings that hold nothing but a host send five zeros
        // here.
        chatManager_->setBreathHeartInterval(config->heartbeatInterval.value_or(0), config->readTimeout.value_or(0),
                                             config->writeTimeout.value_or(0), config->allTimeout.value_or(0),
                                             config->maxFail.value_or(0));
        // An absent code gives 0, as the server's own clients expect.
        chatManager_->setSdkCode(config->sdkcode.value_or(0));
    }
    // Host and timings are in place before the start, which would otherwise run with the earlier
    // values.
    chatManager_->setChatTextHost(host);
    chatManager_->startChatServer();
}

void ZRLiveChatManager::setChatTextHost(const QString& host) {
    if (chatManager_)
        chatManager_->setChatTextHost(host);
}

void ZRLiveChatManager::startChatServer() {
    if (chatManager_)
        chatManager_->startChatServer();
}

bool ZRLiveChatManager::hasConnectServer() const {
    return chatManager_ && chatManager_->hasConnectServer();
}

void ZRLiveChatManager::stopChatServer() {
    if (chatManager_)
        chatManager_->stopChatServer();
}

// Here and in the sending calls below, false can mean that there is no channel yet as well as that
// the channel refused.
bool ZRLiveChatManager::loginLiveRoom(const QString& liveId) {
    return chatManager_ && chatManager_->loginLiveRoom(liveId);
}

void ZRLiveChatManager::setCurrentLiveId(const QString& liveId) {
    if (chatManager_)
        chatManager_->setCurrentLiveId(liveId);
}

bool ZRLiveChatManager::logoutLiveRoom() {
    return chatManager_ && chatManager_->logoutLiveRoom();
}

bool ZRLiveChatManager::sendLiveInfo(const QString& liveId, qint64 status) {
    return chatManager_ && chatManager_->sendLiveInfo(liveId, status);
}

bool ZRLiveChatManager::sendComment(const QString& liveId, qint64 memberId, const QString& content, qint64 ts) {
    return chatManager_ && chatManager_->sendComment(liveId, memberId, content, ts);
}

bool ZRLiveChatManager::sendPraise(const QString& liveId, qint64 memberId, qint64 praises) {
    return chatManager_ && chatManager_->sendPraise(liveId, memberId, praises);
}

bool ZRLiveChatManager::sendGift(const QString& liveId, qint64 memberId, qint64 giftId, qint64 giftNum) {
    return chatManager_ && chatManager_->sendGift(liveId, memberId, giftId, giftNum);
}

bool ZRLiveChatManager::sendPacket(const std::shared_ptr<SXPacket>& packet) {
    return chatManager_ && chatManager_->sendPacket(packet);
}

// The text goes out as UTF-8 bytes, without a check that it is valid JSON.
bool ZRLiveChatManager::sendChat(const QString& json) {
    return chatManager_ && chatManager_->sendPrivateMessage(json.toUtf8());
}

bool ZRLiveChatManager::acknowledgePrivateMessage(qint64 messageId) {
    return chatManager_ && chatManager_->acknowledgePrivateMessage(messageId);
}

// The slot is a reference to the caller's pointer, so one function can serve either listener. The
// back pointer set here is what the listener's destructor uses to sign off.
void ZRLiveChatManager::attach(ZRLiveChatManagerDelegate*& slot, ZRLiveChatManagerDelegate* delegate) {
    slot = delegate;
    if (delegate)
        delegate->facade_ = this;
}

// Looks at both slots, because the same object may be listening in both roles.
void ZRLiveChatManager::forget(ZRLiveChatManagerDelegate* delegate) {
    if (!delegate)
        return;
    if (liveDelegate_ == delegate)
        liveDelegate_ = nullptr;
    if (chatDelegate_ == delegate)
        chatDelegate_ = nullptr;
    if (liveDelegate_ != delegate && chatDelegate_ != delegate)
        delegate->facade_ = nullptr;
}

// Calls the live listener first, then the chat listener; an object in both slots is called twice.
// If the first call destroys the other listener, that one's destructor empties its slot and the
// second check skips it. Copying both pointers up front would lose this. Being a template defined
// here, it can be used in this source file alone.
template <typename Call>
void ZRLiveChatManager::fanOut(Call call) {
    // Read each listener when its turn comes: the first may close the room that the second is.
    if (liveDelegate_)
        call(*liveDelegate_);
    if (chatDelegate_)
        call(*chatDelegate_);
}

// The facade fetches the host itself; listeners are told as well but need not act.
void ZRLiveChatManager::onNeedRequestChatServer() {
    requestHost();
    fanOut([](ZRLiveChatManagerDelegate& d) { d.onNeedRequestChatServer(); });
}

void ZRLiveChatManager::onPublishedChatMessage(SXPacket& packet, bool result) {
    fanOut([&](ZRLiveChatManagerDelegate& d) { d.onPublishedChatMessage(packet, result); });
}

void ZRLiveChatManager::onLoginResponse(SXLoginReplyPacket& reply) {
    fanOut([&](ZRLiveChatManagerDelegate& d) { d.onLoginResponse(reply); });
    // The signal follows the listeners' calls and needs an access key in the reply; a reply
    // without one reaches the listeners alone.
    if (reply.accessKey())
        emit channelSignedIn();
}

void ZRLiveChatManager::onLogoutResponse(SXLogoutReplyPacket& reply) {
    fanOut([&](ZRLiveChatManagerDelegate& d) { d.onLogoutResponse(reply); });
}

void ZRLiveChatManager::onLoginLiveResponse(SXLoginLiveReplyPacket& reply) {
    fanOut([&](ZRLiveChatManagerDelegate& d) { d.onLoginLiveResponse(reply); });
}

void ZRLiveChatManager::onLogoutLiveResponse(SXLogoutLiveReplyPacket& reply) {
    fanOut([&](ZRLiveChatManagerDelegate& d) { d.onLogoutLiveResponse(reply); });
}

void ZRLiveChatManager::onCommentResponse(SXCommentReplyPacket& reply) {
    fanOut([&](ZRLiveChatManagerDelegate& d) { d.onCommentResponse(reply); });
}

void ZRLiveChatManager::onPraiseResponse(SXPraiseReplyPacket& reply) {
    fanOut([&](ZRLiveChatManagerDelegate& d) { d.onPraiseResponse(reply); });
}

void ZRLiveChatManager::onGiftResponse(SXGiftReplyPacket& reply) {
    fanOut([&](ZRLiveChatManagerDelegate& d) { d.onGiftResponse(reply); });
}

void ZRLiveChatManager::onLiveInfoResponse(SXLiveInfoReplyPacket& reply) {
    fanOut([&](ZRLiveChatManagerDelegate& d) { d.onLiveInfoResponse(reply); });
}

void ZRLiveChatManager::onMessageResponse(SXMessageReplyPacket& reply) {
    fanOut([&](ZRLiveChatManagerDelegate& d) { d.onMessageResponse(reply); });
}

void ZRLiveChatManager::onUnknownResponse(SXUnknownReplyPacket& reply) {
    fanOut([&](ZRLiveChatManagerDelegate& d) { d.onUnknownResponse(reply); });
}

// Handles two kinds of frame. An acknowledgement answers a message sent from here and becomes a
// signal whether it succeeded or not, so the sender can learn of a failure; the listeners do not
// see it.
void ZRLiveChatManager::onPrivateResponse(SXPrivateReplyPacket& reply) {
    if (static_cast<room_frame::Command>(reply.command) == room_frame::Command::PrivateAck) {
        emit privateMessageAnswered(reply.json(), reply.succeeded());
        return;
    }
    // An incoming message that did not succeed is dropped without a word to listeners or signal.
    if (!reply.succeeded())
        return;
    fanOut([&](ZRLiveChatManagerDelegate& d) { d.onReceivedChatMessage(reply); });
    emit privateMessageReceived(reply.json());
}

void ZRLiveChatManager::onReceivePing() {
    fanOut([](ZRLiveChatManagerDelegate& d) { d.onReceivePing(); });
}

// The status number is handed on as it came and not kept: hasConnectServer asks the channel each
// time.
void ZRLiveChatManager::onServiceStatusConnectChanged(qint64 status) {
    fanOut([&](ZRLiveChatManagerDelegate& d) { d.onServiceStatusConnectChanged(status); });
}
