#pragma once

#include "going_live/beauty/BeautyResourceLoader.h"
#include "going_live/beauty/FastEdgePreserved.h"
#include "going_live/beauty/PixelBuffer.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

/// The settings of an engine as stored: integers by name.
using BeautyArchive = std::map<std::string, int>;

/// The beauty filter as the application sees it: a camera picture in, a new BGRA picture of the same size out, with
/// skin smoothed, the picture whitened and skin tones made rosier. Output pictures come from a pool of the current
/// size, so a steady stream of frames allocates no picture memory.
///
/// processVideoWithPixelBuffer() may be called from any thread; calls run one after another.
class BeautyEngine {
public:
    static constexpr int kWorkers = 2;

    /// Reads its colour grade from "liveMakeupEngine.bundle" in the given resource folder.
    explicit BeautyEngine(const std::filesystem::path& resourceFolder);
    /// Restores the settings that encodeWithCoder() stored; rosy and variance correction only when they are there.
    BeautyEngine(const std::filesystem::path& resourceFolder, const BeautyArchive& archive);
    BeautyEngine(const BeautyEngine&) = delete;
    BeautyEngine& operator=(const BeautyEngine&) = delete;

    int whitenIntensity() const { return core_->getWhitenIntensity(); }
    void setWhitenIntensity(int value) { core_->setWhitenIntensity(value); }
    int softenSkinIntensity() const { return core_->getSoftenSkinIntensity(); }
    void setSoftenSkinIntensity(int value) { core_->setSoftenSkinIntensity(value); }
    /// The core, for the settings the engine does not forward.
    IFastEdgePreserved& core() { return *core_; }

    void encodeWithCoder(BeautyArchive& archive) const;

    /// A BGRA picture of that size from the pool (remade when the size changes), or nothing.
    std::optional<beauty::PixelBuffer> pixelBufferFromWidth(int width, int height);

    /// The filtered picture, or nothing for a format other than BGRA and NV12, a size the core refuses, or no
    /// memory; the caller then sends the frame as it was. The input's pixels are left as they were.
    std::optional<beauty::PixelBuffer> processVideoWithPixelBuffer(const beauty::PixelBufferView& input);

private:
    std::unique_ptr<CBeautyResourceLoader> loader_; // before the core, which uses it
    std::unique_ptr<IFastEdgePreserved> core_;
    std::mutex lock_; // guards the pool and its size
    std::shared_ptr<beauty::PixelBufferPool> pool_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
};
