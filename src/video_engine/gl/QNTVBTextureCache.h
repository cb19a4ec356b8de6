#pragma once

#include <QHash>
#include <QString>

#include <memory>

class QNTVBGPUOutput;

/// Frame sources kept by file path while one graph is built, so that a picture or a tone curve named twice is
/// loaded once. Each graph's source registry holds one; used from the queue on which that graph is built.
class QNTVBTextureCache {
public:
    /// Stores the output under the key, replacing an earlier one; without either nothing is stored.
    void setOutput(const std::shared_ptr<QNTVBGPUOutput>& output, const QString& key);
    std::shared_ptr<QNTVBGPUOutput> outputForKey(const QString& key) const { return textureCache_.value(key); }
    void clearCache() { textureCache_.clear(); }
    int count() const { return static_cast<int>(textureCache_.size()); }

private:
    QHash<QString, std::shared_ptr<QNTVBGPUOutput>> textureCache_;
};
