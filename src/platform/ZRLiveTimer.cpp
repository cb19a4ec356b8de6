/*
 * Keeps at most one pending clock alarm per timer; starting cancels the previous one, and a
 * repeating timer schedules a fresh alarm at each beat.
 */
#include "platform/ZRLiveTimer.h"

#include <QPointer>

#include <algorithm>

using std::chrono::milliseconds;

void ZRLiveTimer::startOnce(milliseconds delay, std::function<void()> call) {
    invalidate();
    Clock& clock = Clock::sharedInstance();
    alarm_ = clock.schedule(clock.uptime() + delay, [this, call = std::move(call)] {
        // Cleared first, so that the call finds the timer idle and a restart made inside it is not
        // wiped afterwards.
        alarm_.reset();
        call();
    });
}

void ZRLiveTimer::startRepeating(milliseconds interval, std::function<void()> call) {
    invalidate();
    interval = std::max(interval, 1ms);
    repeatAt(Clock::sharedInstance().uptime() + interval, interval, std::move(call));
}

void ZRLiveTimer::repeatAt(milliseconds deadline, milliseconds interval, std::function<void()> call) {
    alarm_ = Clock::sharedInstance().schedule(deadline, [this, deadline, interval, call = std::move(call)] {
        // Keeps the beat, and skips the beats that a busy thread has missed.
        const auto missed = (Clock::sharedInstance().uptime() - deadline) / interval;
        // With a deadline of 100, an interval of 40 and the clock at 190, two beats were missed
        // and the next falls at 220. Scheduling precedes the call, so the call can cancel it.
        repeatAt(deadline + (missed + 1) * interval, interval, call);
        call();
    });
}

void ZRLiveTimer::invalidate() {
    if (alarm_ && Clock::hasSharedInstance())
        Clock::sharedInstance().cancel(*alarm_);
    alarm_.reset();
}

void ZRLiveTimer::after(milliseconds delay, const QObject* context, std::function<void()> call) {
    Clock& clock = Clock::sharedInstance();
    clock.schedule(clock.uptime() + delay, [context = QPointer(context), call = std::move(call)] {
        if (context)
            call();
    });
}
