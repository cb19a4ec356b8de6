/*
 * Computes the expected luma and chroma of a filtered picture with plain loops. filter() copies
 * the input, grades the colours through colourStage(), converts to luma and chroma, then smooths
 * the luma in proportion to its local variance and blends that in where the chroma is close to
 * skin. toPixel() is the separate way back to four bytes. Nothing is kept between calls.
 */
#include "ScalarBeauty.h"

#include "going_live/beauty/ToneTables.h"

#include <algorithm>
#include <cstdlib>

namespace scalar_beauty {
namespace {

// 64 up to a distance of 12 from the skin reference, then a Gaussian fall to 0.
int skinWeight(int d) {
    // Covers distances 13 to 47, hence the d - 13 index: 20 reads fall[7], which is 49.
    constexpr int fall[] = {63, 63, 61, 60, 58, 55, 52, 49, 46, 43, 39, 36, 33, 29, 26, 23, 20, 18,
                            15, 13, 11, 9,  8,  6,  5,  4,  3,  2,  2,  1,  1,  1,  0,  0,  0};
    return d <= 12 ? 64 : d < 48 ? fall[d - 13] : 0;
}

void colourStage(std::uint8_t* p, const Settings& s, const beauty::ToneCurves& curves,
                 const std::vector<std::uint8_t>& image) {
    const int bi = s.rgba ? 2 : 0, ri = s.rgba ? 0 : 2;
    // The three branches exclude each other. A looked-up colour still passes through the tone
    // curves, and lookupStrength serves only as a switch here.
    if (s.lookupStrength > 0) {
        // Six bits a channel address the 512 x 512 image. Blue 140, green 172, red 224 become 35,
        // 43, 56, so y = 4 * 64 + 43 = 299 and x = 3 * 64 + 56 = 248.
        const int blue = p[bi] >> 2, green = p[1] >> 2, red = p[ri] >> 2;
        const int y = (blue / 8) * 64 + green, x = (blue % 8) * 64 + red;
        // The image stores blue, green, red in that order whatever the picture's own order is.
        const std::uint8_t* q = &image[(std::size_t(y) * 512 + x) * 4];
        p[bi] = curves.whiten[q[0]];
        p[1] = curves.green[q[1]];
        p[ri] = curves.whiten[q[2]];
        p[3] = 255;
    } else if (s.whiten > 0) {
        p[bi] = curves.whiten[p[bi]];
        p[1] = curves.green[p[1]];
        p[ri] = curves.whiten[p[ri]];
        p[3] = 255;
    } else if (s.rosy > 0) {
        p[1] = curves.green[p[1]];
    }
}

} // namespace

void toPixel(int y, int cb, int cr, bool rgba, std::uint8_t* pixel) {
    const int c = y - 16, d = cb - 128, e = cr - 128;
    // Drops the six fraction bits; the + 32 in each sum rounds. The clamp is needed: luma 235 with
    // neutral chroma gives 16457 >> 6 = 257.
    const auto level = [](int v) { return static_cast<std::uint8_t>(std::clamp(v >> 6, 0, 255)); };
    pixel[rgba ? 0 : 2] = level(75 * c + 102 * e + 32);
    pixel[1] = level(75 * c - 25 * d - 52 * e + 32);
    pixel[rgba ? 2 : 0] = level(75 * c + 129 * d + 32);
    pixel[3] = 255;
}

Result filter(const std::vector<std::uint8_t>& input, int width, int height, const Settings& s,
              const std::vector<std::uint8_t>& image) {
    std::vector<std::uint8_t> pixels = input;
    if (!image.empty()) {
        const beauty::ToneCurves curves = beauty::buildCurves(s.whiten, s.rosy);
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            colourStage(&pixels[i], s, curves, image);
    }

    const int bi = s.rgba ? 2 : 0, ri = s.rgba ? 0 : 2;
    std::vector<int> luma(std::size_t(width) * height);
    // The chroma layout takes an even width and height: one pair for each 2 x 2 block.
    Result result{std::vector<std::uint8_t>(luma.size()), std::vector<std::uint8_t>(std::size_t(width) * height / 2)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
            const int r = p[ri], g = p[1], b = p[bi];
            // Yields 16 for black and 235 for white.
            luma[y * width + x] = ((66 * r + 129 * g + 25 * b + 128) >> 8) + 16;
            // Chroma comes from the block's top left pixel, not from an average.
            if (y % 2 == 0 && x % 2 == 0) {
                result.chroma[y / 2 * width + x] =
                    static_cast<std::uint8_t>(((112 * b - 74 * g - 38 * r + 128) >> 8) + 128);
                result.chroma[y / 2 * width + x + 1] =
                    static_cast<std::uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
            }
        }
    }

    // Rounds up to a multiple of 8, less one: 20 gives 23, a window of 47 x 47. A setting of 0
    // gives -1 and takes the unsmoothed return below.
    const int radius = (s.smoothRadius + 7) / 8 * 8 - 1;
    const int strength = static_cast<int>(0.6f * static_cast<float>(s.softenSkin));
    if (strength <= 0 || radius <= 0) {
        std::copy(luma.begin(), luma.end(), result.luma.begin());
        return result;
    }
    // Less softening raises the bias and so keeps more of the pixel: with varCorrect 20,
    // softenSkin 300 gives 84 and 1000 gives 0.
    const float bias = static_cast<float>(s.varCorrect * ((1000 - s.softenSkin) * 600)) / 1000 / 100;
    const int diameter = 2 * radius + 1;
    const auto area = static_cast<float>(diameter * diameter);
    // Coordinates outside the picture repeat its border, so the window always holds diameter *
    // diameter samples.
    const auto at = [&](int x, int y) {
        return luma[std::clamp(y, 0, height - 1) * width + std::clamp(x, 0, width - 1)];
    };
    // The window is summed in columns first and then across them, in integers, so rounding starts
    // only at the division.
    std::vector<std::int64_t> columnSums(width), columnSquares(width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            columnSums[x] = columnSquares[x] = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int v = at(x, y + k);
                columnSums[x] += v;
                columnSquares[x] += v * v;
            }
        }
        for (int x = 0; x < width; ++x) {
            std::int64_t sum = 0, squares = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int column = std::clamp(x + k, 0, width - 1);
                sum += columnSums[column];
                squares += columnSquares[column];
            }
            const float mean = static_cast<float>(sum) / area;
            // Float rounding can push a flat window slightly below zero.
            const float variance = std::max(static_cast<float>(squares) / area - mean * mean, 0.0f);
            const int own = luma[y * width + x];
            const float spread = variance + bias;
            // A weighted mean: a flat window with no bias gives the local mean, strong texture
            // keeps the pixel, and a spread equal to strength lands halfway. The positive strength
            // keeps the divisor above zero.
            const int smoothed =
                static_cast<int>((static_cast<float>(strength) * mean + static_cast<float>(own) * spread) /
                                 (static_cast<float>(strength) + spread));
            const int block = y / 2 * width + x / 2 * 2;
            // Both weights reach 64, and 64 * 64 >> 6 is 64 again; either one at 0 leaves the
            // pixel unsmoothed. Red 224, green 172, blue 140 has chroma 106 and 153, so it is
            // smoothed in full.
            const int mask = skinWeight(std::abs(result.chroma[block] - 106)) *
                                 skinWeight(std::abs(result.chroma[block + 1] - 157)) >>
                             6;
            result.luma[y * width + x] = static_cast<std::uint8_t>((own * (64 - mask) + smoothed * mask) >> 6);
        }
    }
    return result;
}

} // namespace scalar_beauty
