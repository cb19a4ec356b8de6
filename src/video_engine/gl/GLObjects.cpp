#include "video_engine/gl/GLObjects.h"

namespace gl_objects {
namespace {

std::atomic<int> textures{0}, framebuffers{0}, renderbuffers{0}, buffers{0}, programs{0};

} // namespace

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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

void deleteTexture(GLuint& name) {
    if (name == 0)
        return;
    glDeleteTextures(1, &name);
    name = 0;
    --textures;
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
    glDeleteFramebuffers(1, &name);
    name = 0;
    --framebuffers;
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
    glDeleteRenderbuffers(1, &name);
    name = 0;
    --renderbuffers;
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
    glDeleteBuffers(1, &name);
    name = 0;
    --buffers;
}

GLuint newProgram() {
    ++programs;
    return glCreateProgram();
}

void deleteProgram(GLuint& name) {
    if (name == 0)
        return;
    glDeleteProgram(name);
    name = 0;
    --programs;
}

} // namespace gl_objects
