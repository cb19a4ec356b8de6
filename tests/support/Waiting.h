#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <ostream>

/// Runs the event loop until the condition holds; false when it still does not after the limit.
/// This is for sockets, threads and processes. For timers, move the clock.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds limit = std::chrono::seconds(20));

/// Delivers what is already posted, deferred deletions included.
void drainEvents();

/// Run on every turn of `waitUntil`, after what was posted is delivered; an animation clock moves its time on a
/// frame there, so that transitions run while a test waits for something else. Empty for nothing.
void setWaitingTurn(std::function<void()> turn);

QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
QT_END_NAMESPACE
