#pragma once

// The layout of "adjust.rcl", the filter's colour grade, shared by its reader (CBeautyResourceLoader) and its
// generator (maker/main.cpp).
//
//   offset 0   int32  kAdjustmentMagic ("RCL1"); the reader ignores it
//   offset 4   int32  A = bytes per row of the lookup image (2048)
//   offset 8   int32  B = rows of the lookup image (512)
//   offset 12  A x B  the lookup image, scrambled
//
// Integers are little-endian. The reader requires A x B to be exactly kLookupImageBytes.
//
// Scrambling: every 4 bytes of the payload, taken as a little-endian word, are XORed with the next value of a
// 32-bit xorshift generator (shifts 13, 17, 5) started from kAdjustmentSeed; the word index is also mixed in so that
// runs of equal pixels do not show as a repeating pattern. XOR makes the scheme its own inverse: scrambling twice
// gives back the plain image. It hides the grade from casual copying; it is not a cipher.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace beauty {

inline constexpr int kLookupImageSide = 512;
inline constexpr std::size_t kLookupImageBytes = std::size_t{kLookupImageSide} * kLookupImageSide * 4;
inline constexpr std::size_t kAdjustmentHeaderBytes = 12;
inline constexpr std::uint32_t kAdjustmentMagic = 0x314C4352; // "RCL1" read as a little-endian word
inline constexpr std::uint32_t kAdjustmentSeed = 0x6D6F7069;

/// Scrambles or unscrambles (the same operation) a payload in place; its length must be a multiple of 4.
inline void scrambleAdjustment(std::span<std::uint8_t> payload) {
    std::uint32_t state = kAdjustmentSeed;
    for (std::size_t i = 0; i + 4 <= payload.size(); i += 4) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const std::uint32_t key = state ^ static_cast<std::uint32_t>(i * 0x9E3779B1u);
        if constexpr (std::endian::native == std::endian::little) {
            std::uint32_t word;
            std::memcpy(&word, &payload[i], 4);
            word ^= key;
            std::memcpy(&payload[i], &word, 4);
        } else {
            for (std::size_t k = 0; k < 4; ++k)
                payload[i + k] ^= static_cast<std::uint8_t>(key >> (8 * k));
        }
    }
}

} // namespace beauty
