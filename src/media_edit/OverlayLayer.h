#pragma once

#include "media_edit/Ramp.h"

#include <QImage>
#include <QRectF>

#include <functional>
#include <vector>

namespace media_edit {

/// A tree of pictures drawn over the video (titles, stickers, animations), as a function of media time. A layer
/// sits at its frame in its parent's space (the render for the root); its transform turns it about its frame's
/// centre; its opacity multiplies down the tree. Children draw over their parent in order.
struct OverlayLayer {
    QRectF frame;
    /// Scaled to fill the frame; null for a layer that only groups its children.
    QImage contents;
    /// For contents that change over time; when set it is asked for every picture drawn, instead of `contents`.
    std::function<QImage(MediaTime)> contentsAt;
    Ramp<double> opacity{1.0};
    Ramp<AffineTransform> transform{AffineTransform::identity()};
    /// Shown only within this range of media time; invalid for always.
    TimeRange visibleRange;
    std::vector<OverlayLayer> sublayers;
};

/// Draws the tree into a premultiplied ARGB picture at a time.
void drawOverlay(const OverlayLayer& root, MediaTime time, QImage& target);

} // namespace media_edit
