#pragma once

#include <cstddef>
#include <cstdint>

/// The filter's inner loops over one row, vectorised; the best instruction set is picked at run time.
///
/// Every count is a multiple of kRowPadding and every array holds at least that many elements, so that no loop needs
/// a scalar tail; the kernels over pixels and column sums also take any multiple of kPixelRun. Pixels are little-endian
/// words of 4 bytes; `blueShift` is 0 when byte 0 is blue (BGRA) and 16 when byte 2 is (RGBA). Colours are BT.601
/// limited range.
namespace beauty::kernels {

inline constexpr std::size_t kRowPadding = 64;
/// The most 32-bit lanes of any instruction set.
inline constexpr std::size_t kPixelRun = 16;
/// The chroma of skin: the skin mask weighs each pixel's distance from it.
inline constexpr int kSkinCb = 106;
inline constexpr int kSkinCr = 157;

/// Luma of each pixel; with `chroma`, also Cb at each even index and Cr at the odd one after it, both taken from the
/// even pixel (the top-left pixel of a 2 x 2 block when the row is even).
void pixelsToYuv(const std::uint32_t* pixels, std::size_t count, int blueShift, std::uint8_t* luma,
                 std::uint8_t* chroma);

/// The colour grade as a cube of already converted colours: for each pixel's six high bits a channel, one word of
/// its graded luma (byte 0), Cb (byte 1) and Cr (byte 2), so that one lookup gives a pixel's luma and chroma at once.
/// The cube is indexed by the levels of the pixel's own bytes 0, 1 and 2, whatever colours they hold.
inline constexpr std::size_t gradeSlot(int byte0, int byte1, int byte2) {
    return std::size_t(byte2) << 12 | std::size_t(byte1) << 6 | std::size_t(byte0);
}

/// What pixelsToYuv() gives for each pixel's graded colour, from the cube above.
void gradeToYuv(const std::uint32_t* pixels, std::size_t count, const std::uint32_t* grade, std::uint8_t* luma,
                std::uint8_t* chroma);

/// Pixels from luma and a chroma row of (Cb, Cr) pairs, one pair for each two pixels, or (Cr, Cb) pairs when
/// `crFirst` is set; alpha 255.
void yuvToPixels(const std::uint8_t* luma, const std::uint8_t* chroma, bool crFirst, std::size_t count, int blueShift,
                 std::uint32_t* pixels);

/// The skin weight (0 to 64) of each pixel from a chroma row of (Cb, Cr) pairs: the product of the weights of the
/// pair's distances from the skin reference. `weights` holds the weight of distances 0 to 47; beyond, it is 0.
void skinMask(const std::uint8_t* chroma, std::size_t count, const std::uint8_t* weights, std::uint8_t* mask);

/// Column and window sums keep a sum and a square sum in two arrays of 32-bit words. They add and take away with
/// wrapping, which is exact as long as every result fits its 32 bits, as it does for windows of up to 255 x 255
/// pixels (255 x 255 x 255^2 is below 2^32).
///
/// The column sums of a window of rows, from nothing: sums[i] and squares[i] are the sum and the square sum of
/// rows[k][i] over the rowCount rows (at most 255).
void sumColumns(const std::uint8_t* const* rows, std::size_t rowCount, std::size_t count, std::uint32_t* sums,
                std::uint32_t* squares);

/// Running column sums of a window: adds the entering row's values (and squares) and takes the leaving row's off.
void slideColumns(const std::uint8_t* entering, const std::uint8_t* leaving, std::size_t count, std::uint32_t* sums,
                  std::uint32_t* squares);

/// The sums of windows of 2 radius + 1 columns along a row, for the sums and the square sums alike: sumWindows[i] =
/// sums[i - radius] + ... + sums[i + radius] for i from 0 to count (count a multiple of kPixelRun), so the columns
/// must be readable from -radius to count + radius.
void windowSums(const std::uint32_t* sums, const std::uint32_t* squares, std::size_t count, std::size_t radius,
                std::uint32_t* sumWindows, std::uint32_t* squareWindows);

/// Writes value to out[0] to out[count - 1].
void fillWords(std::uint32_t value, std::size_t count, std::uint32_t* out);

/// Parameters of the smoothing formula for one call.
struct Smoothing {
    std::size_t diameter; ///< 2r + 1
    float inverseArea;    ///< 1 / diameter^2
    float strength;       ///< U
    float varianceBias;   ///< v
};

/// For each pixel, from the sums of its window (windowSums()), read only where the mask is not 0:
/// y = (U mean + x (variance + v)) / (U + variance + v), then blended with x by the skin mask (0 to 64):
/// out = (x (64 - m) + y m) / 64.
void smoothRow(const std::uint32_t* sumWindows, const std::uint32_t* squareWindows, const Smoothing& smoothing,
               const std::uint8_t* luma, const std::uint8_t* mask, std::size_t count, std::uint8_t* out);

} // namespace beauty::kernels
