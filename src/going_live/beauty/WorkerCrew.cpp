/*
 * Publishes each round under the mutex as a call, its context and a new round number; a helper
 * serves when that number differs from the last it saw, so spurious wake-ups repeat nothing, and
 * the helper that brings pending_ to zero releases the caller.
 */
#include "going_live/beauty/WorkerCrew.h"

WorkerCrew::WorkerCrew(int size) {
    helpers_.reserve(size > 1 ? size - 1 : 0);
    for (int part = 1; part < size; ++part)
        helpers_.emplace_back([this, part](std::stop_token stop) { serve(stop, part); });
}

void WorkerCrew::runRound(void* context, Call call) {
    {
        std::lock_guard lock(mutex_);
        context_ = context;
        call_ = call;
        pending_ = static_cast<int>(helpers_.size());
        ++round_;
    }
    wake_.notify_all();
    call(context, 0);
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return pending_ == 0; });
}

void WorkerCrew::serve(std::stop_token stop, int part) {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [&] { return round_ != seen; })) {
        seen = round_;
        void* const context = context_;
        const Call call = call_;
        // Unlocked, so that the parts overlap.
        lock.unlock();
        call(context, part);
        lock.lock();
        if (--pending_ == 0)
            finished_.notify_one();
    }
}
