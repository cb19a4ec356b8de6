/*
 * Builds, combines, inverts and applies six-number transforms, and reads and writes them as
 * bracketed text. Every operation uses the convention of map(), in which a point is a row
 * multiplied from the left, so then(), inverted() and rotation() must change together with it. No
 * method alters its object; results come back as new values.
 */
#include "media_edit/AffineTransform.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace media_edit {

// A quarter turn sends (1, 0) to (0, 1), which is downwards here.
AffineTransform AffineTransform::rotation(double radians) {
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

std::optional<AffineTransform> AffineTransform::fromString(const QString& text) {
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(u'[') || !trimmed.endsWith(u']'))
        return std::nullopt;
    const QStringList parts = trimmed.mid(1, trimmed.size() - 2).split(u',');
    if (parts.size() != 6)
        return std::nullopt;
    double values[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return AffineTransform{values[0], values[1], values[2], values[3], values[4], values[5]};
}

// Order matters: scaling by 2 then moving by 10 takes x = 1 to 12, while the reverse order gives
// 22.
AffineTransform AffineTransform::then(const AffineTransform& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

std::optional<AffineTransform> AffineTransform::inverted() const {
    const double determinant = a * d - b * c;
    // The limit is absolute, so scaling both axes by 1e-7 (determinant 1e-14) counts as not
    // invertible.
    if (std::abs(determinant) < 1e-12)
        return std::nullopt;
    const double ia = d / determinant;
    const double ib = -b / determinant;
    const double ic = -c / determinant;
    const double id = a / determinant;
    // The offset is undone after the linear part, so it goes through the inverse too: scale 2 with
    // tx 10 gives scale 0.5 with tx -5.
    return AffineTransform{ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

bool AffineTransform::isIdentity() const {
    return *this == identity();
}

QPointF AffineTransform::map(QPointF p) const {
    return {a * p.x() + c * p.y() + tx, b * p.x() + d * p.y() + ty};
}

QRectF AffineTransform::mapRect(const QRectF& rect) const {
    const QPointF corners[] = {map(rect.topLeft()), map(rect.topRight()), map(rect.bottomLeft()),
                               map(rect.bottomRight())};
    double left = corners[0].x();
    double right = left;
    double top = corners[0].y();
    double bottom = top;
    for (const QPointF& p : corners) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

AffineTransform AffineTransform::interpolate(const AffineTransform& from, const AffineTransform& to, double fraction) {
    const auto mix = [fraction](double a, double b) { return a + (b - a) * fraction; };
    return {mix(from.a, to.a), mix(from.b, to.b),   mix(from.c, to.c),
            mix(from.d, to.d), mix(from.tx, to.tx), mix(from.ty, to.ty)};
}

QString AffineTransform::toString() const {
    // Negative zero equals 0 and is replaced, so "-0" is never written.
    const auto number = [](double value) { return QString::number(value == 0 ? 0.0 : value, 'g', 12); };
    return QStringLiteral("[%1, %2, %3, %4, %5, %6]")
        .arg(number(a), number(b), number(c), number(d), number(tx), number(ty));
}

} // namespace media_edit
