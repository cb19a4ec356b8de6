#pragma once

#include <QMetaObject>
#include <QPointer>

class SystemEvents;

/// Follows the application's foreground for the shared GL context: presenting to views stops when the application
/// resigns active and, when asked, comes back once it is active again; drawing goes on either way. It hears the
/// system events that are alive when told to follow, and stops hearing them when they or it go.
class QNTVBForegroundObserver {
public:
    QNTVBForegroundObserver() = default;
    ~QNTVBForegroundObserver() { stop(); }
    QNTVBForegroundObserver(const QNTVBForegroundObserver&) = delete;
    QNTVBForegroundObserver& operator=(const QNTVBForegroundObserver&) = delete;

    /// Hears the current system events, unless it already does; nothing while there are none.
    void follow(bool enablesOnBecomingActive);
    void stop();

private:
    QPointer<SystemEvents> events_;
    QMetaObject::Connection resign_;
    QMetaObject::Connection become_;
};
