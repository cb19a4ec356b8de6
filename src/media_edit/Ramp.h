#pragma once

#include "media_edit/AffineTransform.h"
#include "media_edit/MediaTime.h"

#include <QRectF>

#include <algorithm>
#include <vector>

namespace media_edit {

/// Straight-line blending for the values that ramps carry.
inline double interpolate(double from, double to, double fraction) {
    return from + (to - from) * fraction;
}
inline AffineTransform interpolate(const AffineTransform& from, const AffineTransform& to, double fraction) {
    return AffineTransform::interpolate(from, to, fraction);
}
inline QRectF interpolate(const QRectF& from, const QRectF& to, double fraction) {
    return {interpolate(from.x(), to.x(), fraction), interpolate(from.y(), to.y(), fraction),
            interpolate(from.width(), to.width(), fraction), interpolate(from.height(), to.height(), fraction)};
}

/// A value over time, set as steps (a value from a time on) and linear ramps (from one value to another over a
/// range). Before the first step or ramp the initial value holds; after a ramp its end value holds until the next.
template <typename T>
class Ramp {
public:
    struct Stop {
        TimeRange range; ///< zero duration for a step
        T from;
        T to;
    };

    explicit Ramp(T initial = T()) : initial_(initial) {}

    void setValue(T value, MediaTime at) { add({{at, MediaTime::zero()}, value, value}); }
    void setRamp(T from, T to, const TimeRange& range) { add({range, from, to}); }
    void clear() { stops_.clear(); }

    T valueAt(MediaTime time) const {
        T value = initial_;
        for (const Stop& stop : stops_) {
            if (time < stop.range.start)
                break;
            const MediaTime end = stop.range.end();
            if (time >= end || stop.range.duration <= MediaTime::zero()) {
                value = stop.to;
                continue;
            }
            const double fraction = (time - stop.range.start).seconds() / stop.range.duration.seconds();
            return interpolate(stop.from, stop.to, fraction);
        }
        return value;
    }

    /// Whether the value stays the same between the two times, so one drawing serves both.
    bool isConstant() const { return stops_.empty(); }
    const std::vector<Stop>& stops() const { return stops_; }
    T initial() const { return initial_; }

private:
    void add(Stop stop) {
        if (!stop.range.start.isNumeric())
            return;
        // A later setting at the same start replaces the earlier one.
        const auto place = std::lower_bound(stops_.begin(), stops_.end(), stop.range.start,
                                            [](const Stop& s, MediaTime at) { return s.range.start < at; });
        if (place != stops_.end() && place->range.start == stop.range.start)
            *place = stop;
        else
            stops_.insert(place, stop);
    }

    T initial_;
    std::vector<Stop> stops_;
};

} // namespace media_edit
