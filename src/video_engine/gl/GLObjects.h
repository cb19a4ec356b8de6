#pragma once

#include <GLES3/gl3.h>
// The extensions' names need the core's types first.
#include <GLES2/gl2ext.h>

#include <atomic>

/// Creation and deletion of the engine's GL objects, counted so that a test can see that a graph torn down gave
/// back everything it made. Create on the context queue; a deletion asked for elsewhere (a graph's last owner on
/// another thread) is queued there.
namespace gl_objects {

struct Counts {
    int textures = 0;
    int framebuffers = 0;
    int renderbuffers = 0;
    int buffers = 0;
    int programs = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

/// The objects alive now.
Counts live();

GLuint newTexture();
/// A new texture bound on the current unit, filtered so and clamped at its edges.
GLuint newSampledTexture(GLenum filter);
void deleteTexture(GLuint& name);
GLuint newFramebuffer();
void deleteFramebuffer(GLuint& name);
GLuint newRenderbuffer();
void deleteRenderbuffer(GLuint& name);
GLuint newBuffer();
void deleteBuffer(GLuint& name);
GLuint newProgram();
void deleteProgram(GLuint& name);

} // namespace gl_objects
