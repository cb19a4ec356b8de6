/*
 * Runs a member's session on top of the text client: startChatServer() connects or asks the
 * delegate for an address, the Connected status triggers the login, and the login reply brings the
 * access key with which the remembered room is entered. The login and the room outlast a lost
 * connection and bring the session back, while the key belongs to one connection. Outgoing packets
 * pass through sendPacket(), which reports the result to the delegate. Received packets update
 * this state first and then go to the delegate by command.
 */
#include "room_channel/manager/SXChatManager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChatManager, "chengyutai.room_channel.manager")

using room_frame::Command;

SXChatManager::SXChatManager(QObject* parent) : QObject(parent) {
    client_.setDelegate(this);
}

// The delegate is taken off before close(), which would otherwise report Closed to a manager being
// destroyed.
SXChatManager::~SXChatManager() {
    client_.setDelegate(nullptr);
    client_.close();
}

void SXChatManager::startChatServer() {
    // Without a login there is nobody to sign in, so neither a connection nor an address is asked
    // for.
    if (login_.isEmpty())
        return;
    if (!chatTextHost_.isEmpty())
        startChatTextServer();
    else if (delegate_)
        delegate_->onNeedRequestChatServer();
}

// Leaving the room and logging out each may send a packet, so both come before the connection is
// stopped.
void SXChatManager::stopChatServer() {
    logoutLiveRoom();
    logoutServer();
    stopChatTextServer();
    loginRetry_.invalidate();
    // Nothing may start the connection again with the login of a member who has signed out.
    login_.clear();
}

void SXChatManager::startChatTextServer() {
    if (client_.canWriteable())
        return;
    // "host:9000" gives the address "host" and port 9000; without a colon the default port is
    // used.
    const QStringList pieces = chatTextHost_.split(':');
    const QString address = pieces.value(0);
    const quint64 port = pieces.size() >= 2 ? pieces[1].toULongLong() : kDefaultPort;
    if (address.isEmpty())
        qCWarning(lcChatManager) << "error: 聊天服务器地址为空, chatServer:" << chatTextHost_;
    client_.connectHost(address, port);
}

void SXChatManager::setLoginMemberIdAndAccessToken(const QString& login) {
    const bool changed = !login_.isEmpty() && login_ != login;
    // The old member's logout goes out before the new login on the same connection, and it clears
    // the old key, so nothing is sent for the new member under it.
    if (changed && client_.hasConnect())
        logoutServer();
    login_ = login;
    // The new member logs in on the connection that is up; a connection yet to open logs in by itself.
    if (changed && client_.hasConnect())
        loginServer();
}

void SXChatManager::setBreathHeartInterval(qint64 interval, qint64 readTimeout, qint64 writeTimeout, qint64 allTimeout,
                                           qint64 maxBeatHeartFailCount) {
    // Zero or a negative value keeps the setting in force, so an interval of 0 leaves the default
    // of 1 s.
    const auto replace = [](qint64& field, qint64 value) {
        if (value > 0)
            field = value;
    };
    replace(client_.keepAliveTimeOut, interval);
    replace(client_.beatHeartReadTimeOut, readTimeout);
    replace(client_.beatHeartWriteTimeOut, writeTimeout);
    replace(client_.beatHeartAllTimeOut, allTimeout);
    replace(client_.beatHeartMaxFailCount, maxBeatHeartFailCount);
}

// True means only that the packet went out; the member is signed in once takeLoginReply() has
// stored a key.
bool SXChatManager::loginServer() {
    if (login_.isEmpty())
        return false;
    return sendPacket(std::make_shared<SXLoginPacket>(login_));
}

bool SXChatManager::logoutServer() {
    hasLoginLiveRoom_ = false;
    // Without a key there is no session to end, which counts as success. The key is cleared before
    // the server replies, so private messages are refused from here on.
    if (accessKey_.isEmpty())
        return true;
    accessKey_.clear();
    return sendPacket(std::make_shared<SXLogoutPacket>());
}

// The room is remembered even when it cannot be entered yet. With a key the packet to enter goes
// out at once; without one a login is sent, and takeLoginReply() calls back here when the key
// arrives. Going from room A to room B on an open connection leaves A first.
bool SXChatManager::loginLiveRoom(const QString& liveId) {
    if (client_.hasConnect() && !currentLiveId_.isEmpty() && currentLiveId_ != liveId)
        logoutLiveRoom();
    currentLiveId_ = liveId;
    if (liveId.isEmpty())
        return false;
    if (!accessKey_.isEmpty())
        return sendPacket(std::make_shared<SXLoginLivePacket>(liveId));
    return loginServer();
}

bool SXChatManager::logoutLiveRoom() {
    hasLoginLiveRoom_ = false;
    if (currentLiveId_.isEmpty())
        return false;
    // Built while the id is still known; the id is then cleared before the send, so a reconnection
    // started by sendPacket() does not enter the room again.
    auto packet = std::make_shared<SXLogoutLivePacket>(currentLiveId_);
    currentLiveId_.clear();
    return sendPacket(std::move(packet));
}

// Shared path of the room messages: it needs a current room, and make wraps the JSON in the packet
// class of the command. make is a plain function pointer, so the lambdas passed in cannot capture
// anything.
bool SXChatManager::sendRoomMessage(const QString& liveId, const QJsonObject& body,
                                    std::shared_ptr<SXPacket> (*make)(QByteArray)) {
    if (currentLiveId_.isEmpty())
        return false;
    QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Indented);
    if (json.isEmpty())
        return false;
    // The layout ends with a line break of its own, which is no part of the object.
    if (json.endsWith('\n'))
        json.chop(1);
    Q_UNUSED(liveId)
    return sendPacket(make(std::move(json)));
}

bool SXChatManager::sendLiveInfo(const QString& liveId, qint64 status) {
    return sendRoomMessage(liveId, {{"scid", liveId}, {"status", status}},
                           [](QByteArray json) -> std::shared_ptr<SXPacket> {
                               return std::make_shared<SXLiveInfoPacket>(std::move(json));
                           });
}

bool SXChatManager::sendComment(const QString& liveId, qint64 memberId, const QString& content, qint64 ts) {
    return sendRoomMessage(liveId, {{"scid", liveId}, {"memberid", memberId}, {"content", content}, {"ts", ts}},
                           [](QByteArray json) -> std::shared_ptr<SXPacket> {
                               return std::make_shared<SXCommentPacket>(std::move(json));
                           });
}

bool SXChatManager::sendPraise(const QString& liveId, qint64 memberId, qint64 praises) {
    return sendRoomMessage(
        liveId, {{"scid", liveId}, {"memberid", memberId}, {"praises", praises}},
        [](QByteArray json) -> std::shared_ptr<SXPacket> { return std::make_shared<SXPraisePacket>(std::move(json)); });
}

bool SXChatManager::sendGift(const QString& liveId, qint64 memberId, qint64 giftId, qint64 giftNum) {
    return sendRoomMessage(
        liveId, {{"scid", liveId}, {"memberid", memberId}, {"giftid", giftId}, {"giftnum", giftNum}},
        [](QByteArray json) -> std::shared_ptr<SXPacket> { return std::make_shared<SXGiftPacket>(std::move(json)); });
}

bool SXChatManager::sendPrivateMessage(QByteArray json) {
    if (json.isEmpty())
        return false;
    // Before the server granted a key it would refuse the frame; the login under way or the connection to come
    // sends nothing on the member's behalf later, so the message fails now.
    if (accessKey_.isEmpty()) {
        // This message fails, but the connection is started so that a later try can succeed.
        if (!login_.isEmpty())
            startChatServer();
        return false;
    }
    auto packet = std::make_shared<SXBodyPacket>(Command::PrivateMessage, std::move(json));
    // A message that did not go out is marked failed at once; sent again later, it would arrive marked so.
    packet->resendCountDown = 0;
    return sendPacket(packet);
}

bool SXChatManager::acknowledgePrivateMessage(qint64 messageId) {
    if (accessKey_.isEmpty())
        return false;
    return sendPacket(std::make_shared<SXBodyPacket>(
        Command::PrivateAck, QJsonDocument(QJsonObject{{"msgid", messageId}}).toJson(QJsonDocument::Compact)));
}

bool SXChatManager::sendPacket(const std::shared_ptr<SXPacket>& packet) {
    if (client_.canWriteable()) {
        // The packet is tied to the connection of its first attempt; reportSend() compares this id
        // and does not repeat the packet on a later connection.
        if (packet->currentSessionId == 0 && client_.currentSessionId() > 0)
            packet->currentSessionId = client_.currentSessionId();
        packet->sdkCode = sdkCode_;
        // The client is told not to notify, because reportSend() reports the result here.
        const bool sent = client_.sendMessage(*packet, false);
        reportSend(packet, sent);
        return sent;
    }
    // Not queued: the room and the login are sent again by themselves once the connection is back.
    if (!login_.isEmpty())
        startChatServer();
    // A packet not yet tried on a connection still has the id 0, so it is reported as failed
    // without a repeat.
    reportSend(packet, false);
    return false;
}

void SXChatManager::reportSend(const std::shared_ptr<SXPacket>& packet, bool result) {
    // A repeat needs a packet that still allows it and the same open connection. The timer's
    // lambda shares ownership, so the packet lives until it is sent again. The delegate hears of
    // each attempt, so one packet can be reported as failed and later as sent.
    if (!result && packet->needResend() && packet->currentSessionId >= 1 &&
        packet->currentSessionId == client_.currentSessionId()) {
        ZRLiveTimer::after(kResendDelay, this, [this, packet] { sendPacket(packet); });
    }
    if (delegate_)
        delegate_->onPublishedChatMessage(*packet, result);
}

void SXChatManager::onReceivedChatMessage(SXPacket& packet) {
    // The session's own state moves with or without a listener.
    const auto command = static_cast<Command>(packet.command);
    // Runs before the delegate is told, so after a successful login with a key the listener finds
    // the key stored and the remembered room already requested.
    if (command == Command::Login)
        takeLoginReply(static_cast<SXLoginReplyPacket&>(packet));
    else if (command == Command::EnterRoom)
        hasLoginLiveRoom_ = true;
    if (!delegate_)
        return;
    // The casts rely on parseIncoming() building the reply class that belongs to the command, so a
    // new command needs both places changed. A value outside the enum, such as -1, matches no case
    // and reaches onUnknownResponse() below.
    switch (static_cast<Command>(packet.command)) {
    case Command::Login:
        delegate_->onLoginResponse(static_cast<SXLoginReplyPacket&>(packet));
        return;
    case Command::EnterRoom:
        delegate_->onLoginLiveResponse(static_cast<SXLoginLiveReplyPacket&>(packet));
        return;
    case Command::Logout:
        delegate_->onLogoutResponse(static_cast<SXLogoutReplyPacket&>(packet));
        return;
    case Command::LeaveRoom:
        delegate_->onLogoutLiveResponse(static_cast<SXLogoutLiveReplyPacket&>(packet));
        return;
    case Command::Comment:
        delegate_->onCommentResponse(static_cast<SXCommentReplyPacket&>(packet));
        return;
    case Command::Praise:
        delegate_->onPraiseResponse(static_cast<SXPraiseReplyPacket&>(packet));
        return;
    case Command::Gift:
        delegate_->onGiftResponse(static_cast<SXGiftReplyPacket&>(packet));
        return;
    case Command::LiveInfo:
        delegate_->onLiveInfoResponse(static_cast<SXLiveInfoReplyPacket&>(packet));
        return;
    case Command::Message:
        delegate_->onMessageResponse(static_cast<SXMessageReplyPacket&>(packet));
        return;
    case Command::PrivateMessage:
    case Command::PrivateAck:
        delegate_->onPrivateResponse(static_cast<SXPrivateReplyPacket&>(packet));
        return;
    // The text client handles keep-alive frames itself and does not pass them on.
    case Command::KeepAlive:
        return;
    }
    delegate_->onUnknownResponse(static_cast<SXUnknownReplyPacket&>(packet));
}

void SXChatManager::takeLoginReply(const SXLoginReplyPacket& reply) {
    if (!reply.succeeded())
        return;
    const QString key = reply.accessKey().value_or(QString());
    hasLoginLiveRoom_ = false;
    if (key.isEmpty()) {
        // A success without a key is a failure: entering the room now would only send the login again, at once and
        // for ever.
        qCWarning(lcChatManager) << "the server granted no session key; logging in again later";
        // The retry holds only for the connection that got this reply: a new one has another id
        // and logs in by itself, and 0 means that none is open. A key received in the meantime
        // also cancels it.
        loginRetry_.startOnce(kLoginRetryDelay, [this, session = client_.currentSessionId()] {
            if (accessKey_.isEmpty() && session != 0 && session == client_.currentSessionId())
                loginServer();
        });
        return;
    }
    loginRetry_.invalidate();
    accessKey_ = key;
    // Comes after the key is stored, so loginLiveRoom() sends the packet to enter and not another
    // login. This is how a room is entered again after a reconnection.
    if (!currentLiveId_.isEmpty())
        loginLiveRoom(currentLiveId_);
}

void SXChatManager::onServiceConnectStatusChanged(qint64 status) {
    if (status == SXChatTextClient::Connected) {
        // A new connection starts a new session on the server: the old key means nothing there.
        accessKey_.clear();
        loginServer();
    }
    // Told after the login was sent, so packets the delegate sends from this callback follow the
    // login on the wire.
    if (delegate_)
        delegate_->onServiceStatusConnectChanged(status);
}

void SXChatManager::onReceivePing() {
    if (delegate_)
        delegate_->onReceivePing();
}
