/*
 * Plays sound tracks and supplies the clock that movie frames are paced by. Each track works out
 * its position from a base and the steady clock, not from what the speaker has played, so it keeps
 * time even without a speaker. A worker per track reads buffers, scales them by the volume and
 * writes them a little ahead of that position; seeks and clears bump a generation to wake it. The
 * engine passes play, pause and seek to its tracks, taking its own mutex before a track's.
 */
#include "video_engine/sources/QNTVBAudioEngine.h"

#include "platform/media/Speaker.h"

#include <algorithm>
#include <cmath>
#include <vector>

using media_edit::MediaTime;

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
/// How far ahead of the clock sound is handed over.
constexpr double kLeadSeconds = 0.15;

std::mutex factoryMutex;
std::function<std::unique_ptr<Speaker>()> speakerFactory = [] { return Speaker::create(); };

std::unique_ptr<Speaker> makeSpeaker() {
    const std::lock_guard lock(factoryMutex);
    // An empty factory gives no speaker, and the track then only keeps time.
    return speakerFactory ? speakerFactory() : nullptr;
}

} // namespace

QNTVBAudioTrack::QNTVBAudioTrack(std::shared_ptr<const media_edit::Asset> asset, std::unique_ptr<Speaker> speaker)
    : asset_(std::move(asset)), speaker_(std::move(speaker)) {
    if (asset_) {
        duration_ = asset_->duration().seconds();
        if (!asset_->tracks(media_edit::TrackKind::Audio).empty()) {
            media_edit::ReaderSettings settings;
            settings.readsVideo = false;
            settings.audioFormat = {kSampleRate, kChannels};
            reader_ = std::make_unique<media_edit::AssetReader>(asset_, settings);
        }
    }
    if (speaker_) {
        // The buffer size is in bytes: 1024 frames of 2 channels at 2 bytes a sample make 4096,
        // about 23 ms of sound.
        speaker_->start(kSampleRate, kChannels, kBufferFrames * kChannels * 2);
        speaker_->setPaused(true);
    }
    // Started last, once the reader and speaker it uses are in place; a track lacking either has
    // no worker.
    if (reader_ && speaker_)
        worker_ = std::jthread([this](std::stop_token stop) { feed(stop); });
}

QNTVBAudioTrack::~QNTVBAudioTrack() {
    if (worker_.joinable()) {
        worker_.request_stop();
        wake_.notify_all();
        // Joined before the speaker stops, so the worker cannot write to a stopped speaker.
        worker_.join();
    }
    if (speaker_)
        speaker_->stop();
}

// The caller holds the mutex. With a base of 3 s and a start 2 s ago the position is 5 s, or 4.5 s
// if the asset ends there.
double QNTVBAudioTrack::positionLocked() const {
    double position = base_;
    if (rate_ > 0)
        position += std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
    return std::min(position, duration_);
}

void QNTVBAudioTrack::setRate(double rate) {
    {
        const std::lock_guard lock(mutex_);
        const double next = rate > 0 ? 1 : 0;
        if (next == rate_)
            return;
        // The time run so far is folded into the base while the old rate and start still stand: a
        // base of 2 s stopped after 1.5 s becomes 3.5 s. Changing the rate first would lose that
        // time.
        base_ = positionLocked();
        startedAt_ = std::chrono::steady_clock::now();
        rate_ = next;
        if (speaker_)
            speaker_->setPaused(rate_ == 0);
    }
    wake_.notify_all();
}

double QNTVBAudioTrack::rate() const {
    const std::lock_guard lock(mutex_);
    return rate_;
}

// Takes effect from the next buffer fed; sound already handed over keeps its old level.
void QNTVBAudioTrack::setVolume(double volume) {
    const std::lock_guard lock(mutex_);
    volume_ = std::clamp(volume, 0.0, 1.0);
}

double QNTVBAudioTrack::volume() const {
    const std::lock_guard lock(mutex_);
    return volume_;
}

void QNTVBAudioTrack::seek(MediaTime time) {
    {
        const std::lock_guard lock(mutex_);
        // NaN is caught first because clamping would let it through and spoil the clock.
        const double seconds = std::isnan(time.seconds()) ? 0 : std::clamp(time.seconds(), 0.0, duration_);
        base_ = seconds;
        startedAt_ = std::chrono::steady_clock::now();
        // Brings the lead back to 0 so that feeding resumes at once. After a seek from 60 s to 5 s
        // the old value would leave the worker thinking it was 55 s ahead.
        fedUpTo_ = seconds;
        ++generation_;
        if (reader_)
            reader_->seek(MediaTime::fromSeconds(seconds, kSampleRate));
    }
    wake_.notify_all();
}

MediaTime QNTVBAudioTrack::currentTime() const {
    const std::lock_guard lock(mutex_);
    if (!asset_)
        return MediaTime::zero();
    return MediaTime::fromSeconds(positionLocked(), 600);
}

void QNTVBAudioTrack::clearItem() {
    {
        const std::lock_guard lock(mutex_);
        // The worker uses the reader only with the mutex held, so it is never dropped in the
        // middle of a read.
        reader_.reset();
        base_ = 0;
        rate_ = 0;
        duration_ = 0;
        asset_.reset();
        ++generation_;
    }
    wake_.notify_all();
}

bool QNTVBAudioTrack::hasItem() const {
    const std::lock_guard lock(mutex_);
    return asset_ != nullptr;
}

// Runs on the worker and holds the mutex except while it waits, so the other methods get in only
// then. A stop request ends each of the waits.
void QNTVBAudioTrack::feed(std::stop_token stop) {
    std::vector<std::int16_t> samples;
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        // Sleep until the clock runs and the sound handed over is within the lead of it.
        if (!reader_ || rate_ == 0) {
            wake_.wait(lock, stop, [&] { return reader_ && rate_ > 0; });
            continue;
        }
        // With sound fed up to 5.20 s and the clock at 5.00 s the lead is 0.20 s, so the worker
        // sleeps 0.05 s. A seek, clear or stop of the clock wakes it sooner.
        const double ahead = fedUpTo_ - positionLocked();
        if (ahead > kLeadSeconds) {
            const auto deadline =
                std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                       std::chrono::duration<double>(ahead - kLeadSeconds));
            const std::uint64_t generation = generation_;
            wake_.wait_until(lock, stop, deadline, [&] { return generation != generation_ || rate_ == 0; });
            continue;
        }
        const auto buffer = reader_->nextAudio(kBufferFrames);
        if (!buffer) {
            const std::uint64_t generation = generation_;
            // At the end of the sound only a seek or a clear can give more to do; without this
            // wait the loop would spin.
            wake_.wait(lock, stop, [&] { return generation != generation_; });
            continue;
        }
        fedUpTo_ = buffer->time.seconds() + buffer->duration().seconds();
        samples.resize(buffer->samples.size());
        // Clamped before scaling so that the result fits 16 bits: 0.5 at full volume becomes
        // 16383.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(std::clamp(buffer->samples[i] * volume_, -1.0, 1.0) * 32767);
        speaker_->write(reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() * 2);
    }
}

QNTVBAudioEngine& QNTVBAudioEngine::sharedEngine() {
    static QNTVBAudioEngine engine;
    return engine;
}

void QNTVBAudioEngine::setSpeakerFactory(std::function<std::unique_ptr<Speaker>()> factory) {
    const std::lock_guard lock(factoryMutex);
    speakerFactory = std::move(factory);
}

void QNTVBAudioEngine::loadAudioSoundTrack(const std::shared_ptr<const media_edit::Asset>& asset, unsigned slot) {
    // Built before the lock is taken, so the clock can still be read while the reader and speaker
    // are set up.
    auto track = std::make_shared<QNTVBAudioTrack>(asset, makeSpeaker());
    const std::lock_guard lock(mutex_);
    tracks_[slot] = track;
    if (slot == 0)
        mainTrack_ = track;
}

void QNTVBAudioEngine::clearAllAudioSoundTrack() {
    const std::lock_guard lock(mutex_);
    for (const auto& [slot, track] : tracks_)
        track->clearItem();
}

void QNTVBAudioEngine::play() {
    std::function<void()> ready;
    {
        const std::lock_guard lock(mutex_);
        if (isPlaying_)
            return;
        // Taken out under the lock and run after it, so it fires once and may itself call the
        // engine, whose mutex is not recursive.
        ready = std::exchange(audioReadyCallback_, nullptr);
        for (const auto& [slot, track] : tracks_)
            track->setRate(1);
        isPlaying_ = true;
    }
    if (ready)
        ready();
}

void QNTVBAudioEngine::pause() {
    const std::lock_guard lock(mutex_);
    if (!isPlaying_)
        return;
    for (const auto& [slot, track] : tracks_)
        track->setRate(0);
    isPlaying_ = false;
}

bool QNTVBAudioEngine::isPlaying() const {
    const std::lock_guard lock(mutex_);
    return isPlaying_;
}

// Holds no lock of its own, since both calls take the same mutex.
void QNTVBAudioEngine::reload() {
    pause();
    seekToTime(MediaTime::zero());
}

void QNTVBAudioEngine::seekToTime(MediaTime time) {
    const std::lock_guard lock(mutex_);
    for (const auto& [slot, track] : tracks_)
        track->seek(time);
}

// Only the volume changes, so a silenced main track still drives the clock. An empty slot is
// ignored.
void QNTVBAudioEngine::setAudioSoundTrack(unsigned slot, bool on) {
    const std::lock_guard lock(mutex_);
    if (const auto found = tracks_.find(slot); found != tracks_.end())
        found->second->setVolume(on ? 1.0 : 0.0);
}

MediaTime QNTVBAudioEngine::currentSharedStandardTime() const {
    const std::lock_guard lock(mutex_);
    if (!mainTrack_ || !mainTrack_->hasItem())
        return MediaTime::invalid();
    return mainTrack_->currentTime();
}

std::shared_ptr<const media_edit::Asset> QNTVBAudioEngine::currentItem() const {
    const std::lock_guard lock(mutex_);
    return mainTrack_ ? mainTrack_->asset() : nullptr;
}

void QNTVBAudioEngine::setAudioReadyCallback(std::function<void()> callback) {
    const std::lock_guard lock(mutex_);
    audioReadyCallback_ = std::move(callback);
}

std::shared_ptr<QNTVBAudioTrack> QNTVBAudioEngine::track(unsigned slot) const {
    const std::lock_guard lock(mutex_);
    const auto found = tracks_.find(slot);
    return found == tracks_.end() ? nullptr : found->second;
}
