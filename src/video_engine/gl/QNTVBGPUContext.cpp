/*
 * Sets up the engine's one OpenGL ES context without a window, records what the device can do, and
 * keeps the compiled programs. The context is made, used and destroyed through the context queue,
 * because EGL makes a context current for one thread at a time. `createContext` ends with
 * `readLimits`, whose stored values answer the later device questions without asking GL again. The
 * two functions at the end are the way other code gets its GL work onto that queue.
 */
#include "video_engine/gl/QNTVBGPUContext.h"

#include "video_engine/gl/EngineLog.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <sstream>

Q_LOGGING_CATEGORY(lcEngine, "chengyutai.video_engine")

struct QNTVBGPUContext::Egl {
    // Both stay at their empty values when setup fails, which is how `destroyContext` and
    // `useImageProcessingContext` know there is nothing to work with.
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

QNTVBGPUContext& QNTVBGPUContext::sharedImageProcessingContext() {
    static QNTVBGPUContext context;
    return context;
}

// Both blocks work on `egl_`, so it has to exist before the first of them runs and last until the
// second has ended.
QNTVBGPUContext::QNTVBGPUContext()
    : egl_(std::make_unique<Egl>()), queue_(
                                         kQueueLabel, [this] { createContext(); }, [this] { destroyContext(); }) {}

// Defined here because `egl_` can only be destroyed where `Egl` is a complete type.
QNTVBGPUContext::~QNTVBGPUContext() = default;

void QNTVBGPUContext::createContext() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The surfaceless platform needs no window system. When the function or the platform is
    // missing, the default display is tried next.
    if (getPlatformDisplay)
        egl_->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (egl_->display == EGL_NO_DISPLAY)
        egl_->display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (egl_->display == EGL_NO_DISPLAY || !eglInitialize(egl_->display, &major, &minor)) {
        qCCritical(lcEngine, "The video engine has no EGL display: nothing will be drawn");
        return;
    }
    // The choice of API belongs to the calling thread and decides what kind of context
    // `eglCreateContext` makes.
    eglBindAPI(EGL_OPENGL_ES_API);
    // Version 3 is tried first and 2 only if that fails. There is neither a config nor a surface,
    // so drawing has to go to framebuffer objects.
    for (const EGLint version : {3, 2}) {
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, version, EGL_NONE};
        egl_->context = eglCreateContext(egl_->display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (egl_->context != EGL_NO_CONTEXT)
            break;
    }
    if (egl_->context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context)) {
        qCCritical(lcEngine, "The video engine cannot make a surfaceless OpenGL ES context: nothing will be drawn");
        return;
    }
    glDisable(GL_DEPTH_TEST);
    // The limits are read last since each query needs the context to be current.
    readLimits();
}

void QNTVBGPUContext::destroyContext() {
    currentShaderProgram_.reset();
    shaderProgramCache_.clear();
    // Deleting the sampler needs the context, so this comes before it is released below.
    if (nearestSampler_)
        glDeleteSamplers(1, &nearestSampler_);
    if (egl_->display == EGL_NO_DISPLAY)
        return;
    // A context still current on a thread is not really destroyed until it is released, hence this
    // order.
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (egl_->context != EGL_NO_CONTEXT)
        eglDestroyContext(egl_->display, egl_->context);
    eglReleaseThread();
}

void QNTVBGPUContext::readLimits() {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &maxTextureUnits_);
    glGetIntegerv(GL_MAX_VARYING_VECTORS, &maxVaryingVectors_);
    glGetIntegerv(GL_MAJOR_VERSION, &glesMajor_);
    glGetIntegerv(GL_MINOR_VERSION, &glesMinor_);
    // ES 2 does not know the two version queries and raises an error for them, which is taken to
    // mean 2.0.
    if (glGetError() != GL_NO_ERROR || glesMajor_ < 2) {
        glesMajor_ = 2;
        glesMinor_ = 0;
    }
    // GL gives the extensions as one string with spaces between the names.
    std::istringstream words(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    for (std::string word; words >> word;)
        extensions_.push_back(word);
    renderer_ = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", " +
                reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Any one of these names in the renderer string is enough, and a later miss does not undo an
    // earlier hit.
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"})
        rendersInSoftware_ = rendersInSoftware_ || renderer_.find(software) != std::string::npos;

    // Said once, at start: what the engine would use and this device lacks.
    QStringList missing;
    // The list only goes to the log; it switches nothing on or off.
    if (glesMajor_ < 3)
        missing << QStringLiteral("OpenGL ES 3 (pixel-buffer reads and uploads, multisample resolves and texture "
                                  "swizzles; falling back to plain reads, supersampling and converted uploads)");
    if (maxTextureUnits_ < 8)
        missing << QStringLiteral("eight texture units (has %1)").arg(maxTextureUnits_);
    if (maxVaryingVectors_ < 16)
        missing << QStringLiteral("16 varying vectors for the blur's coordinates (has %1)").arg(maxVaryingVectors_);
    for (const char* name : {"GL_EXT_texture_rg", "GL_EXT_shader_framebuffer_fetch"}) {
        if (std::find(extensions_.begin(), extensions_.end(), name) == extensions_.end())
            missing << QString::fromLatin1(name);
    }
    if (missing.isEmpty())
        qCInfo(lcEngine, "Video engine on %s: nothing missing", renderer_.c_str());
    else
        qCWarning(lcEngine).noquote() << "Video engine on" << QString::fromStdString(renderer_)
                                      << "lacks:" << missing.join(QStringLiteral("; "));
}

// Only checks and never makes the context current: a call from the wrong thread gets a log line,
// and its GL work still goes ahead.
void QNTVBGPUContext::useImageProcessingContext() {
    auto& context = sharedImageProcessingContext();
    if (context.queue_.isCurrent() || context.egl_->context == EGL_NO_CONTEXT)
        return;
    if (eglGetCurrentContext() != context.egl_->context)
        qCCritical(lcEngine, "GL work asked for off the context queue; it belongs on the queue");
}

void QNTVBGPUContext::setActiveShaderProgram(const std::shared_ptr<QNTVBGLProgram>& program) {
    auto& context = sharedImageProcessingContext();
    useImageProcessingContext();
    // A program already recorded as current is not set again. Switching by `QNTVBGLProgram::use`
    // directly would leave this record behind, and a later call here could skip a switch that is
    // needed.
    if (!program || context.currentShaderProgram_ == program)
        return;
    // Holding the program here keeps it alive while it is in use, even after the cache has dropped
    // it.
    context.currentShaderProgram_ = program;
    program->use();
}

int QNTVBGPUContext::maximumTextureSizeForThisDevice() {
    auto& context = sharedImageProcessingContext();
    return context.maxTextureSize_;
}

int QNTVBGPUContext::maximumTextureUnitsForThisDevice() {
    return sharedImageProcessingContext().maxTextureUnits_;
}

int QNTVBGPUContext::maximumVaryingVectorsForThisDevice() {
    return sharedImageProcessingContext().maxVaryingVectors_;
}

bool QNTVBGPUContext::deviceSupportsOpenGLESExtension(const std::string& name) {
    const auto& list = sharedImageProcessingContext().extensions_;
    // Compares whole names, so part of an extension's name finds nothing.
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool QNTVBGPUContext::deviceSupportsRedTextures() {
    return deviceSupportsOpenGLESExtension("GL_EXT_texture_rg");
}

bool QNTVBGPUContext::deviceSupportsFramebufferReads() {
    return deviceSupportsOpenGLESExtension("GL_EXT_shader_framebuffer_fetch");
}

bool QNTVBGPUContext::deviceSupportsES3() {
    return sharedImageProcessingContext().glesMajor_ >= 3;
}

bool QNTVBGPUContext::rendersInSoftware() {
    return sharedImageProcessingContext().rendersInSoftware_;
}

GLuint QNTVBGPUContext::nearestSampler() {
    auto& context = sharedImageProcessingContext();
    // Made at the first call, which therefore has to come on the context queue. Sampler objects
    // belong to ES 3, and while one is bound to a unit it overrides the texture's own filter and
    // wrap settings.
    if (!context.nearestSampler_) {
        glGenSamplers(1, &context.nearestSampler_);
        glSamplerParameteri(context.nearestSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(context.nearestSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(context.nearestSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(context.nearestSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return context.nearestSampler_;
}

bool QNTVBGPUContext::deviceSupportsTextureQueries() {
    const auto& context = sharedImageProcessingContext();
    // True from 3.1 on: 3.0 fails and 3.1 passes.
    return context.glesMajor_ > 3 || (context.glesMajor_ == 3 && context.glesMinor_ >= 1);
}

QSizeF QNTVBGPUContext::sizeThatFitsWithinATextureForSize(QSizeF size) {
    return sizeThatFits(size, maximumTextureSizeForThisDevice());
}

QSizeF QNTVBGPUContext::sizeThatFits(QSizeF size, int maximum) {
    const double m = maximum;
    // A size that touches the maximum goes on to the scaling, which leaves it as it is. With a
    // maximum of 4096, 8192 x 2048 becomes 4096 x 1024, and 4096 x 2048 keeps its size.
    if (size.width() < m && size.height() < m)
        return size;
    if (size.width() > size.height())
        return {m, size.height() * m / size.width()};
    return {size.width() * m / size.height(), m};
}

void QNTVBGPUContext::enable() {
    // The flag is written on the queue, and the call returns once it is set.
    runSynchronouslyOnContextQueue([this] { viewable_ = true; });
}

void QNTVBGPUContext::disable() {
    runSynchronouslyOnContextQueue([this] { viewable_ = false; });
}

std::shared_ptr<QNTVBGLProgram> QNTVBGPUContext::programForVertexShaderString(const QString& vertexShader,
                                                                              const QString& fragmentShader) {
    // The key holds both texts in full, so the smallest difference, even in white space, makes
    // another program.
    const std::string key = QStringLiteral("V: %1 - F: %2").arg(vertexShader, fragmentShader).toStdString();
    if (const auto found = shaderProgramCache_.find(key); found != shaderProgramCache_.end())
        return found->second;
    auto program = QNTVBGLProgram::create(vertexShader, fragmentShader);
    // A failure is not remembered, so asking again for the same texts compiles them again.
    if (!program)
        return nullptr;
    shaderProgramCache_[key] = program;
    shaderProgramUsageHistory_.push_back(key);
    // Programs leave in the order they were made, up to ten at a time; a cache hit does not move
    // one back. Whoever still holds a dropped program keeps it, and so does the local `program`
    // returned below.
    if (static_cast<int>(shaderProgramUsageHistory_.size()) >= kProgramCacheLimit) {
        for (int i = 0; i < 10 && !shaderProgramUsageHistory_.empty(); ++i) {
            shaderProgramCache_.erase(shaderProgramUsageHistory_.front());
            shaderProgramUsageHistory_.pop_front();
        }
    }
    return program;
}

void QNTVBGPUContext::clearPrograms() {
    // Programs held elsewhere live on, but the next request for their texts compiles a new one.
    shaderProgramCache_.clear();
}

void runSynchronouslyOnContextQueue(const std::function<void()>& block) {
    QNTVBGPUContext::sharedContextQueue().runSync(block);
}

void runAsynchronouslyOnContextQueue(std::function<void()> block) {
    // The block runs after this call may have returned, so whatever it captures has to last until
    // then.
    QNTVBGPUContext::sharedContextQueue().runAsync(std::move(block));
}
