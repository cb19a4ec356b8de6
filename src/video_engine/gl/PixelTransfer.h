#pragma once

#include "video_engine/gl/GLObjects.h"

#include <cstdint>
#include <vector>

/// Reads the bound read framebuffer into memory: through a pixel-buffer object where ES 3 has them, else straight.
/// Rows come bottom first, as GL holds them. On the context queue.
class PixelReader {
public:
    ~PixelReader();
    /// Reads `width` x `height` RGBA pixels from (0, 0) into `out`, `out` rows `stride` bytes apart.
    void read(int width, int height, std::uint8_t* out, int stride);
    std::vector<std::uint8_t> read(int width, int height);

private:
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;
};

/// Uploads BGRA rows into a texture: through a pixel-buffer object where ES 3 has them. The texture samples as
/// RGBA through a swizzle. On the context queue.
class PixelUploader {
public:
    ~PixelUploader();
    /// Fills `texture` (made anew in storage when the size changed) from `bytes`, rows `stride` bytes apart.
    void upload(GLuint texture, int width, int height, const std::uint8_t* bytes, int stride);

private:
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;
    GLuint sizedTexture_ = 0;
    int width_ = 0, height_ = 0;
};

/// The rows a texture was just filled from, while whoever filled it still holds them: a read-back of that texture
/// in the meantime can copy them from memory instead of reading them back from the renderer. Made, used and
/// dropped on the context queue, innermost first.
class UploadedRows {
public:
    UploadedRows(GLuint texture, int width, int height, const std::uint8_t* bytes, int stride);
    ~UploadedRows();
    UploadedRows(const UploadedRows&) = delete;
    UploadedRows& operator=(const UploadedRows&) = delete;

    /// The rows held now for `texture` at that size; none when they are not.
    static const UploadedRows* of(GLuint texture, int width, int height);
    /// Copies them as `PixelReader::read` reads the texture: each row's pixels, the first row first, `stride`
    /// bytes apart.
    void copyTo(std::uint8_t* out, int stride) const;

private:
    GLuint texture_;
    int width_, height_;
    const std::uint8_t* bytes_;
    int stride_;
    const UploadedRows* outer_;
};
