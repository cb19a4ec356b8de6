#pragma once

#include "backend/streams/HlsSweeper.h"
#include "backend/streams/NginxRelay.h"
#include "backend/streams/ReplayEvents.h"
#include "backend/streams/StreamHttpServer.h"
#include "platform/ZRLiveTimer.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <map>
#include <memory>

namespace backend {

/// The arguments for ffmpeg that turn a recorded file into a replay: VOD HLS segments in the folder and the
/// playlist "index.part.m3u8", which becomes the replay "<folder>.m3u8" once moved beside the folder
/// (finishReplay()).
/// With loops > 1 the source plays that many times over.
QStringList replayArguments(const QString& source, const QString& folder, int loops = 1);
/// Renames the finished playlist into place; false when ffmpeg left none.
bool finishReplay(const QString& folder);
/// The length of a replay's playlist in seconds; 0 when there is none.
double playlistSeconds(const QString& playlist);

/// The backend's streams: the RTMP relay with its HLS and recordings, HTTP-FLV, the hosts for CDN scheduling, and
/// the replays of ended lives with their timed events. Files live below "<data>/streams".
///
/// Live streams are named by their live id ("scid"): letters, digits, "-" and "_". Anchors publish to the "live"
/// application, which records; the demo lives loop into "demo", which does not.
///
/// Threads: one thread with an event loop, the main one, makes every call. Time comes from the platform clock
/// when the process has one.
class StreamService : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString dataFolder;
        quint16 rtmpPort = 0; ///< 0: a free port, for each of these
        quint16 backupRtmpPort = 0;
        quint16 httpPort = 0; ///< nginx: HLS of lives, replays
        quint16 flvPort = 0;  ///< HTTP-FLV and nginx's hooks
        /// What a live's recording may grow to, over all its publishes; recording stops there, the live goes on.
        qint64 recordLimitBytes = qint64(2) << 30;
    };

    enum class Kind { Live, Demo };

    /// Where a live is published and played; all empty for a text that is not a stream name.
    struct Addresses {
        QString rtmpurl;     ///< the record's publish address
        QString playurl;     ///< HTTP-FLV, what rooms play
        QString rtmpPlayUrl; ///< the same stream over RTMP
        QString hlsUrl;
        QString m3u8url; ///< the replay, once there is one
    };

    explicit StreamService(Options options, QObject* parent = nullptr);
    ~StreamService() override;

    /// Starts nginx and the HTTP-FLV server; false with the reason in error().
    [[nodiscard]] bool start();
    /// Takes nginx down and cuts every viewer; also done when the service is destroyed.
    void stop();
    bool isRunning() const;
    QString error() const { return error_; }
    /// nginx's process, for those who check that it went.
    qint64 relayProcessId() const { return nginx_.processId(); }

    quint16 rtmpPort() const { return rtmpPort_; }
    quint16 backupRtmpPort() const { return backupRtmpPort_; }
    quint16 httpPort() const { return httpPort_; }
    quint16 flvPort() const { return flvPort_; }

    Addresses addressesFor(const QString& scid, Kind kind = Kind::Live) const;

    /// What replays' addresses start with: a replay is "<base>/<scid>.m3u8".
    QString replayBase() const;
    /// What play addresses of lives start with: HTTP-FLV is "<base>/<scid>" (".flv" may follow).
    QString playBase() const;
    /// What publish addresses start with: a live publishes to "<base>/<scid>".
    QString publishBase() const;
    /// CDN scheduling: the "host:port" of every address that takes a live's stream, best first. Each publishes the
    /// same stream, so a publisher that loses one moves on to the next.
    QStringList publishHosts() const;

    /// Marks the live's time 0 unless it has one; publishing to "live" does it by itself.
    void liveStarted(const QString& scid);
    /// Keeps an event of the live now (see ReplayEvents); 0 when the live has not started.
    qint64 recordEvent(const QString& scid, const QJsonObject& payload);
    /// The events of a replay from `ts` (milliseconds) on, for one window. An "avatar" kept as a path of ours
    /// ("/files/…") goes out as an address.
    QJsonArray eventWindow(const QString& scid, qint64 ts);
    ReplayEvents& events() { return events_; }

    /// The live ended: its recording becomes its replay for good once nginx has closed it (replayReady() then),
    /// and the recording is deleted. Before that, each time the anchor stops publishing, the replay is made of what
    /// was recorded so far. False when the live has no replay and will have none: its anchor never published.
    /// Called again after a restart, it finishes what the last run left.
    bool endLive(const QString& scid);
    /// The live was deleted: its replay, its events and its recording go.
    void removeLive(const QString& scid);
    bool hasReplay(const QString& scid) const;
    /// Demo streams also play at the addresses of lives, "<play base>/<scid>".
    void routeDemo(const QString& scid);
    /// Seconds of the replay; 0 when there is none.
    double replaySeconds(const QString& scid) const;
    /// "<data>/streams/replays": a replay is the playlist "<scid>.m3u8" and the folder "<scid>" of its segments
    /// (and of its events).
    QString replaysFolder() const { return streamsFolder_ + "/replays"; }

    /// "<data>/files", served as it stands: pictures, gift packs and whatever else clients fetch by address.
    QString filesFolder() const { return options_.dataFolder + "/files"; }
    QString dataFolder() const { return options_.dataFolder; }
    /// The address of a file below filesFolder(), given by its path relative to it.
    QString fileUrl(const QString& relativePath) const;

signals:
    void publishStarted(const QString& scid);
    void publishEnded(const QString& scid);
    void replayReady(const QString& scid, const QString& m3u8url);
    void replayFailed(const QString& scid);

private:
    void onHook(const QString& hook, const QMap<QString, QString>& fields);
    void makeReplay(const QString& scid);
    /// nginx went without being asked: every stream on it was cut, and it is started again on its ports.
    void relayWent();
    void watchRelay();
    QString recordOf(const QString& scid) const;
    qint64 nowMs() const;

    const Options options_;
    const QString streamsFolder_;
    quint16 rtmpPort_ = 0;
    quint16 backupRtmpPort_ = 0;
    quint16 httpPort_ = 0;
    quint16 flvPort_ = 0;
    NginxRelay nginx_;
    RelaySettings relaySettings_;
    ZRLiveTimer relayRestart_;
    HlsSweeper hlsSweeper_; ///< for the live and demo applications; recordings and replays lie elsewhere
    std::unique_ptr<StreamHttpServer> http_;
    ReplayEvents events_;
    QSet<QString> publishing_;
    QSet<QString> recording_;  ///< nginx has not yet said that it closed the recording
    QSet<QString> ended_;      ///< their recordings go once their replays stand
    QSet<QString> demoRoutes_; ///< kept over a restart
    std::map<QString, std::unique_ptr<OwnedProcess>> making_;
    QString error_;
};

} // namespace backend
