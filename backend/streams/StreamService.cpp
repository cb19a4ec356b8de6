/*
 * Runs nginx as the RTMP relay beside the service's own HTTP server, and has ffmpeg turn finished
 * recordings into replays. nginx's hooks reach onHook(), which tracks who publishes and whose
 * recording is still open; makeReplay() is tried after each change and goes ahead once neither
 * holds for the stream. One ffmpeg at most runs per stream, and its end either puts the playlist
 * in place or reports failure. endLive() marks a stream so that its recording is deleted after a
 * complete replay. When nginx dies unasked, its publishers are treated as gone and it is started
 * again on the same ports.
 */
#include "backend/streams/StreamService.h"

#include "platform/Clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QTimer>

namespace backend {

namespace {

Q_LOGGING_CATEGORY(lcStreams, "chengyutai.backend.streams")
// Long enough for a relay that crashes at once not to spin, short enough for viewers to wait it out.
constexpr auto kRelayRestartDelay = std::chrono::seconds(1);

// These names appear in RTMP addresses, HLS paths and the hooks' "app" field. start() spells the
// HLS folders out as text, so a change here has to be made there too.
const QString kLive = QStringLiteral("live");
const QString kDemo = QStringLiteral("demo");

QString applicationOf(StreamService::Kind kind) {
    return kind == StreamService::Kind::Demo ? kDemo : kLive;
}

/// The port asked for, or a free one that is none of those taken already.
quint16 orFree(quint16 port, QList<quint16>& taken) {
    // A port found free is not yet bound, so the next search may return it again; hence the list
    // and the ten attempts. A port that was asked for passes unchanged, and 0 comes back when
    // every attempt failed.
    for (int attempt = 0; port == 0 && attempt < 10; ++attempt) {
        const quint16 free = freeTcpPort();
        if (!taken.contains(free))
            port = free;
    }
    taken << port;
    return port;
}

} // namespace

QStringList replayArguments(const QString& source, const QString& folder, int loops) {
    QStringList arguments{"-nostdin", "-v", "error", "-y"};
    // ffmpeg counts the repeats after the first play, so 3 loops become "-stream_loop 2".
    if (loops > 1)
        arguments += {"-stream_loop", QString::number(loops - 1)};
    // The playlist ends up beside the folder of its segments, so it names them with the folder's name.
    arguments += {"-i", source, "-c", "copy", "-f", "hls", "-hls_time", "4", "-hls_list_size", "0"};
    // For a folder ".../replays/abc" the playlist names its segments "abc/000.ts", "abc/001.ts"
    // and so on.
    arguments += {"-hls_playlist_type", "vod", "-hls_base_url", QFileInfo(folder).fileName() + "/"};
    // Written under another name inside the folder, so hasReplay() does not take an unfinished
    // playlist for a replay.
    arguments += {"-hls_segment_filename", folder + "/%03d.ts", folder + "/index.part.m3u8"};
    return arguments;
}

bool finishReplay(const QString& folder) {
    const QString part = folder + "/index.part.m3u8";
    const QString done = folder + ".m3u8";
    // Checked before the old playlist is removed, so a run that left nothing does not cost the
    // replay already there.
    if (!QFile::exists(part))
        return false;
    // QFile::rename() does not overwrite, so a replay made earlier has to go first.
    QFile::remove(done);
    return QFile::rename(part, done);
}

double playlistSeconds(const QString& playlist) {
    QFile file(playlist);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    double seconds = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // Adds up the segments' lengths: in "#EXTINF:4.000000," the number starts at 8 and the
        // comma is at 16, which gives 4 seconds.
        if (line.startsWith("#EXTINF:"))
            seconds += line.mid(8, line.indexOf(',') - 8).toDouble();
    }
    return seconds;
}

// The sweeper gets the default playlist length, which start() leaves unchanged for both
// applications; setting another length there means changing it here too. streamsFolder_ is
// declared before the members that are built from it.
StreamService::StreamService(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), streamsFolder_(options_.dataFolder + "/streams"),
      hlsSweeper_({streamsFolder_ + "/hls/" + kLive, streamsFolder_ + "/hls/" + kDemo},
                  std::chrono::seconds(RelaySettings::Application{}.hlsPlaylistSeconds)),
      events_(replaysFolder()) {}

StreamService::~StreamService() {
    stop();
}

// Stops first, so it can be called on a running service. Ended lives, demo routes and events
// outlast that; the sets of publishers and open recordings do not.
bool StreamService::start() {
    stop();
    error_.clear();
    // Our own server listens first, so the ports picked for nginx are none of its.
    http_ = std::make_unique<StreamHttpServer>(StreamHttpServer::Settings{.applications = {kLive, kDemo}});
    connect(http_.get(), &StreamHttpServer::hookCalled, this, &StreamService::onHook);
    if (!http_->start(options_.flvPort)) {
        error_ = "cannot listen for HTTP-FLV: " + http_->errorString();
        http_.reset();
        return false;
    }
    flvPort_ = http_->serverPort();
    // Ports fixed in the options are listed from the beginning, so a free port picked for RTMP
    // cannot be the one asked for HTTP further down.
    QList<quint16> taken{flvPort_, options_.rtmpPort, options_.backupRtmpPort, options_.httpPort};
    rtmpPort_ = orFree(options_.rtmpPort, taken);
    backupRtmpPort_ = orFree(options_.backupRtmpPort, taken);
    httpPort_ = orFree(options_.httpPort, taken);
    if (rtmpPort_ == 0 || backupRtmpPort_ == 0 || httpPort_ == 0) {
        error_ = "no free port";
        stop();
        return false;
    }
    http_->setRelayPort(rtmpPort_);
    // The HTTP server is a new object at each start and knows none of the earlier routes.
    for (const QString& scid : std::as_const(demoRoutes_))
        http_->route(scid, kDemo);
    QDir().mkpath(replaysFolder());
    QDir().mkpath(filesFolder());
    const QString hooks = QStringLiteral("http://127.0.0.1:%1/hooks").arg(flvPort_);
    // Kept as a member so that relayWent() can bring nginx back on the same ports, and addresses
    // already given out go on working. Just the live application gets a record folder.
    relaySettings_ = {.workFolder = streamsFolder_ + "/nginx",
                      .rtmpPorts = {rtmpPort_, backupRtmpPort_},
                      .httpPort = httpPort_,
                      .applications = {{.name = kLive,
                                        .hlsFolder = streamsFolder_ + "/hls/live",
                                        .recordFolder = streamsFolder_ + "/records",
                                        .recordLimitBytes = options_.recordLimitBytes,
                                        .dropIdlePlayers = true,
                                        .startAtKeyFrames = true,
                                        .hookBase = hooks},
                                       {.name = kDemo,
                                        .hlsFolder = streamsFolder_ + "/hls/demo",
                                        .dropIdlePlayers = true,
                                        .startAtKeyFrames = true,
                                        .hookBase = hooks}},
                      .served = {{.location = "/hls/", .path = streamsFolder_ + "/hls"},
                                 {.location = "/replays/", .path = replaysFolder()},
                                 {.location = "/files/", .path = filesFolder()}}};
    if (!nginx_.start(relaySettings_)) {
        error_ = nginx_.error();
        stop();
        return false;
    }
    watchRelay();
    hlsSweeper_.start();
    return true;
}

// The unique connection keeps a repeated call from making relayWent() run twice for one exit.
void StreamService::watchRelay() {
    connect(&nginx_.process(), &QProcess::finished, this, &StreamService::relayWent, Qt::UniqueConnection);
}

void StreamService::relayWent() {
    // Until a restart succeeds, failures are handled by the direct call below; a connected signal
    // could report the same failure a second time.
    disconnect(&nginx_.process(), &QProcess::finished, this, &StreamService::relayWent);
    qCWarning(lcStreams) << "the relay went; starting it again";
    // Its hooks will not say so any more: every publisher was cut, and every recording ends where it was cut.
    const QSet<QString> publishing = std::exchange(publishing_, {});
    // Both sets are emptied before makeReplay() runs, because it turns away any stream still in
    // one of them.
    const QSet<QString> recording = std::exchange(recording_, {});
    for (const QString& scid : publishing)
        emit publishEnded(scid);
    // The union also takes in a stream that had stopped publishing while its recording was still
    // open.
    for (const QString& scid : publishing + recording)
        makeReplay(scid);
    const auto restart = [this] {
        // stop() does not cancel the single-shot timer, so an empty HTTP server is what tells a
        // late restart that the service was stopped.
        if (!http_)
            return;
        if (nginx_.start(relaySettings_)) {
            watchRelay();
            return;
        }
        qCWarning(lcStreams) << "the relay did not come back:" << nginx_.error();
        // Waits again before the next attempt, so it goes on about once a second until nginx
        // starts or the service is stopped.
        relayWent();
    };
    // Like the event times, the wait follows the process's clock where it has one.
    if (Clock::hasSharedInstance())
        relayRestart_.startOnce(kRelayRestartDelay, restart);
    else
        QTimer::singleShot(kRelayRestartDelay, this, restart);
}

// Disconnects before taking anything down, so that nginx's exit does not count as a crash and an
// ffmpeg cut short does not report a failed replay. Recordings stay on disk, where a later
// endLive() finds them.
void StreamService::stop() {
    disconnect(&nginx_.process(), &QProcess::finished, this, &StreamService::relayWent);
    relayRestart_.invalidate();
    hlsSweeper_.stop();
    for (auto& [scid, ffmpeg] : making_)
        disconnect(&ffmpeg->process(), nullptr, this, nullptr);
    making_.clear();
    nginx_.stop();
    http_.reset();
    publishing_.clear();
    recording_.clear();
}

bool StreamService::isRunning() const {
    return nginx_.isRunning() && http_;
}

// Uses the ports chosen by start(), so the addresses are of use after it. The replay's address is
// filled in whenever its playlist exists, whatever the kind.
StreamService::Addresses StreamService::addressesFor(const QString& scid, Kind kind) const {
    if (!isStreamName(scid))
        return {};
    const QString application = applicationOf(kind);
    const QString rtmp = QStringLiteral("rtmp://127.0.0.1:%1/%2/%3").arg(rtmpPort_).arg(application, scid);
    Addresses addresses{
        .rtmpurl = rtmp,
        .playurl = QStringLiteral("http://127.0.0.1:%1/%2/%3.flv").arg(flvPort_).arg(application, scid),
        .rtmpPlayUrl = rtmp,
        .hlsUrl = QStringLiteral("http://127.0.0.1:%1/hls/%2/%3.m3u8").arg(httpPort_).arg(application, scid),
    };
    if (hasReplay(scid))
        addresses.m3u8url = replayBase() + "/" + scid + ".m3u8";
    return addresses;
}

QString StreamService::playBase() const {
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(flvPort_).arg(kLive);
}

QString StreamService::publishBase() const {
    return QStringLiteral("rtmp://127.0.0.1:%1/%2").arg(rtmpPort_).arg(kLive);
}

QStringList StreamService::publishHosts() const {
    return {QStringLiteral("127.0.0.1:%1").arg(rtmpPort_), QStringLiteral("127.0.0.1:%1").arg(backupRtmpPort_)};
}

QString StreamService::replayBase() const {
    return QStringLiteral("http://127.0.0.1:%1/replays").arg(httpPort_);
}

qint64 StreamService::nowMs() const {
    return Clock::hasSharedInstance() ? Clock::sharedInstance().now().toMSecsSinceEpoch()
                                      : QDateTime::currentMSecsSinceEpoch();
}

// begin() keeps an existing time 0, so an anchor who publishes again does not shift the events
// already recorded.
void StreamService::liveStarted(const QString& scid) {
    events_.begin(scid, nowMs());
}

qint64 StreamService::recordEvent(const QString& scid, const QJsonObject& payload) {
    return events_.record(scid, nowMs(), payload);
}

QJsonArray StreamService::eventWindow(const QString& scid, qint64 ts) {
    QJsonArray window = events_.window(scid, ts);
    // The loop variable is a reference into the array although it is declared by value, so
    // assigning to it changes the window that is returned.
    for (auto entry : window) {
        QJsonObject event = entry.toObject();
        const QString avatar = event.value("avatar").toString();
        if (avatar.startsWith("/files/")) {
            // Dropping the 7 characters of "/files/" turns "/files/a/b.png" into "a/b.png". The
            // address is built on reading because the HTTP port may differ from one run to the
            // next.
            event.insert("avatar", fileUrl(avatar.mid(7)));
            entry = event;
        }
    }
    return window;
}

QString StreamService::recordOf(const QString& scid) const {
    return streamsFolder_ + "/records/" + scid + ".flv";
}

void StreamService::onHook(const QString& hook, const QMap<QString, QString>& fields) {
    const QString scid = fields.value("name");
    if (fields.value("app") != kLive)
        return;
    // Each hook comes on a connection of its own, so they may arrive in any order.
    if (hook == "publish") {
        // Both marks are set at once, as no hook handled here announces that a recording was
        // opened; "record_done" takes the second one away.
        publishing_.insert(scid);
        recording_.insert(scid);
        liveStarted(scid);
        emit publishStarted(scid);
    } else if (hook == "publish_done") {
        publishing_.remove(scid);
        emit publishEnded(scid);
    } else if (hook == "record_done") {
        recording_.remove(scid);
    }
    // Tried after every hook: whichever of "publish_done" and "record_done" comes last finds both
    // marks gone and starts ffmpeg, while the earlier one has no effect here.
    makeReplay(scid);
}

bool StreamService::endLive(const QString& scid) {
    if (!isStreamName(scid))
        return false;
    // Marked before makeReplay(), so that an ffmpeg already running also sees at its end that the
    // live is over.
    ended_.insert(scid);
    const bool recorded = publishing_.contains(scid) || recording_.contains(scid) || QFile::exists(recordOf(scid));
    // With no recording and no ffmpeg at work there is nothing to wait for, so the mark is taken
    // back and the answer is whether a replay already stands.
    if (!recorded && !making_.contains(scid)) {
        ended_.remove(scid);
        return hasReplay(scid);
    }
    makeReplay(scid);
    return true;
}

void StreamService::removeLive(const QString& scid) {
    // The name goes into paths that are deleted: an empty one would make the last line remove the
    // whole replays folder.
    if (!isStreamName(scid))
        return;
    if (const auto making = making_.find(scid); making != making_.end()) {
        // Disconnected before it is destroyed, since the handler expects to find its entry in the
        // map.
        disconnect(&making->second->process(), nullptr, this, nullptr);
        making_.erase(making);
    }
    ended_.remove(scid);
    events_.forget(scid);
    QFile::remove(recordOf(scid));
    QFile::remove(replaysFolder() + "/" + scid + ".m3u8");
    QDir(replaysFolder() + "/" + scid).removeRecursively();
}

void StreamService::makeReplay(const QString& scid) {
    // While the anchor still publishes, or nginx has not closed the recording, the hooks say when to go on.
    if (publishing_.contains(scid) || recording_.contains(scid) || making_.contains(scid) ||
        !QFile::exists(recordOf(scid)))
        return;
    const QString folder = replaysFolder() + "/" + scid;
    QDir().mkpath(folder);
    auto& ffmpeg = making_[scid];
    ffmpeg = std::make_unique<OwnedProcess>();
    connect(&ffmpeg->process(), &QProcess::finished, this, [this, scid, folder](int code, QProcess::ExitStatus how) {
        // The process may not be destroyed inside its own signal.
        std::shared_ptr<OwnedProcess> done(std::move(making_.extract(scid).mapped()));
        QMetaObject::invokeMethod(
            this, [done] {}, Qt::QueuedConnection);
        if (how == QProcess::NormalExit && code == 0 && finishReplay(folder)) {
            // An anchor may come back until the live is ended; its recording then goes on in the same file. Once
            // the live has ended and nginx has closed the file, the replay holds all of it.
            if (ended_.contains(scid) && !publishing_.contains(scid) && !recording_.contains(scid)) {
                ended_.remove(scid);
                QFile::remove(recordOf(scid));
            }
            // Asked for after the rename, as addressesFor() gives a replay's address just when the
            // playlist is in place.
            emit replayReady(scid, addressesFor(scid).m3u8url);
        } else {
            // The recording and the ended mark stay, so a later endLive() can try again.
            emit replayFailed(scid);
        }
    });
    // QProcess does not emit finished() for a program that could not be started, so the entry is
    // removed and the failure reported here.
    if (!ffmpeg->start("ffmpeg", replayArguments(recordOf(scid), folder))) {
        making_.erase(scid);
        emit replayFailed(scid);
    }
}

QString StreamService::fileUrl(const QString& relativePath) const {
    return QStringLiteral("http://127.0.0.1:%1/files/%2").arg(httpPort_).arg(relativePath);
}

void StreamService::routeDemo(const QString& scid) {
    if (!isStreamName(scid))
        return;
    // Remembered even while the service is stopped; start() hands the routes to the new HTTP
    // server.
    demoRoutes_.insert(scid);
    if (http_)
        http_->route(scid, kDemo);
}

bool StreamService::hasReplay(const QString& scid) const {
    return isStreamName(scid) && QFile::exists(replaysFolder() + "/" + scid + ".m3u8");
}

double StreamService::replaySeconds(const QString& scid) const {
    return hasReplay(scid) ? playlistSeconds(replaysFolder() + "/" + scid + ".m3u8") : 0;
}

} // namespace backend
