#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

/// Finding and touching a window's items by object name, for tests that drive views.
namespace window_items {

/// The first visible item of that name below `below` (the window's content when null), also among what repeaters
/// and loaders made; null when there is none.
QQuickItem* find(QQuickWindow* window, const QString& name, QQuickItem* below = nullptr);
/// Clicks the middle of the named item; false when there is no such item.
[[nodiscard]] bool click(QQuickWindow* window, const QString& name);
/// Clicks the middle of the item; false for none.
[[nodiscard]] bool click(QQuickWindow* window, QQuickItem* target);

} // namespace window_items
