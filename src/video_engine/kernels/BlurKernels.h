#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

/// The engine's convolutions on the processor, vectorised; the best instruction set is picked at run time. A
/// software renderer fetches each tap of a blur as a texture read of its own, which costs it many times what a
/// vector loop over the same rows does.
namespace engine_kernels {

/// Rows of pixels are read and written in steps of this many bytes: every row must hold that many more bytes than
/// its pixels' rounded up to it, and strides must be multiples of it.
inline constexpr std::size_t kBlurRowPadding = 64;

/// The widest kernel's half: every sigma the blur takes needs fewer taps than this.
inline constexpr std::size_t kLargestBlurRadius = 127;

/// The bytes a row of `width` four-byte pixels takes, rounded up to kBlurRowPadding.
constexpr std::size_t paddedRowBytes(std::size_t width) {
    return (width * 4 + kBlurRowPadding - 1) / kBlurRowPadding * kBlurRowPadding;
}

/// The 16-bit values of working space that `separableBlur` needs for rows of `width` pixels and a kernel of `radius`.
constexpr std::size_t blurScratchValues(std::size_t width, std::size_t radius) {
    return paddedRowBytes(width) + 8 * radius + 2 * kBlurRowPadding;
}

/// Blurs four-channel 8-bit pixels with the symmetric kernel `weights` (w0 .. wR, w0 the centre; the whole kernel
/// adds up to 1), first down the columns and then along the rows, each channel on its own. Pixels past an edge repeat
/// the edge, and the first stage's result is rounded to whole levels before the second, as a texture between two
/// draws holds it. The taps add up in 16-bit lanes with six bits below a level, each product rounded there: a kernel
/// of R + 1 weights strays at most (R + 1) / 128 of a level from the exact sum before the sum is rounded. With
/// `swapRedBlue`, bytes 0 and 2 of each output pixel trade places. `in` and `out` may not overlap; rows lie `inStride`
/// and `outStride` bytes apart. A kernel past kLargestBlurRadius does nothing.
void separableBlur(const std::uint8_t* in, std::size_t inStride, std::size_t width, std::size_t height,
                   std::span<const float> weights, bool swapRedBlue, std::uint8_t* out, std::size_t outStride,
                   std::int16_t* scratch);

} // namespace engine_kernels
