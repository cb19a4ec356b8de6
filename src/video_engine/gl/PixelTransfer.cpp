#include "video_engine/gl/PixelTransfer.h"

#include "video_engine/gl/QNTVBGPUContext.h"
#include "video_engine/gl/QNTVBGPUOutput.h"

#include <cstring>

PixelReader::~PixelReader() {
    gl_objects::deleteBuffer(buffer_);
}

void PixelReader::read(int width, int height, std::uint8_t* out, int stride) {
    if (width <= 0 || height <= 0)
        return;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = row * height;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (QNTVBGPUContext::rendersInSoftware() && QNTVBGPUContext::deviceSupportsES3() && stride % 4 == 0) {
        // A software renderer's buffer is memory like any other: the rows go straight where they are wanted.
        glPixelStorei(GL_PACK_ROW_LENGTH, stride / 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        return;
    }
    if (!QNTVBGPUContext::deviceSupportsES3()) {
        if (stride == static_cast<int>(row)) {
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
            return;
        }
        std::vector<std::uint8_t> packed(bytes);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, packed.data());
        for (int y = 0; y < height; ++y)
            std::memcpy(out + static_cast<std::size_t>(y) * stride, packed.data() + y * row, row);
        return;
    }
    if (!buffer_)
        buffer_ = gl_objects::newBuffer();
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer_);
    if (capacity_ < bytes) {
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
        capacity_ = bytes;
    }
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (const auto* mapped = static_cast<const std::uint8_t*>(
            glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT))) {
        if (stride == static_cast<int>(row)) {
            std::memcpy(out, mapped, bytes);
        } else {
            for (int y = 0; y < height; ++y)
                std::memcpy(out + static_cast<std::size_t>(y) * stride, mapped + y * row, row);
        }
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

std::vector<std::uint8_t> PixelReader::read(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
    read(width, height, pixels.data(), width * 4);
    return pixels;
}

PixelUploader::~PixelUploader() {
    gl_objects::deleteBuffer(buffer_);
}

void PixelUploader::upload(GLuint texture, int width, int height, const std::uint8_t* bytes, int stride) {
    QNTVBGPUTextureOptions options; // BGRA bytes into RGBA storage
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    const bool es3 = QNTVBGPUContext::deviceSupportsES3();
    const bool resized = texture != sizedTexture_ || width != width_ || height != height_;
    if (!es3 || stride % 4 != 0) {
        // Without pixel-buffer objects the rows go straight from memory.
        if (es3)
            glPixelStorei(GL_UNPACK_ROW_LENGTH, stride / 4);
        allocateBoundTexture(options, width, height, bytes, es3 ? stride / 4 : 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        sizedTexture_ = texture;
        width_ = width;
        height_ = height;
        return;
    }
    if (resized) {
        allocateBoundTexture(options, width, height, nullptr);
        // The storage holds BGRA bytes: the sampler swaps red and blue back.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_BLUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
        sizedTexture_ = texture;
        width_ = width;
        height_ = height;
    }
    if (QNTVBGPUContext::rendersInSoftware()) {
        // A software renderer copies the rows from memory as it would from a buffer of its own, without a buffer
        // made and filled for each frame.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, stride / 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    // The last row ends after its own pixels, not after a whole stride: a crop's rows may stop short of the end.
    const std::size_t size = static_cast<std::size_t>(stride) * (height - 1) + static_cast<std::size_t>(width) * 4;
    if (!buffer_)
        buffer_ = gl_objects::newBuffer();
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer_);
    // Orphaning the store lets the driver keep the previous frame's copy while this one is written.
    glBufferData(GL_PIXEL_UNPACK_BUFFER, static_cast<GLsizeiptr>(size), nullptr, GL_STREAM_DRAW);
    capacity_ = size;
    if (void* mapped = glMapBufferRange(GL_PIXEL_UNPACK_BUFFER, 0, static_cast<GLsizeiptr>(size),
                                        GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT)) {
        std::memcpy(mapped, bytes, size);
        glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, stride / 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

namespace {

const UploadedRows* innermostRows = nullptr;

} // namespace

UploadedRows::UploadedRows(GLuint texture, int width, int height, const std::uint8_t* bytes, int stride)
    : texture_(texture), width_(width), height_(height), bytes_(bytes), stride_(stride), outer_(innermostRows) {
    innermostRows = this;
}

UploadedRows::~UploadedRows() {
    innermostRows = outer_;
}

const UploadedRows* UploadedRows::of(GLuint texture, int width, int height) {
    for (const UploadedRows* rows = innermostRows; rows; rows = rows->outer_) {
        // The innermost rows for the texture are what it holds now.
        if (rows->texture_ == texture)
            return rows->width_ == width && rows->height_ == height && rows->bytes_ ? rows : nullptr;
    }
    return nullptr;
}

void UploadedRows::copyTo(std::uint8_t* out, int stride) const {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::memcpy(out + static_cast<std::size_t>(y) * stride, bytes_ + static_cast<std::size_t>(y) * stride_, row);
}
