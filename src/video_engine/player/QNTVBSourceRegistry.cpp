/*
 * Keeps a graph's sources in a list under a mutex; loops over them work on a copy or a swapped-out
 * list, so no source is called with the lock held.
 */
#include "video_engine/player/QNTVBSourceRegistry.h"

#include "video_engine/sources/QNTVBOutputBase.h"

void QNTVBSourceRegistry::addSource(const std::shared_ptr<QNTVBOutputBase>& source) {
    if (!source)
        return;
    const std::lock_guard lock(mutex_);
    sources_.push_back(source);
}

void QNTVBSourceRegistry::removeAllSource() {
    std::vector<std::shared_ptr<QNTVBOutputBase>> sources;
    {
        const std::lock_guard lock(mutex_);
        // Sources added from here on land in the new list and stay linked.
        sources.swap(sources_);
    }
    for (const auto& source : sources)
        source->removeAllTargets();
    textureCache_.clearCache();
}

void QNTVBSourceRegistry::reloadAllSource() {
    for (const auto& source : this->sources())
        source->reload();
}

std::vector<std::shared_ptr<QNTVBOutputBase>> QNTVBSourceRegistry::sources() const {
    const std::lock_guard lock(mutex_);
    return sources_;
}
