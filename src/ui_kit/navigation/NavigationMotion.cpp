#include "ui_kit/navigation/NavigationMotion.h"

#include "ui_kit/ItemTree.h"

#include <QQuickItem>

#include <algorithm>

bool isNavigationMoving(const QQuickItem* root) {
    if (!root || !root->isVisible())
        return false;
    // Every navigation view is a stack view, which lets no touch through while it moves; a presented one also
    // slides as a whole, on the presentation host.
    if (root->inherits("QQuickStackView")) {
        if (root->property("busy").toBool())
            return true;
        const bool presented = root->parentItem() && root->parentItem()->objectName() == u"presentationHost";
        if (presented && (root->property("closing").toBool() || root->y() != 0))
            return true;
    }
    const auto children = applicationChildItems(root);
    return std::any_of(children.begin(), children.end(),
                       [](const QQuickItem* child) { return isNavigationMoving(child); });
}
