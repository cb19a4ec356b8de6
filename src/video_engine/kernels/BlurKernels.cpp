// Compiled once for each instruction set that Highway targets; the public function at the bottom picks one at run
// time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "video_engine/kernels/BlurKernels.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "video_engine/kernels/BlurKernels.h"

#include <algorithm>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace engine_kernels::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using Df = hn::ScalableTag<float>;
using Di = hn::RebindToSigned<Df>;
using D8 = hn::Rebind<std::uint8_t, Df>;

HWY_INLINE hn::Vec<Df> levels(const std::uint8_t* bytes) {
    return hn::ConvertTo(Df(), hn::PromoteTo(Di(), hn::LoadU(D8(), bytes)));
}

void SeparableBlur(const std::uint8_t* in, std::size_t inStride, std::size_t width, std::size_t height,
                   const float* weights, std::size_t radius, bool swapRedBlue, std::uint8_t* out, std::size_t outStride,
                   float* scratch) {
    const Df df;
    const D8 d8;
    const std::size_t lanes = hn::Lanes(df);
    const std::size_t values = width * 4, padded = paddedRowBytes(width);
    const std::size_t last = height - 1;
    // One row of the first stage's result, with `radius` pixels repeated past each end.
    float* centre = scratch + 4 * radius;
    // The rows above and below the one being blurred, the edge rows repeated past the ends.
    const std::uint8_t* above[kLargestBlurRadius + 1];
    const std::uint8_t* below[kLargestBlurRadius + 1];
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* middle = in + y * inStride;
        for (std::size_t k = 1; k <= radius; ++k) {
            above[k] = in + (y >= k ? y - k : 0) * inStride;
            below[k] = in + std::min(y + k, last) * inStride;
        }
        for (std::size_t x = 0; x < padded; x += lanes) {
            auto sum = hn::Mul(hn::Set(df, weights[0]), levels(middle + x));
            for (std::size_t k = 1; k <= radius; ++k)
                sum = hn::MulAdd(hn::Set(df, weights[k]), hn::Add(levels(above[k] + x), levels(below[k] + x)), sum);
            hn::StoreU(hn::Round(sum), df, centre + x);
        }
        for (std::size_t p = 1; p <= radius; ++p) {
            std::memcpy(centre - 4 * p, centre, 4 * sizeof(float));
            std::memcpy(centre + values + 4 * (p - 1), centre + values - 4, 4 * sizeof(float));
        }
        std::uint8_t* row = out + y * outStride;
        for (std::size_t x = 0; x < padded; x += lanes) {
            auto sum = hn::Mul(hn::Set(df, weights[0]), hn::LoadU(df, centre + x));
            for (std::size_t k = 1; k <= radius; ++k)
                sum = hn::MulAdd(hn::Set(df, weights[k]),
                                 hn::Add(hn::LoadU(df, centre + x - 4 * k), hn::LoadU(df, centre + x + 4 * k)), sum);
            hn::StoreU(hn::DemoteTo(d8, hn::NearestInt(sum)), d8, row + x);
        }
        if (swapRedBlue) {
#if HWY_TARGET == HWY_SCALAR
            for (std::size_t x = 0; x < values; x += 4)
                std::swap(row[x], row[x + 2]);
#else
            const hn::ScalableTag<std::uint8_t> db;
            alignas(16) static constexpr std::uint8_t kOrder[16] = {2,  1, 0, 3,  6,  5,  4,  7,
                                                                    10, 9, 8, 11, 14, 13, 12, 15};
            const auto order = hn::LoadDup128(db, kOrder);
            for (std::size_t x = 0; x < padded; x += hn::Lanes(db))
                hn::StoreU(hn::TableLookupBytes(hn::LoadU(db, row + x), order), db, row + x);
#endif
        }
    }
}

// NOLINTNEXTLINE(google-readability-namespace-comments)
} // namespace engine_kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace engine_kernels {

HWY_EXPORT(SeparableBlur);

void separableBlur(const std::uint8_t* in, std::size_t inStride, std::size_t width, std::size_t height,
                   std::span<const float> weights, bool swapRedBlue, std::uint8_t* out, std::size_t outStride,
                   float* scratch) {
    if (width == 0 || height == 0 || weights.empty() || weights.size() > kLargestBlurRadius + 1)
        return;
    HWY_DYNAMIC_DISPATCH(SeparableBlur)
    (in, inStride, width, height, weights.data(), weights.size() - 1, swapRedBlue, out, outStride, scratch);
}

} // namespace engine_kernels
#endif
