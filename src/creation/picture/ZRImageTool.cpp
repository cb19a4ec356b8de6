/*
 * Composes, cuts, turns and resizes bitmaps. An off-screen View goes through canvasFor, which
 * makes the bitmap, and draw, which descends into the children; an item on screen is captured
 * through a callback and scaled down to points when its pixel ratio is not 1. Callers have to mind
 * that ratio: cropImage and imageForScreen return pictures that carry one, while the part and
 * scaling helpers reset it to 1.
 */
#include "creation/picture/ZRImageTool.h"

#include "ui_kit/images/Snapshot.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <numbers>

namespace {

Q_LOGGING_CATEGORY(lcImageTool, "chengyutai.creation.images")

QSize pixelsOf(const QRectF& frame) {
    // Rounded up so a partly covered last pixel is kept: 100.2 points give 101 pixels. A negative
    // size becomes 0, which canvasFor answers with a null picture.
    return {std::max(0, static_cast<int>(std::ceil(frame.width()))),
            std::max(0, static_cast<int>(std::ceil(frame.height())))};
}

/// Draws a view with its origin at the painter's origin.
void draw(QPainter& painter, const ZRImageTool::View& view) {
    const QRectF bounds(QPointF(0, 0), view.frame.size());
    painter.save();
    if (!view.transform.isIdentity()) {
        const QPointF centre = bounds.center();
        // The painter applies the latest step to a point first: centre to origin, transform, then
        // back, so the view turns in place.
        painter.translate(centre);
        painter.setTransform(view.transform, true);
        painter.translate(-centre);
    }
    if (view.background.alpha() > 0)
        painter.fillRect(bounds, view.background);
    if (!view.image.isNull())
        painter.drawImage(bounds, view.image);
    if (!view.text.isEmpty()) {
        painter.setFont(view.font);
        painter.setPen(view.textColor);
        painter.drawText(bounds, static_cast<int>(view.textAlignment), view.text);
    }
    // Children are drawn inside this view's transform and turn with it. Nothing clips them to its
    // bounds, so they may reach past its frame.
    for (const ZRImageTool::View& child : view.children) {
        painter.save();
        painter.translate(child.frame.topLeft());
        draw(painter, child);
        painter.restore();
    }
    painter.restore();
}

QImage canvasFor(const ZRImageTool::View& view, const QRectF* clip) {
    const QSize size = pixelsOf(view.frame);
    if (size.isEmpty())
        return {};
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Set before draw applies the view's transform, so the clip stays upright on the canvas while
    // the view turns.
    if (clip)
        painter.setClipRect(*clip);
    draw(painter, view);
    painter.end();
    return canvas;
}

} // namespace

namespace ZRImageTool {

QImage imageFromView(const View& view) {
    return canvasFor(view, nullptr);
}

QImage imageFromView(const View& view, const QRectF& atFrame) {
    return canvasFor(view, &atFrame);
}

void imageFromView(QQuickItem* item, QObject* context, const std::function<void(const QImage&)>& done) {
    ui_kit::snapshotImage(item, context, [done](const QImage& shown) {
        if (shown.isNull() || shown.devicePixelRatio() == 1) {
            done(shown);
            return;
        }
        const QSize points = (QSizeF(shown.size()) / shown.devicePixelRatio()).toSize();
        done(scaleToSize(shown, points));
    });
}

QImage getPartOfImage(const QImage& image, const QRect& rect) {
    // Parts of the rectangle outside the bitmap come out as zero pixels, and a null rectangle
    // copies the whole bitmap.
    QImage part = image.copy(rect);
    part.setDevicePixelRatio(1);
    return part;
}

QImage centredPart(const QImage& image, QSize size) {
    // A 60 by 40 part of a 100 by 80 bitmap starts at (20, 20); a size larger than the bitmap
    // gives a negative origin.
    return getPartOfImage(
        image, QRect(QPoint((image.width() - size.width()) / 2, (image.height() - size.height()) / 2), size));
}

QImage cropImage(const QImage& image, Orientation orientation, const QRectF& cropRect) {
    qCInfo(lcImageTool, "original image orientation:%ld", static_cast<long>(orientation));
    const qreal scale = image.devicePixelRatio();
    // The picture's size as it stands upright.
    const bool turned = orientation == Orientation::Left || orientation == Orientation::Right ||
                        orientation == Orientation::LeftMirrored || orientation == Orientation::RightMirrored;
    const qreal w = (turned ? image.height() : image.width()) / scale;
    const qreal h = (turned ? image.width() : image.height()) / scale;
    // Applied to a point: scaled first, then moved and turned as the orientation says.
    QTransform forward = QTransform::fromScale(scale, scale);
    // At pixel ratio 1, take a 400 by 300 bitmap marked Right, which stands 300 by 400 upright:
    // (x, y) maps to (y, 300 - x), so a 50 by 60 crop at (10, 20) is cut at (20, 240) as 60 by 50.
    // Left maps to (400 - y, x).
    switch (orientation) {
    case Orientation::Down:
        forward = forward * QTransform::fromTranslate(-w, -h) * QTransform().rotateRadians(-std::numbers::pi);
        break;
    case Orientation::Right:
        forward = forward * QTransform::fromTranslate(-w, 0) * QTransform().rotateRadians(-std::numbers::pi / 2);
        break;
    case Orientation::Left:
        forward = forward * QTransform::fromTranslate(0, -h) * QTransform().rotateRadians(std::numbers::pi / 2);
        break;
    default:
        break;
    }
    // Rounded, not grown: a turn leaves the mapped corners a hair off whole pixels.
    const QRectF mapped = forward.mapRect(cropRect);
    QImage part =
        image.copy(QRect(qRound(mapped.x()), qRound(mapped.y()), qRound(mapped.width()), qRound(mapped.height())));
    part.setDevicePixelRatio(scale);
    return part;
}

QImage rotateImage(const QImage& image, Orientation orientation) {
    if (image.isNull())
        return {};
    QTransform turn;
    bool mirrored = false;
    switch (orientation) {
    case Orientation::Up:
        return image.copy();
    case Orientation::Down:
        turn.rotate(180);
        break;
    case Orientation::Left:
        turn.rotate(-90);
        break;
    case Orientation::Right:
        turn.rotate(90);
        break;
    case Orientation::UpMirrored:
        return image.mirrored(true, false);
    case Orientation::DownMirrored:
        return image.mirrored(false, true);
    // Turned first and mirrored after; with a quarter turn the reverse order would flip top and
    // bottom instead.
    case Orientation::LeftMirrored:
        turn.rotate(-90);
        mirrored = true;
        break;
    case Orientation::RightMirrored:
        turn.rotate(90);
        mirrored = true;
        break;
    }
    // transformed() sizes the result to the turned picture, so 400 by 300 becomes 300 by 400 and
    // no shift is needed.
    QImage turned = image.transformed(turn);
    return mirrored ? turned.mirrored(true, false) : turned;
}

QImage scaleToSize(const QImage& image, QSize size) {
    if (image.isNull() || size.isEmpty())
        return {};
    QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(1);
    return scaled;
}

QImage imageForScreen() {
    // The phone's screen is what the application's windows cover: on a desktop they stand inside a larger one.
    QList<QQuickWindow*> windows;
    QRect bounds;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible()) {
            windows << quick;
            // The area grows to hold each window: 400 by 800 windows at (100, 100) and (300, 100)
            // cover 600 by 800.
            bounds |= quick->geometry();
        }
    if (windows.isEmpty() || bounds.isEmpty())
        return {};
    const qreal scale = windows.first()->effectiveDevicePixelRatio();
    QImage canvas((QSizeF(bounds.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // Later windows cover earlier ones. The shift puts the covered area's corner at (0, 0), and
    // the target rectangle fits each grab to its window's size in points.
    for (QQuickWindow* window : windows)
        // The scene as it stands once its pending updates are drawn.
        painter.drawImage(QRectF(window->geometry().translated(-bounds.topLeft())), window->grabWindow());
    painter.end();
    return canvas;
}

} // namespace ZRImageTool
