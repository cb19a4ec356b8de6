#pragma once

#include "platform/Clock.h"

#include <optional>

/// A main-thread timer on the platform clock. It stops when it is destroyed, so as a member it may capture `this`.
/// Its call may restart, stop or destroy it.
class ZRLiveTimer {
public:
    ZRLiveTimer() = default;
    ~ZRLiveTimer() { invalidate(); }
    ZRLiveTimer(const ZRLiveTimer&) = delete;
    ZRLiveTimer& operator=(const ZRLiveTimer&) = delete;

    /// Both replace whatever the timer was doing.
    void startOnce(std::chrono::milliseconds delay, std::function<void()> call);
    void startRepeating(std::chrono::milliseconds interval, std::function<void()> call);

    void invalidate();
    bool isValid() const { return alarm_.has_value(); }

    /// Calls once after the delay, unless the context has died by then.
    static void after(std::chrono::milliseconds delay, const QObject* context, std::function<void()> call);

private:
    void repeatAt(std::chrono::milliseconds deadline, std::chrono::milliseconds interval, std::function<void()> call);

    std::optional<Clock::Alarm> alarm_;
};
