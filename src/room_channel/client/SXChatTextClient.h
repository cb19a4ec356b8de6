#pragma once

#include "platform/ZRLiveTimer.h"
#include "room_channel/frame/RoomFrame.h"
#include "room_channel/packet/SXPacket.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include <chrono>
#include <optional>

/// What the text client reports. Every method has a default that does nothing.
class SXChatTextClientDelegate {
public:
    virtual ~SXChatTextClientDelegate() = default;
    /// Every accepted frame but keep-alive frames.
    virtual void onReceivedChatMessage(SXPacket& packet) { Q_UNUSED(packet) }
    /// After sends that ask for it: whether the packet was handed to the socket.
    virtual void onSendMessageComplete(SXPacket& packet, bool isSuccess) {
        Q_UNUSED(packet)
        Q_UNUSED(isSuccess)
    }
    virtual void onServiceConnectStatusChanged(qint64 status) { Q_UNUSED(status) }
    /// The server answered our ping.
    virtual void onReceivePing() {}
};

/// The TCP connection to the room message server: connects and keeps retrying every 5 s until closed, splits the
/// stream into frames, answers the server's pings, pings a silent server, and drops a connection whose heartbeat
/// has failed too often. All on the main thread, with the platform clock's timers.
///
/// Only what the server sends proves it alive: our own pings and writes never reset the read time or the failure
/// count, so a server that accepts and then says nothing counts one failure per all-time limit of silence and is
/// dropped at the tick after more than the maximum; a write that stays unfinished for the write limit drops it too.
class SXChatTextClient : public QObject {
    Q_OBJECT

public:
    enum Status : qint64 { Closed = 0, Connecting = 1, Connected = 3, Failed = -1 };

    static constexpr std::chrono::seconds kRetryInterval{5};
    static constexpr std::chrono::seconds kConnectTimeout{10};

    explicit SXChatTextClient(QObject* parent = nullptr);
    ~SXChatTextClient() override;

    void setDelegate(SXChatTextClientDelegate* delegate) { delegate_ = delegate; }

    /// Starts connecting, and keeps the retry cycle running until close(). The port's low 16 bits are used.
    void connectHost(const QString& ip, quint64 port);
    /// Ends the connection and the retry cycle; reports Closed.
    void close();

    /// Connected, and something was read or written within the all-time limit.
    bool canWriteable() const;
    bool hasConnect() const { return hasConnect_; }
    qint64 status() const { return status_; }
    bool stopped() const { return stopped_; }
    /// Whole seconds since 1970 at which the current connection opened; 0 when not connected.
    qint64 currentSessionId() const { return currentSessionId_; }
    qint64 heartBeatFailCount() const { return heartBeatFailCount_; }

    bool sendMessage(SXPacket& packet, bool needNotify = true);
    bool sendData(const std::string& bytes);

    // Heartbeat settings, in seconds.
    qint64 keepAliveTimeOut = 1;
    qint64 beatHeartReadTimeOut = 30;
    qint64 beatHeartWriteTimeOut = 30; ///< how long bytes may wait unsent before the connection counts as lost
    qint64 beatHeartAllTimeOut = 45;
    qint64 beatHeartMaxFailCount = 3;

    /// Pieces of the stream dropped as no frame.
    std::uint64_t droppedPieces() const { return reader_.dropped(); }

private:
    using Time = std::chrono::milliseconds;

    void startConnectServer();
    void onConnected();
    void onDisconnected();
    void onReadyRead();
    void handleFrame(std::string_view frame);
    void sendHeartBeat();
    void startKeepAliveTimeOut();
    void stopKeepAliveTimeOut();
    void setStatus(qint64 status);
    void touchAll();
    void bytesWritten();
    void newSocket();
    Time now() const;
    static Time seconds(qint64 count) { return std::chrono::seconds(count); }

    SXChatTextClientDelegate* delegate_ = nullptr;
    QTcpSocket* socket_ = nullptr;
    room_frame::Reader reader_;
    bool hasConnect_ = false;
    qint64 status_ = Closed;
    QString ip_;
    quint64 port_ = 0;
    bool stopped_ = true;
    qint64 heartBeatFailCount_ = 0;
    qint64 currentSessionId_ = 0;
    Time connectingSince_{0};
    Time lastReceived_{0};
    Time lastWritten_{0};
    Time lastReceivedOrWritten_{0};
    Time lastPing_{0};    ///< our last ping: a silent server is pinged once per read limit, not on every tick
    Time lastFailure_{0}; ///< the last heartbeat failure counted: one per all-time limit of silence
    std::optional<Time> unsentSince_; ///< since when bytes have waited in the socket; empty when none wait
    ZRLiveTimer heartBeatTimer_;
    ZRLiveTimer retryTimer_;
    ZRLiveTimer connectTimeout_;
};
