// Compiled once for each instruction set that Highway targets; turnQuarter picks one at run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/media/PixelTurn.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "platform/media/PixelTurn.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace pixels::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

constexpr int kStrip = 16;

struct Turn {
    const std::uint8_t* source;
    int sourceStride;
    std::uint8_t* target;
    int targetStride;
    int width;
    int height;
    bool clockwise;

    const std::uint8_t* from(int x, int y) const {
        return source + static_cast<std::ptrdiff_t>(y) * sourceStride + static_cast<std::ptrdiff_t>(x) * 4;
    }
    /// Where the source's pixel at (x, y) goes.
    std::uint8_t* to(int x, int y) const {
        const int row = clockwise ? x : width - 1 - x;
        const int column = clockwise ? height - 1 - y : y;
        return target + static_cast<std::ptrdiff_t>(row) * targetStride + static_cast<std::ptrdiff_t>(column) * 4;
    }
    void copy(int x, int y) const { std::memcpy(to(x, y), from(x, y), 4); }
};

// NOLINTNEXTLINE(readability-non-const-parameter): the pixels are written through the turn's copy of `target`
void TurnQuarter(const std::uint8_t* source, int sourceStride, std::uint8_t* target, int targetStride, int width,
                 int height, bool clockwise) {
    const Turn turn{source, sourceStride, target, targetStride, width, height, clockwise};
    int y = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::FixedTag<std::uint32_t, 4> d32;
    const hn::Repartition<std::uint64_t, decltype(d32)> d64;
    const auto load = [&](int x, int row) {
        return hn::LoadU(d32, reinterpret_cast<const std::uint32_t*>(turn.from(x, row)));
    };
    // Columns are taken a strip of sixteen pixels at a time down the whole height: each source row's part of the
    // strip is one cache line, and the strip's sixteen target rows fill line by line as the blocks go down.
    const int columns = width - width % 4;
    const int rows = columns > 0 ? height - height % 4 : 0;
    for (int strip = 0; strip < columns; strip += kStrip) {
        const int end = std::min(strip + kStrip, columns);
        for (int top = 0; top < rows; top += 4) {
            // Each block's four rows, ordered so that each of its columns comes out as the target's row runs:
            // clockwise from the bottom row up.
            const int first = clockwise ? top + 3 : top; // the source row whose pixel leads each target run
            const int step = clockwise ? -1 : 1;
            for (int x = strip; x < end; x += 4) {
                const auto r0 = load(x, first);
                const auto r1 = load(x, first + step);
                const auto r2 = load(x, first + 2 * step);
                const auto r3 = load(x, first + 3 * step);
                const auto low01 = hn::BitCast(d64, hn::InterleaveLower(d32, r0, r1));
                const auto low23 = hn::BitCast(d64, hn::InterleaveLower(d32, r2, r3));
                const auto high01 = hn::BitCast(d64, hn::InterleaveUpper(d32, r0, r1));
                const auto high23 = hn::BitCast(d64, hn::InterleaveUpper(d32, r2, r3));
                const auto store = [&](auto column, int at) {
                    hn::StoreU(hn::BitCast(d32, column), d32, reinterpret_cast<std::uint32_t*>(turn.to(at, first)));
                };
                store(hn::InterleaveLower(d64, low01, low23), x);
                store(hn::InterleaveUpper(d64, low01, low23), x + 1);
                store(hn::InterleaveLower(d64, high01, high23), x + 2);
                store(hn::InterleaveUpper(d64, high01, high23), x + 3);
            }
        }
    }
    // The columns right of the last whole block, then below it the rows left over.
    for (int row = 0; row < rows; ++row)
        for (int x = columns; x < width; ++x)
            turn.copy(x, row);
    y = rows;
#endif
    for (; y < height; ++y)
        for (int x = 0; x < width; ++x)
            turn.copy(x, y);
}

} // namespace pixels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixels {

HWY_EXPORT(TurnQuarter);

void turnQuarter(const std::uint8_t* source, int sourceStride, std::uint8_t* target, int targetStride, int width,
                 int height, bool clockwise) {
    HWY_DYNAMIC_DISPATCH(TurnQuarter)(source, sourceStride, target, targetStride, width, height, clockwise);
}

} // namespace pixels
#endif
