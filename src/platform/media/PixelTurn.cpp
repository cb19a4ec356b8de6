// Compiled once for each instruction set that Highway targets; turnQuarter picks one at run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/media/PixelTurn.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/cache_control.h>
#include <hwy/highway.h>

#include "platform/media/PixelTurn.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace pixels::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

constexpr int kStrip = 16;
/// Bytes of a turned picture from which it is written past the caches: a core's own cache, and more.
constexpr std::int64_t kLargePicture = 512 * 1024;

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

#if HWY_TARGET != HWY_SCALAR
using Pixels = hn::FixedTag<std::uint32_t, 4>;

/// The four pixels at (x, top) and those of the three rows below, turned: each of their four columns as it runs in
/// the target's row. Clockwise the block is taken from its bottom row up.
struct Block {
    hn::Vec<Pixels> columns[4];

    Block(const Turn& turn, int x, int top) {
        const Pixels d32;
        const hn::Repartition<std::uint64_t, Pixels> d64;
        const int first = turn.clockwise ? top + 3 : top; // the source row whose pixel leads each target run
        const int step = turn.clockwise ? -1 : 1;
        const auto load = [&](int row) {
            return hn::LoadU(d32, reinterpret_cast<const std::uint32_t*>(turn.from(x, row)));
        };
        const auto r0 = load(first);
        const auto r1 = load(first + step);
        const auto r2 = load(first + 2 * step);
        const auto r3 = load(first + 3 * step);
        const auto low01 = hn::BitCast(d64, hn::InterleaveLower(d32, r0, r1));
        const auto low23 = hn::BitCast(d64, hn::InterleaveLower(d32, r2, r3));
        const auto high01 = hn::BitCast(d64, hn::InterleaveUpper(d32, r0, r1));
        const auto high23 = hn::BitCast(d64, hn::InterleaveUpper(d32, r2, r3));
        columns[0] = hn::BitCast(d32, hn::InterleaveLower(d64, low01, low23));
        columns[1] = hn::BitCast(d32, hn::InterleaveUpper(d64, low01, low23));
        columns[2] = hn::BitCast(d32, hn::InterleaveLower(d64, high01, high23));
        columns[3] = hn::BitCast(d32, hn::InterleaveUpper(d64, high01, high23));
    }
};

/// Turns the picture's part of whole blocks of sixteen rows by sixteen pixels. Each block's sixteen target runs of
/// sixteen pixels are written whole, one after another: 64 bytes, a cache line where the target's rows start on one.
/// Written streaming, a line goes to memory without being read in first, which a picture larger than a core's own
/// cache would otherwise do for every line, only to write it over; where the rows cannot take aligned stores, the
/// lines go through the cache as usual.
void TurnWholeLines(const Turn& turn, int columns, int rows) {
    const Pixels d32;
    // Clockwise the runs start at the height less a multiple of sixteen pixels.
    const std::uintptr_t offsets = reinterpret_cast<std::uintptr_t>(turn.target) |
                                   static_cast<std::uintptr_t>(turn.targetStride) |
                                   static_cast<std::uintptr_t>(turn.clockwise ? turn.height * 4 : 0);
    const bool stream = offsets % 16 == 0;
    for (int strip = 0; strip < columns; strip += 16) {
        for (int top = 0; top < rows; top += 16) {
            // Clockwise the block's bottom group of four rows leads each target run.
            for (int x = strip; x < strip + 16; x += 4) {
                const Block blocks[4] = {Block(turn, x, turn.clockwise ? top + 12 : top),
                                         Block(turn, x, turn.clockwise ? top + 8 : top + 4),
                                         Block(turn, x, turn.clockwise ? top + 4 : top + 8),
                                         Block(turn, x, turn.clockwise ? top : top + 12)};
                for (int column = 0; column < 4; ++column) {
                    auto* run = reinterpret_cast<std::uint32_t*>(turn.to(x + column, turn.clockwise ? top + 15 : top));
                    for (int group = 0; group < 4; ++group) {
                        if (stream)
                            hn::Stream(blocks[group].columns[column], d32, run + group * 4);
                        else
                            hn::StoreU(blocks[group].columns[column], d32, run + group * 4);
                    }
                }
            }
        }
    }
    if (stream)
        hwy::FlushStream();
}

/// Turns the source's columns [left, right) of rows [top, rows), all multiples of four, in blocks of four by four,
/// down strips of sixteen columns: each source row's part of the strip is one cache line, and the strip's sixteen
/// target rows fill line by line as the blocks go down.
void TurnBlocks(const Turn& turn, int left, int right, int top, int rows) {
    const Pixels d32;
    for (int strip = left; strip < right; strip += kStrip) {
        const int end = std::min(strip + kStrip, right);
        for (int y = top; y < rows; y += 4) {
            const int first = turn.clockwise ? y + 3 : y;
            for (int x = strip; x < end; x += 4) {
                const Block block(turn, x, y);
                for (int column = 0; column < 4; ++column)
                    hn::StoreU(block.columns[column], d32,
                               reinterpret_cast<std::uint32_t*>(turn.to(x + column, first)));
            }
        }
    }
}
#endif

// NOLINTNEXTLINE(readability-non-const-parameter): the pixels are written through the turn's copy of `target`
void TurnQuarter(const std::uint8_t* source, int sourceStride, std::uint8_t* target, int targetStride, int width,
                 int height, bool clockwise) {
    const Turn turn{source, sourceStride, target, targetStride, width, height, clockwise};
    int y = 0;
#if HWY_TARGET != HWY_SCALAR
    const int columns = width - width % 4;
    const int rows = columns > 0 ? height - height % 4 : 0;
    // A picture larger than a core's own cache is turned in whole lines as far as it goes in blocks of sixteen.
    const bool large = static_cast<std::int64_t>(width) * height * 4 >= kLargePicture;
    const int lineColumns = large ? width - width % 16 : 0;
    const int lineRows = large ? height - height % 16 : 0;
    if (lineColumns > 0 && lineRows > 0) {
        TurnWholeLines(turn, lineColumns, lineRows);
        TurnBlocks(turn, lineColumns, columns, 0, lineRows);
        TurnBlocks(turn, 0, columns, lineRows, rows);
    } else {
        TurnBlocks(turn, 0, columns, 0, rows);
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
