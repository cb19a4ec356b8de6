#include "tests/support/WindowItems.h"

#include "tests/support/Waiting.h"

#include <QTest>

namespace window_items {

QQuickItem* find(QQuickWindow* window, const QString& name, QQuickItem* below) {
    for (QQuickItem* child : (below ? below : window->contentItem())->childItems()) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem* found = find(window, name, child))
            return found;
    }
    return nullptr;
}

bool click(QQuickWindow* window, const QString& name) {
    return click(window, find(window, name));
}

bool click(QQuickWindow* window, QQuickItem* target) {
    if (!target)
        return false;
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    drainEvents();
    return true;
}

} // namespace window_items
