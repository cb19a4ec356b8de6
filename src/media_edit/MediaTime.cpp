/*
 * Works out media times as exact fractions and builds the range operations on them. Intermediate
 * results are 128-bit integers, so a 64-bit value times a 32-bit scale cannot overflow, and
 * fromWide then narrows them back to 64 bits. Both binary operators go through sum, which settles
 * the non-numeric operands before it looks at any scale. The range methods that combine or test
 * ranges check validity first, so their comparisons start from numeric times.
 */
#include "media_edit/MediaTime.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace media_edit {

namespace {

using Wide = __int128;

constexpr Wide kMaxValue = std::numeric_limits<std::int64_t>::max();
constexpr Wide kMinValue = std::numeric_limits<std::int64_t>::min();

/// num / den rounded half away from zero; den > 0.
Wide divideRounded(Wide num, Wide den) {
    // The integer division truncates towards zero, so a negative num is mirrored to round the same
    // way: 5 / 2 gives (5 + 1) / 2 = 3, and -5 / 2 gives -3.
    const Wide half = den / 2;
    return num >= 0 ? (num + half) / den : -((-num + half) / den);
}

MediaTime fromWide(Wide value, std::int32_t scale) {
    // The bounds are tested before the cast, so an overflow becomes an infinity rather than a
    // wrapped number.
    if (value > kMaxValue)
        return MediaTime::positiveInfinity();
    if (value < kMinValue)
        return MediaTime::negativeInfinity();
    return {static_cast<std::int64_t>(value), scale};
}

/// Where a non-numeric time sorts: -inf, numbers, +inf, indefinite, invalid.
int rank(MediaTime::Kind kind) {
    switch (kind) {
    case MediaTime::Kind::NegativeInfinity:
        return 0;
    case MediaTime::Kind::Numeric:
        return 1;
    case MediaTime::Kind::PositiveInfinity:
        return 2;
    case MediaTime::Kind::Indefinite:
        return 3;
    case MediaTime::Kind::Invalid:
        return 4;
    }
    return 4;
}

MediaTime sum(MediaTime a, MediaTime b) {
    // The order of these tests sets the precedence: invalid, then indefinite, then the infinities.
    if (!a.isValid() || !b.isValid())
        return MediaTime::invalid();
    if (a.isIndefinite() || b.isIndefinite())
        return MediaTime::indefinite();
    if (a.isInfinite() || b.isInfinite()) {
        if (a.isInfinite() && b.isInfinite() && a.kind() != b.kind())
            return MediaTime::invalid();
        return a.isInfinite() ? a : b;
    }
    if (a.scale() == b.scale())
        return fromWide(Wide(a.value()) + b.value(), a.scale());
    // Taken in 64 bits because the common multiple of two 32-bit scales can exceed 32 bits. For
    // 1/600 + 1/44100 it is 88200, giving 147 + 2 = 149/88200.
    const std::int64_t common = std::lcm<std::int64_t>(a.scale(), b.scale());
    if (common <= std::numeric_limits<std::int32_t>::max()) {
        const Wide value = Wide(a.value()) * (common / a.scale()) + Wide(b.value()) * (common / b.scale());
        return fromWide(value, static_cast<std::int32_t>(common));
    }
    // No common scale fits: the finer of the two, rounded.
    const std::int32_t scale = std::max(a.scale(), b.scale());
    // The operand already in the larger scale divides out exactly, so just the other is rounded
    // and the sum is at most half a unit off.
    const Wide value =
        divideRounded(Wide(a.value()) * scale, a.scale()) + divideRounded(Wide(b.value()) * scale, b.scale());
    return fromWide(value, scale);
}

} // namespace

MediaTime MediaTime::fromSeconds(double seconds, std::int32_t scale) {
    if (scale <= 0 || std::isnan(seconds))
        return invalid();
    if (std::isinf(seconds))
        return seconds > 0 ? positiveInfinity() : negativeInfinity();
    // 1 / 29.97 seconds in scale 600 is 20.02 units and becomes 20/600.
    const long double value = std::roundl(static_cast<long double>(seconds) * scale);
    if (value > static_cast<long double>(kMaxValue))
        return positiveInfinity();
    if (value < static_cast<long double>(kMinValue))
        return negativeInfinity();
    return {static_cast<std::int64_t>(value), scale};
}

double MediaTime::seconds() const {
    switch (kind_) {
    case Kind::Numeric:
        // A double holds integers exactly up to 2^53, so larger values lose low digits here.
        return static_cast<double>(value_) / scale_;
    case Kind::PositiveInfinity:
        return std::numeric_limits<double>::infinity();
    case Kind::NegativeInfinity:
        return -std::numeric_limits<double>::infinity();
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

MediaTime MediaTime::convertScale(std::int32_t scale) const {
    if (!isNumeric())
        return *this;
    if (scale <= 0)
        return invalid();
    if (scale == scale_)
        return *this;
    // 1/30 becomes 1470/44100 exactly, while in scale 25 it is 25/30 of a unit and rounds to 1/25.
    return fromWide(divideRounded(Wide(value_) * scale, scale_), scale);
}

MediaTime MediaTime::multiplyByRatio(std::int64_t num, std::int64_t den) const {
    // A zero denominator gives invalid even for an infinite or indefinite time.
    if (!isNumeric() || den == 0)
        return den == 0 ? invalid() : *this;
    // The sign moves to num because both divideRounded and a scale need a positive denominator.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const Wide value = Wide(value_) * num;
    // Half of 10/600 stays in its scale as 5/600; half of 1/30 does not divide, so it becomes 1/60
    // below.
    if (value % den == 0)
        return fromWide(value / den, scale_);
    // Exact in a finer scale when that fits, else rounded in this one.
    const Wide scale = Wide(scale_) * den;
    if (scale <= std::numeric_limits<std::int32_t>::max())
        return fromWide(value, static_cast<std::int32_t>(scale));
    return fromWide(divideRounded(value, den), scale_);
}

MediaTime operator+(MediaTime a, MediaTime b) {
    return sum(a, b);
}

MediaTime operator-(MediaTime a, MediaTime b) {
    return sum(a, -b);
}

MediaTime MediaTime::operator-() const {
    switch (kind_) {
    case Kind::Numeric:
        // The lowest 64-bit value has no positive counterpart, so its negation overflows to
        // infinity.
        return value_ == std::numeric_limits<std::int64_t>::min() ? positiveInfinity() : MediaTime(-value_, scale_);
    case Kind::PositiveInfinity:
        return negativeInfinity();
    case Kind::NegativeInfinity:
        return positiveInfinity();
    default:
        return *this;
    }
}

std::strong_ordering operator<=>(MediaTime a, MediaTime b) {
    // Kinds alone decide here, so two infinities of the same sign are equal.
    if (!a.isNumeric() || !b.isNumeric())
        return rank(a.kind()) <=> rank(b.kind());
    // Cross-multiplying compares without rounding, and positive scales keep the direction: 1/30
    // and 20/600 both give 600 and are equal.
    const Wide left = Wide(a.value()) * b.scale();
    const Wide right = Wide(b.value()) * a.scale();
    return left < right ? std::strong_ordering::less
                        : (left > right ? std::strong_ordering::greater : std::strong_ordering::equal);
}

QString MediaTime::toString() const {
    switch (kind_) {
    case Kind::Numeric:
        return QStringLiteral("%1/%2 = %3").arg(value_).arg(scale_).arg(seconds(), 0, 'f', 3);
    case Kind::PositiveInfinity:
        return QStringLiteral("+INFINITY");
    case Kind::NegativeInfinity:
        return QStringLiteral("-INFINITY");
    case Kind::Indefinite:
        return QStringLiteral("INDEFINITE");
    case Kind::Invalid:
        break;
    }
    return QStringLiteral("INVALID");
}

bool TimeRange::isValid() const {
    return start.isNumeric() && duration.isNumeric() && duration >= MediaTime::zero();
}

bool TimeRange::isEmpty() const {
    return !isValid() || duration == MediaTime::zero();
}

bool TimeRange::contains(MediaTime time) const {
    // The end is excluded, so adjoining ranges never share a time and a range of zero duration
    // contains nothing.
    return isValid() && time.isNumeric() && time >= start && time < end();
}

TimeRange TimeRange::intersection(const TimeRange& other) const {
    if (!isValid() || !other.isValid())
        return invalid();
    const MediaTime from = max(start, other.start);
    const MediaTime to = min(end(), other.end());
    // Without this case, ranges that do not meet would get a negative duration and so be invalid.
    return to <= from ? TimeRange{from, MediaTime::zero()} : fromStartEnd(from, to);
}

TimeRange TimeRange::unionWith(const TimeRange& other) const {
    if (!isValid() || !other.isValid())
        return invalid();
    // A gap between the ranges is covered too: one second from 0 and one second from 3 give four
    // seconds from 0.
    return fromStartEnd(min(start, other.start), max(end(), other.end()));
}

QString TimeRange::toString() const {
    return QStringLiteral("{%1, %2}").arg(start.toString(), duration.toString());
}

} // namespace media_edit
