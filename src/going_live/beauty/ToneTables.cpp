/*
 * Builds the 256-entry tone curves from two sets of 17 nodes. Each node set is interpolated once
 * into a full-strength base curve; buildCurves() then blends the bases with the identity by the
 * given strengths and chains them for green, so that one lookup applies both the rosy pull and the
 * whitening.
 */
#include "going_live/beauty/ToneTables.h"

#include <algorithm>
#include <cmath>

namespace beauty {
namespace {

constexpr std::array<int, 17> kNodes = {0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240, 255};
constexpr std::array<int, 17> kWhiteningNodes = {0,   21,  43,  64,  84,  104, 123, 140, 157,
                                                 172, 186, 200, 212, 223, 234, 245, 255};
constexpr std::array<int, 17> kRosyNodes = {0, 10, 21, 31, 42, 54, 67, 81, 96, 112, 130, 149, 169, 190, 212, 234, 255};

// A smooth curve through the nodes that never turns back (monotone cubic Hermite interpolation with the slopes
// limited as Fritsch and Carlson proposed), rounded to whole levels and kept on its side of the identity.
Curve interpolate(const std::array<int, 17>& values, bool aboveIdentity) {
    constexpr std::size_t n = kNodes.size();
    std::array<double, n - 1> secant{};
    for (std::size_t k = 0; k + 1 < n; ++k)
        secant[k] = double(values[k + 1] - values[k]) / (kNodes[k + 1] - kNodes[k]);
    std::array<double, n> slope{};
    slope[0] = secant[0];
    slope[n - 1] = secant[n - 2];
    // Averages the neighbouring secants; a change of direction or a flat side gives slope 0, so
    // the curve cannot overshoot the node.
    for (std::size_t k = 1; k + 1 < n; ++k)
        slope[k] = secant[k - 1] * secant[k] <= 0 ? 0 : (secant[k - 1] + secant[k]) / 2;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (secant[k] == 0) {
            slope[k] = slope[k + 1] = 0;
            continue;
        }
        const double a = slope[k] / secant[k], b = slope[k + 1] / secant[k];
        // Scales both end slopes back to length 3, which keeps the segment monotone. The next
        // segment then starts from the reduced slope[k + 1].
        if (const double length = std::hypot(a, b); length > 3) {
            slope[k] = 3 * a / length * secant[k];
            slope[k + 1] = 3 * b / length * secant[k];
        }
    }
    Curve curve{};
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const double h = kNodes[k + 1] - kNodes[k];
        // Inner nodes are computed by both adjoining segments, with the same result: the node's
        // value.
        for (int x = kNodes[k]; x <= kNodes[k + 1]; ++x) {
            const double t = (x - kNodes[k]) / h, t2 = t * t, t3 = t2 * t;
            const double y = (2 * t3 - 3 * t2 + 1) * values[k] + (t3 - 2 * t2 + t) * h * slope[k] +
                             (-2 * t3 + 3 * t2) * values[k + 1] + (t3 - t2) * h * slope[k + 1];
            const int level = std::clamp(static_cast<int>(std::lround(y)), 0, 255);
            curve[x] = static_cast<std::uint8_t>(aboveIdentity ? std::max(level, x) : std::min(level, x));
        }
    }
    return curve;
}

} // namespace

const Curve& whiteningBase() {
    static const Curve curve = interpolate(kWhiteningNodes, true);
    return curve;
}

const Curve& rosyBase() {
    static const Curve curve = interpolate(kRosyNodes, false);
    return curve;
}

ToneCurves buildCurves(int whiten, int rosy) {
    // Strengths must be 0 to 100, which map to weights 0 (identity) to 256 (full base curve); 50
    // gives 128, and whiten[16] = (16 * 128 + 128 * 21) >> 8 = 18.
    const int w = whiten * 256 / 100;
    const int rr = rosy * 256 / 100;
    const Curve& t1 = whiteningBase();
    const Curve& t2 = rosyBase();
    ToneCurves curves;
    for (int x = 0; x < 256; ++x)
        curves.whiten[x] = static_cast<std::uint8_t>((x * (256 - w) + w * t1[x]) >> 8);
    for (int x = 0; x < 256; ++x) {
        // Even full strength goes only halfway to the rosy base. With rosy 9, rr is 23; x = 128
        // has base 96 and midpoint 112, so p = 126 and green[128] takes whiten[126].
        const int p = (x * (256 - rr) + rr * ((x + t2[x]) >> 1)) >> 8;
        curves.green[x] = curves.whiten[p];
    }
    return curves;
}

} // namespace beauty
