/*
 * Keeps one TCP connection to the room server going: connectHost() opens a socket and starts a
 * repeating retry, socket signals and timers move the status between Connecting, Connected and
 * Failed, and close() ends the cycle. Incoming bytes pass through the frame reader to
 * handleFrame(), which answers pings itself and hands other accepted frames to the delegate.
 * Outgoing packets go from sendMessage() through sendData() to the socket. The heartbeat and
 * canWriteable() judge the connection by the times noted at reads, writes and pings, so a new
 * connection resets them before its heartbeat starts.
 */
#include "room_channel/client/SXChatTextClient.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChatClient, "chengyutai.room_channel.client")

SXChatTextClient::SXChatTextClient(QObject* parent) : QObject(parent) {}

// The delegate is cleared first, so nothing is reported from a client being destroyed. The socket
// is a child of this object and is deleted with it.
SXChatTextClient::~SXChatTextClient() {
    delegate_ = nullptr;
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

SXChatTextClient::Time SXChatTextClient::now() const {
    return Clock::sharedInstance().uptime();
}

// stopped_ must be cleared first, or startConnectServer() would refuse. While a connection is open
// or pending, a call only stores the address for the next attempt.
void SXChatTextClient::connectHost(const QString& ip, quint64 port) {
    stopped_ = false;
    ip_ = ip;
    port_ = port;
    startConnectServer();
    // One cycle serves every request; it ends with close().
    if (!retryTimer_.isValid())
        retryTimer_.startRepeating(kRetryInterval, [this] { startConnectServer(); });
}

void SXChatTextClient::close() {
    if (socket_) {
        // A socket we close reports nothing more: the last status a closed client gives is Closed.
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    stopKeepAliveTimeOut();
    connectTimeout_.invalidate();
    retryTimer_.invalidate();
    unsentSince_.reset();
    currentSessionId_ = 0;
    connectingSince_ = Time{0};
    hasConnect_ = false;
    stopped_ = true;
    // Reported last, so a delegate that connects again from this callback does not have its new
    // state reset by the lines above.
    setStatus(Closed);
}

// Traffic in either direction counts: with the default of 45 s, a connection last written to 44 s
// ago is still writable though nothing came in.
bool SXChatTextClient::canWriteable() const {
    return hasConnect_ && now() - lastReceivedOrWritten_ < seconds(beatHeartAllTimeOut);
}

void SXChatTextClient::newSocket() {
    if (socket_) {
        // Disconnected before abort(), whose signals would otherwise run onDisconnected() for a
        // socket that is being replaced.
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
    }
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &SXChatTextClient::onConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &SXChatTextClient::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &SXChatTextClient::onDisconnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &SXChatTextClient::onDisconnected);
    connect(socket_, &QTcpSocket::bytesWritten, this, &SXChatTextClient::bytesWritten);
}

// Runs at every retry tick, so it must do nothing while a connection is open or under way.
void SXChatTextClient::startConnectServer() {
    if (stopped_ || status_ == Connected || (socket_ && socket_->state() == QAbstractSocket::ConnectedState))
        return;
    // A pending attempt ends by itself, at the latest when its time-out rings.
    if (status_ == Connecting)
        return;
    newSocket();
    currentSessionId_ = 0;
    connectingSince_ = now();
    // An address that gives no answer fails after 10 s; the 5 s retry ticks in between see
    // Connecting and leave the attempt alone.
    connectTimeout_.startOnce(kConnectTimeout, [this] {
        qCWarning(lcChatClient) << "connecting to" << ip_ << "timed out";
        onDisconnected();
    });
    setStatus(Connecting);
    // Qt reports a refused or unreachable address through errorOccurred, never at once.
    socket_->connectToHost(ip_, static_cast<quint16>(port_ & 0xFFFF));
}

void SXChatTextClient::bytesWritten() {
    // A finished write says only that the bytes left us, not that the server lives: it resets no failure.
    lastReceivedOrWritten_ = lastWritten_ = now();
    // Bytes still waiting restart the clock, because some progress was made; only a full write
    // limit without progress counts as stuck.
    if (socket_ && socket_->bytesToWrite() == 0)
        unsentSince_.reset();
    else
        unsentSince_ = lastWritten_;
}

void SXChatTextClient::onConnected() {
    connectTimeout_.invalidate();
    // Set on the connected socket: one set before the connection has no socket to reach and is lost, and small
    // frames then wait for the server's delayed acknowledgement.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    hasConnect_ = true;
    // Times left from an earlier connection would make canWriteable() false and count a heartbeat
    // failure at the first tick.
    touchAll();
    unsentSince_.reset();
    heartBeatFailCount_ = 0;
    // The opening time serves as the connection's id; SXChatManager compares it before it repeats
    // a packet or a login.
    currentSessionId_ = Clock::sharedInstance().now().toSecsSinceEpoch();
    connectingSince_ = Time{0};
    // Half a frame from the old connection must not be joined to the first bytes of the new one.
    reader_ = {};
    startKeepAliveTimeOut();
    // Comes last because SXChatManager sends its login from within this call, which needs
    // hasConnect_ and fresh times.
    setStatus(Connected);
}

// Reached from the socket's signals, the connect time-out and the heartbeat; the guard ignores a
// loss already settled. The retry timer keeps running, and its next tick connects anew.
void SXChatTextClient::onDisconnected() {
    if (status_ == Failed && !hasConnect_)
        return;
    if (socket_)
        qCWarning(lcChatClient) << "connection to" << ip_ << port_ << "lost:" << socket_->errorString();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    connectTimeout_.invalidate();
    stopKeepAliveTimeOut();
    unsentSince_.reset();
    hasConnect_ = false;
    currentSessionId_ = 0;
    connectingSince_ = Time{0};
    setStatus(Failed);
}

void SXChatTextClient::onReadyRead() {
    // Turns null when the client is destroyed, so it is tested before the member socket_ is read.
    const QPointer<SXChatTextClient> self(this);
    QTcpSocket* const socket = socket_;
    while (socket && socket == socket_ && socket->bytesAvailable() > 0) {
        const QByteArray bytes = socket->read(64 * 1024);
        lastReceivedOrWritten_ = lastReceived_ = now();
        heartBeatFailCount_ = 0;
        reader_.append(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        // The frame is a view into the reader's buffer and must be handled before next() or
        // append() is called again.
        while (const auto frame = reader_.next()) {
            handleFrame(*frame);
            // A delegate may close, reconnect or destroy the client while it handles a frame.
            if (!self || socket != socket_)
                return;
        }
    }
}

void SXChatTextClient::handleFrame(std::string_view frame) {
    if (!SXBasicFamilyParser::accept(frame))
        return;
    const std::unique_ptr<SXPacket> packet = SXBasicFamilyParser::parseIncoming(frame);
    if (packet->command == static_cast<std::int16_t>(room_frame::Command::KeepAlive)) {
        // A keep-alive body other than Ping counts as the server's answer to our ping.
        if (static_cast<SXKeepAliveReplyPacket&>(*packet).aliveBody != SXKeepAlivePacket::Ping) {
            if (delegate_)
                delegate_->onReceivePing();
        } else {
            SXKeepAlivePacket answer(SXKeepAlivePacket::Answer);
            sendMessage(answer, false);
        }
        return;
    }
    if (delegate_)
        delegate_->onReceivedChatMessage(*packet);
}

// A packet too long for one frame counts as not sent, and the delegate still hears of it when
// needNotify is set.
bool SXChatTextClient::sendMessage(SXPacket& packet, bool needNotify) {
    std::string bytes;
    const auto sendTime = static_cast<std::uint64_t>(Clock::sharedInstance().millisecondsSince1970());
    const bool filled = packet.fill(bytes, sendTime);
    if (!filled)
        qCWarning(lcChatClient) << "refused to send command" << packet.command << ": too long for one frame";
    const bool sent = filled && sendData(bytes);
    if (needNotify && delegate_)
        delegate_->onSendMessageComplete(packet, sent);
    return sent;
}

bool SXChatTextClient::sendData(const std::string& bytes) {
    if (!canWriteable() || !socket_)
        return false;
    // Only the first waiting write starts the clock; if later ones moved it, steady sending would
    // hide a stuck connection.
    if (!unsentSince_)
        unsentSince_ = now();
    return socket_->write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

void SXChatTextClient::startKeepAliveTimeOut() {
    stopKeepAliveTimeOut();
    // The interval is read here, so a changed keepAliveTimeOut takes effect when the next
    // connection starts the timer.
    heartBeatTimer_.startRepeating(seconds(keepAliveTimeOut), [this] { sendHeartBeat(); });
}

void SXChatTextClient::stopKeepAliveTimeOut() {
    heartBeatFailCount_ = 0;
    heartBeatTimer_.invalidate();
}

// With the defaults, a server silent from second 0 is pinged at 30, 60 and so on, and failures are
// counted at 45, 90, 135 and 180. The fourth exceeds the maximum of 3, so the next tick drops the
// connection.
void SXChatTextClient::sendHeartBeat() {
    if (heartBeatFailCount_ > beatHeartMaxFailCount) {
        qCWarning(lcChatClient) << "heartbeat failed" << heartBeatFailCount_ << "times; dropping the connection";
        if (socket_)
            onDisconnected();
        return;
    }
    if (!hasConnect_ || !socket_ || socket_->state() != QAbstractSocket::ConnectedState)
        return;
    const Time time = now();
    if (unsentSince_ && time - *unsentSince_ >= seconds(beatHeartWriteTimeOut)) {
        qCWarning(lcChatClient) << "nothing could be written for" << beatHeartWriteTimeOut
                                << "s; dropping the connection";
        onDisconnected();
        return;
    }
    if (time - std::max(lastReceived_, lastFailure_) >= seconds(beatHeartAllTimeOut)) {
        ++heartBeatFailCount_;
        lastFailure_ = time;
    }
    if (time - std::max(lastReceived_, lastPing_) >= seconds(beatHeartReadTimeOut)) {
        SXKeepAlivePacket ping(SXKeepAlivePacket::Ping);
        sendMessage(ping, false);
        lastPing_ = time;
    }
}

void SXChatTextClient::touchAll() {
    lastReceived_ = lastWritten_ = lastReceivedOrWritten_ = lastPing_ = lastFailure_ = now();
}

void SXChatTextClient::setStatus(qint64 status) {
    status_ = status;
    if (delegate_)
        delegate_->onServiceConnectStatusChanged(status);
}
