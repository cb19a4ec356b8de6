/*
 * Plays a movie through a chain of filters, one frame for each block on the player queue. resume()
 * queues the first step(), and each step reads a frame and queues the next. generation_ ties the
 * blocks to one run of playback: a block carries the number it was queued under and does nothing
 * once suspend(), interruptWait() or a new start has moved it on. The movie reports frame times
 * and its end back here; they go on to up to two delegates, and the end starts another pass.
 */
#include "video_engine/player/QNTVBPlayback.h"

#include "platform/HandOver.h"
#include "video_engine/gl/QNTVBGPUContext.h"
#include "video_engine/player/QNTVBPlayer.h"
#include "video_engine/sources/QNTVBAudioEngine.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

// Without an application object the work is dropped, not run on the calling thread.
void onMainThread(std::function<void()> work) {
    if (auto* application = QCoreApplication::instance())
        handOver(application, std::move(work));
}

} // namespace

void QNTVBPlayback::setSourceVideo(const std::shared_ptr<QNTVBMovie>& movie) {
    // The old movie lets go first, so that its reports no longer arrive here once another has
    // taken its place.
    if (sourceVideo_)
        sourceVideo_->setDelegate({});
    {
        // interruptWait() copies the pointer under the same mutex, so it gets either the old movie
        // or the new one, whole.
        const std::lock_guard lock(sourceMutex_);
        sourceVideo_ = movie;
    }
    auto& audio = QNTVBAudioEngine::sharedEngine();
    if (!movie) {
        player_.setInputSize({0, 0});
        sourceVideoDuration_ = 0;
        return;
    }
    player_.setInputSize(movie->outputTextureSize());
    sourceVideoDuration_ = movie->duration();
    movie->setIsStandard(true);
    audio.loadAudioSoundTrack(movie->asset(), 0);
    if (movie->mixedSoundAsset())
        audio.loadAudioSoundTrack(movie->mixedSoundAsset(), 1);
    movie->setDelegate(weak_from_this());
}

void QNTVBPlayback::setConfiguration(const QJsonArray& configuration) {
    const std::lock_guard lock(configurationMutex_);
    configuration_ = configuration;
}

QJsonArray QNTVBPlayback::configuration() const {
    const std::lock_guard lock(configurationMutex_);
    return configuration_;
}

// setSourceVideo() and setConfiguration() come before this, as the parser takes its movie, size
// and description from them. It starts the reading but no playback; that is left to resume().
void QNTVBPlayback::prepareForPlay() {
    if (!sourceVideo_)
        return;
    QNTVBParser parser(player_.graph(), sourceVideo_, player_.inputSize());
    filters_ = parser.filtersByParseConfiguration(configuration());
    QNTVBEffectChain::link(sourceVideo_, filters_, target_.lock());
    ended_ = false;
    sourceVideo_->startReading();
}

void QNTVBPlayback::interruptWait() {
    // A step in progress finds its number outdated after its read and queues no other. playing_
    // stays as it is, so resume() does nothing until suspend() has cleared it.
    ++generation_;
    std::shared_ptr<QNTVBMovie> master;
    {
        const std::lock_guard lock(sourceMutex_);
        master = sourceVideo_;
    }
    // Called outside the lock; the copied pointer keeps the movie alive meanwhile.
    if (master)
        master->pacer().interrupt();
}

void QNTVBPlayback::resume() {
    QNTVBGPUContext::sharedImageProcessingContext().enable();
    if (!sourceVideo_ || playing_ || heldForFirstFrame_)
        return;
    playing_ = true;
    ended_ = false;
    sourceVideo_->pacer().rearm();
    // This must come before scheduleFrame(): it moves the generation on, and a step queued earlier
    // would carry the old number and do nothing.
    armFirstFrame();
    scheduleFrame();
}

void QNTVBPlayback::armFirstFrame() {
    const std::uint64_t generation = ++generation_;
    const std::weak_ptr<QNTVBPlayback> weak = weak_from_this();
    sourceVideo_->setRenderingReadyHandler([this, weak, generation] {
        // The sound starts with the first drawn frame: hold the frames, tell the screens, then go on together,
        // unless a pause, a seek or a clean-up came in between.
        suspend();
        heldForFirstFrame_ = true;
        // Locked here, the delegates stay alive until the main thread has called them.
        const auto first = delegate_.lock(), second = delegate2_.lock();
        onMainThread([this, weak, generation, first, second] {
            if (first)
                first->playingCallback();
            if (second)
                second->playingCallback();
            player_.runAsyncOnQNTVBPlayerQueue([this, weak, generation] {
                const auto self = weak.lock();
                // Say playback was armed under 5. A pause while the screens are told makes it 6,
                // and this block leaves everything held or paused as it finds it.
                if (!self || generation_ != generation || !sourceVideo_)
                    return;
                heldForFirstFrame_ = false;
                playing_ = true;
                sourceVideo_->pacer().rearm();
                QNTVBAudioEngine::sharedEngine().play();
                scheduleFrame();
            });
        });
        // suspend() moved the generation on; what the handler itself did must not count as a pause.
        generation_ = generation;
    });
}

void QNTVBPlayback::scheduleFrame() {
    const std::uint64_t generation = generation_;
    const std::weak_ptr<QNTVBPlayback> weak = weak_from_this();
    // enqueue(), not runAsync(): on its own thread the latter would run the step at once, and the
    // steps would nest ever deeper. The weak pointer lets the playback go while a step is waiting.
    player_.playerQueue().enqueue([weak, generation] {
        if (const auto self = weak.lock())
            self->step(generation);
    });
}

void QNTVBPlayback::step(std::uint64_t generation) {
    if (!playing_ || generation != generation_ || !sourceVideo_)
        return;
    sourceVideo_->readNextVideoFrameAsNormalSpeed();
    // Checked again, as the state may change during the read. If the movie's end is reported
    // there, the next pass has queued its own step under a new number, and this one must not add a
    // second chain.
    if (playing_ && generation == generation_)
        scheduleFrame();
}

void QNTVBPlayback::suspend() {
    QNTVBAudioEngine::sharedEngine().pause();
    ++generation_;
    playing_ = false;
    // Clearing the hold as well lets resume() start again after a pause that fell before the first
    // frame was released.
    heldForFirstFrame_ = false;
}

void QNTVBPlayback::cleanUp() {
    // The delegates go first, so that nothing reported during the rest reaches the screens.
    delegate_.reset();
    delegate2_.reset();
    player_.graph().removeAllSource();
    removeAllFilters();
    setSourceVideo(nullptr);
    QNTVBAudioEngine::sharedEngine().clearAllAudioSoundTrack();
    setConfiguration({});
    player_.setInputSize({0, 0});
    suspend();
    passes_ = 0;
}

void QNTVBPlayback::seekToTime(FrameTime time) {
    // Playback stays paused after a seek until resume() is called. The sound follows only if the
    // movie could seek, while the delegates are told the time either way.
    suspend();
    QNTVBEffectChain::setCurrentTime(filters_, time);
    if (sourceVideo_ && sourceVideo_->seek(time))
        QNTVBAudioEngine::sharedEngine().seekToTime(mediaTimeOf(time));
    for (const auto& delegate : {delegate_.lock(), delegate2_.lock()}) {
        if (delegate)
            delegate->playingTime(time);
    }
}

void QNTVBPlayback::removeAllFilters() {
    QNTVBEffectChain::unlink(filters_);
    filters_.clear();
}

void QNTVBPlayback::reloadAllFilters() {
    for (const auto& filter : filters_)
        filter->reload();
}

void QNTVBPlayback::report(double progress, FrameTime time) {
    for (const auto& delegate : {delegate_.lock(), delegate2_.lock()}) {
        if (!delegate)
            continue;
        delegate->playingProgress(progress);
        delegate->playingTime(time);
    }
}

void QNTVBPlayback::movieCurrentFrameTime(QNTVBOutputBase&, FrameTime time) {
    QNTVBEffectChain::setCurrentTime(filters_, time);
    // At 3 seconds of 12 the progress is 0.25; an unknown duration of 0 gives 0 and avoids the
    // division.
    report(sourceVideoDuration_ > 0 ? time.seconds() / sourceVideoDuration_ : 0, time);
}

void QNTVBPlayback::movieHadProcessedToEnd(QNTVBOutputBase&) {
    if (!sourceVideo_ || ended_)
        return;
    const auto duration = sourceVideo_->asset() ? sourceVideo_->asset()->duration() : media_edit::MediaTime::zero();
    report(1, frameTimeOf(duration));
    // A pass that drew nothing would end again at once, for ever: the master cannot be read, so it stays ended.
    if (sourceVideo_->framesThisPass() == 0) {
        ended_ = true;
        suspend();
        return;
    }
    // An end reported while paused is only noted; resume() clears the mark.
    if (!playing_) {
        ended_ = true;
        return;
    }
    ++passes_;
    // Steps still queued from the finished pass become outdated here, before sources, filters and
    // sound are reloaded; scheduleFrame() below then takes the new number.
    suspend();
    player_.graph().reloadAllSource();
    reloadAllFilters();
    QNTVBAudioEngine::sharedEngine().reload();
    playing_ = true;
    sourceVideo_->pacer().rearm();
    QNTVBAudioEngine::sharedEngine().play();
    scheduleFrame();
}
