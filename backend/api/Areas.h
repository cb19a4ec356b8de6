#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

class RoomServer;

namespace backend {

class Accounts;
class Comments;
class Lives;
class Social;
class Wallet;
class WebPages;

/// Where a live's stream is published and played, as its record hands them out; empty where there is none.
struct StreamAddresses {
    QString rtmpurl; ///< the anchor publishes here
    QString playurl; ///< viewers play here
    QString m3u8url; ///< the replay, once the live has one
};

/// The stream relay as the HTTP side sees it. Streams are named by the lives' stream names (a live's scid, or a
/// demo stream's name).
class LiveStreams {
public:
    virtual ~LiveStreams() = default;

    virtual StreamAddresses addressesFor(const QString& stream) const = 0;
    /// A live was created. A relay that knows when its recording starts may take time 0 of its events from that.
    virtual void liveStarted(const QString& stream) = 0;
    /// The live ended: its recording becomes a replay, whose address addressesFor() then answers. False when it
    /// has no replay and will have none, as when its anchor never published. Asked again of an ended live, it
    /// answers the same and finishes a replay that a restart cut short.
    virtual bool liveEnded(const QString& stream) = 0;
    /// The live was deleted: its replay, its events and its recording go.
    virtual void liveDeleted(const QString& stream) = 0;
    /// Told when an ended live's recording could not become its replay after liveEnded() said it would.
    std::function<void(const QString& stream)> replayLost;

    /// Keeps an event of a live for its replay at the live's time now; false when the live has no time 0 yet.
    virtual bool recordEvent(const QString& stream, const QJsonObject& event) = 0;
    /// The replay's events in [ts, ts + 5000) milliseconds, sorted by "ts", each with a distinct "id" above 0.
    virtual QJsonArray eventWindow(const QString& stream, qint64 ts) = 0;

    /// CDN scheduling: the hosts ("host:port") that take the stream of a publish address, best first; empty for an
    /// address that is not ours.
    virtual QStringList publishHosts(const QString& rtmpurl) const = 0;
    /// The play bases that play addresses start with.
    virtual QStringList playBases() const = 0;
    /// What replays' addresses start with.
    virtual QStringList replayBases() const = 0;
    /// CDN scheduling: the hosts ("host:port") that serve a play base, best first; empty for a base not ours.
    virtual QStringList playHosts(const QString& base) const = 0;
};

/// The areas of one process, so that an area's handler can ask another (a gift asks the wallet and the live).
struct Areas {
    Accounts* accounts = nullptr;
    Lives* lives = nullptr;
    Social* social = nullptr;
    Wallet* wallet = nullptr;
    RoomServer* room = nullptr;
    LiveStreams* streams = nullptr;
    Comments* comments = nullptr;
    WebPages* web = nullptr;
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
    /// A picture's address as given by a member, to be stored: only our own files (or nothing) are taken; any other
    /// address is refused, as another member's client would have to fetch it.
    static QString picture(const QString& url);
    /// The address to hand out for a stored one.
    QString url(const QString& stored) const;
};

/// Seconds since 1970 on the platform clock.
qint64 nowSeconds();

} // namespace backend
