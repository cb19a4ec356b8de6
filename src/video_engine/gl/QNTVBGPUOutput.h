#pragma once

#include "video_engine/gl/FrameTime.h"
#include "video_engine/gl/GLObjects.h"
#include "video_engine/gl/QNTVBGPUContext.h"

#include <QImage>
#include <QSizeF>

#include <functional>
#include <memory>
#include <vector>

/// Every node of a frame graph. Nodes are made with `makeNode`, which builds them on the context queue and lets
/// them go there too, so that a node's GL objects are made and deleted where the context lives.
class QNTVBGraphNode : public std::enable_shared_from_this<QNTVBGraphNode> {
public:
    virtual ~QNTVBGraphNode() = default;

protected:
    template <typename T>
    std::shared_ptr<T> self() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
};

/// Builds a node on the context queue; its last holder may let it go on any thread.
template <typename T, typename... Arguments>
std::shared_ptr<T> makeNode(Arguments&&... arguments) {
    T* made = nullptr;
    runSynchronouslyOnContextQueue([&] { made = new T(std::forward<Arguments>(arguments)...); });
    return std::shared_ptr<T>(made, [](T* node) { runAsynchronouslyOnContextQueue([node] { delete node; }); });
}

/// What a consumer of frames provides. Every call arrives on the context queue.
class QNTVBGPUInput : public virtual QNTVBGraphNode {
public:
    /// The texture last handed for the slot holds a new frame.
    virtual void newFrameReadyAtTime(FrameTime time, int index) = 0;
    /// From now on the slot's frames are in this texture; 0 when the slot is no longer linked.
    virtual void setInputTexture(GLuint texture, int index) = 0;
    /// The slot's frames have this size in pixels; zero when the slot is no longer linked.
    virtual void setInputSize(QSizeF size, int index) = 0;
    virtual bool enabled() const { return true; }
    /// What the target last produced, or a null image.
    virtual QImage capture() { return {}; }
};

/// Sampling and storage of an output texture. The format names the order of the bytes given; BGRA bytes go into
/// RGBA storage through a swizzle, never through a conversion on the CPU.
struct QNTVBGPUTextureOptions {
    GLenum minFilter = GL_LINEAR;
    GLenum magFilter = GL_LINEAR;
    GLenum wrapS = GL_CLAMP_TO_EDGE;
    GLenum wrapT = GL_CLAMP_TO_EDGE;
    GLenum internalFormat = GL_RGBA;
    GLenum format = GL_BGRA_EXT;
    GLenum type = GL_UNSIGNED_BYTE;
};

/// A GL texture name with shared ownership: pictures that copy another share its texture, which goes when the
/// last of them does.
class QNTVBSharedTexture {
public:
    static std::shared_ptr<QNTVBSharedTexture> make(const QNTVBGPUTextureOptions& options);
    ~QNTVBSharedTexture();
    GLuint name() const { return name_; }

private:
    explicit QNTVBSharedTexture(GLuint name) : name_(name) {}
    GLuint name_ = 0;
};

/// Allocates (and fills, when bytes are given) level 0 of the bound texture. Bytes in BGRA order fill RGBA
/// storage and the texture swaps red and blue when sampled. `rowLength` is in pixels, 0 for packed rows.
void allocateBoundTexture(const QNTVBGPUTextureOptions& options, int width, int height, const void* bytes,
                          int rowLength = 0);

/// The producer side of a frame graph: an ordered list of targets, each at a texture slot from 0 to 7.
class QNTVBGPUOutput : public virtual QNTVBGraphNode {
public:
    static constexpr int kSlotCount = 8;
    using FrameCompletion = std::function<void(QNTVBGPUOutput&, FrameTime)>;

    ~QNTVBGPUOutput() override;

    void addTarget(const std::shared_ptr<QNTVBGPUInput>& target) { addTarget(target, 0); }
    /// Links the target at the slot; a target already linked keeps its first link. Slots outside 0 to 7 do not
    /// exist and are refused.
    virtual void addTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot);
    virtual void removeTarget(const std::shared_ptr<QNTVBGPUInput>& target);
    virtual void removeAllTargets();
    /// A copy, in linking order.
    virtual std::vector<std::shared_ptr<QNTVBGPUInput>> targets() const { return targets_; }
    const std::vector<int>& targetTextureIndices() const { return targetTextureIndices_; }

    /// The texture handed to targets.
    virtual GLuint textureForOutput() const { return outputTexture(); }
    virtual void setInputTextureForTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot);
    void notifyTargetsAboutNewOutputTexture();
    void initializeOutputTextureIfNeeded();
    virtual void deleteOutputTexture();
    virtual void cleanupOutputImage();
    /// Called by a player on every source and filter when it starts them afresh.
    virtual void reload() {}

    GLuint outputTexture() const { return outputTexture_ ? outputTexture_->name() : 0; }
    QSizeF inputTextureSize() const { return inputTextureSize_; }
    const QNTVBGPUTextureOptions& outputTextureOptions() const { return outputTextureOptions_; }
    void setOutputTextureOptions(const QNTVBGPUTextureOptions& options) { outputTextureOptions_ = options; }
    bool shouldSmoothlyScaleOutput() const { return shouldSmoothlyScaleOutput_; }
    void setShouldSmoothlyScaleOutput(bool smooth) { shouldSmoothlyScaleOutput_ = smooth; }
    virtual void setFrameProcessingCompletionBlock(FrameCompletion block) {
        frameProcessingCompletionBlock_ = std::move(block);
    }
    virtual const FrameCompletion& frameProcessingCompletionBlock() const { return frameProcessingCompletionBlock_; }

    /// Hands every target, at its slot, the texture and the size and then announces the frame. On the context queue.
    void pushToTargets(GLuint texture, QSizeF size, FrameTime time);

    /// Whether a frame pushed by this node can reach `node`, which links must not do to their own source.
    bool reaches(const QNTVBGraphNode* node) const;

protected:
    std::vector<std::shared_ptr<QNTVBGPUInput>> targets_;
    std::vector<int> targetTextureIndices_;
    std::shared_ptr<QNTVBSharedTexture> outputTexture_;
    QSizeF inputTextureSize_{0, 0};
    QNTVBGPUTextureOptions outputTextureOptions_;
    bool shouldSmoothlyScaleOutput_ = false;
    FrameCompletion frameProcessingCompletionBlock_;
};
