#pragma once

#include <QList>

class QQuickItem;

/// The item's children that the application made and may look into. A web view's items are the web engine's own,
/// built without C++ type information, and hold nothing of ours (names, pictures, navigations): they are left out,
/// so that a walk over the window never calls into them.
QList<QQuickItem*> applicationChildItems(const QQuickItem* item);
