#pragma once

#include "video_engine/gl/ForegroundObserver.h"
#include "video_engine/gl/SerialQueue.h"
#include "video_engine/player/QNTVBPlayback.h"
#include "video_engine/player/QNTVBSourceRegistry.h"

#include <QSizeF>

#include <mutex>

/// The process-wide engine player: a queue, on which the engine's graphs are built, driven and torn down; a graph,
/// the sources of what it plays (other graphs, an export or the live camera, keep registries of their own, so the
/// player's clean-up leaves their sources alone); and a playback, which plays a master movie through an effect
/// description. Operations are queued and return at once unless they say otherwise.
class QNTVBPlayer {
public:
    static constexpr const char* kQueueLabel = "com.Lantori.QNTVideoKit.VideoBlendPlayerQueue";

    static QNTVBPlayer& sharedPlayer();

    SerialQueue& playerQueue() { return queue_; }
    void runSyncOnQNTVBPlayerQueue(const std::function<void()>& block) { queue_.runSync(block); }
    void runAsyncOnQNTVBPlayerQueue(std::function<void()> block) { queue_.runAsync(std::move(block)); }

    /// The player's own graph.
    QNTVBSourceRegistry& graph() { return graph_; }
    void addSource(const std::shared_ptr<QNTVBOutputBase>& source) { graph_.addSource(source); }
    /// Queued: unlinks and lets go every source of the player's graph, and empties its path cache.
    void removeAllSource();
    /// Queued: starts every source of the player's graph afresh.
    void reloadAllSource();
    std::vector<std::shared_ptr<QNTVBOutputBase>> sources() const { return graph_.sources(); }

    /// The size of the master movie's frames; zero while there is none.
    QSizeF inputSize() const;
    void setInputSize(QSizeF size);

    // Playing. The usual order: cleanUp, make the master in graph(), setSourceVideo, setConfiguration,
    // prepareForPlay, play; later pause, seeks and play again; stop or cleanUp.
    void setSourceVideo(const std::shared_ptr<QNTVBMovie>& movie);
    /// Kept at once; read by the next prepareForPlay.
    void setConfiguration(const QJsonArray& configuration) { playback_->setConfiguration(configuration); }
    void setTarget(const std::weak_ptr<QNTVBGPUInput>& target);
    void setDelegate(const std::weak_ptr<QNTVBPlayerDelegate>& delegate);
    void setDelegate2(const std::weak_ptr<QNTVBPlayerDelegate>& delegate);
    /// Builds the graph and starts reading the master; nothing without one. From here on presenting stops whenever
    /// the application resigns active (a play enables it again).
    void prepareForPlay();
    void play() { resume(); }
    void resume();
    void didBecomeActive() { resume(); }
    void pause() { suspend(); }
    void suspend();
    void stop() { cleanUp(); }
    /// Clears the delegates, sources, filters, master, sound tracks and configuration, and pauses.
    void cleanUp();
    /// Waits for the queue: presenting stops, then playing pauses.
    void willResignActive();
    bool isPlaying() const { return playback_->isPlaying(); }
    void seekToTime(FrameTime time);
    /// At the audio item's time scale, or 30 without one.
    void seekToSecond(double seconds);
    void loadAudioTrack(const std::shared_ptr<const media_edit::Asset>& asset, unsigned slot);
    void setAudioTrack(unsigned slot, bool on);
    void removeAllFilters();
    void reloadAllFilters();
    void reloadAudioPlayer();
    /// Pauses and drops everything but the master and the target, which stay set.
    void cleanUpRetainSourceVideoAndTarget();
    std::shared_ptr<QNTVBPlayback> playback() const { return playback_; }

private:
    QNTVBPlayer();

    QNTVBSourceRegistry graph_;
    mutable std::mutex mutex_;
    QSizeF inputSize_{0, 0};
    std::shared_ptr<QNTVBPlayback> playback_;
    QNTVBForegroundObserver foreground_;
    SerialQueue queue_; ///< last: its thread may reach the rest
};
