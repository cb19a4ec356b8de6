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

bool navigating(QQuickWindow* window) {
    const std::function<bool(QQuickItem*)> busy = [&](QQuickItem* item) {
        if (!item->isVisible())
            return false;
        // Every navigation view, a tab's as well, is a stack view, which lets no touch through while it moves; a
        // presented one also slides up over the window, or away, as a whole.
        if (item->inherits("QQuickStackView")) {
            if (item->property("busy").toBool())
                return true;
            const bool presented = item->parentItem() && item->parentItem()->objectName() == u"presentationHost";
            if (presented && (item->property("closing").toBool() || item->y() != 0))
                return true;
        }
        const auto children = item->childItems();
        return std::any_of(children.begin(), children.end(), busy);
    };
    return busy(window->contentItem());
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
