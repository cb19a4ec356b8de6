/*
 * Forms the two ends of a filter chain: one node turns rows of bytes into a texture and drives its
 * targets, the other turns the texture that reaches it back into bytes. The reading end reads as
 * soon as a frame arrives, unless it holds frames and waits for readHeldFrame. It attaches the
 * input texture directly when the stored bytes will do, and otherwise draws it into a framebuffer
 * of its own.
 */
#include "video_engine/export/QNTVBTransverters.h"

#include "video_engine/filters/QNTFilterBase.h"
#include "video_engine/filters/QNTMultipleSourceFilters.h"

#include <GLES3/gl31.h>
#include <libyuv/convert_argb.h>

#include <typeinfo>

namespace {

/// A still-picture filter keeps its pictures in its indices; the camera's texture must not take slot 0 from it.
bool keepsItsOwnTextures(const QNTVBGPUInput& target) {
    // Compares the exact type, so a class derived from this filter would not match and would be
    // given the texture.
    return typeid(target) == typeid(QNTMultipleStaticSourceFilter);
}

/// Draws the input with red and blue exchanged, so that reading the RGBA framebuffer yields BGRA bytes.
const QString kSwizzleFragmentShader =
    QStringLiteral("varying highp vec2 textureCoordinate; uniform sampler2D inputImageTexture; void main() { "
                   "gl_FragColor = texture2D(inputImageTexture, textureCoordinate).bgra; }");

} // namespace

void QNTVBOpenGLESTextureTransverter::processMovieFrame(const std::uint8_t* bytes, int frameWidth, int frameHeight,
                                                        int bytesPerRow, FrameTime time,
                                                        const std::function<void()>& beforeDrawing) {
    runSynchronouslyOnContextQueue([&] {
        int width = frameWidth, height = frameHeight;
        const std::uint8_t* first = bytes;
        if (enableCropSquare_ && width != height) {
            // The middle square: rows of a tall frame, columns of a wide one. The caller's frame is left as it is.
            const int side = std::min(width, height);
            // A 720 x 1280 frame gives side 720 and skips (1280 - 720) / 2 = 280 rows; a 1280 x
            // 720 one skips 280 columns, or 1120 bytes. bytesPerRow stays the full frame's, which
            // steps over the columns left out.
            if (height > width)
                first += static_cast<std::size_t>((height - side) / 2) * bytesPerRow;
            else
                first += static_cast<std::size_t>((width - side) / 2) * 4;
            width = height = side;
        }
        initializeOutputTextureIfNeeded();
        if (alternatesTextures_) {
            if (!otherTexture_)
                otherTexture_ = QNTVBSharedTexture::make(outputTextureOptions_);
            // Texture and uploader change together, so an upload goes to the texture the previous
            // frame did not use and each uploader stays with its own texture.
            std::swap(outputTexture_, otherTexture_);
            usesOtherUploader_ = !usesOtherUploader_;
        }
        (usesOtherUploader_ ? otherUploader_ : uploader_).upload(outputTexture(), width, height, first, bytesPerRow);
        if (beforeDrawing)
            beforeDrawing();
        // The texture holds the caller's rows until the targets are done with this frame.
        const UploadedRows rows(outputTexture(), width, height, first, bytesPerRow);
        outputTextureSize_ = QSizeF(width, height);
        // Copies, so a target that changes the links while it draws does not disturb this loop.
        const auto targets = targets_;
        const auto indices = targetTextureIndices_;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // Size and texture go before newFrameReadyAtTime, which may draw at once. A
            // still-picture filter misses only the texture.
            targets[i]->setInputSize(outputTextureSize_, indices[i]);
            if (!keepsItsOwnTextures(*targets[i]))
                targets[i]->setInputTexture(outputTexture(), indices[i]);
            targets[i]->newFrameReadyAtTime(time, indices[i]);
        }
    });
}

void QNTVBOpenGLESTextureTransverter::setInputTextureForTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) {
    if (!keepsItsOwnTextures(*target))
        target->setInputTexture(outputTexture(), slot);
}

QNTVBCVPixelBufferTransverter::QNTVBCVPixelBufferTransverter() {
    runSynchronouslyOnContextQueue([&] {
        colorSwizzlingProgram_ = QNTVBGPUContext::sharedImageProcessingContext().programForVertexShaderString(
            QNTVBGPUFilter::kDefaultVertexShader, kSwizzleFragmentShader);
    });
}

QNTVBCVPixelBufferTransverter::~QNTVBCVPixelBufferTransverter() {
    gl_objects::deleteFramebuffer(readFramebuffer_);
    gl_objects::deleteFramebuffer(movieFramebuffer_);
    gl_objects::deleteTexture(renderTexture_);
}

void QNTVBCVPixelBufferTransverter::setInputSize(QSizeF size, int) {
    // A changed size drops the framebuffer, which is made again when a draw next needs it. Only 0
    // x 0 is ignored here; a size with one side 0 is stored and stops readFrame instead.
    if (size == videoSize_ || (size.width() == 0 && size.height() == 0))
        return;
    videoSize_ = size;
    runSynchronouslyOnContextQueue([&] { destroyDataFBO(); });
}

void QNTVBCVPixelBufferTransverter::newFrameReadyAtTime(FrameTime time, int) {
    runSynchronouslyOnContextQueue([&] {
        // Only one time is held: another frame before readHeldFrame replaces it.
        if (holdsFrames_) {
            // The draws sent so far go to the renderer now; the read comes later.
            heldFrame_ = time;
            glFlush();
            return;
        }
        readFrame(time);
    });
}

bool QNTVBCVPixelBufferTransverter::readHeldFrame() {
    // Taken out before reading, so a held frame is read once. The read uses GL without going to
    // the context's queue, so the caller has to be on it, with the input texture still holding
    // that frame.
    const std::optional<FrameTime> held = std::exchange(heldFrame_, std::nullopt);
    if (held)
        readFrame(*held);
    return held.has_value();
}

void QNTVBCVPixelBufferTransverter::readFrame(FrameTime time) {
    if (!colorSwizzlingProgram_ || videoSize_.width() < 1 || videoSize_.height() < 1)
        return;
    const int width = static_cast<int>(videoSize_.width()), height = static_cast<int>(videoSize_.height());
    // Reading the input where it lies spares a draw of the whole picture.
    const std::optional<bool> storedStraight = bindInputForReading();
    if (!storedStraight)
        renderAtInternalSize();
    // No value means the swizzling draw ran, whose bytes are already BGRA. For an opaque red
    // pixel, a straight texture gives FF 00 00 FF and needs the exchange; an exchanged one gives
    // 00 00 FF FF, already BGRA.
    const bool rgba = storedStraight.value_or(false);
    // A destination receives the rows directly, and the rgba flag tells it their order; they are
    // not reordered for it and frameCallback_ is not called. Null bytes skip the read.
    if (frameDestination_) {
        if (const Rows rows = frameDestination_(width, height, rgba); rows.bytes)
            reader_.read(width, height, rows.bytes, rows.stride);
    } else {
        // The buffer is reused while the size stays, so the picture handed to frameCallback_ is
        // overwritten by the next read.
        if (!renderTarget_ || renderTarget_->width != width || renderTarget_->height != height)
            renderTarget_ = QNTVBPixelBuffer::make(width, height);
        std::uint8_t* bytes = renderTarget_->bytes.data();
        const int stride = renderTarget_->bytesPerRow;
        reader_.read(width, height, bytes, stride);
        // Stored as RGBA, read as RGBA: red and blue change places to give BGRA.
        if (rgba)
            libyuv::ABGRToARGB(bytes, stride, bytes, stride, width, height);
    }
    // Detached, so that the input's texture can go while this stays.
    if (storedStraight)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    if (frameCallback_ && !frameDestination_)
        frameCallback_(renderTarget_, time);
}

// On success leaves the input attached to the bound framebuffer and returns true for RGBA bytes,
// false for BGRA; with no value the caller has to draw.
std::optional<bool> QNTVBCVPixelBufferTransverter::bindInputForReading() {
    // The bytes are those the draw would give wherever the input is the size read and its colours are stored
    // straight or with red and blue exchanged.
    if (!QNTVBGPUContext::deviceSupportsTextureQueries() || inputTextureForMovieRendering_ == 0)
        return std::nullopt;
    const int width = static_cast<int>(videoSize_.width()), height = static_cast<int>(videoSize_.height());
    GLint textureWidth = 0, textureHeight = 0, red = 0, green = 0, blue = 0, alpha = 0;
    glBindTexture(GL_TEXTURE_2D, inputTextureForMovieRendering_);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &textureHeight);
    // A swizzle changes what a shader samples, not what a framebuffer read returns, so the stored
    // order has to be worked out from it.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, &red);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, &green);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, &blue);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, &alpha);
    glBindTexture(GL_TEXTURE_2D, 0);
    const bool straight = red == GL_RED && blue == GL_BLUE;
    const bool exchanged = red == GL_BLUE && blue == GL_RED;
    if (textureWidth != width || textureHeight != height || green != GL_GREEN || alpha != GL_ALPHA ||
        !(straight || exchanged))
        return std::nullopt;
    if (!readFramebuffer_)
        readFramebuffer_ = gl_objects::newFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, readFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, inputTextureForMovieRendering_, 0);
    // Not every texture format can be a colour attachment; such a texture is detached again and
    // the draw takes over.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        return std::nullopt;
    }
    return straight;
}

void QNTVBCVPixelBufferTransverter::renderAtInternalSize() {
    if (!movieFramebuffer_)
        createDataFBO();
    glBindFramebuffer(GL_FRAMEBUFFER, movieFramebuffer_);
    glViewport(0, 0, static_cast<int>(videoSize_.width()), static_cast<int>(videoSize_.height()));
    QNTVBGPUContext::setActiveShaderProgram(colorSwizzlingProgram_);
    glClear(GL_COLOR_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, inputTextureForMovieRendering_);
    glUniform1i(colorSwizzlingProgram_->uniform().texture[0], 4);
    QNTVBGPUFilter::drawQuad(colorSwizzlingProgram_, QNTVBGPUFilter::kQuad, QNTVBGPUFilter::kNoRotation);
}

void QNTVBCVPixelBufferTransverter::createDataFBO() {
    const int width = static_cast<int>(videoSize_.width()), height = static_cast<int>(videoSize_.height());
    movieFramebuffer_ = gl_objects::newFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, movieFramebuffer_);
    renderTarget_ = QNTVBPixelBuffer::make(width, height);
    glActiveTexture(GL_TEXTURE1);
    renderTexture_ = gl_objects::newSampledTexture(GL_NEAREST);
    allocateBoundTexture(QNTVBGPUTextureOptions{.format = GL_RGBA}, width, height, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, renderTexture_, 0);
    glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// renderAtInternalSize makes the framebuffer again only when movieFramebuffer_ is 0, so
// deleteFramebuffer has to clear the id. readFramebuffer_ has no size of its own and stays.
void QNTVBCVPixelBufferTransverter::destroyDataFBO() {
    gl_objects::deleteFramebuffer(movieFramebuffer_);
    gl_objects::deleteTexture(renderTexture_);
    renderTarget_.reset();
}
