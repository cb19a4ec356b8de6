#include "backend/streams/StreamService.h"

#include "platform/Clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace backend {

namespace {

const QString kLive = QStringLiteral("live");
const QString kDemo = QStringLiteral("demo");

QString applicationOf(StreamService::Kind kind) {
    return kind == StreamService::Kind::Demo ? kDemo : kLive;
}

quint16 orFree(quint16 port) {
    return port != 0 ? port : freeTcpPort();
}

} // namespace

QStringList replayArguments(const QString& source, const QString& folder, int loops) {
    QStringList arguments{"-nostdin", "-v", "error", "-y"};
    if (loops > 1)
        arguments << "-stream_loop" << QString::number(loops - 1);
    return arguments << "-i" << source << "-c"
                     << "copy"
                     << "-f"
                     << "hls"
                     << "-hls_time"
                     << "4"
                     << "-hls_list_size"
                     << "0"
                     << "-hls_playlist_type"
                     << "vod"
                     << "-hls_segment_filename" << folder + "/%03d.ts" << folder + "/index.part.m3u8";
}

bool finishReplay(const QString& folder) {
    const QString part = folder + "/index.part.m3u8";
    const QString done = folder + "/index.m3u8";
    if (!QFile::exists(part))
        return false;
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
        if (line.startsWith("#EXTINF:"))
            seconds += line.mid(8, line.indexOf(',') - 8).toDouble();
    }
    return seconds;
}

StreamService::StreamService(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), streamsFolder_(options_.dataFolder + "/streams"),
      events_(replaysFolder()) {}

StreamService::~StreamService() {
    stop();
}

bool StreamService::start() {
    stop();
    error_.clear();
    rtmpPort_ = orFree(options_.rtmpPort);
    backupRtmpPort_ = orFree(options_.backupRtmpPort);
    httpPort_ = orFree(options_.httpPort);
    http_ = std::make_unique<StreamHttpServer>(
        StreamHttpServer::Settings{.rtmpPort = rtmpPort_, .applications = {kLive, kDemo}});
    connect(http_.get(), &StreamHttpServer::hookCalled, this, &StreamService::onHook);
    if (!http_->start(options_.flvPort)) {
        error_ = "cannot listen for HTTP-FLV: " + http_->errorString();
        http_.reset();
        return false;
    }
    flvPort_ = http_->serverPort();
    if (rtmpPort_ == 0 || backupRtmpPort_ == 0 || httpPort_ == 0) {
        error_ = "no free port";
        stop();
        return false;
    }
    QDir().mkpath(replaysFolder());
    QDir().mkpath(filesFolder());
    const QString hooks = QStringLiteral("http://127.0.0.1:%1/hooks").arg(flvPort_);
    const RelaySettings settings{.workFolder = streamsFolder_ + "/nginx",
                                 .rtmpPorts = {rtmpPort_, backupRtmpPort_},
                                 .httpPort = httpPort_,
                                 .applications = {{.name = kLive,
                                                   .hlsFolder = streamsFolder_ + "/hls/live",
                                                   .recordFolder = streamsFolder_ + "/records",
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
    if (!nginx_.start(settings)) {
        error_ = nginx_.error();
        stop();
        return false;
    }
    return true;
}

void StreamService::stop() {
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
        addresses.m3u8url = QStringLiteral("http://127.0.0.1:%1/replays/%2/index.m3u8").arg(httpPort_).arg(scid);
    return addresses;
}

QStringList StreamService::publishAddresses(const QString& rtmpurl) const {
    const QUrl url(rtmpurl);
    const QStringList path = url.path().split('/', Qt::SkipEmptyParts);
    const QList<quint16> ours{rtmpPort_, backupRtmpPort_};
    if (url.scheme() != "rtmp" || url.host() != "127.0.0.1" || !ours.contains(url.port()) || path.size() != 2 ||
        (path[0] != kLive && path[0] != kDemo) || !isStreamName(path[1]))
        return {};
    QStringList addresses;
    for (const quint16 port : ours)
        addresses << QStringLiteral("rtmp://127.0.0.1:%1/%2/%3").arg(port).arg(path[0], path[1]);
    return addresses;
}

QStringList StreamService::playBases() const {
    return {QStringLiteral("http://127.0.0.1:%1/").arg(flvPort_)};
}

QHash<QString, QStringList> StreamService::playBaseIps(const QStringList& bases) const {
    QHash<QString, QStringList> ips;
    const QStringList ours = playBases();
    for (const QString& base : bases)
        if (ours.contains(base))
            ips.insert(base, {QStringLiteral("127.0.0.1:%1").arg(flvPort_)});
    return ips;
}

qint64 StreamService::nowMs() const {
    return Clock::hasSharedInstance() ? Clock::sharedInstance().now().toMSecsSinceEpoch()
                                      : QDateTime::currentMSecsSinceEpoch();
}

void StreamService::liveStarted(const QString& scid) {
    events_.begin(scid, nowMs());
}

qint64 StreamService::recordEvent(const QString& scid, const QJsonObject& payload) {
    return events_.record(scid, nowMs(), payload);
}

QJsonArray StreamService::eventWindow(const QString& scid, qint64 ts) {
    QJsonArray window = events_.window(scid, ts);
    for (auto entry : window) {
        QJsonObject event = entry.toObject();
        const QString avatar = event.value("avatar").toString();
        if (avatar.startsWith("/files/")) {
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
    if (ended_.contains(scid))
        makeReplay(scid);
}

void StreamService::endLive(const QString& scid) {
    if (!isStreamName(scid))
        return;
    ended_.insert(scid);
    makeReplay(scid);
}

void StreamService::makeReplay(const QString& scid) {
    // While the anchor still publishes, or nginx has not closed the recording, the hooks say when to go on.
    if (publishing_.contains(scid) || recording_.contains(scid) || making_.contains(scid) ||
        !QFile::exists(recordOf(scid)))
        return;
    ended_.remove(scid);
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
            QFile::remove(recordOf(scid));
            emit replayReady(scid, addressesFor(scid).m3u8url);
        } else {
            emit replayFailed(scid);
        }
    });
    if (!ffmpeg->start("ffmpeg", replayArguments(recordOf(scid), folder))) {
        making_.erase(scid);
        emit replayFailed(scid);
    }
}

QString StreamService::fileUrl(const QString& relativePath) const {
    return QStringLiteral("http://127.0.0.1:%1/files/%2").arg(httpPort_).arg(relativePath);
}

bool StreamService::hasReplay(const QString& scid) const {
    return isStreamName(scid) && QFile::exists(replaysFolder() + "/" + scid + "/index.m3u8");
}

double StreamService::replaySeconds(const QString& scid) const {
    return hasReplay(scid) ? playlistSeconds(replaysFolder() + "/" + scid + "/index.m3u8") : 0;
}

} // namespace backend
