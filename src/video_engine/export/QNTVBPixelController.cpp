/*
 * Runs camera frames through one shared controller's chain on the engine player's queue, with
 * plain functions at the end that forward to it. Setup makes the chain's two ends, a configuration
 * puts filters between them, and a frame then enters at the uploader and leaves through the
 * downloader's callback. Queue work is synchronous, so lambdas may refer to the caller's
 * arguments. Setup ends by loading an empty configuration, so one given earlier has to be given
 * again.
 */
#include "video_engine/export/QNTVBPixelController.h"

#include "video_engine/player/QNTVBPlayer.h"

#include <mutex>
#include <vector>

namespace {

// Guards the shared pointer alone; chain changes are kept in order by the player's queue.
std::mutex instanceMutex;

/// Made after the player and its context, so that at the end of the process it goes before them.
std::shared_ptr<QNTVBPixelController>& current() {
    QNTVBPlayer::sharedPlayer();
    static std::shared_ptr<QNTVBPixelController> controller;
    return controller;
}

void onPlayerQueue(const std::function<void()>& work) {
    QNTVBPlayer::sharedPlayer().runSyncOnQNTVBPlayerQueue(work);
}

} // namespace

std::shared_ptr<QNTVBPixelController> QNTVBPixelController::instance() {
    auto& controller = current();
    const std::lock_guard lock(instanceMutex);
    if (!controller)
        controller = std::make_shared<QNTVBPixelController>();
    return controller;
}

void QNTVBPixelController::reset() {
    onPlayerQueue([] {
        std::shared_ptr<QNTVBPixelController> controller;
        {
            // The lock covers the exchange only. The local pointer keeps the controller alive
            // while it cleans up, and a caller of instance() meanwhile gets a new one.
            const std::lock_guard lock(instanceMutex);
            controller = std::exchange(current(), nullptr);
        }
        // cleanup() enters the player's queue again from within it, so the queue has to run nested
        // work in place.
        if (controller && controller->isSetUp())
            controller->cleanup();
        QNTVBPlayer::sharedPlayer().cleanUp();
    });
}

void QNTVBPixelController::setup() {
    foreground_.follow(true);
    onPlayerQueue([this] {
        QNTVBGPUContext::sharedImageProcessingContext().enable();
        displayView_ = makeNode<QNTVBGPUView>();
        uploader_ = makeNode<QNTVBOpenGLESTextureTransverter>();
        // A crop choice made before setup was only stored; it reaches the uploader here.
        uploader_->setEnableCropSquare(enableCropSquare_);
        downloader_ = makeNode<QNTVBCVPixelBufferTransverter>();
    });
    setConfiguration({});
}

void QNTVBPixelController::cleanup() {
    onPlayerQueue([this] {
        breakFilterChain();
        configuration_ = {};
        uploader_.reset();
        downloader_.reset();
        displayView_.reset();
        isNeedProcess_ = false;
        graph_.removeAllSource();
    });
}

void QNTVBPixelController::setConfiguration(const QJsonArray& configuration) {
    onPlayerQueue([&] {
        breakFilterChain();
        configuration_ = configuration;
        buildFilterChain();
    });
}

void QNTVBPixelController::attachDisplay(const std::shared_ptr<QNTVBGPUView>& view, int fillMode) {
    onPlayerQueue([&] {
        // A null view only clears the flag: displayView_ stays, and a chain already linked to it
        // is not touched.
        isNeedDisplay_ = view != nullptr;
        if (!view)
            return;
        view->setFillMode(fillMode);
        displayView_ = view;
    });
}

void QNTVBPixelController::setEnableCropSquare(bool crop) {
    enableCropSquare_ = crop;
    if (uploader_)
        uploader_->setEnableCropSquare(crop);
}

void QNTVBPixelController::breakFilterChain() {
    // Unlinked while the list still holds the filters; clearing it first would leave unlink
    // nothing to work on.
    QNTVBEffectChain::unlink(filters_);
    if (uploader_)
        uploader_->removeAllTargets();
    filters_.clear();
    // The chain's sources go with it; the engine player's preview is reset as well.
    graph_.removeAllSource();
    QNTVBPlayer::sharedPlayer().cleanUp();
}

void QNTVBPixelController::buildFilterChain() {
    QNTVBParser parser(graph_, nullptr, QNTVBPlayer::sharedPlayer().inputSize());
    filters_ = parser.filtersByParseConfiguration(configuration_);
    // With no filters, or before setup, frames bypass the chain. Parsed filters stay in filters_
    // but are not linked.
    if (filters_.empty() || !uploader_ || !downloader_) {
        isNeedProcess_ = false;
        return;
    }
    isNeedProcess_ = true;
    QNTVBEffectChain::link(uploader_, filters_, downloader_);
    // Runs before the display is linked, so the blank picture is not shown.
    warmUp();
    if (isNeedDisplay_ && displayView_)
        filters_.back()->addTarget(displayView_, 0);
}

// Expects a linked chain. Before the first camera frame the picture is 46 x 80, so 46 * 80 * 4 =
// 14,720 zero bytes; later it has the last filtered frame's size.
void QNTVBPixelController::warmUp() {
    // Compiling the chain's programs held the first camera frame after a theme was chosen 70 ms and more.
    const std::vector<std::uint8_t> blank(static_cast<std::size_t>(frameSize_.width()) * frameSize_.height() * 4, 0);
    downloader_->setFrameCallback(nullptr);
    QNTVBEffectChain::setCurrentTime(filters_, FrameTime::zero());
    uploader_->processMovieFrame(blank.data(), frameSize_.width(), frameSize_.height(), frameSize_.width() * 4,
                                 FrameTime::zero());
}

void QNTVBPixelController::process(const std::uint8_t* bgra, int width, int height, int bytesPerRow,
                                   const FrameCallback& callback) {
    // Frames without filters skip the queue, and their callback runs on the caller's thread.
    if (!isNeedProcess_) {
        if (callback)
            callback(bgra, width, height, bytesPerRow);
        return;
    }
    onPlayerQueue([&] {
        // Asked again on the queue: a configuration change or a cleanup may have run while this
        // frame waited.
        if (!isNeedProcess_ || !uploader_ || !downloader_) {
            if (callback)
                callback(bgra, width, height, bytesPerRow);
            return;
        }
        frameSize_ = QSize(width, height);
        downloader_->setFrameCallback([&](const QNTVBPixelBufferRef& buffer, FrameTime) {
            if (callback && buffer)
                callback(buffer->bytes.data(), buffer->width, buffer->height, buffer->bytesPerRow);
        });
        QNTVBEffectChain::setCurrentTime(filters_, FrameTime::zero());
        uploader_->processMovieFrame(bgra, width, height, bytesPerRow, FrameTime::zero());
        // The callback refers to this call's arguments, so it must not outlast the call.
        downloader_->setFrameCallback(nullptr);
    });
}

void resetPixelController() {
    QNTVBPixelController::reset();
}

void setUpPixelControllerIfNeeded() {
    const auto controller = QNTVBPixelController::instance();
    // Another setup would empty the configuration, so a controller already set up is left as it
    // is.
    if (!controller->isSetUp())
        controller->setup();
}

void attachPixelControllerDisplayView(const std::shared_ptr<QNTVBGPUView>& host, int fillMode) {
    QNTVBPixelController::instance()->attachDisplay(host, fillMode);
}

void setPixelControllerConfiguration(const QJsonArray& configuration) {
    QNTVBPixelController::instance()->setConfiguration(configuration);
}

void processPixelBufferWithPixelController(const std::uint8_t* bgra, int width, int height, int bytesPerRow,
                                           const QNTVBPixelController::FrameCallback& callback) {
    QNTVBPixelController::instance()->process(bgra, width, height, bytesPerRow, callback);
}
