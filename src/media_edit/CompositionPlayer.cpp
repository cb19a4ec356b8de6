/*
 * Plays an item by decoding pictures and sound ahead on a worker thread and presenting them from
 * the main thread against one clock. replaceCurrentItem() builds a PlayerEngine, the state both
 * threads share, and starts the worker, which opens the reader, reports through onReady() and then
 * loops over seeks, pictures and sound. A repeating tick() then takes the due picture, calls
 * observers and detects the end. The time follows what the speaker has played while the sound
 * clock is in use, else the platform clock. Generation and seek numbers let results of an old item
 * or seek be dropped.
 */
#include "media_edit/CompositionPlayer.h"

#include "platform/Clock.h"
#include "platform/ThreadReaper.h"
#include "platform/ZRLiveTimer.h"
#include "platform/media/Speaker.h"

#include <QCoreApplication>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

namespace media_edit {

namespace {

// Bounds the decoded pictures held in memory; the worker stops decoding ahead once this many wait.
constexpr std::size_t kMaxFrames = 6;
constexpr int kBlockFrames = 1024;
/// How much sound the worker keeps ahead in the speaker.
constexpr std::chrono::milliseconds kSoundAhead{120};
// Serves both as the worker's longest sleep between checks and as the period of tick().
constexpr std::chrono::milliseconds kTick{5};

QVideoFrame toVideoFrame(const QImage& image, MediaTime time) {
    QVideoFrame frame(QVideoFrameFormat(image.size(), QVideoFrameFormat::Format_BGRA8888));
    // The frame's start time is in microseconds: 1.5 s becomes 1,500,000.
    frame.setStartTime(static_cast<qint64>(std::llround(time.seconds() * 1e6)));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    // The image and the mapped frame may pad their rows differently, so rows are copied one by one
    // and no further than the shorter of the two.
    const int bytes = std::min<int>(static_cast<int>(image.bytesPerLine()), frame.bytesPerLine(0));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(frame.bits(0) + static_cast<qsizetype>(y) * frame.bytesPerLine(0), image.constScanLine(y), bytes);
    frame.unmap();
    return frame;
}

// Just differences between two readings are used, so it does not matter where either clock starts
// counting.
std::chrono::milliseconds uptime() {
    if (Clock::hasSharedInstance())
        return Clock::sharedInstance().uptime();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

/// What the main thread and the item's worker share. Everything but the speaker's own calls is guarded by the
/// mutex, which neither side holds for longer than a queue operation or a speaker write.
class PlayerEngine {
public:
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool playing = false;
    float volume = 1;
    // The seek asked for and the one done.
    std::uint64_t seekWanted = 0;
    MediaTime seekTarget = MediaTime::zero();
    // While this differs from the number wanted, a seek is pending: hasNewFrame() and copyFrame()
    // hold pictures back until the worker catches up.
    std::uint64_t seekDone = 0;
    // Pictures decoded ahead, in time order.
    std::deque<VideoFrame> frames;
    bool videoEnded = false;
    // Sound handed to the speaker since the last seek.
    MediaTime soundStart = MediaTime::zero();
    // Counts frames, one sample per channel, so that dividing by the sample rate gives seconds.
    std::int64_t samplesWritten = 0;
    bool soundEnded = false;

    /// The player, read and cleared on the main thread only: what the worker posts finds out there whether the
    /// player still plays this item.
    CompositionPlayer* owner = nullptr;
    Speaker* speaker = nullptr; ///< owned by the player; written by the worker under the mutex
    // Set on the main thread once the speaker runs; the worker writes no sound before that.
    bool speakerStarted = false;
    bool hasSound = false;
    AudioFormat format;
};

struct CompositionPlayer::Observer {
    int token = 0;
    MediaTime interval;
    std::function<void(MediaTime)> periodic;
    std::function<void()> atEnd;
    // No real index is -1, so the first pass after adding an observer or changing the item fires.
    std::int64_t lastIndex = -1;
};

struct CompositionPlayer::Timer {
    ZRLiveTimer ticks;
    std::unique_ptr<Speaker> speaker;
    std::jthread worker;
    // Raised at each item change; a worker's report carries the number it was started with, and a
    // mismatch is ignored.
    std::uint64_t generation = 0;
    // The platform-clock anchor: media time `media` at uptime `at`.
    MediaTime anchorMedia = MediaTime::zero();
    std::chrono::milliseconds anchorAt{0};
    // True while the time is taken from the speaker; tick() turns it off once the sound has played
    // out.
    bool soundClock = false;
    MediaTime lastShown = MediaTime::invalid();
    MediaTime lastTime = MediaTime::zero();
};

CompositionPlayer::CompositionPlayer(std::unique_ptr<Speaker> speaker, QObject* parent)
    : QObject(parent), timer_(std::make_unique<Timer>()) {
    timer_->speaker = std::move(speaker);
}

CompositionPlayer::~CompositionPlayer() {
    // Detaches the worker from this player and its speaker before the members go.
    replaceCurrentItem(std::nullopt);
}

Speaker* CompositionPlayer::speaker() const {
    return timer_->speaker.get();
}

void CompositionPlayer::setVideoSink(QVideoSink* sink) {
    sink_ = sink;
}

void CompositionPlayer::replaceCurrentItem(std::optional<PlayerItem> item) {
    if (engine_) {
        // Calls the old worker has already posted find no owner and do nothing. Both run on the
        // main thread, so this needs no lock.
        engine_->owner = nullptr;
        {
            std::lock_guard lock(engine_->mutex);
            engine_->stopping = true;
            // The worker checks this pointer under the mutex before it writes, so after this block
            // it no longer touches the speaker, which the player goes on to stop and reuse.
            engine_->speaker = nullptr;
        }
        engine_->wake.notify_all();
        // The old worker may be in the middle of decoding; its own share of the engine keeps the
        // mutex and queues alive until it sees the stop flag.
        ThreadReaper::shared().retire(std::move(timer_->worker));
        engine_.reset();
    }
    if (timer_->speaker)
        timer_->speaker->stop();
    timer_->ticks.invalidate();
    // A seek still waiting can no longer finish, so its caller is told false.
    if (pendingSeek_)
        std::exchange(pendingSeek_, {})(false);
    ++timer_->generation;
    item_ = std::move(item);
    error_.clear();
    ended_ = false;
    framesShown_ = framesLate_ = 0;
    timer_->lastShown = MediaTime::invalid();
    for (const auto& observer : observers_)
        observer->lastIndex = -1;
    restartClock(MediaTime::zero());
    const bool hadStatus = status_ != Status::Unknown;
    status_ = Status::Unknown;
    if (hadStatus)
        emit statusChanged(status_);
    if (!item_)
        return;
    if (!item_->asset) {
        // Without an asset there is no worker to report, so the failure is signalled before this
        // call returns.
        onReady(timer_->generation, false, QStringLiteral("no asset"));
        return;
    }

    engine_ = std::make_shared<PlayerEngine>();
    engine_->owner = this;
    engine_->speaker = timer_->speaker.get();
    engine_->hasSound = timer_->speaker && !item_->asset->tracks(TrackKind::Audio).empty();
    engine_->volume = static_cast<float>(volume_);
    // The rate survives an item change, so a player that was playing goes on with the new item.
    engine_->playing = rate_ != 0;
    timer_->soundClock = engine_->hasSound;

    ReaderSettings settings;
    settings.videoComposition = item_->videoComposition;
    settings.audioMix = item_->audioMix;
    settings.readsAudio = engine_->hasSound;
    engine_->format = settings.audioFormat;
    timer_->worker = std::jthread([engine = engine_, asset = item_->asset, settings,
                                   generation = timer_->generation]() {
        // A plain lambda rather than a std::function, so that nothing of it is allocated outside Qt's hand-over.
        const auto post = [&](auto call) {
            // The call is aimed at the application object because the player may be gone by the
            // time it runs; the owner pointer is then read on the main thread, where it is also
            // cleared.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [engine, call = std::move(call)] {
                    if (engine->owner)
                        call(*engine->owner);
                },
                Qt::QueuedConnection);
        };
        // The reader is made and used on this thread alone, so opening a file does not hold up the
        // main thread and the reader needs no lock.
        AssetReader reader(asset, settings);
        const bool ok = reader.status() != AssetReader::Status::Failed;
        post([generation, ok, error = reader.error()](CompositionPlayer& player) {
            player.onReady(generation, ok, error);
        });
        if (!ok)
            return;
        std::vector<std::int16_t> block;
        // Held throughout the loop except around the reader's calls, which can take long. After
        // each of those the shared state may have changed and is checked again.
        std::unique_lock lock(engine->mutex);
        for (;;) {
            // Sound waits for play, while pictures are decoded ahead even when paused. A block may
            // start just below the limit, so the speaker can hold up to 120 ms plus one block.
            const auto wantsSound = [&] {
                return engine->hasSound && engine->playing && !engine->soundEnded && engine->speaker &&
                       engine->speakerStarted && engine->speaker->latency() < kSoundAhead;
            };
            // The timeout matters: the speaker's latency falls as it plays, and nothing notifies
            // the worker of that.
            engine->wake.wait_for(lock, kTick, [&] {
                return engine->stopping || engine->seekWanted != engine->seekDone ||
                       (engine->frames.size() < kMaxFrames && !engine->videoEnded) || wantsSound();
            });
            if (engine->stopping)
                return;
            // Seeks come before decoding, so no work goes into pictures or sound of the old place.
            // Several quick seeks collapse into the latest target.
            if (engine->seekWanted != engine->seekDone) {
                const std::uint64_t serial = engine->seekWanted;
                const MediaTime target = engine->seekTarget;
                engine->frames.clear();
                lock.unlock();
                // The picture shown at the target is the one on the frame grid at or before it.
                const MediaTime step = reader.videoComposition().frameDuration;
                const MediaTime start = reader.timeRange().start;
                std::optional<VideoFrame> frame;
                reader.seek(target);
                if (reader.hasVideo()) {
                    // Rounds down to the frame grid: 0.05 s at 30 pictures a second is 1.5 steps,
                    // so picture 1, at 1/30 s. The small addend keeps a target that lies on the
                    // grid from falling to the picture before it through floating-point error.
                    const auto index = static_cast<std::int64_t>((target - start).seconds() / step.seconds() + 1e-9);
                    frame = reader.videoFrameAt(start + MediaTime(step.value() * index, step.scale()));
                }
                lock.lock();
                // A newer seek came while this one was decoding, so the picture is dropped and the
                // loop takes up the new target.
                if (engine->seekWanted != serial)
                    continue;
                engine->seekDone = serial;
                // No picture at the target counts as the end of the video, so that the end can
                // still be reached.
                engine->videoEnded = !frame;
                if (frame)
                    engine->frames.push_back(std::move(*frame));
                // The sound clock counts from here, so start and count must be reset together.
                engine->soundStart = target;
                engine->samplesWritten = 0;
                engine->soundEnded = false;
                post([generation, serial](CompositionPlayer& player) { player.onSeekDone(generation, serial); });
                continue;
            }
            // One picture and at most one block of sound are read per round, so filling the
            // picture queue cannot starve the speaker.
            if (engine->frames.size() < kMaxFrames && !engine->videoEnded) {
                const std::uint64_t serial = engine->seekDone;
                lock.unlock();
                std::optional<VideoFrame> frame = reader.nextVideoFrame();
                lock.lock();
                // A picture read before a seek must not enter the queue that the seek has emptied.
                if (engine->seekWanted != serial || engine->seekDone != serial)
                    continue;
                if (frame)
                    engine->frames.push_back(std::move(*frame));
                else
                    engine->videoEnded = true;
            }
            if (wantsSound()) {
                const std::uint64_t serial = engine->seekDone;
                lock.unlock();
                std::optional<AudioBuffer> sound = reader.nextAudio(kBlockFrames);
                lock.lock();
                // The lock was released while reading, so the block may belong to an old place or
                // the speaker may have been taken away.
                if (engine->seekWanted != serial || engine->seekDone != serial || !engine->speaker)
                    continue;
                if (!sound) {
                    engine->soundEnded = true;
                    // A speaker plays whole blocks: silence completes the last one, so that all of it plays.
                    const std::size_t blockBytes = static_cast<std::size_t>(kBlockFrames) * engine->format.channels * 2;
                    // With 2 channels a block is 4096 bytes. After 1500 frames, 6000 bytes are
                    // written, 1904 of them in the last block, so 2192 bytes of silence follow.
                    // The silence is not added to samplesWritten, so the clock ends at the last
                    // real sample.
                    const std::size_t written =
                        static_cast<std::size_t>(engine->samplesWritten) * engine->format.channels * 2 % blockBytes;
                    if (written != 0) {
                        block.assign((blockBytes - written) / 2, 0);
                        engine->speaker->write(reinterpret_cast<const std::uint8_t*>(block.data()), block.size() * 2);
                    }
                    continue;
                }
                block.resize(sound->samples.size());
                // Clamping after the volume keeps loud sums from wrapping around in 16 bits; 0.5
                // at full volume becomes 16384. The volume is applied here, so a change is heard
                // once the sound already queued has played.
                for (std::size_t i = 0; i < block.size(); ++i)
                    block[i] = static_cast<std::int16_t>(
                        std::lround(std::clamp(sound->samples[i] * engine->volume, -1.0F, 1.0F) * 32767));
                engine->speaker->write(reinterpret_cast<const std::uint8_t*>(block.data()), block.size() * 2);
                engine->samplesWritten += sound->frames();
            }
        }
    });
}

void CompositionPlayer::onReady(std::uint64_t generation, bool ok, const QString& error) {
    // The item may have been replaced while this report was on its way.
    if (generation != timer_->generation)
        return;
    status_ = ok ? Status::ReadyToPlay : Status::Failed;
    error_ = error;
    if (ok && engine_ && engine_->hasSound) {
        {
            std::lock_guard lock(engine_->mutex);
            // The last argument is one block in bytes, 4096 for 2 channels of 16-bit samples, the
            // same unit the worker pads the final block to.
            timer_->speaker->start(engine_->format.sampleRate, engine_->format.channels,
                                   kBlockFrames * engine_->format.channels * 2);
            timer_->speaker->setPaused(rate_ == 0);
            engine_->speakerStarted = true;
        }
        // Wakes the worker, which has been holding sound back until the speaker started.
        engine_->wake.notify_all();
    }
    emit statusChanged(status_);
    if (ok) {
        // Opening took time that must not count as playing, so the clock starts now from the same
        // place.
        restartClock(currentTime());
        scheduleTick();
    }
}

void CompositionPlayer::scheduleTick() {
    if (status_ != Status::ReadyToPlay)
        return;
    // Ticks run while paused too, so that a picture fetched by a seek still gets shown.
    timer_->ticks.startRepeating(kTick, [this] { tick(); });
}

MediaTime CompositionPlayer::duration() const {
    return item_ && item_->asset ? item_->asset->duration() : MediaTime::zero();
}

MediaTime CompositionPlayer::currentTime() const {
    // Until the item is ready, the place last set stands still.
    if (!engine_ || status_ != Status::ReadyToPlay)
        return timer_->anchorMedia;
    MediaTime time = timer_->anchorMedia;
    if (timer_->soundClock) {
        std::lock_guard lock(engine_->mutex);
        // The counters still describe the old place, so the target is reported until the worker
        // has arrived.
        if (engine_->seekWanted != engine_->seekDone)
            return engine_->seekTarget;
        const int rate = engine_->format.sampleRate;
        const auto latency = engine_->speaker ? engine_->speaker->latency() : std::chrono::milliseconds(0);
        // Written minus still unheard is what has been played. From a start of 2 s at 48000 Hz,
        // 9600 frames written with 100 ms of latency give 4800 played, so 2.1 s. The floor at 0
        // covers a latency longer than what was written.
        const std::int64_t played = std::max<std::int64_t>(0, engine_->samplesWritten - latency.count() * rate / 1000);
        time = engine_->soundStart + MediaTime(played, rate);
    } else if (rate_ != 0) {
        time = timer_->anchorMedia + MediaTime((uptime() - timer_->anchorAt).count(), 1000);
    }
    // Neither clock knows the item's length, so both are held within it.
    return std::clamp(time, MediaTime::zero(), max(duration(), MediaTime::zero()));
}

void CompositionPlayer::restartClock(MediaTime at) {
    // Place and moment are stored as a pair; the platform clock adds the uptime passed since then
    // while playing.
    timer_->anchorMedia = at;
    timer_->anchorAt = uptime();
}

void CompositionPlayer::setRate(double rate) {
    // There is no other speed: anything but 0 plays at 1.
    const double wanted = rate == 0 ? 0 : 1;
    if (wanted == rate_)
        return;
    // Read before rate_ changes, because the platform clock looks at the rate: read after a pause,
    // it would fall back to the old anchor.
    const MediaTime now = currentTime();
    if (wanted != 0 && ended_) {
        // Playing again from the end starts over.
        ended_ = false;
    }
    rate_ = wanted;
    restartClock(now);
    if (engine_) {
        {
            std::lock_guard lock(engine_->mutex);
            engine_->playing = rate_ != 0;
        }
        engine_->wake.notify_all();
    }
    if (engine_ && engine_->speakerStarted)
        timer_->speaker->setPaused(rate_ == 0);
    emit rateChanged(rate_);
}

void CompositionPlayer::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (engine_) {
        std::lock_guard lock(engine_->mutex);
        engine_->volume = static_cast<float>(volume_);
    }
}

void CompositionPlayer::seek(MediaTime time, std::function<void(bool)> completion) {
    // A seek replaces the one before it, whose caller is told false.
    if (pendingSeek_)
        std::exchange(pendingSeek_, {})(false);
    if (!engine_ || !time.isNumeric()) {
        if (completion)
            QMetaObject::invokeMethod(
                this, [completion] { completion(false); }, Qt::QueuedConnection);
        return;
    }
    const MediaTime target = std::clamp(time, MediaTime::zero(), duration());
    pendingSeek_ = completion ? std::move(completion) : [](bool) {};
    ended_ = false;
    {
        std::lock_guard lock(engine_->mutex);
        // The number goes up with each seek and tells the worker's results apart; wanted number
        // and target change under one lock so that the worker sees a matching pair.
        engine_->seekWanted = ++seekSerial_;
        engine_->seekTarget = target;
        engine_->frames.clear();
        engine_->videoEnded = false;
        // Sound already handed over belongs to the old place.
        if (engine_->speaker && engine_->speakerStarted) {
            // Stopping throws away queued sound; the restart uses the same format and block size,
            // and the pause state has to be set again.
            engine_->speaker->stop();
            engine_->speaker->start(engine_->format.sampleRate, engine_->format.channels,
                                    kBlockFrames * engine_->format.channels * 2);
            engine_->speaker->setPaused(rate_ == 0);
        }
    }
    engine_->wake.notify_all();
    // Makes tick() show the new picture even while paused.
    timer_->lastShown = MediaTime::invalid();
    restartClock(target);
}

void CompositionPlayer::onSeekDone(std::uint64_t generation, std::uint64_t seek) {
    // A report for an overtaken seek is dropped; its caller has already had its answer.
    if (generation != timer_->generation || seek != seekSerial_)
        return;
    // Sets the same place to the present moment: if decoding took 80 ms, the platform clock starts
    // at the target and not 80 ms past it.
    restartClock(timer_->anchorMedia);
    if (pendingSeek_)
        std::exchange(pendingSeek_, {})(true);
    // Observers hear of the new place even when paused or when it falls in the same interval as
    // before.
    firePeriodic(true);
    tick();
}

int CompositionPlayer::addPeriodicTimeObserver(MediaTime interval, std::function<void(MediaTime)> call) {
    auto observer = std::make_shared<Observer>();
    observer->token = nextToken_++;
    observer->interval = interval;
    observer->periodic = std::move(call);
    observers_.push_back(observer);
    return observer->token;
}

int CompositionPlayer::addEndObserver(std::function<void()> call) {
    auto observer = std::make_shared<Observer>();
    observer->token = nextToken_++;
    observer->atEnd = std::move(call);
    observers_.push_back(observer);
    return observer->token;
}

void CompositionPlayer::removeTimeObserver(int token) {
    std::erase_if(observers_, [token](const auto& observer) { return observer->token == token; });
}

// Time is divided into intervals, and an observer is called when the index differs from its last
// one. Intervals passed between two ticks give one call, not several.
void CompositionPlayer::firePeriodic(bool always) {
    const MediaTime now = currentTime();
    const auto observers = observers_; // a call may add or remove observers
    for (const auto& observer : observers) {
        if (!observer->periodic || !observer->interval.isNumeric() || observer->interval <= MediaTime::zero())
            continue;
        // In floating point 0.3 / 0.1 falls just short of 3, which would leave the call until a
        // later tick; the addend makes it 3.
        const auto index = static_cast<std::int64_t>(now.seconds() / observer->interval.seconds() + 1e-9);
        if (!always && index == observer->lastIndex)
            continue;
        observer->lastIndex = index;
        observer->periodic(now);
    }
}

bool CompositionPlayer::hasNewFrame(MediaTime time) const {
    if (!engine_)
        return false;
    std::lock_guard lock(engine_->mutex);
    if (engine_->seekWanted != engine_->seekDone)
        return false;
    return !engine_->frames.empty() && engine_->frames.front().time <= time;
}

std::optional<VideoFrame> CompositionPlayer::copyFrame(MediaTime time) {
    if (!engine_)
        return std::nullopt;
    std::optional<VideoFrame> due;
    {
        std::lock_guard lock(engine_->mutex);
        if (engine_->seekWanted != engine_->seekDone)
            return std::nullopt;
        // Takes the latest due picture and drops those before it: with pictures at 0, 33 and 66
        // ms, the time 70 ms returns the third and counts two as late.
        while (!engine_->frames.empty() && engine_->frames.front().time <= time) {
            if (due)
                ++framesLate_; // skipped, never shown
            due = std::move(engine_->frames.front());
            engine_->frames.pop_front();
        }
    }
    // The queue has room again, so the worker can decode on.
    engine_->wake.notify_all();
    // The picture that is returned also counts as late when it is more than one frame duration
    // behind.
    if (due && item_ && item_->videoComposition && (time - due->time) > item_->videoComposition->frameDuration)
        ++framesLate_;
    return due;
}

void CompositionPlayer::tick() {
    if (!engine_ || status_ != Status::ReadyToPlay)
        return;
    const MediaTime now = currentTime();
    if (timer_->soundClock) {
        bool drained = false;
        {
            std::lock_guard lock(engine_->mutex);
            // Sound having ended is not enough: the speaker must also have played what it was
            // given.
            drained = engine_->soundEnded && engine_->speaker && engine_->speaker->latency().count() == 0;
        }
        if (drained) {
            // The sound is over; the rest plays by the platform clock.
            timer_->soundClock = false;
            restartClock(now);
        }
    }
    // While paused, one picture is shown after a seek or an item change, and then nothing until
    // one of them happens again.
    if (sink_ && (rate_ != 0 || !timer_->lastShown.isValid())) {
        if (std::optional<VideoFrame> frame = copyFrame(now)) {
            timer_->lastShown = frame->time;
            ++framesShown_;
            if (overlay_) {
                QImage picture = frame->image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                drawOverlay(*overlay_, frame->time, picture);
                frame->image = std::move(picture);
            }
            sink_->setVideoFrame(toVideoFrame(frame->image, frame->time));
        }
    }
    if (rate_ == 0)
        return;
    firePeriodic(false);
    const MediaTime end = duration();
    bool videoDone = true;
    {
        std::lock_guard lock(engine_->mutex);
        videoDone = engine_->videoEnded && engine_->frames.empty();
    }
    // With a sink, the end waits for the last queued picture. Without one, tick() takes no
    // pictures, so the queue might never empty and the time alone decides.
    if (!ended_ && now >= end && (videoDone || !sink_)) {
        ended_ = true;
        // Pins the platform clock to the end, where it stays because the rate becomes 0.
        restartClock(end);
        rate_ = 0;
        {
            std::lock_guard lock(engine_->mutex);
            engine_->playing = false;
        }
        if (engine_->speakerStarted)
            timer_->speaker->setPaused(true);
        emit rateChanged(0);
        // As in firePeriodic(), the copy lets a callback add or remove observers during the loop.
        const auto observers = observers_;
        for (const auto& observer : observers)
            if (observer->atEnd)
                observer->atEnd();
        emit playedToEnd();
    }
}

} // namespace media_edit
