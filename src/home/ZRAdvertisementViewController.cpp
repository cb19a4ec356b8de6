/*
 * Keeps the launch list and its media from one start to the next, and shows one entry of it as a
 * picture with a countdown or as a video. cacheLaunchList() stores the list and starts the
 * downloads; at a later start chooseEntry() rotates through it and start() shows only what is
 * already on disk or in the image cache. Every way out, whether an end, a failure, a tap or the
 * app going to the background, leads to close(), which emits finished() once.
 */
#include "home/ZRAdvertisementViewController.h"

#include "api/BaseDownloadManager.h"
#include "api/Records.h"
#include "media_kit/replay/BaseVideoPlayer.h"
#include "platform/QNTFilePath.h"
#include "platform/SystemEvents.h"
#include "platform/ZRUserDefaultTool.h"
#include "platform/media/Signals.h"
#include "shell/ZRUmeng.h"
#include "ui_kit/images/ImageCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {

// Stored settings: the list itself, the index shown last, and the cover and video shown last,
// which chooseEntry() uses to spot a repeat.
constexpr auto kList = "openData";
constexpr auto kNumber = "number";
constexpr auto kCover = "cover";
constexpr auto kVideo = "video";
constexpr std::chrono::seconds kDefaultTime{3};

// fromMap() reads these same keys, with the display time in whole seconds, so a change here needs
// its counterpart there. A key missing from a stored map reads as empty text or 0.
QVariantMap toMap(const LaunchEntry& entry) {
    return {
        {"cover", entry.cover}, {"video", entry.video}, {"displaytime", static_cast<qint64>(entry.displayTime.count())},
        {"type", entry.type},   {"data", entry.data},   {"number", entry.number}};
}

LaunchEntry fromMap(const QVariantMap& map) {
    return {.cover = map.value("cover").toString(),
            .video = map.value("video").toString(),
            .displayTime = std::chrono::seconds(map.value("displaytime").toLongLong()),
            .type = map.value("type").toInt(),
            .data = map.value("data").toString(),
            .number = map.value("number").toInt()};
}

QString videoFolder() {
    return QNTFilePath::sharedInstance().videoPath();
}

} // namespace

// The suffix is taken from the address path, so "clip.MP4" followed by a query still gives ".mp4";
// any other ending gives none. The digest covers the whole address, so a different query means a
// different file.
QString launch_ad::videoPathFor(const QString& address) {
    const QString suffix = QFileInfo(QUrl(address).path()).suffix().toLower() == u"mp4" ? ".mp4" : "";
    const QByteArray digest = QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex();
    return videoFolder() + '/' + QString::fromLatin1(digest) + suffix;
}

void launch_ad::cacheLaunchList(const QList<LaunchEntry>& entries) {
    if (entries.isEmpty()) {
        // Only the list is forgotten. The last index, cover and video stay, and the rotation goes
        // on from them when a list returns.
        ZRUserDefaultTool::removeObjectFor(kList);
        for (const QFileInfo& file : QDir(videoFolder()).entryInfoList({"*.mp4"}, QDir::Files))
            QFile::remove(file.absoluteFilePath());
        return;
    }
    QVariantList list;
    for (const LaunchEntry& entry : entries) {
        list << toMap(entry);
        // The picture is loaded just to get it into the cache, so the callback has nothing to do.
        if (!entry.cover.isEmpty() && ImageCache::hasSharedInstance())
            ImageCache::sharedInstance().load(QUrl(entry.cover), {}, nullptr, [](const QImage&) {});
        if (!entry.video.isEmpty() && BaseDownloadManager::hasSharedInstance()) {
            const QString path = videoPathFor(entry.video);
            QDir().mkpath(videoFolder());
            // A file already there is not fetched again. That is why the screen deletes an empty
            // or unplayable one: the next call can then download it anew.
            if (!QFile::exists(path))
                BaseDownloadManager::sharedInstance().appendDownloadJobWithID(
                    entry.video, QUrl(entry.video), path, BaseDownloadManager::Kind::Video, nullptr, {});
        }
    }
    // The list is stored without waiting for the downloads, so an entry may be chosen before its
    // media has arrived; the screen then closes at once.
    ZRUserDefaultTool::addObject(list, kList);
}

std::optional<LaunchEntry> launch_ad::chooseEntry() {
    const QVariantList list = ZRUserDefaultTool::getObjectFor(kList).toList();
    if (list.isEmpty())
        return std::nullopt;
    const qsizetype n = list.size();
    const QVariant number = ZRUserDefaultTool::getObjectFor(kNumber);
    // The first entry is used when no index was stored yet or the list holds a single entry.
    qsizetype chosen = 0;
    if (number.isValid() && n > 1) {
        const qsizetype last = number.toString().toLongLong();
        // With three entries, a last index of 0 gives 1 and 2 wraps to 0. An index left from a
        // longer list, such as 5, also gives 0.
        chosen = last >= n - 1 || last < 0 ? 0 : last + 1;
        // One step past an entry that shows what the last start showed; only non-empty texts count as a repeat.
        const QString cover = ZRUserDefaultTool::getObjectFor(kCover).toString();
        const QString video = ZRUserDefaultTool::getObjectFor(kVideo).toString();
        const LaunchEntry candidate = fromMap(list.at(chosen).toMap());
        // If entry 1 repeats the last cover or video the choice moves to 2, and from 2 it wraps to
        // 0. The entry stepped to is not compared again.
        if ((!cover.isEmpty() && cover == candidate.cover) || (!video.isEmpty() && video == candidate.video))
            chosen = chosen + 1 > n - 1 ? 0 : chosen + 1;
    }
    // The index is stored before the media is looked at, so an entry that cannot be shown still
    // uses up its turn.
    ZRUserDefaultTool::addObject(QString::number(chosen), kNumber);
    const LaunchEntry entry = fromMap(list.at(chosen).toMap());
    for (const auto& [key, value] : {std::pair{kCover, entry.cover}, std::pair{kVideo, entry.video}}) {
        // Removing the key for an empty value keeps an older cover or video from being compared at
        // the next start.
        if (value.isEmpty())
            ZRUserDefaultTool::removeObjectFor(key);
        else
            ZRUserDefaultTool::addObject(value, key);
    }
    return entry;
}

ZRAdvertisementViewController::ZRAdvertisementViewController(QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Home", "AdvertisementView.qml"), parent) {
    setNavigationBarHidden(true);
    hideStatusBar(true);
    connect(&SystemEvents::sharedInstance(), &SystemEvents::didEnterBackground, this,
            &ZRAdvertisementViewController::cancelTimerAndClose);
}

ZRAdvertisementViewController::~ZRAdvertisementViewController() = default;

void ZRAdvertisementViewController::start() {
    entry_ = launch_ad::chooseEntry();
    if (ZRUmeng::hasSharedInstance())
        ZRUmeng::umengEvent(QStringLiteral("ScreenAdShow"));
    if (!entry_) {
        close(false);
        return;
    }
    if (!entry_->video.isEmpty()) {
        const QString path = launch_ad::videoPathFor(entry_->video);
        // The size is 0 for a missing file as well as an empty one. A video entry without a usable
        // file closes the screen and does not fall back to its cover.
        if (QFileInfo(path).size() > 0) {
            buildPlayerWithPath(path);
            return;
        }
        QFile::remove(path);
        close(false);
        return;
    }
    if (entry_->cover.isEmpty() || !ImageCache::hasSharedInstance()) {
        close(false);
        return;
    }
    // Only what an earlier start cached: the screen never waits for the network.
    const QPointer<ZRAdvertisementViewController> screen(this);
    ImageCache::sharedInstance().lookUp(QUrl(entry_->cover), {}, this, [screen](const QImage& image) {
        // The answer may come after the screen was destroyed or closed, for instance by the app
        // going to the background.
        if (!screen || screen->closed_)
            return;
        if (image.isNull()) {
            screen->close(false);
            return;
        }
        if (ZRUmeng::hasSharedInstance())
            ZRUmeng::umengEvent(QStringLiteral("ScreenADLoad"));
        screen->picture_ = screen->entry_->cover;
        // A display time of 0 or less becomes 3 seconds. The count then shows 3, 2 and 1, and the
        // third tick closes the screen without announcing 0.
        screen->countdown_ = static_cast<int>(
            (screen->entry_->displayTime.count() > 0 ? screen->entry_->displayTime : kDefaultTime).count());
        emit screen->shown();
        emit screen->countdownChanged();
        // The picture stays exactly its seconds: the tick that counts the last one closes the screen.
        screen->timer_.startRepeating(std::chrono::seconds(1), [screen] {
            if (--screen->countdown_ <= 0) {
                screen->close(false);
                return;
            }
            emit screen->countdownChanged();
        });
    });
}

void ZRAdvertisementViewController::buildPlayerWithPath(const QString& path) {
    // The sink may still be null here; setVideoSink() passes it on once the view has made its
    // output.
    videoPlayer_ = std::make_unique<BaseVideoPlayer>(sink_);
    const auto reject = [this, path] {
        stopTimer();
        QFile::remove(path);
        close(false);
    };
    // The signals are connected before playback starts, so an early failure or status is not
    // missed.
    connect(&videoPlayer_->player(), &ReplayPlayer::failed, this, reject);
    connect(&videoPlayer_->player(), &ReplayPlayer::statusChanged, this,
            [this, path, reject](ReplayPlayer::Status status) {
                // A non-empty videoFile_ marks the video as already shown, so a repeated ready
                // status does not emit shown() again.
                if (status != ReplayPlayer::Status::ReadyToPlay || closed_ || !videoFile_.isEmpty())
                    return;
                if (videoPlayer_->player().duration() <= std::chrono::milliseconds(0)) {
                    reject();
                    return;
                }
                videoFile_ = path;
                emit shown();
            });
    // No countdown: the video's end closes the screen.
    connect(videoPlayer_.get(), &BaseVideoPlayer::didPlayToEnd, this,
            &ZRAdvertisementViewController::videoDidPlayToEnd);
    videoPlayer_->setOncePlayWithPlayItem({path});
    videoPlayer_->play();
    emit playsVideoChanged();
}

void ZRAdvertisementViewController::setVideoSink(QObject* object) {
    // The link to the previous output goes first; otherwise its destruction later would take away
    // the new sink.
    disconnect(sinkGone_);
    QVideoSink* sink = media_signals::videoSink(object);
    sink_ = sink;
    if (videoPlayer_)
        videoPlayer_->setVideoSink(sink);
    if (!sink)
        return;
    // The views go before their controllers, and the player's thread hands the sink pictures until it is told. The
    // output that owns the sink says it goes before its sink does, so the player lets go while the sink is whole.
    QObject* owner = sink->parent() ? sink->parent() : sink;
    // The direct connection runs the handler within the destroyed signal, before the owner's
    // destruction goes any further.
    sinkGone_ = connect(
        owner, &QObject::destroyed, this, [this] { setVideoSink(nullptr); }, Qt::DirectConnection);
}

void ZRAdvertisementViewController::stopTimer() {
    timer_.invalidate();
    if (videoPlayer_) {
        videoPlayer_->removeObserverForPlayer();
        videoPlayer_->stop();
    }
}

void ZRAdvertisementViewController::cancelTimerAndClose() {
    close(false);
}

// The entry's own type only says whether it can be tapped; the jump takes its type from the link
// in the data. A link of type 0 still counts if it has data.
std::optional<Jump> ZRAdvertisementViewController::target() const {
    if (!entry_ || entry_->type == 0)
        return std::nullopt;
    const ZRLink link = ZRLink::fromText(entry_->data);
    if (link.type == 0 && link.data.isEmpty())
        return std::nullopt;
    return Jump{.type = link.type, .dataStr = link.data, .topic = link.topic};
}

void ZRAdvertisementViewController::pushToDetailView() {
    if (entry_ && entry_->type != 0)
        close(true);
}

void ZRAdvertisementViewController::close(bool clicked) {
    if (closed_)
        return;
    // Set before anything else, so a further request to close, even one raised by stopping the
    // player, returns early.
    closed_ = true;
    stopTimer();
    // The data is empty when no entry was chosen; otherwise it is sent even without a click, so
    // receivers must look at the flag.
    emit finished(clicked, entry_ ? entry_->data : QString());
}
