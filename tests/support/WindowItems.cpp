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
        if (item->objectName() == u"navigationView" && item->property("busy").toBool())
            return true;
        const auto children = item->childItems();
        return std::any_of(children.begin(), children.end(), busy);
    };
    return busy(window->contentItem());
}

bool picturesSettled(QQuickWindow* window) {
    const std::function<bool(QQuickItem*)> settled = [&](QQuickItem* item) {
        if (!item->isVisible())
            return true;
        if (item->objectName() == u"cachedImageRemote" && !item->property("source").toString().isEmpty()) {
            // Image.status: Ready is 1, Error 3. A picture that could not be had comes as a single pixel.
            const int status = item->property("status").toInt();
            const bool failed = status == 3 || (status == 1 && item->implicitWidth() <= 1);
            if (!failed && (status != 1 || item->opacity() < 1))
                return false;
        }
        const auto children = item->childItems();
        return std::all_of(children.begin(), children.end(), settled);
    };
    return settled(window->contentItem());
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
