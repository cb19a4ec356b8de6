#pragma once

#include <array>
#include <cstdint>
#include <span>

/// The colour stage's tables: whitening and rosy curves built from two fixed base curves, and a 64-level colour cube
/// built from the lookup image of "adjust.rcl".
namespace beauty {

using Curve = std::array<std::uint8_t, 256>;

inline constexpr int kCubeLevels = 64;
inline constexpr std::size_t kCubeEntries = std::size_t{kCubeLevels} * kCubeLevels * kCubeLevels;

/// The brightening base curve: rising from 0 to 255, never below the identity.
const Curve& whiteningBase();
/// The darkening base curve of the rosy tint: rising from 0 to 255, never above the identity.
const Curve& rosyBase();

struct ToneCurves {
    Curve whiten; ///< For blue and red.
    Curve green;  ///< The rosy pull on green, then whitening.
};

/// Whiten and rosy run from 0 to 100.
ToneCurves buildCurves(int whiten, int rosy);

/// The cube entry for (blue level, green level, red level) at index blue * 4096 + green * 64 + red, as a pixel word
/// (byte 0 first, alpha 255) in BGRA order, or RGBA order when `rgba` is set. The image is 512 x 512 pixels of 4
/// bytes, 8 x 8 tiles of 64 x 64: row y, column x holds blue level (y / 64) * 8 + x / 64, green y % 64, red x % 64.
void buildCube(std::span<const std::uint8_t> image, const ToneCurves& curves, bool rgba,
               std::span<std::uint32_t, kCubeEntries> cube);

} // namespace beauty
