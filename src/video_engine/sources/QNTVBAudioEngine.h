#pragma once

#include "media_edit/AssetReader.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class Speaker;

/// One sound track: an asset's mixed sound played to a speaker of its own, and a clock that runs in real time while
/// the track plays, from where it was last reset or moved to. A worker feeds the speaker a little ahead of the clock
/// and waits on a deadline between buffers.
class QNTVBAudioTrack {
public:
    /// The speaker may be null: the track then only keeps time.
    QNTVBAudioTrack(std::shared_ptr<const media_edit::Asset> asset, std::unique_ptr<Speaker> speaker);
    ~QNTVBAudioTrack();
    QNTVBAudioTrack(const QNTVBAudioTrack&) = delete;
    QNTVBAudioTrack& operator=(const QNTVBAudioTrack&) = delete;

    /// 0 stops the clock, 1 runs it.
    void setRate(double rate);
    double rate() const;
    void setVolume(double volume);
    double volume() const;
    /// Moves the clock and the sound to the time (kept within the asset).
    void seek(media_edit::MediaTime time);
    /// Seconds on the asset's timeline; the asset's end once the clock passes it.
    media_edit::MediaTime currentTime() const;
    /// Drops the asset: the track goes quiet and its clock stands at 0.
    void clearItem();
    bool hasItem() const;
    std::shared_ptr<const media_edit::Asset> asset() const {
        const std::lock_guard lock(mutex_);
        return asset_;
    }

private:
    void feed(std::stop_token stop);
    double positionLocked() const;

    std::shared_ptr<const media_edit::Asset> asset_;
    std::unique_ptr<Speaker> speaker_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::unique_ptr<media_edit::AssetReader> reader_;
    double duration_ = 0;
    double base_ = 0; ///< seconds at the last start, seek or stop
    std::chrono::steady_clock::time_point startedAt_;
    double rate_ = 0;
    double volume_ = 1;
    double fedUpTo_ = 0; ///< seconds of sound handed to the speaker
    std::uint64_t generation_ = 0;
    std::jthread worker_; ///< last
};

/// The sound of an effect preview and the clock that the preview's frames follow: tracks in numbered slots, slot 0
/// the main track whose time is the clock.
class QNTVBAudioEngine {
public:
    static QNTVBAudioEngine& sharedEngine();
    /// Tracks make their speakers with this; the platform's speaker unless a test sets another (or none).
    static void setSpeakerFactory(std::function<std::unique_ptr<Speaker>()> factory);

    /// A new track in the slot, replacing any held there; slot 0 becomes the clock.
    void loadAudioSoundTrack(const std::shared_ptr<const media_edit::Asset>& asset, unsigned slot);
    /// Every track goes quiet; the tracks stay in their slots.
    void clearAllAudioSoundTrack();
    void play();
    void pause();
    bool isPlaying() const;
    /// Pause, then every track back to 0.
    void reload();
    void seekToTime(media_edit::MediaTime time);
    void setAudioSoundTrack(unsigned slot, bool on);
    /// The main track's time; invalid without one.
    media_edit::MediaTime currentSharedStandardTime() const;
    /// The main track's asset, or none.
    std::shared_ptr<const media_edit::Asset> currentItem() const;
    /// Runs once, at the next play.
    void setAudioReadyCallback(std::function<void()> callback);
    std::shared_ptr<QNTVBAudioTrack> track(unsigned slot) const;

private:
    QNTVBAudioEngine() = default;

    mutable std::mutex mutex_;
    std::map<unsigned, std::shared_ptr<QNTVBAudioTrack>> tracks_;
    std::shared_ptr<QNTVBAudioTrack> mainTrack_;
    bool isPlaying_ = false;
    std::function<void()> audioReadyCallback_;
};
