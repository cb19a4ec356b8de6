#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

/// A condition that several producers poke and one or more waiters sleep on, so a thread that watches more than
/// one queue sleeps until something changes or a deadline passes instead of polling.
class Wakeup {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    /// The count to pass to waitUntil(): a poke after this call ends that wait at once.
    std::uint64_t generation() const {
        std::lock_guard lock(mutex_);
        return generation_;
    }

    void poke() {
        {
            std::lock_guard lock(mutex_);
            ++generation_;
        }
        cond_.notify_all();
    }

    /// False when the deadline passed without a poke since `seen`.
    bool waitUntil(std::uint64_t seen, TimePoint deadline) {
        std::unique_lock lock(mutex_);
        return cond_.wait_until(lock, deadline, [&] { return generation_ != seen; });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cond_;
    std::uint64_t generation_ = 0;
};
