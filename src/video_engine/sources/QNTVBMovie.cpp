/*
 * Reads pictures from an asset and pushes them, with their times, to the targets of a processing
 * graph. A master goes through the normal-speed path: take a sample, report its time, draw it,
 * then wait for what is left of the gap to the next frame, measured against the audio clock. Other
 * movies are driven by update and skip samples that lie before the current time. The variants
 * below add drawing at a chosen time, an end that never comes, and times without pictures.
 */
#include "video_engine/sources/QNTVBMovie.h"

#include "media_edit/Composition.h"
#include "video_engine/gl/EngineLog.h"
#include "video_engine/gl/QNTVBEnvironment.h"
#include "video_engine/player/QNTVBSourceRegistry.h"
#include "video_engine/sources/QNTVBAudioEngine.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>
#include <limits>

using media_edit::MediaTime;
using media_edit::TimeRange;

namespace {

/// A passing test of a range that a reader can use: a positive, valid duration from a valid start.
bool usableRange(const TimeRange& range) {
    return range.isValid() && range.duration > MediaTime::zero();
}

std::mutex resourceMutex;
QString resourceFolderOverride;

} // namespace

// Indefinite survives this conversion, while other values that are not plain numbers become
// invalid.
FrameTime frameTimeOf(MediaTime time) {
    if (time.isIndefinite())
        return FrameTime::indefinite();
    if (!time.isNumeric())
        return FrameTime::invalid();
    return FrameTime::make(time.value(), time.scale());
}

// Indefinite becomes invalid here, so it does not survive a round trip.
MediaTime mediaTimeOf(FrameTime time) {
    if (!time.isValid() || time.isIndefinite() || time.timescale <= 0)
        return MediaTime::invalid();
    return {time.value, time.timescale};
}

// True when the full time passed, false when interrupted. An interruption that came before the
// call still counts, and the wait then returns at once.
bool QNTVBPacer::waitFor(std::chrono::microseconds time) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, time, [&] { return interrupted_; });
}

void QNTVBPacer::interrupt() {
    {
        const std::lock_guard lock(mutex_);
        // Stays set until rearm, so an interrupt that arrives between two waits is not lost.
        interrupted_ = true;
    }
    wake_.notify_all();
}

void QNTVBPacer::rearm() {
    const std::lock_guard lock(mutex_);
    interrupted_ = false;
}

std::shared_ptr<QNTVBMovie> QNTVBMovie::create(const Asset& asset, QNTVBSourceRegistry& graph) {
    if (!asset)
        return nullptr;
    auto movie = makeNode<QNTVBMovie>();
    movie->setAsset(asset);
    movie->contactToContext(graph);
    return movie;
}

QNTVBMovie::~QNTVBMovie() {
    if (reader_)
        reader_->cancel();
}

void QNTVBMovie::setAsset(const Asset& asset) {
    if (asset == asset_)
        return;
    asset_ = asset;
    if (asset_ && !asset_->tracks(media_edit::TrackKind::Audio).empty())
        shouldReadAudioTrack_ = true;
}

// Only the render size, frame duration and instructions are carried over. Instructions with an
// empty or invalid range are dropped, as a reader cannot use them.
void QNTVBMovie::setVideoComposition(const std::optional<media_edit::VideoComposition>& composition) {
    if (!composition) {
        videoComposition_.reset();
        return;
    }
    media_edit::VideoComposition copy;
    copy.renderSize = composition->renderSize;
    copy.frameDuration = composition->frameDuration;
    for (const auto& instruction : composition->instructions) {
        if (usableRange(instruction.timeRange))
            copy.instructions.push_back(instruction);
    }
    videoComposition_ = std::move(copy);
}

TimeRange QNTVBMovie::timeRange() {
    // Filled in with the whole asset when first needed and then kept. Without an asset the
    // duration stays invalid, so the next call tries again.
    if (!timeRange_.duration.isValid())
        timeRange_ = {MediaTime::zero(), asset_ ? asset_->duration() : MediaTime::invalid()};
    return timeRange_;
}

void QNTVBMovie::setRenderingReadyHandler(std::function<void()> handler) {
    const std::lock_guard lock(handlerMutex_);
    renderingReadyHandler_ = std::move(handler);
}

void QNTVBMovie::setRate(double rate) {
    rate_ = rate;
    if (rate == 0 || !videoComposition_)
        return;
    // The frame duration times the rate, as a number of milliseconds-based ticks.
    const MediaTime old = videoComposition_->frameDuration;
    videoComposition_->frameDuration = MediaTime(1000, static_cast<std::int32_t>(old.scale() * 1000.0 / rate));
}

double QNTVBMovie::duration() const {
    return asset_ ? asset_->duration().seconds() : std::numeric_limits<double>::quiet_NaN();
}

// The size last drawn wins, then the composition's render size, then the first video track's
// natural size; with none of these it is the stored size as it stands.
QSizeF QNTVBMovie::outputTextureSize() const {
    if (outputTextureSize_.width() != 0 && outputTextureSize_.height() != 0)
        return outputTextureSize_;
    if (videoComposition_ && !videoComposition_->renderSize.isEmpty())
        return videoComposition_->renderSize;
    if (asset_) {
        const auto tracks = asset_->tracks(media_edit::TrackKind::Video);
        if (!tracks.empty())
            return tracks.front().naturalSize;
    }
    return outputTextureSize_;
}

// Starts a new pass from the beginning of the time range, giving up any reader still at work.
// After a failure no reader is left in the reading state, so nextSample finds nothing and the pass
// counts as ended.
bool QNTVBMovie::startReading() {
    cancelReading();
    framesThisPass_ = 0;
    if (!asset_ || asset_->tracks(media_edit::TrackKind::Video).empty()) {
        qCWarning(lcEngine, "Faild To Read Video. Reader Err:%s", "the asset has no video track");
        return false;
    }
    media_edit::ReaderSettings settings;
    settings.timeRange = timeRange();
    // Sound is played by the audio engine from readers of its own.
    settings.readsAudio = false;
    if (videoComposition_) {
        settings.videoComposition = videoComposition_;
    } else {
        auto plain = media_edit::VideoComposition::plain(*asset_);
        plain.frameDuration = MediaTime(1, QNTVBEnvironment::sharedInstance().normalFrameRate());
        // The rate stretches the movie time between frames: at 30 frames a second and a rate of 2
        // the duration becomes 1000/15000, or 1/15 s, so each frame steps twice as far.
        if (rate_ != 0 && rate_ != 1)
            plain.frameDuration =
                MediaTime(1000, static_cast<std::int32_t>(plain.frameDuration.scale() * 1000.0 / rate_));
        settings.videoComposition = plain;
    }
    reader_ = std::make_unique<media_edit::AssetReader>(asset_, settings);
    if (reader_->status() == media_edit::AssetReader::Status::Failed) {
        qCWarning(lcEngine, "Faild To Read Video. Reader Err:%s", qPrintable(reader_->error()));
        return false;
    }
    return true;
}

void QNTVBMovie::cancelReading() {
    if (reader_ && reader_->status() == media_edit::AssetReader::Status::Reading)
        reader_->cancel();
}

void QNTVBMovie::reload() {
    startReading();
}

std::optional<media_edit::VideoFrame> QNTVBMovie::nextSample() {
    if (!reader_ || reader_->status() != media_edit::AssetReader::Status::Reading)
        return std::nullopt;
    // A master, or a movie with the check off, shows its samples one after another. Others catch
    // up with the current time.
    const bool inOrder = isStandard_ || timeStampCheckDisabled_;
    const bool timed = currentCMTime_.isValid() && !currentCMTime_.isIndefinite() && currentCMTime_.timescale > 0;
    for (;;) {
        auto sample = reader_->nextVideoFrame();
        if (!sample || inOrder || !timed)
            return sample;
        // Sample times count from the movie's own beginning, so the start is added before
        // comparing. With a start of 3 s and a current time of 4 s, samples before 1 s are
        // skipped.
        const MediaTime shown = sample->time + mediaTimeOf(start_);
        if (FrameTime::compare(frameTimeOf(shown), currentCMTime_) >= 0)
            return sample;
    }
}

void QNTVBMovie::reportEnd() {
    // Cancelled before the delegate hears of it, so a new pass that the delegate starts is not
    // cancelled here.
    cancelReading();
    if (const auto delegate = delegate_.lock())
        delegate->movieHadProcessedToEnd(*this);
}

void QNTVBMovie::reportFrame(FrameTime time) {
    if (const auto delegate = delegate_.lock())
        delegate->movieCurrentFrameTime(*this, time);
}

void QNTVBMovie::runRenderingReadyHandler() {
    if (!isStandard_)
        return;
    std::function<void()> handler;
    {
        const std::lock_guard lock(handlerMutex_);
        // Taken out under the lock, so it runs once; called outside the lock, so it may set
        // another handler.
        handler = std::exchange(renderingReadyHandler_, nullptr);
    }
    if (handler)
        handler();
}

// Seconds to wait after drawing this frame. With the previous frame at 1.00 s, this one at 1.04 s
// and the clock at 1.01 s, the gap is 0.04, the lead 0.01 and the wait 0.03. With the clock at
// 1.10 s the wait is 0, which lets late frames catch up.
double QNTVBMovie::pacingWait(FrameTime time) const {
    // The first frame has no predecessor; its NaN gap fails the last comparison, so it does not
    // wait.
    const double gap = FrameTime::compare(previousFrameTime_, FrameTime::invalid()) == 0
                           ? std::numeric_limits<double>::quiet_NaN()
                           : time.seconds() - previousFrameTime_.seconds();
    const MediaTime clock = QNTVBAudioEngine::sharedEngine().currentSharedStandardTime();
    double lead =
        clock.isNumeric() && previousFrameTime_.isValid() ? clock.seconds() - previousFrameTime_.seconds() : 0;
    // A clock behind the previous frame gives no lead, so the wait never exceeds the gap. Written
    // this way round, the test also catches NaN.
    if (!(lead > 0))
        lead = 0;
    return gap > lead ? gap - lead : 0;
}

bool QNTVBMovie::readNextVideoFrameAsNormalSpeed() {
    auto sample = nextSample();
    if (!sample) {
        reportEnd();
        return false;
    }
    const FrameTime time = frameTimeOf(sample->time);
    setCurrentCMTime(time);
    // Worked out while previousFrameTime_ still holds the frame before; updating that first would
    // make every gap 0.
    const double wait = pacingWait(time);
    reportFrame(time);
    processMovieFrame(sample->image, time);
    runRenderingReadyHandler();
    // Waits on the calling queue after the picture is out; the pacer's interrupt, from another
    // thread, ends it early.
    if (wait > 0)
        pacer_.waitFor(std::chrono::microseconds(static_cast<std::int64_t>(wait * 1e6)));
    previousFrameTime_ = time;
    return true;
}

// The unpaced counterpart: it neither waits nor moves the current time, which is what nextSample
// catches up to.
bool QNTVBMovie::readNextVideoFrame() {
    auto sample = nextSample();
    if (!sample) {
        reportEnd();
        return false;
    }
    const FrameTime time = frameTimeOf(sample->time);
    reportFrame(time);
    processMovieFrame(sample->image, time);
    return true;
}

void QNTVBMovie::update() {
    if (shouldActiveAtTime(currentCMTime_))
        readNextVideoFrame();
}

void QNTVBMovie::processMovieFrame(const QImage& picture, FrameTime time) {
    // Runs to completion before returning, which is why the block may capture the picture and time
    // by reference.
    runSynchronouslyOnContextQueue([&] {
        // These three formats already hold four bytes a pixel in the order the upload expects;
        // anything else is converted first.
        const QImage bgra = picture.format() == QImage::Format_ARGB32_Premultiplied ||
                                    picture.format() == QImage::Format_ARGB32 ||
                                    picture.format() == QImage::Format_RGB32
                                ? picture
                                : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        initializeOutputTextureIfNeeded();
        uploader_.upload(outputTexture(), bgra.width(), bgra.height(), bgra.constBits(),
                         static_cast<int>(bgra.bytesPerLine()));
        outputTextureSize_ = QSizeF(bgra.width(), bgra.height());
        ++framesThisPass_;
        pushToTargets(outputTexture(), outputTextureSize_, time);
    });
}

std::shared_ptr<QNTVBSeekableMovie> QNTVBSeekableMovie::create(const Asset& asset, QNTVBSourceRegistry& graph) {
    if (!asset)
        return nullptr;
    auto movie = makeNode<QNTVBSeekableMovie>();
    movie->setAsset(asset);
    movie->contactToContext(graph);
    return movie;
}

// Draws one frame out of turn without reporting it to the delegate. False means that no reader
// could be started or that no frame was found for the time.
bool QNTVBSeekableMovie::seek(FrameTime time) {
    // Presenting may have been turned off when the application resigned active, and the frame
    // sought has to appear even while paused.
    QNTVBGPUContext::sharedImageProcessingContext().enable();
    if (!reader_ && !startReading())
        return false;
    // A reader that finished or was cancelled at the end of a pass cannot be asked for frames, so
    // a new one takes over.
    if (reader_->status() != media_edit::AssetReader::Status::Reading && !startReading())
        return false;
    const auto frame = reader_->videoFrameAt(mediaTimeOf(time));
    if (!frame)
        return false;
    // The frame's own time, which can differ from the one asked for, becomes the current time and
    // the point from which the next gap is measured.
    const FrameTime shown = frameTimeOf(frame->time);
    setCurrentCMTime(shown);
    processMovieFrame(frame->image, shown);
    previousFrameTime_ = shown;
    return true;
}

std::shared_ptr<QNTVBFrontMovie> QNTVBFrontMovie::create(const Asset& asset, QNTVBSourceRegistry& graph) {
    if (!asset)
        return nullptr;
    auto movie = makeNode<QNTVBFrontMovie>();
    movie->setAsset(asset);
    movie->contactToContext(graph);
    return movie;
}

QNTVBFrontMovie::QNTVBFrontMovie() {
    // The argument is ignored; the call puts the fixed end in place from the start.
    setEnd({});
    timeStampCheckDisabled_ = true;
}

void QNTVBFrontMovie::setEnd(FrameTime) {
    // As good as for ever: a non-zero end, so that no filter hands its own on.
    end_ = FrameTime::make(std::numeric_limits<std::int32_t>::max(), 1);
}

// A null asset is let through here: the movie still joins the graph, but startReading then fails
// with a warning.
std::shared_ptr<QNTVBTimeStampMovie> QNTVBTimeStampMovie::create(const Asset& asset, QNTVBSourceRegistry& graph) {
    auto movie = makeNode<QNTVBTimeStampMovie>();
    movie->setAsset(asset);
    movie->contactToContext(graph);
    return movie;
}

std::shared_ptr<QNTVBTimeStampMovie> QNTVBTimeStampMovie::create(MediaTime duration, QNTVBSourceRegistry& graph) {
    return create(buildEmptyAssetWithDuration(duration), graph);
}

void QNTVBTimeStampMovie::setResourceFolder(const QString& folder) {
    const std::lock_guard lock(resourceMutex);
    resourceFolderOverride = folder;
}

std::shared_ptr<media_edit::Composition> QNTVBTimeStampMovie::buildEmptyAssetWithDuration(MediaTime duration) {
    QString folder;
    {
        const std::lock_guard lock(resourceMutex);
        // Copied under the lock so that the file is opened without holding it.
        folder = resourceFolderOverride;
    }
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + "/../resources";
    const auto black = media_edit::FileAsset::open(folder + '/' + kBlackResource);
    if (!black)
        return nullptr;
    auto composition = std::make_shared<media_edit::Composition>();
    const MediaTime length = black->duration();
    // The black clip is repeated to fill the duration: with a 10 s clip, 25 s is made of pieces of
    // 10, 10 and 5 s, and 4 s of a single piece.
    const MediaTime segment = duration > length ? length : duration;
    // A zero or negative piece would never move the cursor on, so the composition is returned
    // empty.
    if (!(segment > MediaTime::zero()))
        return composition;
    MediaTime cursor = MediaTime::zero();
    while (cursor < duration) {
        const MediaTime remaining = duration - cursor;
        const MediaTime piece = remaining < segment ? remaining : segment;
        composition->insertTimeRange({MediaTime::zero(), piece}, *black, cursor);
        cursor += piece;
    }
    return composition;
}

// Nothing is uploaded or drawn: targets get the picture's size and the time, which is enough to
// drive them. The size goes first so that it is known when the frame arrives.
void QNTVBTimeStampMovie::processMovieFrame(const QImage& picture, FrameTime time) {
    runSynchronouslyOnContextQueue([&] {
        ++framesThisPass_;
        for (const auto& target : targets_) {
            target->setInputSize(QSizeF(picture.width(), picture.height()), 0);
            target->newFrameReadyAtTime(time, 0);
        }
    });
}
