#pragma once

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

/// Runs `call` on the receiver's thread, through its event queue, as a queued `QMetaObject::invokeMethod` does;
/// false when Qt refused it. What the calling thread made before the call, the call's captures among it, is
/// whole when the call runs. Qt orders the two threads with a lock of its own that ThreadSanitizer cannot see, Qt
/// being built without it, so under that sanitizer the order is told to it here as well.
template <class Call>
bool handOver(QObject* receiver, Call&& call) {
#if defined(__SANITIZE_THREAD__)
    auto order = std::make_unique<char>();
    __tsan_release(order.get());
    return QMetaObject::invokeMethod(
        receiver,
        [order = std::move(order), call = std::forward<Call>(call)]() mutable {
            __tsan_acquire(order.get());
            call();
        },
        Qt::QueuedConnection);
#else
    return QMetaObject::invokeMethod(receiver, std::forward<Call>(call), Qt::QueuedConnection);
#endif
}
