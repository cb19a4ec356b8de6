/*
 * Decodes control points from bytes, fits a spline through each curve and bakes the results into a
 * byte table that is uploaded as a texture. The whole path runs in the constructor: the bytes
 * become four point lists, each list becomes 256 differences between output and input, and the
 * four difference lists merge into one table. The differences are indexed by input level, so a
 * curve must yield an entry for each level from 0 to 255 before the table can be built. Afterwards
 * nothing is recomputed; adding a target just hands over the finished texture.
 */
#include "video_engine/sources/QNTVBToneCurveGenerator.h"

#include "video_engine/player/QNTVBSourceRegistry.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

/// Big-endian 16-bit reads that stop at the end of the data.
class Reader {
public:
    // Keeps a reference, so the byte array must outlive the reader.
    explicit Reader(const QByteArray& data) : data_(data) {}
    bool has(qsizetype bytes) const { return offset_ + bytes <= data_.size(); }
    // Does not check the bounds itself: call has() for the bytes first. The casts to an unsigned
    // byte stop values from 0x80 up being sign-extended; the bytes 0x01 0x2C give 300.
    quint16 next() {
        const auto high = static_cast<quint8>(data_[offset_]), low = static_cast<quint8>(data_[offset_ + 1]);
        offset_ += 2;
        return static_cast<quint16>(high << 8 | low);
    }

private:
    const QByteArray& data_;
    qsizetype offset_ = 0;
};

// Three points on one straight line, so the spline has no curvature and each level maps to itself.
const std::vector<QPointF> kIdentity{{0, 0}, {0.5, 0.5}, {1, 1}};

} // namespace

std::shared_ptr<QNTVBToneCurveGenerator> QNTVBToneCurveGenerator::create(const QString& acvPath,
                                                                         QNTVBSourceRegistry& graph) {
    // A file that does not open is treated as empty data, which ends in identity curves rather
    // than a null result.
    QFile file(acvPath);
    return create(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), graph);
}

std::shared_ptr<QNTVBToneCurveGenerator> QNTVBToneCurveGenerator::create(const QByteArray& acvData,
                                                                         QNTVBSourceRegistry& graph) {
    auto generator = makeNode<QNTVBToneCurveGenerator>(acvData);
    generator->contactToContext(graph);
    return generator;
}

// The curves must be computed before the texture is generated, because the table is built from
// curves_.
QNTVBToneCurveGenerator::QNTVBToneCurveGenerator(const QByteArray& acvData) {
    const auto controls = readCurves(acvData, &version_, &totalCurves_);
    for (std::size_t i = 0; i < 4; ++i)
        curves_[i] = calculateCurvePoints(controls[i]);
    generateToneCurveTexture();
}

// Reports the count as the header states it, even when fewer curves could be read. With less than
// four bytes of data the count is 0 and the version is left untouched. A negative count skips the
// loop and so gives the identity.
std::array<std::vector<QPointF>, 4> QNTVBToneCurveGenerator::readCurves(const QByteArray& data, qint16* version,
                                                                        qint16* totalCurves) {
    Reader reader(data);
    std::vector<std::vector<QPointF>> curves;
    qint16 count = 0;
    if (reader.has(4)) {
        const auto readVersion = static_cast<qint16>(reader.next());
        count = static_cast<qint16>(reader.next());
        if (version)
            *version = readVersion;
    }
    if (totalCurves)
        *totalCurves = count;
    constexpr float kScale = 1.0F / 255.0F;
    for (int curve = 0; curve < count && reader.has(2); ++curve) {
        const quint16 points = reader.next();
        if (!reader.has(qsizetype{4} * points))
            break; // a curve the data does not wholly hold is missing
        std::vector<QPointF> read;
        for (quint16 i = 0; i < points; ++i) {
            // Levels past the scale's end stand at its end.
            const float y = static_cast<float>(std::min<quint16>(reader.next(), 255)) * kScale;
            // Read after y because the file stores the output first: the pair 64, 128 becomes the
            // point (0.502, 0.251).
            const float x = static_cast<float>(std::min<quint16>(reader.next(), 255)) * kScale;
            read.emplace_back(x, y);
        }
        curves.push_back(std::move(read));
    }
    if (curves.size() < 4)
        return {kIdentity, kIdentity, kIdentity, kIdentity};
    // Curves after the fourth are read but not used.
    return {curves[0], curves[1], curves[2], curves[3]};
}

// Solves for the second derivative at each point of a natural cubic spline, as a tridiagonal
// system whose rows hold the left, diagonal and right coefficients. The points must be sorted with
// distinct x, since the gaps between them are divisors.
std::vector<double> QNTVBToneCurveGenerator::secondDerivative(const std::vector<QPointF>& levels) {
    const auto& p = levels;
    const std::size_t n = p.size();
    if (n < 2)
        return {};
    std::vector<std::array<double, 3>> matrix(n);
    std::vector<double> result(n);
    // The end rows fix the curvature there at 0, the value result already holds.
    matrix[0] = {0, 1, 0};
    matrix[n - 1] = {0, 1, 0};
    for (std::size_t i = 1; i + 1 < n; ++i) {
        // For (0, 0), (100, 80), (200, 200) the diagonal is 66.67 and the right side 1.2 - 0.8 =
        // 0.4, so the middle curvature is 0.006.
        matrix[i] = {(p[i].x() - p[i - 1].x()) / 6, (p[i + 1].x() - p[i - 1].x()) / 3, (p[i + 1].x() - p[i].x()) / 6};
        result[i] = (p[i + 1].y() - p[i].y()) / (p[i + 1].x() - p[i].x()) -
                    (p[i].y() - p[i - 1].y()) / (p[i].x() - p[i - 1].x());
    }
    // Removes the left coefficients from the top down; each row relies on the one above being
    // reduced already.
    for (std::size_t i = 1; i < n; ++i) {
        const double k = matrix[i][0] / matrix[i - 1][1];
        matrix[i][1] -= k * matrix[i - 1][2];
        matrix[i][0] = 0;
        result[i] -= k * result[i - 1];
    }
    // Removes the right coefficients from the bottom up. Testing before decrementing lets the
    // unsigned index run from n - 2 to 0 without wrapping.
    for (std::size_t i = n - 1; i-- > 0;) {
        const double k = matrix[i][2] / matrix[i + 1][1];
        matrix[i][1] -= k * matrix[i + 1][0];
        matrix[i][2] = 0;
        result[i] -= k * result[i + 1];
    }
    for (std::size_t i = 0; i < n; ++i)
        result[i] /= matrix[i][1];
    return result;
}

std::vector<QPointF> QNTVBToneCurveGenerator::splineCurve(const std::vector<QPointF>& levels) {
    const auto& points = levels;
    const auto s = secondDerivative(points);
    if (s.empty())
        return {};
    std::vector<QPointF> output;
    for (std::size_t j = 0; j + 1 < points.size(); ++j) {
        const QPointF current = points[j], next = points[j + 1];
        const double h = next.x() - current.x();
        // The end is excluded, so neighbouring segments do not both emit their shared point; the
        // last point is appended after the loop. With the curvatures 0 and 0.006 above, level 50
        // gives 40 - 3.75 = 36.25.
        for (int k = static_cast<int>(current.x()); k < static_cast<int>(next.x()); ++k) {
            const double t = (k - current.x()) / h, a = 1 - t;
            const double y =
                a * current.y() + t * next.y() + (h * h / 6) * ((a * a * a - a) * s[j] + (t * t * t - t) * s[j + 1]);
            const float clamped = std::max(std::min(static_cast<float>(y), 255.0F), 0.0F);
            output.emplace_back(k, clamped);
        }
    }
    output.push_back(points.back());
    return output;
}

std::vector<float> QNTVBToneCurveGenerator::calculateCurvePoints(const std::vector<QPointF>& controlPoints) {
    std::vector<QPointF> sorted = controlPoints;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    // A spline needs two points at distinct inputs; any other curve stands as the identity.
    bool usable = sorted.size() >= 2;
    // After sorting, equal inputs are neighbours, so comparing adjacent points finds them before
    // they become zero divisors.
    for (std::size_t i = 1; usable && i < sorted.size(); ++i)
        usable = sorted[i].x() != sorted[i - 1].x();
    if (!usable)
        sorted = kIdentity;
    for (QPointF& point : sorted)
        point = {point.x() * 255, point.y() * 255};
    std::vector<QPointF> spline = splineCurve(sorted);
    if (spline.empty())
        return {};
    // Levels below the first point output 0, which also keeps the list index equal to the input
    // level.
    if (spline.front().x() > 0) {
        std::vector<QPointF> front;
        front.reserve(static_cast<std::size_t>(spline.front().x()));
        for (int k = 0; k < static_cast<int>(spline.front().x()); ++k)
            front.emplace_back(k, 0);
        spline.insert(spline.begin(), front.begin(), front.end());
    }
    // Levels above the last point output 255. A curve ending at 200 is filled from 201, whose
    // difference is 255 - 201 = 54.
    if (spline.back().x() < 255) {
        for (int k = static_cast<int>(spline.back().x() + 1); k <= 255; ++k)
            spline.emplace_back(k, 255);
    }
    std::vector<float> result;
    result.reserve(spline.size());
    for (const QPointF& point : spline)
        result.push_back(static_cast<float>(point.y() - point.x()));
    return result;
}

// Returns an all-zero table, alpha included, if a curve has fewer than 256 entries.
std::vector<std::uint8_t> QNTVBToneCurveGenerator::lookupTable(const std::array<std::vector<float>, 4>& curves) {
    std::vector<std::uint8_t> table(256 * 4, 0);
    for (const auto& curve : curves) {
        if (curve.size() < 256)
            return table;
    }
    const auto& composite = curves[0];
    // Cuts fractions off instead of rounding, and keeps the result usable as an index into the
    // composite curve.
    const auto level = [](float value) { return static_cast<int>(std::min(std::max(value, 0.0F), 255.0F)); };
    for (int i = 0; i < 256; ++i) {
        const std::array<const std::vector<float>*, 3> channels{&curves[3], &curves[2], &curves[1]}; // b, g, r
        for (std::size_t c = 0; c < 3; ++c) {
            // Input 100 with a channel difference of 20 gives 120; a composite difference of -10
            // at 120, not at 100, then stores 110.
            const int v = level(static_cast<float>(i) + (*channels[c])[static_cast<std::size_t>(i)]);
            table[static_cast<std::size_t>(i) * 4 + c] =
                static_cast<std::uint8_t>(level(static_cast<float>(v) + composite[static_cast<std::size_t>(v)]));
        }
        table[static_cast<std::size_t>(i) * 4 + 3] = 255;
    }
    return table;
}

void QNTVBToneCurveGenerator::generateToneCurveTexture() {
    table_ = lookupTable(curves_);
    // Three equal rows, so that sampling at any height of the 256 x 3 texture reads the table.
    std::vector<std::uint8_t> rows;
    rows.reserve(table_.size() * 3);
    for (int row = 0; row < 3; ++row)
        rows.insert(rows.end(), table_.begin(), table_.end());
    // The call waits for the queue, so capturing the local rows by reference is sound.
    runSynchronouslyOnContextQueue([&] {
        initializeOutputTextureIfNeeded();
        glBindTexture(GL_TEXTURE_2D, outputTexture());
        // Nearest sampling returns table entries as they are, without blending neighbouring
        // levels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        allocateBoundTexture(outputTextureOptions_, 256, 3, rows.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    });
}

void QNTVBToneCurveGenerator::addTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) {
    // The target must be registered first, or the push that follows would miss it.
    QNTVBOutputBase::addTarget(target, slot);
    informTargetsAboutOutputTexture();
}

void QNTVBToneCurveGenerator::informTargetsAboutOutputTexture() {
    runSynchronouslyOnContextQueue(
        [&] { pushToTargets(outputTexture(), outputTextureSize(), FrameTime::indefinite()); });
}
