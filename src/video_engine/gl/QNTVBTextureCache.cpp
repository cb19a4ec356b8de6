/*
 * Caches outputs by key with shared ownership, which keeps them alive while stored.
 */
#include "video_engine/gl/QNTVBTextureCache.h"

void QNTVBTextureCache::setOutput(const std::shared_ptr<QNTVBGPUOutput>& output, const QString& key) {
    if (!output || key.isEmpty())
        return;
    textureCache_.insert(key, output);
}
