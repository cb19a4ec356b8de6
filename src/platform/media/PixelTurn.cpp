// Compiled once for each instruction set that Highway targets; turnQuarter picks one at run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/media/PixelTurn.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "platform/media/PixelTurn.h"

#include <cstddef>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace pixels::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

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
    for (; y + 4 <= height; y += 4) {
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            // The block's four rows, ordered so that each of its columns comes out as the target's row runs:
            // clockwise from the bottom row up.
            const auto r0 = load(x, clockwise ? y + 3 : y);
            const auto r1 = load(x, clockwise ? y + 2 : y + 1);
            const auto r2 = load(x, clockwise ? y + 1 : y + 2);
            const auto r3 = load(x, clockwise ? y : y + 3);
            const auto low01 = hn::BitCast(d64, hn::InterleaveLower(d32, r0, r1));
            const auto low23 = hn::BitCast(d64, hn::InterleaveLower(d32, r2, r3));
            const auto high01 = hn::BitCast(d64, hn::InterleaveUpper(d32, r0, r1));
            const auto high23 = hn::BitCast(d64, hn::InterleaveUpper(d32, r2, r3));
            const int first = clockwise ? y + 3 : y; // the source row whose pixel leads each target run
            const auto store = [&](auto column, int at) {
                hn::StoreU(hn::BitCast(d32, column), d32, reinterpret_cast<std::uint32_t*>(turn.to(at, first)));
            };
            store(hn::InterleaveLower(d64, low01, low23), x);
            store(hn::InterleaveUpper(d64, low01, low23), x + 1);
            store(hn::InterleaveLower(d64, high01, high23), x + 2);
            store(hn::InterleaveUpper(d64, high01, high23), x + 3);
        }
        for (; x < width; ++x)
            for (int row = y; row < y + 4; ++row)
                turn.copy(x, row);
    }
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
