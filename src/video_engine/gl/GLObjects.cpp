/*
 * Wraps the making and deleting of GL objects and keeps one counter for each kind. Creation calls
 * GL directly on the current thread, while deletion passes through onContextQueue and lowers the
 * counter only when the GL call runs. Each delete function sets the caller's name to 0, so a
 * second call does nothing.
 */
#include "video_engine/gl/GLObjects.h"

#include "video_engine/gl/QNTVBGPUContext.h"

namespace gl_objects {
namespace {

// Atomic because live() may be read on a different thread from the one that creates and deletes.
std::atomic<int> textures{0}, framebuffers{0}, renderbuffers{0}, buffers{0}, programs{0};

/// The names are the engine context's: one let go on another thread, where another context (a window's) may be
/// current and own the same number, is deleted on the context's queue instead.
template <typename Delete>
void onContextQueue(Delete remove) {
    auto& queue = QNTVBGPUContext::sharedContextQueue();
    if (queue.isCurrent())
        remove();
    else
        queue.runAsync(std::move(remove));
}

} // namespace

// Deletions still waiting on the context queue are counted as alive, so let the queue drain before
// comparing counts.
Counts live() {
    return {textures.load(), framebuffers.load(), renderbuffers.load(), buffers.load(), programs.load()};
}

GLuint newTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    ++textures;
    return name;
}

GLuint newSampledTexture(GLenum filter) {
    const GLuint name = newTexture();
    glBindTexture(GL_TEXTURE_2D, name);
    // GL's default minifying filter expects mipmaps; a texture with a single level would be
    // incomplete under it and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

void deleteTexture(GLuint& name) {
    if (name == 0)
        return;
    // The name is captured by value: the caller's variable is zeroed below and may be gone before
    // a queued deletion runs.
    onContextQueue([name] {
        glDeleteTextures(1, &name);
        --textures;
    });
    name = 0;
}

GLuint newFramebuffer() {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    ++framebuffers;
    return name;
}

void deleteFramebuffer(GLuint& name) {
    if (name == 0)
        return;
    onContextQueue([name] {
        glDeleteFramebuffers(1, &name);
        --framebuffers;
    });
    name = 0;
}

GLuint newRenderbuffer() {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    ++renderbuffers;
    return name;
}

void deleteRenderbuffer(GLuint& name) {
    if (name == 0)
        return;
    onContextQueue([name] {
        glDeleteRenderbuffers(1, &name);
        --renderbuffers;
    });
    name = 0;
}

GLuint newBuffer() {
    GLuint name = 0;
    glGenBuffers(1, &name);
    ++buffers;
    return name;
}

void deleteBuffer(GLuint& name) {
    if (name == 0)
        return;
    onContextQueue([name] {
        glDeleteBuffers(1, &name);
        --buffers;
    });
    name = 0;
}

GLuint newProgram() {
    ++programs;
    return glCreateProgram();
}

void deleteProgram(GLuint& name) {
    if (name == 0)
        return;
    onContextQueue([name] {
        glDeleteProgram(name);
        --programs;
    });
    name = 0;
}

} // namespace gl_objects
