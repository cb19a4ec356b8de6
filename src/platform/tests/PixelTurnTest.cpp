#include "platform/media/PixelTurn.h"

#include <gtest/gtest.h>
#include <libyuv/rotate_argb.h>

#include <vector>

namespace {

// Each turn gives the bytes of libyuv's own, for sizes on and off the blocks of four and of sixteen, and for rows
// padded past the picture (whose padding stays untouched). The large pictures go in whole lines: written past the
// caches where the rows take aligned stores (640 x 368 both ways, 641 x 367 anticlockwise) and through them where
// they do not (641 x 367 clockwise, 660 x 400).
TEST(PixelTurn, TurnsAsLibyuvDoesForEverySizeAndStride) {
    struct Case {
        int width, height, sourcePadding, targetPadding;
    };
    for (const Case c : {Case{640, 368, 0, 0}, Case{641, 367, 12, 4}, Case{660, 400, 8, 6}, Case{5, 3, 0, 8},
                         Case{1, 1, 4, 0}, Case{4, 4, 0, 0}, Case{3, 9, 8, 12}}) {
        const int sourceStride = c.width * 4 + c.sourcePadding;
        const int targetStride = c.height * 4 + c.targetPadding;
        std::vector<std::uint8_t> source(static_cast<std::size_t>(sourceStride) * c.height);
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<std::uint8_t>(i * 7 + i / 11);
        for (const bool clockwise : {true, false}) {
            std::vector<std::uint8_t> ours(static_cast<std::size_t>(targetStride) * c.width, 0xEE);
            std::vector<std::uint8_t> theirs(ours);
            pixels::turnQuarter(source.data(), sourceStride, ours.data(), targetStride, c.width, c.height, clockwise);
            libyuv::ARGBRotate(source.data(), sourceStride, theirs.data(), targetStride, c.width, c.height,
                               clockwise ? libyuv::kRotate90 : libyuv::kRotate270);
            EXPECT_EQ(ours, theirs) << c.width << " x " << c.height << (clockwise ? " clockwise" : " anticlockwise");
        }
    }
}

} // namespace
