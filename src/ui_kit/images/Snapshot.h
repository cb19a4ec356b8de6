#pragma once

#include <QImage>
#include <QObject>
#include <QQuickItem>

#include <functional>

namespace ui_kit {

/// Draws the item and everything it holds, as they look now, into a picture of the item's size at the screen's
/// scale (the picture carries that scale as its pixel ratio). It arrives from the event loop once the scene has
/// drawn it, unless the context has died by then; an item that is in no window gives a null picture.
void snapshotImage(QQuickItem* item, QObject* context, const std::function<void(const QImage&)>& done);

} // namespace ui_kit
