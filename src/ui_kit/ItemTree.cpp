/*
 * Lists an item's visual children, with none for null or for a web view.
 */
#include "ui_kit/ItemTree.h"

#include <QQuickItem>

QList<QQuickItem*> applicationChildItems(const QQuickItem* item) {
    // The class is matched by name, so this needs no web engine header.
    if (!item || item->inherits("QQuickWebEngineView"))
        return {};
    return item->childItems();
}
