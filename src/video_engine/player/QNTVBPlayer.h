#pragma once

#include "video_engine/gl/SerialQueue.h"
#include "video_engine/player/QNTVBSourceRegistry.h"

#include <QSizeF>

#include <mutex>

/// The process-wide engine player: its queue, on which the engine's graphs are built, driven and torn down, and the
/// sources of the graph it plays. Other graphs (an export, the live camera) keep registries of their own, so the
/// player's clean-up leaves their sources alone.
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

private:
    QNTVBPlayer();

    QNTVBSourceRegistry graph_;
    mutable std::mutex mutex_;
    QSizeF inputSize_{0, 0};
    SerialQueue queue_; ///< last: its thread may reach the rest
};
