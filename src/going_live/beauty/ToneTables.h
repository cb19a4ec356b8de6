#pragma once

#include <array>
#include <cstdint>

/// The colour stage's curves: whitening and rosy curves built from two fixed base curves. The 64-level colour cube
/// of the lookup image of "adjust.rcl" goes through them too (see CFastEdgePreserved::buildToneTables()).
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

} // namespace beauty
