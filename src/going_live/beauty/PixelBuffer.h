#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace beauty {

enum class PixelFormat {
    BGRA,           ///< One plane of 4 bytes a pixel.
    NV12FullRange,  ///< A luma plane and an interleaved Cb, Cr plane of half width and height.
    NV12VideoRange, ///< Laid out as NV12FullRange.
    YUV420Planar,   ///< Three planes; the filter does not take it.
};

struct PixelPlane {
    std::uint8_t* data = nullptr;
    int bytesPerRow = 0;
};

/// A picture in memory that someone else owns, described plane by plane.
struct PixelBufferView {
    PixelFormat format = PixelFormat::BGRA;
    int width = 0;
    int height = 0;
    std::array<PixelPlane, 3> planes{};

    static PixelBufferView bgra(std::uint8_t* pixels, int width, int height, int bytesPerRow) {
        return {PixelFormat::BGRA, width, height, {PixelPlane{pixels, bytesPerRow}}};
    }
};

class PixelBufferPool;

/// Pictures from a pool start on a cache line, so that a filter's vectors meet whole lines.
inline constexpr std::size_t kPixelAlignment = 64;

struct AlignedPixelsDeleter {
    void operator()(std::uint8_t* pixels) const;
};
using AlignedPixels = std::unique_ptr<std::uint8_t[], AlignedPixelsDeleter>;

/// A BGRA picture with rows of width x 4 bytes, taken from a pool; its memory goes back to the pool when it goes.
class PixelBuffer {
public:
    PixelBuffer(PixelBuffer&& other) noexcept = default;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    ~PixelBuffer();

    int width() const { return width_; }
    int height() const { return height_; }
    int bytesPerRow() const { return width_ * 4; }
    std::uint8_t* data() { return pixels_.get(); }
    const std::uint8_t* data() const { return pixels_.get(); }
    PixelBufferView view() { return PixelBufferView::bgra(data(), width_, height_, bytesPerRow()); }

private:
    friend class PixelBufferPool;
    PixelBuffer(std::shared_ptr<PixelBufferPool> pool, AlignedPixels pixels, int width, int height);
    void giveBack();

    std::shared_ptr<PixelBufferPool> pool_;
    AlignedPixels pixels_;
    int width_ = 0;
    int height_ = 0;
};

/// Hands out pictures of one size and keeps a few given back for the next frames, so that a steady stream of frames
/// allocates no picture memory. Safe on any thread; pictures may outlive the pool's owner.
class PixelBufferPool : public std::enable_shared_from_this<PixelBufferPool> {
public:
    static constexpr std::size_t kKept = 4;

    static std::shared_ptr<PixelBufferPool> make(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Nothing when the memory cannot be had.
    std::optional<PixelBuffer> take();

private:
    friend class PixelBuffer;
    PixelBufferPool(int width, int height) : width_(width), height_(height) {}
    void giveBack(AlignedPixels pixels);

    const int width_;
    const int height_;
    std::mutex mutex_;
    std::vector<AlignedPixels> free_; // at most kKept
};

} // namespace beauty
