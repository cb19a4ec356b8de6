// Compiled once for each instruction set that Highway targets; the public function at the bottom picks one at run
// time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "video_engine/kernels/BlurKernels.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "video_engine/kernels/BlurKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace engine_kernels::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using Di = hn::ScalableTag<std::int16_t>;
using D8 = hn::Rebind<std::uint8_t, Di>;

/// Levels in 16-bit lanes, times 64: the six bits below a level keep the weighted taps' rounding small.
HWY_INLINE hn::Vec<Di> scaled(hn::Vec<Di> levels) {
    return hn::ShiftLeft<6>(levels);
}

/// A sum of weighted taps, times 64, back to whole levels.
HWY_INLINE hn::Vec<Di> rounded(hn::Vec<Di> sum) {
    return hn::ShiftRight<6>(hn::Add(sum, hn::Set(Di(), 32)));
}

void SeparableBlur(const std::uint8_t* in, std::size_t inStride, std::size_t width, std::size_t height,
                   const std::int16_t* weights, std::size_t radius, bool swapRedBlue, std::uint8_t* out,
                   std::size_t outStride, std::int16_t* scratch) {
    const Di di;
    const D8 d8;
    const std::size_t lanes = hn::Lanes(di);
    const std::size_t values = width * 4, padded = paddedRowBytes(width);
    const std::size_t last = height - 1;
    const auto load = [&](const std::uint8_t* bytes) { return hn::PromoteTo(di, hn::LoadU(d8, bytes)); };
    // One row of the first stage's result in whole levels times 64 (two of them still fit a lane), with `radius`
    // pixels repeated past each end.
    std::int16_t* centre = scratch + 4 * radius;
    // The rows above and below the one being blurred, the edge rows repeated past the ends.
    const std::uint8_t* above[kLargestBlurRadius + 1];
    const std::uint8_t* below[kLargestBlurRadius + 1];
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* middle = in + y * inStride;
        for (std::size_t k = 1; k <= radius; ++k) {
            above[k] = in + (y >= k ? y - k : 0) * inStride;
            below[k] = in + std::min(y + k, last) * inStride;
        }
        // Four vectors at a time share each tap's weight and rows, and their sums add up side by side; wider vectors
        // than a row's padding finish one at a time.
        std::size_t x = 0;
        for (; x + 4 * lanes <= padded; x += 4 * lanes) {
            const std::size_t x1 = x + lanes, x2 = x + 2 * lanes, x3 = x + 3 * lanes;
            const auto w0 = hn::Set(di, weights[0]);
            auto sum0 = hn::MulFixedPoint15(scaled(load(middle + x)), w0);
            auto sum1 = hn::MulFixedPoint15(scaled(load(middle + x1)), w0);
            auto sum2 = hn::MulFixedPoint15(scaled(load(middle + x2)), w0);
            auto sum3 = hn::MulFixedPoint15(scaled(load(middle + x3)), w0);
            for (std::size_t k = 1; k <= radius; ++k) {
                // Two taps of one weight share a product: their sum, at most 510 levels, still fits times 64.
                const auto w = hn::Set(di, weights[k]);
                const std::uint8_t* a = above[k];
                const std::uint8_t* b = below[k];
                sum0 = hn::Add(sum0, hn::MulFixedPoint15(scaled(hn::Add(load(a + x), load(b + x))), w));
                sum1 = hn::Add(sum1, hn::MulFixedPoint15(scaled(hn::Add(load(a + x1), load(b + x1))), w));
                sum2 = hn::Add(sum2, hn::MulFixedPoint15(scaled(hn::Add(load(a + x2), load(b + x2))), w));
                sum3 = hn::Add(sum3, hn::MulFixedPoint15(scaled(hn::Add(load(a + x3), load(b + x3))), w));
            }
            hn::StoreU(scaled(rounded(sum0)), di, centre + x);
            hn::StoreU(scaled(rounded(sum1)), di, centre + x1);
            hn::StoreU(scaled(rounded(sum2)), di, centre + x2);
            hn::StoreU(scaled(rounded(sum3)), di, centre + x3);
        }
        for (; x < padded; x += lanes) {
            auto sum = hn::MulFixedPoint15(scaled(load(middle + x)), hn::Set(di, weights[0]));
            for (std::size_t k = 1; k <= radius; ++k)
                sum = hn::Add(sum, hn::MulFixedPoint15(scaled(hn::Add(load(above[k] + x), load(below[k] + x))),
                                                       hn::Set(di, weights[k])));
            hn::StoreU(scaled(rounded(sum)), di, centre + x);
        }
        for (std::size_t p = 1; p <= radius; ++p) {
            std::memcpy(centre - 4 * p, centre, 4 * sizeof(std::int16_t));
            std::memcpy(centre + values + 4 * (p - 1), centre + values - 4, 4 * sizeof(std::int16_t));
        }
        std::uint8_t* row = out + y * outStride;
        for (x = 0; x + 4 * lanes <= padded; x += 4 * lanes) {
            const std::int16_t* at = centre + x;
            const std::size_t x1 = lanes, x2 = 2 * lanes, x3 = 3 * lanes;
            const auto w0 = hn::Set(di, weights[0]);
            auto sum0 = hn::MulFixedPoint15(hn::LoadU(di, at), w0);
            auto sum1 = hn::MulFixedPoint15(hn::LoadU(di, at + x1), w0);
            auto sum2 = hn::MulFixedPoint15(hn::LoadU(di, at + x2), w0);
            auto sum3 = hn::MulFixedPoint15(hn::LoadU(di, at + x3), w0);
            for (std::size_t k = 1; k <= radius; ++k) {
                const auto w = hn::Set(di, weights[k]);
                const std::int16_t* left = at - 4 * k;
                const std::int16_t* right = at + 4 * k;
                sum0 = hn::Add(sum0, hn::MulFixedPoint15(hn::Add(hn::LoadU(di, left), hn::LoadU(di, right)), w));
                sum1 =
                    hn::Add(sum1, hn::MulFixedPoint15(hn::Add(hn::LoadU(di, left + x1), hn::LoadU(di, right + x1)), w));
                sum2 =
                    hn::Add(sum2, hn::MulFixedPoint15(hn::Add(hn::LoadU(di, left + x2), hn::LoadU(di, right + x2)), w));
                sum3 =
                    hn::Add(sum3, hn::MulFixedPoint15(hn::Add(hn::LoadU(di, left + x3), hn::LoadU(di, right + x3)), w));
            }
            hn::StoreU(hn::DemoteTo(d8, rounded(sum0)), d8, row + x);
            hn::StoreU(hn::DemoteTo(d8, rounded(sum1)), d8, row + x + x1);
            hn::StoreU(hn::DemoteTo(d8, rounded(sum2)), d8, row + x + x2);
            hn::StoreU(hn::DemoteTo(d8, rounded(sum3)), d8, row + x + x3);
        }
        for (; x < padded; x += lanes) {
            auto sum = hn::MulFixedPoint15(hn::LoadU(di, centre + x), hn::Set(di, weights[0]));
            for (std::size_t k = 1; k <= radius; ++k)
                sum = hn::Add(sum, hn::MulFixedPoint15(
                                       hn::Add(hn::LoadU(di, centre + x - 4 * k), hn::LoadU(di, centre + x + 4 * k)),
                                       hn::Set(di, weights[k])));
            hn::StoreU(hn::DemoteTo(d8, rounded(sum)), d8, row + x);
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
                   std::int16_t* scratch) {
    if (width == 0 || height == 0 || weights.empty() || weights.size() > kLargestBlurRadius + 1)
        return;
    // The weights in 15 fractional bits, the centre taking what rounding left over, so that a flat picture stays
    // exactly as it is.
    std::int16_t fixed[kLargestBlurRadius + 1];
    int rest = 1 << 15;
    for (std::size_t k = weights.size() - 1; k >= 1; --k) {
        fixed[k] = static_cast<std::int16_t>(std::lround(weights[k] * 32768.0F));
        rest -= 2 * fixed[k];
    }
    fixed[0] = static_cast<std::int16_t>(std::min(rest, 32767));
    HWY_DYNAMIC_DISPATCH(SeparableBlur)
    (in, inStride, width, height, fixed, weights.size() - 1, swapRedBlue, out, outStride, scratch);
}

} // namespace engine_kernels
#endif
