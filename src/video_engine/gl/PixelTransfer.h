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
