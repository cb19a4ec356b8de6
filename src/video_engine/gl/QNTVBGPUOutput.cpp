/*
 * Keeps a node's links to its targets and the texture it hands them, and holds the rules for
 * giving that texture its storage. Targets and slots live in two parallel lists that must change
 * together, which the link methods do on the context queue. Linking passes on the current texture,
 * unlinking sends texture 0 and a zero size, and each pushed frame sends texture, size and ready
 * call in that order.
 */
#include "video_engine/gl/QNTVBGPUOutput.h"

#include "video_engine/gl/EngineLog.h"

#include <algorithm>
#include <unordered_set>

// Needs the context current. It sets filtering and wrapping but no storage, which
// allocateBoundTexture supplies, and it leaves unit 0 active with nothing bound.
std::shared_ptr<QNTVBSharedTexture> QNTVBSharedTexture::make(const QNTVBGPUTextureOptions& options) {
    const GLuint name = gl_objects::newTexture();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(options.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(options.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(options.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(options.wrapT));
    glBindTexture(GL_TEXTURE_2D, 0);
    // The last reference may be dropped on another thread, while deleting a texture needs the
    // context; the deleter therefore moves the deletion to the queue.
    return std::shared_ptr<QNTVBSharedTexture>(new QNTVBSharedTexture(name), [](QNTVBSharedTexture* texture) {
        runAsynchronouslyOnContextQueue([texture] { delete texture; });
    });
}

QNTVBSharedTexture::~QNTVBSharedTexture() {
    gl_objects::deleteTexture(name_);
}

// Works on the texture bound to the active unit; null bytes reserve storage only. rowLength counts
// pixels, 0 meaning the width: at four bytes per pixel, a width of 1278 with rowLength 1280 puts
// rows 5120 bytes apart instead of 5112. It has no effect below ES 3.
void allocateBoundTexture(const QNTVBGPUTextureOptions& options, int width, int height, const void* bytes,
                          int rowLength) {
    const bool bgra = options.format == GL_BGRA_EXT;
    const bool es3 = QNTVBGPUContext::deviceSupportsES3();
    GLenum format = options.format;
    auto internalFormat = static_cast<GLint>(options.internalFormat);
    if (bgra && es3) {
        // RGBA storage; the sampler swaps red and blue back.
        format = GL_RGBA;
        internalFormat = GL_RGBA8;
        // Uploaded bytes 10, 20, 30 (blue, green, red) land in the red, green and blue channels,
        // so a shader's red must read the blue channel to get 30. Without bytes the texture is
        // drawn into in RGBA order, and the swizzles are set back to plain.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, bytes ? GL_BLUE : GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, bytes ? GL_RED : GL_BLUE);
    } else if (bgra) {
        // ES 2 with the BGRA extension stores BGRA as it is.
        internalFormat = GL_BGRA_EXT;
    } else if (es3 && internalFormat == GL_RGBA && options.type == GL_UNSIGNED_BYTE) {
        internalFormat = GL_RGBA8;
    }
    if (es3)
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    // Rows start at multiples of four bytes: a one-byte format 5 pixels wide takes 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, options.type, bytes);
    // Unpack state belongs to the context, so a leftover row length would skew later uploads.
    if (es3)
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

QNTVBGPUOutput::~QNTVBGPUOutput() {
    // The targets go with their links: tell them as an unlink would.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        targets_[i]->setInputTexture(0, targetTextureIndices_[i]);
        targets_[i]->setInputSize(QSizeF(0, 0), targetTextureIndices_[i]);
    }
}

void QNTVBGPUOutput::addTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) {
    if (!target)
        return;
    if (slot < 0 || slot >= kSlotCount) {
        qCWarning(lcEngine, "A link at texture slot %d is refused: indices run from 0 to 7", slot);
        return;
    }
    // A node that read what it draws would draw into the texture it samples, and tell itself of each new frame
    // without end.
    if (static_cast<QNTVBGraphNode*>(target.get()) == static_cast<QNTVBGraphNode*>(this)) {
        qCWarning(lcEngine, "A link of a node to itself is refused");
        return;
    }
    runSynchronouslyOnContextQueue([&] {
        // A target has one link at most; adding it again, even at another slot, changes nothing.
        if (std::find(targets_.begin(), targets_.end(), target) != targets_.end())
            return;
        // Only the texture is passed on here; the size follows with the next frame.
        setInputTextureForTarget(target, slot);
        targets_.push_back(target);
        targetTextureIndices_.push_back(slot);
    });
}

void QNTVBGPUOutput::removeTarget(const std::shared_ptr<QNTVBGPUInput>& target) {
    runSynchronouslyOnContextQueue([&] {
        const auto found = std::find(targets_.begin(), targets_.end(), target);
        if (found == targets_.end())
            return;
        // The position is taken before either erase, since both lists need it.
        const auto position = found - targets_.begin();
        const int slot = targetTextureIndices_[position];
        target->setInputTexture(0, slot);
        target->setInputSize(QSizeF(0, 0), slot);
        targets_.erase(found);
        targetTextureIndices_.erase(targetTextureIndices_.begin() + position);
    });
}

void QNTVBGPUOutput::removeAllTargets() {
    runSynchronouslyOnContextQueue([&] {
        // The lists are emptied before the targets are told, so a target that looks at the links
        // meanwhile finds none.
        const auto targets = std::move(targets_);
        const auto indices = std::move(targetTextureIndices_);
        targets_ = {};
        targetTextureIndices_ = {};
        for (std::size_t i = 0; i < targets.size(); ++i) {
            targets[i]->setInputTexture(0, indices[i]);
            targets[i]->setInputSize(QSizeF(0, 0), indices[i]);
        }
    });
}

void QNTVBGPUOutput::setInputTextureForTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) {
    target->setInputTexture(textureForOutput(), slot);
}

void QNTVBGPUOutput::notifyTargetsAboutNewOutputTexture() {
    for (std::size_t i = 0; i < targets_.size(); ++i)
        setInputTextureForTarget(targets_[i], targetTextureIndices_[i]);
}

void QNTVBGPUOutput::initializeOutputTextureIfNeeded() {
    runSynchronouslyOnContextQueue([&] {
        if (!outputTexture_)
            outputTexture_ = QNTVBSharedTexture::make(outputTextureOptions_);
    });
}

// Drops this node's reference; the texture itself lasts as long as another holder keeps it.
void QNTVBGPUOutput::deleteOutputTexture() {
    runSynchronouslyOnContextQueue([&] { outputTexture_.reset(); });
}

// Only warns; a node that has something to free overrides it, as QNTVBGPUFilter does.
void QNTVBGPUOutput::cleanupOutputImage() {
    qCWarning(lcEngine, "WARNING: Undefined image cleanup");
}

void QNTVBGPUOutput::pushToTargets(GLuint texture, QSizeF size, FrameTime time) {
    // A copy: a target may unlink itself, or others, while it draws.
    const auto targets = targets_;
    const auto indices = targetTextureIndices_;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        targets[i]->setInputTexture(texture, indices[i]);
        targets[i]->setInputSize(size, indices[i]);
        targets[i]->newFrameReadyAtTime(time, indices[i]);
    }
}

// Walks the links depth first. The start node counts as reached only if a path leads back to it.
bool QNTVBGPUOutput::reaches(const QNTVBGraphNode* node) const {
    std::vector<const QNTVBGPUOutput*> pending{this};
    std::unordered_set<const QNTVBGraphNode*> seen;
    while (!pending.empty()) {
        const QNTVBGPUOutput* output = pending.back();
        pending.pop_back();
        for (const auto& target : output->targets()) {
            // Compared as QNTVBGraphNode, because the input and output parts of one object may
            // have different addresses.
            const QNTVBGraphNode* reached = target.get();
            if (reached == node)
                return true;
            // Visiting each node once ends the walk even when links form a loop.
            if (!seen.insert(reached).second)
                continue;
            // A target that is no output has no links of its own, so the path ends there.
            if (const auto* next = dynamic_cast<const QNTVBGPUOutput*>(target.get()))
                pending.push_back(next);
        }
    }
    return false;
}
