/*
 * Recycles picture memory between frames: take() reuses a returned block or allocates a new one,
 * and the PixelBuffer holding it hands the block back when destroyed or assigned over. A buffer
 * shares ownership of its pool, so the pool outlives its pictures.
 */
#include "going_live/beauty/PixelBuffer.h"

#include <new>

namespace beauty {

void AlignedPixelsDeleter::operator()(std::uint8_t* pixels) const {
    ::operator delete[](pixels, std::align_val_t{kPixelAlignment});
}

PixelBuffer::PixelBuffer(std::shared_ptr<PixelBufferPool> pool, AlignedPixels pixels, int width, int height)
    : pool_(std::move(pool)), pixels_(std::move(pixels)), width_(width), height_(height) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    if (this != &other) {
        // The old block must return to its own pool before pool_ is replaced.
        giveBack();
        pool_ = std::move(other.pool_);
        pixels_ = std::move(other.pixels_);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

PixelBuffer::~PixelBuffer() {
    giveBack();
}

void PixelBuffer::giveBack() {
    // A moved-from picture holds neither pool nor pixels, so it returns nothing.
    if (pool_ && pixels_)
        pool_->giveBack(std::move(pixels_));
    pool_.reset();
}

std::shared_ptr<PixelBufferPool> PixelBufferPool::make(int width, int height) {
    return std::shared_ptr<PixelBufferPool>(new PixelBufferPool(width, height));
}

std::optional<PixelBuffer> PixelBufferPool::take() {
    AlignedPixels pixels;
    {
        std::lock_guard lock(mutex_);
        if (!free_.empty()) {
            pixels = std::move(free_.back());
            free_.pop_back();
        }
    }
    // Allocation happens outside the lock; reused memory still holds its old pixels.
    if (!pixels)
        pixels.reset(static_cast<std::uint8_t*>(
            ::operator new[](std::size_t(width_) * height_ * 4, std::align_val_t{kPixelAlignment}, std::nothrow)));
    if (!pixels)
        return std::nullopt;
    return PixelBuffer(shared_from_this(), std::move(pixels), width_, height_);
}

void PixelBufferPool::giveBack(AlignedPixels pixels) {
    std::lock_guard lock(mutex_);
    // With four blocks already kept, this one is freed when the parameter goes.
    if (free_.size() < kKept)
        free_.push_back(std::move(pixels));
}

} // namespace beauty
