#pragma once

#include "media_edit/AffineTransform.h"

#include <QColor>
#include <QImage>
#include <QRectF>

namespace media_edit::internal {

/// Draws a picture over the target: the crop (in the source's pixels, all of it when empty) moved by the transform
/// into the target, filtered bilinearly, at the opacity. An untransformed layer of an opaque source at full
/// opacity is a plain copy. Both pictures are premultiplied ARGB.
void drawLayer(QImage& target, const QImage& source, const AffineTransform& transform, double opacity,
               const QRectF& crop = QRectF(), bool opaque = false);

void fillBackground(QImage& target, const QColor& color);

} // namespace media_edit::internal
