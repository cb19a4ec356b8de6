#pragma once

#include "video_engine/gl/QNTVBGLProgram.h"
#include "video_engine/gl/SerialQueue.h"

#include <QSizeF>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

/// The engine's one OpenGL ES context and the serial queue on which every GL call of the engine runs.
///
/// The context is made through EGL without a surface, on the queue's own thread, when the queue starts; it stays
/// current there, so the queue's blocks need not make it current again. It asks for ES 3 (pixel-buffer objects,
/// multisample resolves, texture swizzles) and says once at start what the device lacks. The object lives from its
/// first use to the end of the process.
class QNTVBGPUContext {
public:
    static constexpr const char* kQueueLabel = "com.Lantori.QNTVideoKit.VideoBlendOpenGLESContextQueue";
    /// Programs kept after an insertion reach this many: the ten oldest go.
    static constexpr int kProgramCacheLimit = 50;

    static QNTVBGPUContext& sharedImageProcessingContext();
    static SerialQueue& sharedContextQueue() { return sharedImageProcessingContext().queue_; }

    /// Makes the context current on the calling thread; on the queue it already is.
    static void useImageProcessingContext();
    /// Uses the program unless it is the one last made active.
    static void setActiveShaderProgram(const std::shared_ptr<QNTVBGLProgram>& program);

    static int maximumTextureSizeForThisDevice();
    static int maximumTextureUnitsForThisDevice();
    static int maximumVaryingVectorsForThisDevice();
    static bool deviceSupportsOpenGLESExtension(const std::string& name);
    static bool deviceSupportsRedTextures();
    static bool deviceSupportsFramebufferReads();
    /// ES 3 or later: reads and uploads go through pixel-buffer objects, 4x multisampling through a resolve.
    static bool deviceSupportsES3();
    /// ES 3.1 or later: a texture's size can be asked for, and its swizzles, so a framebuffer can read it as it is.
    static bool deviceSupportsTextureQueries();
    static QSizeF sizeThatFitsWithinATextureForSize(QSizeF size);
    /// The fitting rule for a given maximum texture side.
    static QSizeF sizeThatFits(QSizeF size, int maximum);
    static bool supportsFastTextureUpload() { return true; }
    /// Whether the renderer draws on the processor, where each texture read costs work of its own.
    static bool rendersInSoftware();
    /// A sampler object with nearest filtering and clamped edges, made on first use; on the context queue.
    static GLuint nearestSampler();

    /// Whether finished frames may be presented on screen. Drawing goes on while disabled.
    bool viewable() const { return viewable_.load(); }
    void enable();
    void disable();
    /// True when a finished frame may be handed to the screen now.
    bool presentBufferForDisplay() const { return viewable(); }

    /// The cached or new program for the two texts; none when they do not link. On the context queue.
    std::shared_ptr<QNTVBGLProgram> programForVertexShaderString(const QString& vertexShader,
                                                                 const QString& fragmentShader);
    /// Empties the cache; the usage history stays.
    void clearPrograms();
    int cachedProgramCount() const { return static_cast<int>(shaderProgramCache_.size()); }
    /// The renderer's name and version as the driver gives them.
    const std::string& rendererDescription() const { return renderer_; }

    ~QNTVBGPUContext();
    QNTVBGPUContext(const QNTVBGPUContext&) = delete;
    QNTVBGPUContext& operator=(const QNTVBGPUContext&) = delete;

private:
    QNTVBGPUContext();
    void createContext();
    void destroyContext();
    void readLimits();

    struct Egl;
    std::unique_ptr<Egl> egl_;
    std::atomic<bool> viewable_{true};
    std::shared_ptr<QNTVBGLProgram> currentShaderProgram_;
    std::unordered_map<std::string, std::shared_ptr<QNTVBGLProgram>> shaderProgramCache_;
    std::deque<std::string> shaderProgramUsageHistory_;
    int maxTextureSize_ = 0, maxTextureUnits_ = 0, maxVaryingVectors_ = 0, glesMajor_ = 0, glesMinor_ = 0;
    std::vector<std::string> extensions_;
    std::string renderer_;
    GLuint nearestSampler_ = 0;
    bool rendersInSoftware_ = false;
    SerialQueue queue_; ///< last: its thread makes the context and ends it
};

/// Runs the block on the context queue and returns when it has run; on the queue it runs at once.
void runSynchronouslyOnContextQueue(const std::function<void()>& block);
/// Queues the block on the context queue; on the queue it runs at once.
void runAsynchronouslyOnContextQueue(std::function<void()> block);
