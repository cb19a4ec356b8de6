/*
 * Grabs an item through the scene graph and hands the picture to a callback. Every outcome reaches
 * the callback through the context, so it must be a live object when the call is made.
 */
#include "ui_kit/images/Snapshot.h"

#include <QPointer>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QTimer>

#include <cmath>
#include <memory>

namespace ui_kit {

void snapshotImage(QQuickItem* item, QObject* context, const std::function<void(const QImage&)>& done) {
    // Queued, so a caller never sees its callback run before snapshotImage has returned, even on
    // an early failure.
    const auto fail = [context, done] {
        QMetaObject::invokeMethod(
            context, [done] { done({}); }, Qt::QueuedConnection);
    };
    if (!item || !item->window() || item->width() <= 0 || item->height() <= 0) {
        fail();
        return;
    }
    const qreal scale = item->window()->effectiveDevicePixelRatio();
    // Rounded up so that no edge is lost: 100.5 wide at scale 1.5 is 150.75, drawn as 151 pixels.
    const QSize pixels(static_cast<int>(std::ceil(item->width() * scale)),
                       static_cast<int>(std::ceil(item->height() * scale)));
    QSharedPointer<QQuickItemGrabResult> grab = item->grabToImage(pixels);
    if (!grab) {
        fail();
        return;
    }
    // The connection keeps the result alive until it is ready; it is let go after the signal has returned.
    auto held = std::make_shared<QSharedPointer<QQuickItemGrabResult>>(grab);
    QObject::connect(grab.data(), &QQuickItemGrabResult::ready, context, [held, scale, done] {
        if (!*held)
            return;
        QImage image = (*held)->image();
        image.setDevicePixelRatio(scale);
        QTimer::singleShot(0, [release = std::exchange(*held, {})] {});
        done(image);
    });
}

} // namespace ui_kit
