/*
 * Calls back on a thread of its own by a schedule of due times, so the time a tick takes doesn't
 * add up to drift.
 */
#include "platform/media/PacedThread.h"

#include <condition_variable>
#include <mutex>

std::jthread startPacedThread(std::chrono::nanoseconds period, bool discardLate,
                              std::function<void(std::int64_t tick)> tick) {
    return std::jthread([period, discardLate, tick = std::move(tick)](std::stop_token stop) {
        using Clock = std::chrono::steady_clock;
        std::mutex mutex;
        std::condition_variable_any sleep;
        auto next = Clock::now();
        std::int64_t count = 0;
        while (!stop.stop_requested()) {
            tick(count++);
            next += period;
            const auto now = Clock::now();
            // With a period of 40 ms and the next tick due at 40, a tick that ends at 130 has
            // missed two: the due time moves to 120 and the count skips two, so count and time
            // still agree.
            if (discardLate && now > next + period) {
                const auto missed = (now - next) / period;
                next += missed * period;
                count += missed;
            }
            std::unique_lock lock(mutex);
            // The predicate is always false, so only the due time or a stop request ends the wait.
            sleep.wait_until(lock, stop, next, [] { return false; });
        }
    });
}
