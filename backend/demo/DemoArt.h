#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QPainter;

namespace backend::demo {

/// The demo's pictures, all drawn in one style: soft island colours, round shapes, gentle gradients. Animated
/// scenes take a phase from 0 to 1 and look the same at both ends, so a clip of one period loops without a seam.
enum class Scene { Sunset, Lighthouse, Rain, CloudSea, Lanterns, Skyline };

void paintScene(QPainter& painter, QSize size, Scene scene, double phase);
QImage sceneImage(QSize size, Scene scene, double phase);

/// A round portrait: one of a few faces, hair and colours picked by the index.
QImage avatar(int index, int size);
/// The same face on a square picture of its own, edge to edge, as a member's header picture and default cover.
QImage portrait(int index, int size);
/// A wide picture of a scene with a caption (the caption only where the process can draw text).
QImage banner(Scene scene, QSize size, const QString& caption);

/// What a gift looks like; its icon and the frames of its animation are drawn from it.
enum class GiftLook { Rose, Clap, Fireworks, Yacht, Castle, Petals, Heart, Envelope, Bullet };
QImage giftIcon(GiftLook look, int size);
/// Frame `frame` of `count` of the gift's animation, on a transparent ground.
QImage giftFrame(GiftLook look, int frame, int count, int size);

} // namespace backend::demo
