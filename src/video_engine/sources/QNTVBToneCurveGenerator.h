#pragma once

#include "video_engine/sources/QNTVBOutputBase.h"

#include <QByteArray>
#include <QPointF>

#include <array>

/// Turns a tone-curve file (a composite curve and one curve per colour channel, as control points) into a colour
/// lookup texture of 256 x 3 texels, three equal rows: texel i holds the red, green and blue levels for input level
/// i, each channel's curve applied first and then the composite's. A still source, built once.
///
/// The file: big-endian 16-bit numbers, a version, a curve count, then per curve a point count and (output, input)
/// pairs on the scale 0 to 255. Reading never passes the end of the data; a file with fewer than four curves gives
/// the identity, and so does any curve that cannot make a spline (fewer than two points, or two points at one input).
/// Levels past 255 are taken as 255.
class QNTVBToneCurveGenerator : public QNTVBOutputBase {
public:
    static std::shared_ptr<QNTVBToneCurveGenerator> create(const QString& acvPath, QNTVBSourceRegistry& graph);
    static std::shared_ptr<QNTVBToneCurveGenerator> create(const QByteArray& acvData, QNTVBSourceRegistry& graph);

    /// Control points of the four curves from the file's bytes: composite, red, green, blue.
    static std::array<std::vector<QPointF>, 4> readCurves(const QByteArray& data, qint16* version = nullptr,
                                                          qint16* totalCurves = nullptr);
    /// For each input level 0 to 255, output minus input.
    static std::vector<float> calculateCurvePoints(const std::vector<QPointF>& controlPoints);
    static std::vector<double> secondDerivative(const std::vector<QPointF>& levels);
    static std::vector<QPointF> splineCurve(const std::vector<QPointF>& levels);
    /// The table of 256 entries, bytes blue, green, red and 255 each.
    static std::vector<std::uint8_t> lookupTable(const std::array<std::vector<float>, 4>& curves);

    using QNTVBGPUOutput::addTarget;

    void addTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) override;
    void informTargetsAboutOutputTexture() override;
    QSizeF outputTextureSize() const override { return {256, 3}; }
    const std::vector<std::uint8_t>& table() const { return table_; }
    qint16 version() const { return version_; }
    qint16 totalCurves() const { return totalCurves_; }

    explicit QNTVBToneCurveGenerator(const QByteArray& acvData);

private:
    void generateToneCurveTexture();

    qint16 version_ = 0;
    qint16 totalCurves_ = 0;
    std::array<std::vector<float>, 4> curves_;
    std::vector<std::uint8_t> table_;
};
