// Writes "adjust.rcl", the beauty filter's colour grade: a 64-level colour cube laid out as a 512 x 512 image, then
// scrambled (see AdjustmentFile.h).
//
// The grade is meant for faces under indoor light: shadows lifted a little and highlights rolled off (a soft
// S-curve that never crushes), a touch of warmth in the mid-tones, and saturation eased back where a colour is
// already strong while pale skin tones keep theirs.

#include "going_live/beauty/AdjustmentFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// A soft S-curve with a lifted black point: 0 -> 0.02, 1 -> 0.985, steepest around the mid-tones.
double tone(double v) {
    const double s = v * v * (3 - 2 * v);
    return 0.02 + 0.965 * (0.7 * v + 0.3 * s);
}

struct Colour {
    double r, g, b;
};

Colour grade(Colour c) {
    // Warmth, strongest in the mid-tones: a little red in, a little blue out.
    const double luma = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    const double mid = 4 * luma * (1 - luma);
    c.r += 0.015 * mid;
    c.b -= 0.02 * mid;

    // Ease strong colours back towards their luma; leave gentle ones alone.
    const double high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    const double saturation = high > 0 ? (high - low) / high : 0;
    const double keep = 1 - 0.18 * saturation * saturation;
    c = {luma + (c.r - luma) * keep, luma + (c.g - luma) * keep, luma + (c.b - luma) * keep};

    return {tone(clamp01(c.r)), tone(clamp01(c.g)), tone(clamp01(c.b))};
}

std::uint8_t level(double v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255));
}

void putLittleEndian(std::uint8_t* out, std::uint32_t word) {
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<std::uint8_t>(word >> (8 * k));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    constexpr int side = beauty::kLookupImageSide;
    std::vector<std::uint8_t> file(beauty::kAdjustmentHeaderBytes + beauty::kLookupImageBytes);
    putLittleEndian(file.data(), beauty::kAdjustmentMagic);
    putLittleEndian(&file[4], side * 4);
    putLittleEndian(&file[8], side);

    std::uint8_t* image = &file[beauty::kAdjustmentHeaderBytes];
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int blue = (y >> 6) * 8 + (x >> 6), green = y & 63, red = x & 63;
            const Colour c = grade({red / 63.0, green / 63.0, blue / 63.0});
            std::uint8_t* pixel = &image[(std::size_t(y) * side + x) * 4];
            pixel[0] = level(c.b);
            pixel[1] = level(c.g);
            pixel[2] = level(c.r);
            pixel[3] = 255;
        }
    }
    beauty::scrambleAdjustment({image, beauty::kLookupImageBytes});

    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
