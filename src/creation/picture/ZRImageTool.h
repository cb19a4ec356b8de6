#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <vector>

class QQuickItem;

/// The one set of picture tools: snapshots of views (drawn off screen or shown on screen), parts and crops of
/// bitmaps, the screenshot of every window, and plain resizing. The tools keep no state.
namespace ZRImageTool {

/// How a picture's bitmap is to be turned to stand as it is meant, numbered as a phone numbers them.
enum class Orientation {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7
};

/// A view drawn off screen: a frame in its parent's points, an optional picture that fills it, an optional text,
/// a transform about the frame's centre and the views above it, drawn in order.
struct View {
    QRectF frame;
    QImage image;
    QColor background = Qt::transparent;
    QString text;
    QFont font;
    QColor textColor = Qt::white;
    Qt::Alignment textAlignment = Qt::AlignCenter;
    QTransform transform;
    std::vector<View> children;
};

/// The view drawn into a transparent bitmap of its frame's size, one pixel per point.
QImage imageFromView(const View& view);
/// The same bitmap with the drawing clipped to a rectangle of the view's own points; the rest stays transparent.
QImage imageFromView(const View& view, const QRectF& atFrame);
/// A view on screen drawn into a bitmap of its size, one pixel per point; it arrives from the event loop once the
/// scene has drawn it, unless the context has died by then. An item that is in no window gives a null picture.
void imageFromView(QQuickItem* item, QObject* context, const std::function<void(const QImage&)>& done);

/// The rectangle cut from the bitmap, in bitmap pixels, at one pixel per point.
QImage getPartOfImage(const QImage& image, const QRect& rect);
/// The middle of the bitmap, a rectangle of that size wherever its origin says.
QImage centredPart(const QImage& image, QSize size);
/// A rectangle given in the points of the picture as it stands upright, mapped onto its bitmap and cut from it; the
/// result keeps the picture's pixel ratio. Mirrored orientations map as up.
QImage cropImage(const QImage& image, Orientation orientation, const QRectF& cropRect);
/// The bitmap turned and mirrored as the orientation says, so that it stands upright.
QImage rotateImage(const QImage& image, Orientation orientation);
/// The picture stretched to exactly that size, at one pixel per point.
QImage scaleToSize(const QImage& image, QSize size);

/// Every window of the application, in their order, over the area they cover (the phone's screen) at the screen's
/// scale; the picture carries that scale as its pixel ratio. Null without a window on show.
QImage imageForScreen();

} // namespace ZRImageTool
