#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <chrono>

/// Finding and touching a window's items by object name, for tests that drive views.
namespace window_items {

/// The first visible item of that name below `below` (the window's content when null), also among what repeaters
/// and loaders made; null when there is none.
QQuickItem* find(QQuickWindow* window, const QString& name, QQuickItem* below = nullptr);
/// Whether a navigation on show is between two screens; it takes no touches until it has arrived.
bool navigating(QQuickWindow* window);
/// Whether no picture on show is still being read (pictures load on threads, on the wall clock) and every one from
/// an address (the kit's cached images) has come in and faded in, or failed for good; a shot taken before shows
/// placeholders.
bool picturesSettled(QQuickWindow* window);
/// Whether the named item is on show and stays in the same place over a few turns of the event loop (screens slide
/// in, positioners lay out on the next frame); false when it does not settle within the limit.
[[nodiscard]] bool settles(QQuickWindow* window, const QString& name,
                           std::chrono::milliseconds limit = std::chrono::seconds(3));
/// Clicks the middle of the named item; false when there is no such item.
[[nodiscard]] bool click(QQuickWindow* window, const QString& name);
/// Clicks the middle of the item; false for none.
[[nodiscard]] bool click(QQuickWindow* window, QQuickItem* target);

} // namespace window_items
