#pragma once

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QTcpServer>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>

namespace backend {

/// Whether a text may name a stream: letters, digits, "-" and "_", at most 64 of them. Stream names become file
/// and folder names, so nothing else is let through.
bool isStreamName(const QString& name);

/// The streams' own small HTTP side, on the loopback address:
/// - HTTP-FLV, which nginx lacks: GET ".../<application>/<stream>.flv" (or without ".flv") plays that stream of the
///   RTMP relay as one endless FLV body, from its next key frame, until the publisher goes (404 when nobody publishes
///   it). Anything in front of the application is ignored, so an address whose host was moved into its path by a
///   CDN still plays.
/// - The hooks nginx calls: POST "/hooks/<name>" with the stream's fields, passed on as hookCalled().
///
/// Each connection has a thread of its own, so a viewer who stops reading holds up only that thread.
class StreamHttpServer : public QTcpServer {
    Q_OBJECT

public:
    struct Settings {
        quint16 rtmpPort = 0;     ///< the relay that streams are played from; see also setRelayPort()
        QStringList applications; ///< the RTMP applications that may be played and may call hooks
        int maxConnections = 64;
    };

    explicit StreamHttpServer(Settings settings, QObject* parent = nullptr);
    ~StreamHttpServer() override;

    /// Listens on the loopback address; 0 takes a free port.
    bool start(quint16 port = 0);
    /// Stops listening and cuts every connection, waiting for their threads.
    void stop();
    /// The relay's port, for a server that had to listen before the relay's port was known.
    void setRelayPort(quint16 port) { relayPort_ = port; }
    /// Plays the stream from the given application whichever application it is asked for under.
    void route(const QString& stream, const QString& application);

signals:
    /// On the server's thread. A publish hook for a name that is not a stream name is refused before it gets here.
    void hookCalled(const QString& hook, const QMap<QString, QString>& fields);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Connection;
    void reap();

    const Settings settings_;
    std::atomic<quint16> relayPort_;
    mutable std::mutex routesLock_;
    QHash<QString, QString> routes_;
    std::list<std::unique_ptr<Connection>> connections_;
};

} // namespace backend
