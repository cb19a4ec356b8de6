/*
 * Connects camera frames to the filter core: it builds the core with its resource loader, saves
 * and restores the core's settings, and runs frames through it. A frame is checked for format,
 * gets an output picture from the pool for its size, and goes to the core call for its format. If
 * a step fails, nothing is returned.
 */
#include "going_live/beauty/BeautyEngine.h"

namespace {

// These names are the stored form: after renaming one, settings saved under the old name would no
// longer be found.
constexpr const char* kSoftenSkinKey = "softenSkinIntensity";
constexpr const char* kWhitenKey = "whitenIntensity";
constexpr const char* kRosyKey = "rosyIntensity";
constexpr const char* kVarCorrectKey = "varCorrectIntensity";

} // namespace

BeautyEngine::BeautyEngine(const std::filesystem::path& resourceFolder)
    : loader_(std::make_unique<CBeautyResourceLoader>(resourceFolder)),
      core_(CFastEdgePreservedFactory().create(kWorkers, loader_.get())) {}

BeautyEngine::BeautyEngine(const std::filesystem::path& resourceFolder, const BeautyArchive& archive)
    : BeautyEngine(resourceFolder) {
    const auto value = [&](const char* key, int fallback) {
        const auto found = archive.find(key);
        return found == archive.end() ? fallback : found->second;
    };
    core_->setSoftenSkinIntensity(value(kSoftenSkinKey, 0));
    core_->setWhitenIntensity(value(kWhitenKey, 0));
    // The rosy key decides for both settings. An archive holding only whitenIntensity 30 sets
    // softening to 0 and leaves rosy and variance correction as the core was created.
    if (archive.contains(kRosyKey)) {
        core_->setRosyIntensity(value(kRosyKey, 0));
        core_->setVarCorrectIntensity(value(kVarCorrectKey, 0));
    }
}

void BeautyEngine::encodeWithCoder(BeautyArchive& archive) const {
    archive[kSoftenSkinKey] = core_->getSoftenSkinIntensity();
    archive[kWhitenKey] = core_->getWhitenIntensity();
    archive[kRosyKey] = core_->getRosyIntensity();
    archive[kVarCorrectKey] = core_->getVarCorrectIntensity();
}

std::optional<PixelBuffer> BeautyEngine::pixelBufferFromWidth(int width, int height) {
    // Held until take() returns, so that no other call can replace the pool between the size check
    // and the take.
    std::lock_guard lock(lock_);
    // The new size is recorded even when it is refused, so asking for it again returns nothing
    // without another attempt.
    if (width != pixelWidth_ || height != pixelHeight_) {
        pool_.reset();
        pixelWidth_ = width;
        pixelHeight_ = height;
        if (width > 0 && height > 0 && width <= IFastEdgePreserved::kMaxSide && height <= IFastEdgePreserved::kMaxSide)
            pool_ = PixelBufferPool::make(width, height);
    }
    if (!pool_)
        return std::nullopt;
    return pool_->take();
}

std::optional<PixelBuffer> BeautyEngine::processVideoWithPixelBuffer(const PixelBufferView& input) {
    const bool nv12 = input.format == PixelFormat::NV12FullRange || input.format == PixelFormat::NV12VideoRange;
    if (input.format != PixelFormat::BGRA && !nv12)
        return std::nullopt;
    std::optional<PixelBuffer> output = pixelBufferFromWidth(input.width, input.height);
    if (!output)
        return std::nullopt;
    const auto& [plane0, plane1, unused] = input.planes;
    const int done =
        nv12 ? core_->processNV12(plane0.data, plane0.bytesPerRow, plane1.data, plane1.bytesPerRow, input.width,
                                  input.height, output->data(), output->bytesPerRow(), ChannelOrder::BGRA)
             : core_->processBGRA(plane0.data, input.width, input.height, plane0.bytesPerRow, output->data(),
                                  output->bytesPerRow(), ChannelOrder::BGRA);
    if (done != 0)
        return std::nullopt;
    return output;
}
