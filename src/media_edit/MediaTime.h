#pragma once

#include <QString>

#include <compare>
#include <cstdint>

namespace media_edit {

/// A point on a media timeline: value / scale seconds, exact in any scale (30, 600, 44100...). Besides numbers it
/// can be invalid, indefinite or an infinity. Comparison orders -inf < numbers < +inf < indefinite < invalid; an
/// invalid time equals every other invalid time and sorts above every valid one, so an invalid end is open.
class MediaTime {
public:
    enum class Kind : std::uint8_t { Invalid, Numeric, PositiveInfinity, NegativeInfinity, Indefinite };

    /// The invalid time.
    constexpr MediaTime() = default;
    constexpr MediaTime(std::int64_t value, std::int32_t scale)
        : value_(value), scale_(scale), kind_(scale > 0 ? Kind::Numeric : Kind::Invalid) {}

    static constexpr MediaTime invalid() { return {}; }
    static constexpr MediaTime zero() { return {0, 1}; }
    static constexpr MediaTime indefinite() { return special(Kind::Indefinite); }
    static constexpr MediaTime positiveInfinity() { return special(Kind::PositiveInfinity); }
    static constexpr MediaTime negativeInfinity() { return special(Kind::NegativeInfinity); }
    /// The nearest time in that scale to the seconds; invalid for a scale that is not positive or a NaN.
    static MediaTime fromSeconds(double seconds, std::int32_t scale);

    constexpr std::int64_t value() const { return value_; }
    constexpr std::int32_t scale() const { return scale_; }
    constexpr Kind kind() const { return kind_; }
    constexpr bool isValid() const { return kind_ != Kind::Invalid; }
    constexpr bool isNumeric() const { return kind_ == Kind::Numeric; }
    constexpr bool isIndefinite() const { return kind_ == Kind::Indefinite; }
    constexpr bool isInfinite() const { return kind_ == Kind::PositiveInfinity || kind_ == Kind::NegativeInfinity; }

    /// Seconds as a double; NaN for invalid and indefinite times, +-infinity for the infinities.
    double seconds() const;
    /// The same time in another scale, rounded half away from zero; only numbers change.
    MediaTime convertScale(std::int32_t scale) const;
    /// This time times num / den, exact where the result fits, else in this time's scale rounded.
    MediaTime multiplyByRatio(std::int64_t num, std::int64_t den) const;

    /// Sums and differences are exact: in the common scale when it fits 32 bits, else in the larger scale rounded.
    /// Invalid in, invalid out; indefinite beats infinity; +inf plus -inf is invalid; an overflow gives an infinity.
    friend MediaTime operator+(MediaTime a, MediaTime b);
    friend MediaTime operator-(MediaTime a, MediaTime b);
    MediaTime operator-() const;
    MediaTime& operator+=(MediaTime other) { return *this = *this + other; }
    MediaTime& operator-=(MediaTime other) { return *this = *this - other; }

    friend std::strong_ordering operator<=>(MediaTime a, MediaTime b);
    friend bool operator==(MediaTime a, MediaTime b) { return std::is_eq(a <=> b); }

    /// "1/30 = 0.033", "INVALID", "INDEFINITE", "+INFINITY", "-INFINITY".
    QString toString() const;

private:
    static constexpr MediaTime special(Kind kind) {
        MediaTime time;
        time.kind_ = kind;
        return time;
    }

    std::int64_t value_ = 0;
    std::int32_t scale_ = 0;
    Kind kind_ = Kind::Invalid;
};

inline MediaTime min(MediaTime a, MediaTime b) {
    return b < a ? b : a;
}
inline MediaTime max(MediaTime a, MediaTime b) {
    return b > a ? b : a;
}

/// A half-open stretch [start, start + duration) of a timeline.
struct TimeRange {
    MediaTime start;
    MediaTime duration;

    static TimeRange fromStartEnd(MediaTime start, MediaTime end) { return {start, end - start}; }
    static TimeRange invalid() { return {}; }

    MediaTime end() const { return start + duration; }
    /// Numeric start and duration, the duration not negative.
    bool isValid() const;
    /// Invalid or of zero duration.
    bool isEmpty() const;
    bool contains(MediaTime time) const;
    /// The common part; an empty range at the later start when they do not meet, invalid when either is.
    TimeRange intersection(const TimeRange& other) const;
    /// The smallest range that holds both.
    TimeRange unionWith(const TimeRange& other) const;

    bool operator==(const TimeRange&) const = default;
    QString toString() const;
};

} // namespace media_edit
