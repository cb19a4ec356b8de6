#include "video_engine/export/QNTVBExportSession.h"

#include "video_engine/gl/EngineLog.h"
#include "video_engine/gl/QNTVBEnvironment.h"
#include "video_engine/player/QNTVBPlayer.h"
#include "video_engine/sources/QNTVBMovie.h"

#include <QFile>

#include <condition_variable>
#include <mutex>

/// What the export's worker uses to filter a picture: its own graph of sources, the filters, and the two
/// transverters. Shared with the frame hook, so it outlives a session that goes mid-export.
struct QNTVBExportSession::Chain {
    QNTVBSourceRegistry graph;
    // Made once, on the player's queue, before `built`.
    std::vector<QNTVBParser::Filter> filters;
    std::shared_ptr<QNTVBOpenGLESTextureTransverter> uploader;
    std::shared_ptr<QNTVBCVPixelBufferTransverter> downloader;

    /// Makes the transverters, parses the effect into filters and links them in between, on the player's queue.
    void build(const std::shared_ptr<QNTVBMovie>& movie, QSizeF size, const QJsonArray& effect) {
        uploader = makeNode<QNTVBOpenGLESTextureTransverter>();
        downloader = makeNode<QNTVBCVPixelBufferTransverter>();
        // Two pictures in flight: one drawn while the next is uploaded and the one before is read.
        uploader->setAlternatesTextures(true);
        downloader->setHoldsFrames(true);
        QNTVBParser parser(graph, movie, size);
        filters = parser.filtersByParseConfiguration(effect);
        QNTVBEffectChain::link(uploader, filters, downloader);
        {
            const std::lock_guard lock(mutex);
            built = true;
        }
        builtChanged.notify_all();
    }
    void waitUntilBuilt() {
        std::unique_lock lock(mutex);
        builtChanged.wait(lock, [&] { return built; });
    }

    /// Takes a picture and gives back the one taken before it, filtered (nothing the first time): the renderer
    /// draws each picture while the caller goes for the next and this one is uploaded, and its rows are read
    /// before the next is drawn. On the export's filtering thread, one call at a time.
    std::optional<QImage> filterNext(const QImage& picture, media_edit::MediaTime time) {
        waitUntilBuilt();
        QImage bgra = picture.format() == QImage::Format_ARGB32_Premultiplied
                          ? picture
                          : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const FrameTime at = frameTimeOf(time);
        std::optional<QImage> previous;
        // One turn of the context queue for the whole picture: the filters' time (each filter would otherwise take
        // a turn of its own), the upload, the read-back of the picture before and the draws.
        runSynchronouslyOnContextQueue([&] {
            uploader->processMovieFrame(bgra.constBits(), bgra.width(), bgra.height(),
                                        static_cast<int>(bgra.bytesPerLine()), at, [&] {
                                            previous = takeDrawn();
                                            QNTVBEffectChain::setCurrentTime(filters, at);
                                        });
            drawn = std::move(bgra);
        });
        return previous;
    }
    /// The picture taken last, filtered.
    std::optional<QImage> filterLast() {
        std::optional<QImage> last;
        runSynchronouslyOnContextQueue([&] { last = takeDrawn(); });
        return last;
    }

private:
    /// Reads back the picture being drawn. On the context queue.
    std::optional<QImage> takeDrawn() {
        if (!drawn)
            return std::nullopt;
        QImage out;
        // The rows go straight into the picture handed on, in the order they are read: the writer takes RGBA as it
        // takes BGRA, so nothing is copied or swapped here.
        downloader->setFrameDestination([&](int width, int height, bool rgba) {
            out = QImage(width, height,
                         rgba ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_ARGB32_Premultiplied);
            return QNTVBCVPixelBufferTransverter::Rows{out.bits(), static_cast<int>(out.bytesPerLine())};
        });
        downloader->readHeldFrame();
        downloader->setFrameDestination(nullptr);
        // A chain that let nothing through hands the decoded picture on.
        QImage taken = out.isNull() ? *std::move(drawn) : std::move(out);
        drawn.reset();
        return taken;
    }

    /// The picture last taken, as decoded, while the renderer draws it; only on the context queue.
    std::optional<QImage> drawn;
    std::mutex mutex;
    std::condition_variable builtChanged;
    bool built = false;
};

QNTVBExportSession::QNTVBExportSession(const std::shared_ptr<QNTVBMovie>& movie, QObject* parent)
    : QObject(parent), sourceVideo_(movie) {
    if (!movie)
        return;
    setAsset(movie->asset());
    videoComposition_ = movie->videoComposition();
    audioMix_ = movie->audioMix();
}

QNTVBExportSession::~QNTVBExportSession() {
    if (job_)
        job_->cancel();
    if (chain_)
        unlinkChain();
}

void QNTVBExportSession::setAsset(const std::shared_ptr<const media_edit::Asset>& asset) {
    asset_ = asset;
    shouldRecordAudio_ = asset && !asset->tracks(media_edit::TrackKind::Audio).empty();
    if (!asset)
        return;
    if (const auto* composition = dynamic_cast<const media_edit::Composition*>(asset.get()))
        videoSize_ = composition->naturalSize();
    else if (const auto videos = asset->tracks(media_edit::TrackKind::Video); !videos.empty())
        videoSize_ = videos.front().naturalSize;
}

media_edit::VideoComposition QNTVBExportSession::videoComposition() {
    if (!videoComposition_ && asset_) {
        auto built = media_edit::VideoComposition::plain(*asset_);
        // A rate of none or fewer frames would write a movie without pictures and call it done.
        const int rate = QNTVBEnvironment::sharedInstance().exportFrameRate();
        built.frameDuration = {1, rate > 0 ? rate : QNTVBEnvironment::kExportFrameRate};
        videoComposition_ = built;
    }
    return videoComposition_.value_or(media_edit::VideoComposition{});
}

quint64 QNTVBExportSession::bitRate() {
    if (bitRate_ == 0)
        bitRate_ = kDefaultBitRate;
    return bitRate_;
}

QSize QNTVBExportSession::videoSize() {
    if (videoSize_.width() == 0 || videoSize_.height() == 0)
        videoSize_ = QSize(480, 480);
    return videoSize_;
}

int QNTVBExportSession::status() const {
    return completed_ ? status_ : Failed;
}

media_edit::VideoSettings QNTVBExportSession::videoOutputSettings() {
    if (!videoOutputSettings_) {
        media_edit::VideoSettings video;
        video.size = videoSize();
        video.bitRate = static_cast<int>(bitRate());
        video.profile = QStringLiteral("main");
        video.level = QStringLiteral("3.0");
        videoOutputSettings_ = video;
    }
    return *videoOutputSettings_;
}

media_edit::AudioSettings QNTVBExportSession::audioOutputSettings() {
    if (!audioOutputSettings_)
        audioOutputSettings_ = media_edit::AudioSettings{.sampleRate = 44100, .channels = 2, .bitRate = 64000};
    return *audioOutputSettings_;
}

media_edit::WriterSettings QNTVBExportSession::writerSettings() {
    media_edit::WriterSettings settings;
    settings.fileType = fileType;
    settings.video = videoOutputSettings();
    if (shouldRecordAudio_)
        settings.audio = audioOutputSettings();
    return settings;
}

void QNTVBExportSession::exportAsynchronouslyWithCompletionHandler(std::function<void()> handler) {
    completionHandler_ = std::move(handler);
    if (job_ || completed_)
        return;
    if (!asset_ || asset_->tracks(media_edit::TrackKind::Video).empty()) {
        qCWarning(lcEngine, "No Video Tracks");
        qCWarning(lcEngine, "Initialization For Export Failed.");
        QFile::remove(outputURL);
        complete(Failed, QStringLiteral("No Video Tracks"));
        return;
    }
    QFile::remove(outputURL);
    media_edit::ExportSettings settings;
    settings.timeRange = timeRange;
    settings.videoComposition = videoComposition();
    settings.audioMix = audioMix_;
    settings.writer = writerSettings();
    if (videoEffect) {
        // The graph is built on the player's queue, in a graph of the export's own, while the job opens its files
        // and begins on the sound; the first picture waits for it.
        chain_ = std::make_shared<Chain>();
        QNTVBPlayer::sharedPlayer().runAsyncOnQNTVBPlayerQueue(
            [chain = chain_, movie = sourceVideo_, size = QSizeF(videoSize()), effect = *videoEffect] {
                chain->build(movie, size, effect);
            });
        settings.frameHookInHand = media_edit::ExportSettings::HookInHand{
            .next = [chain = chain_](const QImage& picture,
                                     media_edit::MediaTime time) { return chain->filterNext(picture, time); },
            .last = [chain = chain_] { return chain->filterLast(); },
        };
    }
    job_ = std::make_unique<media_edit::ExportJob>(asset_, outputURL, settings);
    connect(job_.get(), &media_edit::ExportJob::progressChanged, this, [this](double progress) {
        if (const auto receiver = delegate.lock())
            receiver->exportSessionExportingProgress(*this, progress);
    });
    connect(job_.get(), &media_edit::ExportJob::ended, this,
            [this](media_edit::ExportJob::Status status, const QString& error) {
                switch (status) {
                case media_edit::ExportJob::Status::Completed:
                    qCInfo(lcEngine, "[QNTVBExportSession]======> Export Done!");
                    complete(Completed, {});
                    break;
                case media_edit::ExportJob::Status::Cancelled:
                    complete(Cancelled, {});
                    break;
                default:
                    complete(Failed, error.isEmpty() ? QStringLiteral("the export failed") : error);
                    break;
                }
            });
    job_->start();
}

void QNTVBExportSession::cancelExport() {
    if (completed_)
        return;
    if (job_ && job_->status() == media_edit::ExportJob::Status::Exporting)
        qCInfo(lcEngine, "Cancelled Export");
    if (job_)
        job_->cancel();
    if (chain_)
        unlinkChain();
    complete(Cancelled, {});
}

const std::vector<QNTVBParser::Filter>& QNTVBExportSession::filters() const {
    static const std::vector<QNTVBParser::Filter> none;
    if (!chain_)
        return none;
    chain_->waitUntilBuilt();
    return chain_->filters;
}

void QNTVBExportSession::unlinkChain() {
    // A cancel that comes while the chain is still being built waits for it, so that nothing is linked after.
    chain_->waitUntilBuilt();
    QNTVBEffectChain::unlink(chain_->filters);
}

void QNTVBExportSession::complete(int status, const QString& error) {
    if (completed_)
        return;
    completed_ = true;
    status_ = status;
    error_ = error;
    if (chain_)
        unlinkChain();
    if (completionHandler_)
        std::exchange(completionHandler_, nullptr)();
}
