/*
 * Pins down the value types that editing is built on: rational times with their special kinds,
 * half-open time ranges, affine matrices and keyed ramps. Most checks run through tables of cases,
 * with a trace or message naming the case that failed. The expected values are worked out by hand,
 * so they also serve as a reference for rounding, ordering and edge behaviour.
 */
#include "media_edit/AffineTransform.h"
#include "media_edit/MediaTime.h"
#include "media_edit/Ramp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace media_edit;

namespace {

const MediaTime kInvalid = MediaTime::invalid();
const MediaTime kIndefinite = MediaTime::indefinite();
const MediaTime kPlusInfinity = MediaTime::positiveInfinity();
const MediaTime kMinusInfinity = MediaTime::negativeInfinity();

TEST(MediaTime, SumsAndDifferencesAreExactAcrossScales) {
    struct Case {
        MediaTime a;
        MediaTime b;
        MediaTime sum;
        MediaTime difference;
    };
    // Finite sums use a scale that holds both operands exactly: 1/30 + 1/600 is 20/600 + 1/600 =
    // 21/600, and 1/3 + 1/7 needs the new scale 21, giving 7/21 + 3/21 = 10/21. Among special
    // values, invalid wins over indefinite, and indefinite over the infinities. Infinities that
    // cancel out give invalid.
    const Case cases[] = {
        {{1, 30}, {1, 600}, {21, 600}, {19, 600}},
        {{1, 30}, {1, 44100}, {1471, 44100}, {1469, 44100}},
        {{3, 1}, {-300, 600}, {1500, 600}, {2100, 600}},
        {{1, 3}, {1, 7}, {10, 21}, {4, 21}},
        {{5, 30}, kInvalid, kInvalid, kInvalid},
        {kInvalid, kPlusInfinity, kInvalid, kInvalid},
        {{5, 30}, kIndefinite, kIndefinite, kIndefinite},
        {kPlusInfinity, kIndefinite, kIndefinite, kIndefinite},
        {{5, 30}, kPlusInfinity, kPlusInfinity, kMinusInfinity},
        {kMinusInfinity, {5, 30}, kMinusInfinity, kMinusInfinity},
        {kPlusInfinity, kMinusInfinity, kInvalid, kPlusInfinity},
        {kPlusInfinity, kPlusInfinity, kPlusInfinity, kInvalid},
        // No common scale fits 32 bits: the finer scale, rounded.
        {{1, 2147483647}, {1, 2147483646}, {2, 2147483647}, {0, 2147483647}},
        // Overflow runs to infinity rather than wrapping.
        {{INT64_MAX, 1}, {1, 1}, kPlusInfinity, {INT64_MAX - 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.a.toString() + " and " + c.b.toString()).toStdString());
        const MediaTime sum = c.a + c.b;
        const MediaTime difference = c.a - c.b;
        EXPECT_EQ(sum.kind(), c.sum.kind());
        EXPECT_EQ(sum, c.sum);
        EXPECT_EQ(difference.kind(), c.difference.kind());
        EXPECT_EQ(difference, c.difference);
        // Times of one value at different scales count as equal, as the ordering test shows, so
        // 42/1200 could pass for 21/600. The scale is therefore checked on its own, and only for
        // numbers.
        if (c.sum.isNumeric()) {
            EXPECT_EQ(sum.scale(), c.sum.scale());
        }
    }
}

TEST(MediaTime, OrdersInvalidAboveEverythingAndInfinitiesAroundNumbers) {
    // Each row sorts strictly before the next; times within a row are equal.
    const std::vector<std::vector<MediaTime>> order = {
        {kMinusInfinity},
        {{-1, 1}, {-600, 600}},
        {MediaTime::zero(), {0, 44100}},
        {{1, 30}, {20, 600}, {1470, 44100}},
        {{1471, 44100}},
        {{1, 1}, {44100, 44100}},
        {{INT64_MAX, 1}},
        {kPlusInfinity},
        {kIndefinite},
        {kInvalid, MediaTime(5, 0)},
    };
    // Each time meets every other in both directions, and itself, so the comparison must be
    // symmetric as well as right. 1470/44100 is exactly 1/30, while one tick more belongs to the
    // next row. A scale of zero makes a time invalid, which puts MediaTime(5, 0) in the last row.
    for (std::size_t row = 0; row < order.size(); ++row)
        for (const MediaTime& a : order[row])
            for (std::size_t other = 0; other < order.size(); ++other)
                for (const MediaTime& b : order[other]) {
                    SCOPED_TRACE((a.toString() + " against " + b.toString()).toStdString());
                    EXPECT_EQ(a <=> b, row <=> other);
                }
}

TEST(MediaTime, ConvertsSecondsAndScalesWithRounding) {
    EXPECT_EQ(MediaTime::fromSeconds(2.5, 600), MediaTime(1500, 600));
    // 1.0 / 30 has no exact double, so the product with 44100 must be rounded, not cut off, to
    // land reliably on 1470.
    EXPECT_EQ(MediaTime::fromSeconds(1.0 / 30, 44100).value(), 1470);
    EXPECT_FALSE(MediaTime::fromSeconds(std::nan(""), 600).isValid());
    EXPECT_FALSE(MediaTime::fromSeconds(1, 0).isValid());
    EXPECT_EQ(MediaTime::fromSeconds(INFINITY, 600), kPlusInfinity);
    EXPECT_EQ(MediaTime(1, 3).convertScale(600).value(), 200);
    EXPECT_EQ(MediaTime(1, 7).convertScale(30).value(), 4);  // 4.29
    // -1/4 at scale 2 is -0.5 ticks, a tie.
    EXPECT_EQ(MediaTime(-1, 4).convertScale(2).value(), -1); // half away from zero
    // The ratio's divisor goes into the scale, so nothing is rounded: 3/30 times 1/2 is 3/60. The
    // next line gives 3/60 too, equal to 1/20.
    EXPECT_EQ(MediaTime(3, 30).multiplyByRatio(1, 2), MediaTime(3, 60));
    EXPECT_EQ(MediaTime(1, 30).multiplyByRatio(3, 2), MediaTime(1, 20));
    EXPECT_TRUE(std::isnan(kIndefinite.seconds()));
    EXPECT_EQ(-kMinusInfinity, kPlusInfinity);
}

TEST(TimeRange, IntersectsAndJoins) {
    // The second argument is a duration, not an end: range(2.7, 3) runs to 5.7.
    const auto range = [](double start, double duration) {
        return TimeRange{MediaTime::fromSeconds(start, 600), MediaTime::fromSeconds(duration, 600)};
    };
    struct Case {
        TimeRange a;
        TimeRange b;
        TimeRange intersection;
        TimeRange joined;
    };
    // Ranges that are apart or merely touch still intersect in a valid range, of zero length at
    // the later start: 0 to 1 and 2 to 3 give an empty range at 2. The union spans the gap between
    // them, here 0 to 3.
    const Case cases[] = {
        {range(0, 3), range(2.7, 3), range(2.7, 0.3), range(0, 5.7)},
        {range(0, 1), range(2, 1), range(2, 0), range(0, 3)},
        {range(1, 4), range(2, 1), range(2, 1), range(1, 4)},
        {range(0, 1), range(1, 1), range(1, 0), range(0, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.a.toString() + " and " + c.b.toString()).toStdString());
        EXPECT_EQ(c.a.intersection(c.b), c.intersection);
        // Swapping the operands must not change the intersection.
        EXPECT_EQ(c.b.intersection(c.a), c.intersection);
        EXPECT_EQ(c.a.unionWith(c.b), c.joined);
    }
    EXPECT_FALSE(range(0, 1).intersection(TimeRange::invalid()).isValid());
    // Half open: the start belongs to the range, the end does not.
    EXPECT_TRUE(range(2, 2).contains(MediaTime(2, 1)));
    // The range starts at 2 and lasts 2, so 4 is its excluded end.
    EXPECT_FALSE(range(2, 2).contains(MediaTime(4, 1)));
    EXPECT_FALSE(range(2, 2).contains(kInvalid));
    EXPECT_TRUE((TimeRange{MediaTime(0, 1), MediaTime(-1, 1)}).isEmpty());
}

TEST(AffineTransform, ComposesInvertsAndReadsItsTextForm) {
    const AffineTransform turn = AffineTransform::rotation(std::numbers::pi / 2);
    // y points down: a quarter turn takes the x axis onto the y axis.
    const QPointF turned = turn.map({1, 0});
    EXPECT_NEAR(turned.x(), 0, 1e-12);
    EXPECT_NEAR(turned.y(), 1, 1e-12);
    // then() applies the left transform first: (1, 1) scales to (2, 3) and moves to (12, 23). In
    // the reverse order it would come out at (22, 63).
    const AffineTransform moved = AffineTransform::scaling(2, 3).then(AffineTransform::translation(10, 20));
    EXPECT_EQ(moved.map({1, 1}), QPointF(12, 23));
    EXPECT_EQ(moved.inverted()->map({12, 23}), QPointF(1, 1));
    // Scaling one axis to zero flattens the plane, so there is no inverse and the optional is
    // empty.
    EXPECT_FALSE(AffineTransform::scaling(0, 1).inverted());

    EXPECT_EQ(AffineTransform({0, 1, -1, 0, 1080, 0}).toString(), "[0, 1, -1, 0, 1080, 0]");
    EXPECT_EQ(AffineTransform::fromString(" [0.5, 0, 0, 0.5, -3.25, 7] "), AffineTransform({0.5, 0, 0, 0.5, -3.25, 7}));
    // The reader wants exactly six numbers inside brackets; too few, a non-number or missing
    // brackets give no value, though spaces around the text are accepted above.
    for (const char* bad : {"", "[1, 0, 0, 1, 0]", "[1, 0, 0, 1, 0, x]", "1, 0, 0, 1, 0, 0"})
        EXPECT_FALSE(AffineTransform::fromString(bad)) << bad;
}

TEST(Ramp, HoldsStepsAndInterpolatesRampsComponentByComponent) {
    const auto at = [](double seconds) { return MediaTime::fromSeconds(seconds, 600); };
    Ramp<double> opacity{1.0};
    opacity.setRamp(1.0, 0.0, {at(1), at(2)});
    opacity.setValue(0.5, at(4));
    struct Case {
        double time;
        double value;
    };
    // The ramp starts at 1 and lasts 2, so it ends at 3. At 1.5 it is a quarter of the way, 0.75,
    // and at 2.5 three quarters, 0.25. Its end value then holds until the step at 4, and its start
    // value applies before 1.
    for (const Case c : {Case{0, 1}, {1, 1}, {1.5, 0.75}, {2.5, 0.25}, {3, 0}, {3.9, 0}, {4, 0.5}, {10, 0.5}})
        EXPECT_DOUBLE_EQ(opacity.valueAt(at(c.time)), c.value) << c.time;
    // A second setting at the same time replaces the first.
    opacity.setValue(0.75, at(4));
    EXPECT_DOUBLE_EQ(opacity.valueAt(at(5)), 0.75);

    // Half a half turn is a squashed matrix, not a quarter turn: the components move on straight lines.
    Ramp<AffineTransform> transform;
    transform.setRamp(AffineTransform::identity(), AffineTransform::rotation(std::numbers::pi), {at(0), at(1)});
    // Halfway, a and d are each the mean of 1 and -1, so 0. A true quarter turn would have a b of
    // size 1.
    const AffineTransform half = transform.valueAt(at(0.5));
    EXPECT_NEAR(half.a, 0, 1e-12);
    EXPECT_NEAR(half.b, 0, 1e-12);
    EXPECT_NEAR(half.d, 0, 1e-12);
    // Outside its span the ramp holds its nearest end and doesn't extrapolate.
    EXPECT_EQ(transform.valueAt(at(-1)), AffineTransform::identity());
    EXPECT_NEAR(transform.valueAt(at(7)).a, -1, 1e-12);
}

} // namespace
