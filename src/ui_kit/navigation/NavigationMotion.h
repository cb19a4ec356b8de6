#pragma once

class QQuickItem;

/// Whether a navigation view below the item (a tab's as well) is between two screens, or a presented one is still
/// sliding up over the window or away. A view in motion takes no touches, so a tap then is lost.
bool isNavigationMoving(const QQuickItem* root);
