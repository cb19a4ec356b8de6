/*
 * Composites pictures through pixman, working directly on the pixels of the QImages. drawLayer
 * narrows the work to the source part and target box that matter, then either copies at
 * whole-pixel offsets or resamples through the inverse transform. The wrappers own no pixels, so
 * the pictures must outlive them.
 */
#include "media_edit/internal/Compositor.h"

#include <pixman.h>

#include <cmath>
#include <memory>

namespace media_edit::internal {

namespace {

struct ImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageDeleter>;

/// Wraps a part of a picture's pixels without copying them.
PixmanImage wrap(const QImage& image, const QRect& part) {
    // Rows are bytesPerLine apart and pixels 4 bytes wide, so both pictures must be 32-bit. The
    // part must lie within the picture, which drawLayer ensures by intersecting.
    auto* bits = const_cast<uchar*>(image.constBits()) + part.y() * image.bytesPerLine() + part.x() * 4;
    return PixmanImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, part.width(), part.height(),
                                                reinterpret_cast<std::uint32_t*>(bits),
                                                static_cast<int>(image.bytesPerLine())));
}

bool isWhole(double value) {
    return std::abs(value - std::round(value)) < 1e-9;
}

} // namespace

void fillBackground(QImage& target, const QColor& color) {
    target.fill(color.rgba() == 0 ? QColor(Qt::transparent) : color);
}

void drawLayer(QImage& target, const QImage& source, const AffineTransform& transform, double opacity,
               const QRectF& crop, bool opaque) {
    if (opacity <= 0 || source.isNull() || target.isNull())
        return;
    // A fractional crop grows outwards to whole pixels: one from 10.4 to 20.6 takes pixels 10 to
    // 20.
    QRect part = crop.isEmpty() ? source.rect() : crop.toAlignedRect().intersected(source.rect());
    if (part.isEmpty())
        return;
    // The transform places the whole source; the crop's own pixels start at its corner.
    const AffineTransform placed = AffineTransform::translation(part.x(), part.y()).then(transform);
    const QRect box =
        placed.mapRect(QRectF(QPointF(0, 0), QSizeF(part.size()))).toAlignedRect().intersected(target.rect());
    if (box.isEmpty())
        return;

    PixmanImage from = wrap(source, part);
    PixmanImage to = wrap(target, target.rect());
    const bool plain =
        placed.a == 1 && placed.b == 0 && placed.c == 0 && placed.d == 1 && isWhole(placed.tx) && isWhole(placed.ty);
    if (plain && opacity >= 1) {
        // Plain copy: no filtering, no blending.
        const int x = static_cast<int>(std::lround(placed.tx));
        const int y = static_cast<int>(std::lround(placed.ty));
        const pixman_op_t op = opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
        // The source offset is counted from the layer's corner: a layer at x = -10 has its box
        // start at 0 and reads from column 10.
        pixman_image_composite32(op, from.get(), nullptr, to.get(), box.x() - x, box.y() - y, 0, 0, box.x(), box.y(),
                                 box.width(), box.height());
        return;
    }
    // pixman maps target pixels back to source pixels, hence the inverse. A transform that
    // flattens the picture has none, and nothing is drawn.
    const std::optional<AffineTransform> inverse = placed.inverted();
    if (!inverse)
        return;
    pixman_f_transform matrix{};
    matrix.m[0][0] = inverse->a;
    matrix.m[0][1] = inverse->c;
    matrix.m[0][2] = inverse->tx;
    matrix.m[1][0] = inverse->b;
    matrix.m[1][1] = inverse->d;
    matrix.m[1][2] = inverse->ty;
    matrix.m[2][2] = 1;
    pixman_transform_t fixed;
    // pixman works in fixed point; a matrix with entries too large for it draws nothing.
    if (!pixman_transform_from_pixman_f_transform(&fixed, &matrix))
        return;
    pixman_image_set_transform(from.get(), &fixed);
    // A whole-pixel shift lands exactly on source pixels, so a translucent layer in that position
    // needs no smoothing.
    pixman_image_set_filter(from.get(), plain ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    PixmanImage mask;
    if (opacity < 1) {
        // Just the alpha of the mask scales the source: an opacity of 0.5 becomes 32768 of 65535.
        const pixman_color_t alpha{0, 0, 0, static_cast<std::uint16_t>(std::lround(opacity * 0xffff))};
        mask.reset(pixman_image_create_solid_fill(&alpha));
    }
    // The source position is given in target coordinates, because the transform set above converts
    // it.
    pixman_image_composite32(PIXMAN_OP_OVER, from.get(), mask.get(), to.get(), box.x(), box.y(), 0, 0, box.x(), box.y(),
                             box.width(), box.height());
}

} // namespace media_edit::internal
