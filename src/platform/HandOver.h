#pragma once

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace hand_over_detail {

/// Runs a call moved into it, captures and all, and lets go of them before it returns, on the thread that runs it;
/// what is left behind in the caller's copy is what a move leaves.
template <class Call>
void runAndLetGo(Call call) {
    call();
}

} // namespace hand_over_detail

/// Runs `call` on the receiver's thread, through its event queue, as a queued `QMetaObject::invokeMethod` does;
/// false when Qt refused it. What the calling thread made before the call, the call's captures among it, is
/// whole when the call runs. Qt orders the two threads with a lock of its own that ThreadSanitizer cannot see, Qt
/// being built without it, so under that sanitizer the order is told to it here as well. Once it has run, the call
/// and what it captured go on the receiver's thread: Qt frees its slot object on whichever thread lets go of it last,
/// the sender's among them, and a shared count dropped there would be ordered only by Qt's unseen one.
template <class Call>
bool handOver(QObject* receiver, Call&& call) {
#if defined(__SANITIZE_THREAD__)
    // Released once the call is made; Qt then moves it into its own slot object, unwatched, since those writes
    // come after the release and would otherwise seem to race with the call's run.
    auto order = std::make_unique<char>();
    __tsan_release(order.get());
    __tsan_ignore_thread_begin();
    const bool posted = QMetaObject::invokeMethod(
        receiver,
        [order = std::move(order), call = std::forward<Call>(call)]() mutable {
            __tsan_acquire(order.get());
            hand_over_detail::runAndLetGo(std::move(call));
        },
        Qt::QueuedConnection);
    __tsan_ignore_thread_end();
    return posted;
#else
    return QMetaObject::invokeMethod(
        receiver, [call = std::forward<Call>(call)]() mutable { hand_over_detail::runAndLetGo(std::move(call)); },
        Qt::QueuedConnection);
#endif
}
