#pragma once

#include <cstdint>
#include <limits>

/// A time on the engine's clock: a rational value over a timescale, which may also be invalid or indefinite.
/// Ordering follows the media convention: an invalid time equals another invalid time and is greater than every
/// valid time.
struct FrameTime {
    enum Flags : std::uint32_t { Valid = 0x1, Indefinite = 0x10 };

    std::int64_t value = 0;
    std::int32_t timescale = 0;
    std::uint32_t flags = 0;

    static constexpr FrameTime make(std::int64_t value, std::int32_t timescale) { return {value, timescale, Valid}; }
    static constexpr FrameTime zero() { return make(0, 1); }
    static constexpr FrameTime indefinite() { return {0, 0, Valid | Indefinite}; }
    static constexpr FrameTime invalid() { return {}; }
    static FrameTime fromSeconds(double seconds, std::int32_t timescale = 600) {
        return make(static_cast<std::int64_t>(seconds * timescale), timescale);
    }

    constexpr bool isValid() const { return (flags & Valid) != 0; }
    /// Still sources deliver their frames at this time; many-input filters count such an input as always ready.
    constexpr bool isIndefinite() const { return (flags & (Valid | Indefinite)) == (Valid | Indefinite); }
    double seconds() const {
        if (!isValid() || isIndefinite() || timescale == 0)
            return std::numeric_limits<double>::quiet_NaN();
        return static_cast<double>(value) / timescale;
    }
    /// -1, 0 or 1.
    static int compare(const FrameTime& a, const FrameTime& b) {
        const bool aNumeric = a.isValid() && !a.isIndefinite() && a.timescale != 0;
        const bool bNumeric = b.isValid() && !b.isIndefinite() && b.timescale != 0;
        if (!aNumeric || !bNumeric)
            return aNumeric == bNumeric ? 0 : (aNumeric ? -1 : 1);
        const auto left = static_cast<long double>(a.value) * b.timescale;
        const auto right = static_cast<long double>(b.value) * a.timescale;
        return left < right ? -1 : (left > right ? 1 : 0);
    }
    friend bool operator==(const FrameTime& a, const FrameTime& b) {
        return a.flags == b.flags && a.value == b.value && a.timescale == b.timescale;
    }
};
