#pragma once

#include "video_engine/gl/PixelTransfer.h"
#include "video_engine/sources/QNTVBOutputBase.h"

#include <cstdint>
#include <optional>

/// A frame in memory: BGRA rows, `bytesPerRow` apart, first row at the top.
struct QNTVBPixelBuffer {
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    std::vector<std::uint8_t> bytes;

    static std::shared_ptr<QNTVBPixelBuffer> make(int width, int height) {
        auto buffer = std::make_shared<QNTVBPixelBuffer>();
        buffer->width = width;
        buffer->height = height;
        buffer->bytesPerRow = width * 4;
        buffer->bytes.resize(static_cast<std::size_t>(buffer->bytesPerRow) * height);
        return buffer;
    }
    const std::uint8_t* pixel(int x, int y) const {
        return bytes.data() + static_cast<std::size_t>(y) * bytesPerRow + static_cast<std::size_t>(x) * 4;
    }
};
using QNTVBPixelBufferRef = std::shared_ptr<QNTVBPixelBuffer>;

/// Brings frames in memory into a graph: uploads each into a texture (through a pixel-buffer object where ES 3 has
/// them; BGRA bytes, sampled as RGBA through a swizzle) and pushes it to its targets.
class QNTVBOpenGLESTextureTransverter : public QNTVBOutputBase, public QNTVBGPUInput {
public:
    QNTVBOpenGLESTextureTransverter() = default;

    /// Uploads and pushes one frame; returns when every target has drawn it. On the context queue (it moves
    /// there itself when called elsewhere).
    void processMovieFrame(const QNTVBPixelBuffer& frame, FrameTime time) {
        processMovieFrame(frame.bytes.data(), frame.width, frame.height, frame.bytesPerRow, time);
    }
    /// The same for BGRA rows that the caller keeps (a camera's bytes, a decoded picture): nothing is copied.
    /// `beforeDrawing`, when given, runs after the upload and before the targets are told of the frame.
    void processMovieFrame(const std::uint8_t* bytes, int width, int height, int bytesPerRow, FrameTime time,
                           const std::function<void()>& beforeDrawing = {});
    void setInputTextureForTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) override;
    /// Crops each frame to its middle square.
    bool enableCropSquare() const { return enableCropSquare_; }
    void setEnableCropSquare(bool crop) { enableCropSquare_ = crop; }
    /// Uploads each frame into the other of two textures, so that the upload need not wait for the renderer to
    /// finish drawing the frame before (which a texture being drawn from would).
    void setAlternatesTextures(bool alternates) { alternatesTextures_ = alternates; }

    void newFrameReadyAtTime(FrameTime, int) override {}
    void setInputTexture(GLuint, int) override {}
    void setInputSize(QSizeF, int) override {}

private:
    bool enableCropSquare_ = false;
    bool alternatesTextures_ = false;
    PixelUploader uploader_;
    // The other texture while frames alternate, with its own uploader, which keeps its size.
    std::shared_ptr<QNTVBSharedTexture> otherTexture_;
    PixelUploader otherUploader_;
    bool usesOtherUploader_ = false;
};

/// Takes frames out of a graph: draws its input into a framebuffer of the input's size, reads it back as BGRA rows
/// (through a pixel-buffer object where ES 3 has them) and hands the buffer with the frame's time to a callback.
/// The same buffer comes back for every frame until the size changes. With a destination, the rows go straight
/// into the memory it gives instead, in the order they are read.
class QNTVBCVPixelBufferTransverter : public QNTVBGPUInput {
public:
    using FrameCallback = std::function<void(const QNTVBPixelBufferRef&, FrameTime)>;
    /// Memory for `height` rows of four bytes a pixel, `stride` bytes apart; no bytes to drop the frame.
    struct Rows {
        std::uint8_t* bytes = nullptr;
        int stride = 0;
    };
    /// Asked for each frame's memory, with its size and whether its rows will be RGBA (the input read as the
    /// renderer stores it) or BGRA.
    using FrameDestination = std::function<Rows(int width, int height, bool rgba)>;

    QNTVBCVPixelBufferTransverter();
    ~QNTVBCVPixelBufferTransverter() override;

    void setInputSize(QSizeF size, int index) override;
    void setInputTexture(GLuint texture, int) override { inputTextureForMovieRendering_ = texture; }
    void newFrameReadyAtTime(FrameTime time, int index) override;
    void setFrameCallback(FrameCallback callback) { frameCallback_ = std::move(callback); }
    /// While set, frames are read into its memory instead of the buffer, and the callback is not called.
    void setFrameDestination(FrameDestination destination) { frameDestination_ = std::move(destination); }
    /// While set, a frame is not read as it comes: the renderer is sent on drawing it and the frame is held until
    /// `readHeldFrame`, which must come before its input draws another.
    void setHoldsFrames(bool holds) { holdsFrames_ = holds; }
    bool holdsFrame() const { return heldFrame_.has_value(); }
    /// Reads the frame held, as a frame is read when it comes; false when none is held. On the context queue.
    bool readHeldFrame();
    QSizeF videoSize() const { return videoSize_; }
    const QNTVBPixelBufferRef& renderTarget() const { return renderTarget_; }

private:
    /// Binds the input texture itself for reading when that gives the bytes a draw would: whether it is stored
    /// red first (RGBA) or exchanged (BGRA); nothing to draw.
    std::optional<bool> bindInputForReading();
    void readFrame(FrameTime time);
    void renderAtInternalSize();
    void createDataFBO();
    void destroyDataFBO();

    GLuint movieFramebuffer_ = 0;
    GLuint readFramebuffer_ = 0;
    GLuint renderTexture_ = 0;
    std::shared_ptr<QNTVBGLProgram> colorSwizzlingProgram_;
    GLuint inputTextureForMovieRendering_ = 0;
    QSizeF videoSize_{0, 0};
    QNTVBPixelBufferRef renderTarget_;
    FrameCallback frameCallback_;
    FrameDestination frameDestination_;
    PixelReader reader_;
    bool holdsFrames_ = false;
    std::optional<FrameTime> heldFrame_;
};
