/*
 * Paints a repeatable four-channel test picture and tells tests what lies at a pixel. The
 * constructor asks drawn() for the area of every pixel and colours it, and area() asks the same
 * function again, so answers match the painting. nearEdge() repeats the same width / 8 and height
 * / 4 borders, which have to change together with drawn().
 */
#include "BeautyFixture.h"

#include <algorithm>
#include <cstdlib>

BeautyFixture::BeautyFixture(int width, int height)
    : width(width), height(height), pixels(std::size_t(width) * height * 4) {
    std::uint32_t seed = 12345;
    const auto noise = [&] {
        // The unsigned product wraps by design. The top byte, 0 to 255, taken modulo 25 and less
        // 12 gives grain from -12 to 12.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>(seed >> 24) % 25 - 12;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int b = 128, g = 128, r = 128;
            switch (drawn(x, y)) {
            case Area::Wall:
                b = g = r = 90 + 60 * x / width;
                break;
            case Area::Skin:
                b = 140, g = 172, r = 224;
                break;
            case Area::Hair:
                b = 30, g = 34, r = 40;
                break;
            case Area::Blue:
                b = 200, g = 60, r = 30;
                break;
            }
            // Wall pixels draw no number, so the grain sequence advances only on the other areas.
            const int grain = drawn(x, y) == Area::Wall ? 0 : noise();
            std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::clamp(b + grain, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(g + grain, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp(r + grain, 0, 255));
            p[3] = 255;
        }
    }
}

BeautyFixture::Area BeautyFixture::drawn(int x, int y) const {
    // The bottom quarter is tested first. At 64 x 64, blue fills rows 48 to 63 in columns 8 to 55,
    // hair rows 4 to 15 and skin rows 16 to 47.
    if (y >= height * 3 / 4)
        return x >= width / 8 && x < width * 7 / 8 ? Area::Blue : Area::Wall;
    if (x < width / 8 || x >= width * 7 / 8 || y < height / 16)
        return Area::Wall;
    return y < height / 4 ? Area::Hair : Area::Skin;
}

BeautyFixture::Area BeautyFixture::area(int x, int y, int margin) const {
    const Area here = drawn(x, y);
    // Only offsets -margin, 0 and margin are sampled. The step of at least 1 lets a margin of 0
    // end after one pass.
    for (int dy = -margin; dy <= margin; dy += std::max(margin, 1))
        for (int dx = -margin; dx <= margin; dx += std::max(margin, 1))
            if (drawn(std::clamp(x + dx, 0, width - 1), std::clamp(y + dy, 0, height - 1)) != here)
                return Area::Wall;
    return here;
}

bool BeautyFixture::nearEdge(int x, int y, int distance) const {
    return x >= width / 8 + distance && x < width * 7 / 8 - distance && std::abs(y - height / 4) < distance;
}
