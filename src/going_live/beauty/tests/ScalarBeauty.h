#pragma once

#include <cstdint>
#include <vector>

/// The beauty filter written the plain way, one pixel at a time, straight from its description: the vector core is
/// checked against it.
namespace scalar_beauty {

struct Settings {
    int whiten = 50;
    int smoothRadius = 20;
    int softenSkin = 1000;
    int lookupStrength = 100;
    int rosy = 9;
    int varCorrect = 20;
    bool rgba = false; ///< Bytes 0 and 2 swap roles.
};

struct Result {
    std::vector<std::uint8_t> luma;   ///< After smoothing and the skin blend, one byte a pixel.
    std::vector<std::uint8_t> chroma; ///< Cb, Cr per 2 x 2 block, rows of width bytes.
};

/// `image` is the unscrambled lookup image, or empty when the grade could not be loaded (no colour stage then).
Result filter(const std::vector<std::uint8_t>& input, int width, int height, const Settings& settings,
              const std::vector<std::uint8_t>& image);

/// The 4 bytes of a pixel from luma and its block's chroma, in the settings' channel order.
void toPixel(int y, int cb, int cr, bool rgba, std::uint8_t* pixel);

} // namespace scalar_beauty
