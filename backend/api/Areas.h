#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class RoomServer;

namespace backend {

class Accounts;
class Lives;
class Social;
class Wallet;

/// Where the stream relay takes and hands out streams; the process fills it from its stream host.
struct StreamBases {
    QString publish; ///< "rtmp://127.0.0.1:PORT/live": a live publishes to publish + "/" + its stream name
    QString play;    ///< the same for playing over RTMP
    QString hls;     ///< "http://127.0.0.1:PORT/hls": replays are hls + "/" + name + ".m3u8"
    /// "host:port" of every address that takes the streams of the publish base, best first; when empty, the
    /// publish base's own.
    QStringList publishHosts;
};

/// The areas of one process, so that an area's handler can ask another (a gift asks the wallet and the live).
struct Areas {
    Accounts* accounts = nullptr;
    Lives* lives = nullptr;
    Social* social = nullptr;
    Wallet* wallet = nullptr;
    RoomServer* room = nullptr;
    StreamBases streams;
    /// The room server's address as "127.0.0.1:PORT".
    QString roomHost;
    /// The API's own address, "http://127.0.0.1:PORT"; files it stores are below base + "/files/".
    QString apiBase;
    /// Where the files below /files/ are kept.
    QString filesFolder;

    /// Told of every live that starts, so that the demo can send it viewers.
    std::function<void(const QString& scid)> liveStarted;

    /// Addresses of our own files are stored as "/files/NAME", since the port may change from run to run.
    static QString stored(const QString& url);
    /// The address to hand out for a stored one.
    QString url(const QString& stored) const;
};

/// Seconds since 1970 on the platform clock.
qint64 nowSeconds();

} // namespace backend
