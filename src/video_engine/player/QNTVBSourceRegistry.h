#pragma once

#include "video_engine/gl/QNTVBTextureCache.h"

#include <memory>
#include <mutex>
#include <vector>

class QNTVBOutputBase;

/// The sources of one graph (a player's, an export's, the live camera's): every source joins the graph it is made
/// for and stays until that graph is torn down, so tearing one graph down never unlinks another's sources. It also
/// keeps the graph's sources by file path.
class QNTVBSourceRegistry {
public:
    QNTVBSourceRegistry() = default;
    /// A graph that goes takes its sources with it.
    ~QNTVBSourceRegistry() { removeAllSource(); }
    QNTVBSourceRegistry(const QNTVBSourceRegistry&) = delete;
    QNTVBSourceRegistry& operator=(const QNTVBSourceRegistry&) = delete;

    /// Any thread. A source added twice stands twice; none is ignored.
    void addSource(const std::shared_ptr<QNTVBOutputBase>& source);
    /// Unlinks every source from its targets, lets them go and empties the path cache.
    void removeAllSource();
    /// Starts every source afresh.
    void reloadAllSource();
    std::vector<std::shared_ptr<QNTVBOutputBase>> sources() const;
    /// Only from the queue on which the graph is built.
    QNTVBTextureCache& textureCache() { return textureCache_; }

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<QNTVBOutputBase>> sources_;
    QNTVBTextureCache textureCache_;
};
