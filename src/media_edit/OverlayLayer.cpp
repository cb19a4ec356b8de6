/*
 * Draws an overlay tree by depth-first recursion, handing each layer's combined placement and
 * opacity down to its children. A layer's own picture goes into the target before its sublayers,
 * which puts them on top.
 */
#include "media_edit/OverlayLayer.h"

#include "media_edit/internal/Compositor.h"

namespace media_edit {

namespace {

void drawLayerTree(const OverlayLayer& layer, MediaTime time, const AffineTransform& parent, double parentOpacity,
                   QImage& target) {
    // Returning here skips the sublayers as well, so a child cannot outlast its parent's range.
    if (layer.visibleRange.isValid() && !layer.visibleRange.contains(time))
        return;
    const double opacity = parentOpacity * layer.opacity.valueAt(time);
    if (opacity <= 0)
        return;
    // The layer's own transform turns it about its centre, then it sits at its frame within the parent.
    const QPointF centre(layer.frame.width() / 2, layer.frame.height() / 2);
    // Steps apply in the order written. Children inherit the result, so their frames count from
    // this layer's top left corner.
    const AffineTransform placement =
        AffineTransform::translation(-centre.x(), -centre.y())
            .then(layer.transform.valueAt(time))
            .then(AffineTransform::translation(centre.x() + layer.frame.x(), centre.y() + layer.frame.y()))
            .then(parent);
    QImage contents = layer.contentsAt ? layer.contentsAt(time) : layer.contents;
    if (!contents.isNull() && !layer.frame.isEmpty()) {
        if (contents.format() != QImage::Format_ARGB32_Premultiplied)
            contents = contents.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Picture pixels are first scaled to the frame: 200 pixels across a frame 100 wide give
        // 0.5.
        const AffineTransform fill =
            AffineTransform::scaling(layer.frame.width() / contents.width(), layer.frame.height() / contents.height());
        internal::drawLayer(target, contents, fill.then(placement), opacity);
    }
    for (const OverlayLayer& child : layer.sublayers)
        drawLayerTree(child, time, placement, opacity, target);
}

} // namespace

void drawOverlay(const OverlayLayer& root, MediaTime time, QImage& target) {
    drawLayerTree(root, time, AffineTransform::identity(), 1.0, target);
}

} // namespace media_edit
