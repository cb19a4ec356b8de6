#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace media_edit {

/// A 2-D affine transform in doubles with y pointing down: a point (x, y) goes to
/// (a x + c y + tx, b x + d y + ty). Its text form is "[a, b, c, d, tx, ty]".
struct AffineTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    /// Clockwise on screen for a positive angle, since y points down.
    static AffineTransform rotation(double radians);
    /// Reads the text form; nothing for anything else.
    static std::optional<AffineTransform> fromString(const QString& text);

    /// This transform, then the other one.
    AffineTransform then(const AffineTransform& other) const;
    /// Nothing when the transform cannot be inverted.
    std::optional<AffineTransform> inverted() const;
    bool isIdentity() const;
    QPointF map(QPointF point) const;
    /// The bounding box of the mapped rectangle.
    QRectF mapRect(const QRectF& rect) const;
    /// Component by component: the six entries of the matrix move in a straight line, so a half turn passes through
    /// a squashed picture rather than turning.
    static AffineTransform interpolate(const AffineTransform& from, const AffineTransform& to, double fraction);

    QString toString() const;
    bool operator==(const AffineTransform&) const = default;
};

} // namespace media_edit
