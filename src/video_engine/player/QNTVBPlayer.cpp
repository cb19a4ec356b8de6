/*
 * Turns calls from outside into blocks on one serial queue, so that the playback, the graph and
 * the audio engine see them in the order they were made. A playing master can hold that queue
 * while it waits for a frame's deadline. Pauses, seeks and clean-ups therefore cut the wait short
 * from the calling thread first and queue their work second. The input size bypasses the queue and
 * has a mutex of its own.
 */
#include "video_engine/player/QNTVBPlayer.h"

#include "video_engine/gl/QNTVBGPUContext.h"
#include "video_engine/sources/QNTVBAudioEngine.h"

QNTVBPlayer& QNTVBPlayer::sharedPlayer() {
    static QNTVBPlayer player;
    return player;
}

QNTVBPlayer::QNTVBPlayer() : playback_(std::make_shared<QNTVBPlayback>(*this)), queue_(kQueueLabel) {
    // The context is made first so that it outlives the player, whose graph it tears down at the end.
    QNTVBGPUContext::sharedImageProcessingContext();
    foreground_.follow(false);
}

void QNTVBPlayer::removeAllSource() {
    runAsyncOnQNTVBPlayerQueue([this] { graph_.removeAllSource(); });
}

void QNTVBPlayer::reloadAllSource() {
    runAsyncOnQNTVBPlayerQueue([this] { graph_.reloadAllSource(); });
}

QSizeF QNTVBPlayer::inputSize() const {
    const std::lock_guard lock(mutex_);
    return inputSize_;
}

void QNTVBPlayer::setInputSize(QSizeF size) {
    const std::lock_guard lock(mutex_);
    inputSize_ = size;
}

// The block holds the movie by shared pointer, so it lives until the queue reaches it even if the
// caller lets go at once.
void QNTVBPlayer::setSourceVideo(const std::shared_ptr<QNTVBMovie>& movie) {
    runAsyncOnQNTVBPlayerQueue([this, movie] { playback_->setSourceVideo(movie); });
}

// Captured weakly, so a block still in the queue does not keep a closed view alive.
void QNTVBPlayer::setTarget(const std::weak_ptr<QNTVBGPUInput>& target) {
    runAsyncOnQNTVBPlayerQueue([this, target] { playback_->setTarget(target); });
}

void QNTVBPlayer::setDelegate(const std::weak_ptr<QNTVBPlayerDelegate>& delegate) {
    runAsyncOnQNTVBPlayerQueue([this, delegate] { playback_->setDelegate(delegate); });
}

void QNTVBPlayer::setDelegate2(const std::weak_ptr<QNTVBPlayerDelegate>& delegate) {
    runAsyncOnQNTVBPlayerQueue([this, delegate] { playback_->setDelegate2(delegate); });
}

void QNTVBPlayer::prepareForPlay() {
    // The system events of the application that plays now: a test's, or those made after the player was.
    foreground_.follow(false);
    runAsyncOnQNTVBPlayerQueue([this] { playback_->prepareForPlay(); });
}

void QNTVBPlayer::resume() {
    runAsyncOnQNTVBPlayerQueue([this] { playback_->resume(); });
}

void QNTVBPlayer::suspend() {
    // Without this the suspend would have to sit out the rest of the current frame's wait.
    playback_->interruptWait();
    runAsyncOnQNTVBPlayerQueue([this] { playback_->suspend(); });
}

void QNTVBPlayer::cleanUp() {
    playback_->interruptWait();
    runAsyncOnQNTVBPlayerQueue([this] { playback_->cleanUp(); });
}

void QNTVBPlayer::willResignActive() {
    playback_->interruptWait();
    // Synchronous, so presenting is already off and playing paused when the call returns.
    runSyncOnQNTVBPlayerQueue([this] {
        QNTVBGPUContext::sharedImageProcessingContext().disable();
        playback_->suspend();
    });
}

void QNTVBPlayer::seekToTime(FrameTime time) {
    playback_->interruptWait();
    runAsyncOnQNTVBPlayerQueue([this, time] { playback_->seekToTime(time); });
}

void QNTVBPlayer::seekToSecond(double seconds) {
    playback_->interruptWait();
    // The time scale is read on the queue, after whatever sound a master queued before has been loaded.
    runAsyncOnQNTVBPlayerQueue([this, seconds] {
        std::int32_t scale = 30;
        if (const auto item = QNTVBAudioEngine::sharedEngine().currentItem()) {
            const auto duration = item->duration();
            if (duration.isNumeric() && duration.scale() != 0)
                scale = duration.scale();
        }
        // The product is cut towards zero: 2.5 s at a scale of 600 becomes 1500/600, and 0.05 s at
        // 30 becomes 1/30, not 1.5/30.
        playback_->seekToTime(FrameTime::make(static_cast<std::int64_t>(seconds * scale), scale));
    });
}

void QNTVBPlayer::loadAudioTrack(const std::shared_ptr<const media_edit::Asset>& asset, unsigned slot) {
    runAsyncOnQNTVBPlayerQueue([asset, slot] { QNTVBAudioEngine::sharedEngine().loadAudioSoundTrack(asset, slot); });
}

void QNTVBPlayer::setAudioTrack(unsigned slot, bool on) {
    runAsyncOnQNTVBPlayerQueue([slot, on] { QNTVBAudioEngine::sharedEngine().setAudioSoundTrack(slot, on); });
}

void QNTVBPlayer::removeAllFilters() {
    runAsyncOnQNTVBPlayerQueue([this] { playback_->removeAllFilters(); });
}

void QNTVBPlayer::reloadAllFilters() {
    runAsyncOnQNTVBPlayerQueue([this] { playback_->reloadAllFilters(); });
}

void QNTVBPlayer::reloadAudioPlayer() {
    runAsyncOnQNTVBPlayerQueue([] { QNTVBAudioEngine::sharedEngine().reload(); });
}

void QNTVBPlayer::cleanUpRetainSourceVideoAndTarget() {
    playback_->interruptWait();
    runAsyncOnQNTVBPlayerQueue([this] {
        // This reference keeps the master alive while the graph drops its own below.
        const auto master = playback_->sourceVideo();
        playback_->suspend();
        graph_.removeAllSource();
        playback_->removeAllFilters();
        QNTVBAudioEngine::sharedEngine().clearAllAudioSoundTrack();
        playback_->setSourceVideo(master);
        // The graph was emptied with the master in it, so the master has to join again or later
        // reloads of the graph would pass it by.
        if (master)
            master->contactToContext(graph_);
    });
}
