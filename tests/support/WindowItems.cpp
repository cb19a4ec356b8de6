/*
 * Searches a window's item tree by object name, judges from item state whether the view has come
 * to rest, and sends clicks. The searches and checks walk the tree afresh on each call, so they
 * can serve as conditions that are polled while the event loop runs.
 */
#include "tests/support/WindowItems.h"

#include "tests/support/Waiting.h"
#include "ui_kit/ItemTree.h"
#include "ui_kit/navigation/NavigationMotion.h"

#include <QTest>

#include <algorithm>
#include <functional>

namespace window_items {

QQuickItem* find(QQuickWindow* window, const QString& name, QQuickItem* below) {
    // Depth first: a match deep inside an earlier child wins over a later sibling.
    for (QQuickItem* child : applicationChildItems(below ? below : window->contentItem())) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem* found = find(window, name, child))
            return found;
    }
    return nullptr;
}

bool navigating(QQuickWindow* window) {
    return isNavigationMoving(window->contentItem());
}

bool picturesSettled(QQuickWindow* window) {
    // Image.status: Ready is 1, Loading 2, Error 3.
    constexpr int ready = 1;
    constexpr int loading = 2;
    constexpr int error = 3;
    const std::function<bool(QQuickItem*)> settled = [&](QQuickItem* item) {
        // A hidden item counts as settled with its whole subtree, so pictures off show hold
        // nothing up.
        if (!item->isVisible())
            return true;
        if (item->inherits("QQuickImageBase")) {
            const int status = item->property("status").toInt();
            if (status == loading)
                return false;
            if (item->objectName() == u"cachedImageRemote" && !item->property("source").toString().isEmpty()) {
                // A picture that could not be had comes as a single pixel.
                const bool failed = status == error || (status == ready && item->implicitWidth() <= 1);
                // A remote picture that is ready but at opacity 0.5 is still fading in, so it is
                // not settled; a failed one is not waited for.
                if (!failed && (status != ready || item->opacity() < 1))
                    return false;
            }
        }
        const auto children = applicationChildItems(item);
        return std::all_of(children.begin(), children.end(), settled);
    };
    return settled(window->contentItem());
}

bool settles(QQuickWindow* window, const QString& name, std::chrono::milliseconds limit) {
    constexpr int stillTurns = 3;
    QPointF last(-1, -1);
    int still = 0;
    return waitUntil(
        [&] {
            // Looked up anew on each turn, since the view may replace the item meanwhile.
            QQuickItem* item = find(window, name);
            const QPointF place = item ? item->mapToScene(QPointF(0, 0)) : QPointF(-1, -1);
            // An item first seen at (10, 0) counts 0, then 1, 2 and 3 if it stays, so the fourth
            // look succeeds; a move or a disappearance starts over.
            still = item && place == last ? still + 1 : 0;
            last = place;
            return still >= stillTurns;
        },
        limit);
}

bool click(QQuickWindow* window, const QString& name) {
    return click(window, find(window, name));
}

bool click(QQuickWindow* window, QQuickItem* target) {
    if (!target)
        return false;
    // The click is sent to the window, so the middle is mapped from the item's coordinates to the
    // scene's.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    drainEvents();
    return true;
}

} // namespace window_items
