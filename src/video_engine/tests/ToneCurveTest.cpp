/*
 * Turns curve files into a 256-entry lookup table and checks the entries, first in memory and then
 * as a drawn texture. tableOf runs the generator's steps in their order: read the control points,
 * spread each curve over 256 inputs, and merge the four curves into one table. In a file the
 * composite curve comes first and red's second. Files that can't be used must end in the identity
 * table, which isIdentity tests entry by entry.
 */
#include "video_engine/sources/QNTVBToneCurveGenerator.h"
#include "video_engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using Curve = std::vector<std::pair<int, int>>; ///< (input, output) on the scale 0 to 255

/// A curve file in the tone-curve layout, version 1.
QByteArray acv(const std::vector<Curve>& curves, qint16 count = -1) {
    // A count that differs from the number of curves makes a file that claims more than it holds.
    return toneCurveFile(curves, 1, count);
}

const Curve kStraight{{0, 0}, {255, 255}};

/// Texel i of the table as (red, green, blue, alpha).
std::array<int, 4> texel(const std::vector<std::uint8_t>& table, int i) {
    // Each entry is four bytes in the order blue, green, red, alpha. The red of entry 100 is byte
    // 100 * 4 + 2 = 402.
    const auto at = [&](int c) { return static_cast<int>(table[static_cast<std::size_t>(i) * 4 + c]); };
    return {at(2), at(1), at(0), at(3)};
}

std::vector<std::uint8_t> tableOf(const QByteArray& data) {
    std::array<std::vector<float>, 4> curves;
    // The loop below indexes four lists of points whatever the file holds, so readCurves must give
    // four even for a file it can't use.
    const auto controls = QNTVBToneCurveGenerator::readCurves(data);
    for (std::size_t i = 0; i < 4; ++i)
        curves[i] = QNTVBToneCurveGenerator::calculateCurvePoints(controls[i]);
    return QNTVBToneCurveGenerator::lookupTable(curves);
}

bool isIdentity(const std::vector<std::uint8_t>& table) {
    for (int i = 0; i < 256; ++i) {
        // Alpha has to be 255 as well, so a transparent table does not pass.
        if (texel(table, i) != std::array<int, 4>{i, i, i, 255})
            return false;
    }
    return true;
}

} // namespace

TEST(ToneCurve, appliesEachChannelThenTheComposite) {
    const auto table = tableOf(acv({kStraight, {{0, 51}, {255, 255}}, kStraight, kStraight}));
    // Red's own curve lifts 0 to 51 and the straight composite leaves it there; green and blue
    // stay at 0.
    EXPECT_EQ(texel(table, 0), (std::array<int, 4>{51, 0, 0, 255}));
    EXPECT_EQ(texel(table, 255), (std::array<int, 4>{255, 255, 255, 255}));
    // Composite lifts the mid-tones of every channel after the channel's own curve.
    const auto lifted = tableOf(acv({{{0, 0}, {128, 160}, {255, 255}}, kStraight, kStraight, kStraight}));
    EXPECT_EQ(texel(lifted, 128)[0], 160);
    // Green's own curve is straight, so a value above 64 can only come from the composite.
    EXPECT_GT(texel(lifted, 64)[1], 64);
}

TEST(ToneCurve, fillsTheEndsBeyondTheFirstAndLastPoints) {
    // The points are offsets from the straight line, not levels. Below the first point, at input
    // 13, entry k is -k, which puts the level at k - k = 0.
    const auto points = QNTVBToneCurveGenerator::calculateCurvePoints({{13 / 255.0, 0}, {1, 1}});
    ASSERT_EQ(points.size(), 256U);
    for (int k = 0; k < 13; ++k)
        EXPECT_FLOAT_EQ(points[static_cast<std::size_t>(k)], -static_cast<float>(k));
    const auto tail = QNTVBToneCurveGenerator::calculateCurvePoints({{0, 0}, {242 / 255.0, 100 / 255.0}});
    ASSERT_EQ(tail.size(), 256U);
    // Past the last point the level goes to the top of the scale, not to that point's 100: entry
    // 250 is 5, and 250 + 5 = 255.
    for (int k = 243; k < 256; ++k)
        EXPECT_FLOAT_EQ(tail[static_cast<std::size_t>(k)], 255.0F - static_cast<float>(k));
    // The order the points come in does not matter.
    const auto up = QNTVBToneCurveGenerator::calculateCurvePoints({{0, 0}, {0.5, 0.7}, {1, 1}});
    EXPECT_EQ(QNTVBToneCurveGenerator::calculateCurvePoints({{1, 1}, {0.5, 0.7}, {0, 0}}), up);
}

TEST(ToneCurve, unusableFilesAndCurvesGiveTheIdentity) {
    struct Case {
        const char* what;
        QByteArray data;
    };
    // Four straight curves take 2 + 2 + 4 * (2 + 2 * 4) = 44 bytes, so 30 bytes end inside the
    // third curve and 38 inside the fourth. In the first case the second curve would lift red if
    // it were used. In the last, 300 is held at 255, which makes that curve straight.
    const std::vector<Case> cases{
        {"three curves", acv({kStraight, {{0, 51}, {255, 255}}, kStraight})},
        {"empty", {}},
        {"cut short", acv({kStraight, kStraight, kStraight, kStraight}).left(30)},
        {"more curves claimed than held", acv({kStraight, kStraight, kStraight, kStraight}, 9).left(38)},
        {"a single point", acv({kStraight, {{40, 90}}, kStraight, kStraight})},
        {"two points at one input", acv({kStraight, kStraight, {{80, 10}, {80, 200}}, kStraight})},
        // A curve without points once made a table of transparent black.
        {"a curve without points", acv({kStraight, {}, kStraight, kStraight})},
        {"many curves claimed, a single point past the scale, then curves without points",
         QByteArray::fromHex("f5f535350001000035350000000000000000")},
        {"levels past the scale stand at its end", acv({kStraight, {{0, 0}, {300, 255}}, kStraight, kStraight})},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(isIdentity(tableOf(c.data))) << c.what;
}

TEST(ToneCurve, itsTextureHoldsTheTableInThreeEqualRows) {
    QNTVBSourceRegistry graph;
    auto generator =
        QNTVBToneCurveGenerator::create(acv({kStraight, {{0, 51}, {255, 200}}, kStraight, kStraight}), graph);
    EXPECT_EQ(generator->outputTextureSize(), QSizeF(256, 3));
    auto copy = makeNode<QNTFilterBase>();
    Readback readback;
    // The readback is attached before the generator, because attaching the generator draws the
    // texture at once.
    copy->addTarget(readback.transverter);
    generator->addTarget(copy);
    ASSERT_EQ(readback.last.size(), QSize(256, 3));
    for (int row = 0; row < 3; ++row) {
        for (int i : {0, 100, 255}) {
            // The expected entry does not depend on the row, so the three rows must be alike.
            const auto expected = texel(generator->table(), i);
            const QColor got = readback.last.pixelColor(i, row);
            EXPECT_EQ((std::array<int, 4>{got.red(), got.green(), got.blue(), got.alpha()}), expected) << i;
        }
    }
    EXPECT_EQ(generator->version(), 1);
    EXPECT_EQ(generator->totalCurves(), 4);
}
