/*
 * Retired threads pass through a queue to one background thread, which joins them in order; the
 * mutex guards the queue, the count and the stop flag.
 */
#include "platform/ThreadReaper.h"

ThreadReaper& ThreadReaper::shared() {
    static ThreadReaper reaper;
    return reaper;
}

ThreadReaper::ThreadReaper() : reaper_([this] { run(); }) {}

ThreadReaper::~ThreadReaper() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    reaper_.join();
    for (std::jthread& thread : retired_)
        thread.join();
}

void ThreadReaper::retire(std::jthread thread) {
    if (!thread.joinable())
        return;
    thread.request_stop();
    {
        std::lock_guard lock(mutex_);
        retired_.push_back(std::move(thread));
    }
    wake_.notify_one();
}

void ThreadReaper::joinAll() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return retired_.empty() && joining_ == 0; });
}

void ThreadReaper::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !retired_.empty(); });
        // Stopping alone does not end the loop: threads still queued are joined first.
        if (retired_.empty())
            return;
        std::jthread thread = std::move(retired_.front());
        retired_.pop_front();
        // Keeps joinAll() waiting for a thread that has left the queue but not ended; the lock is
        // released during the join, so retire() need not wait for it.
        ++joining_;
        lock.unlock();
        thread.join();
        lock.lock();
        --joining_;
        idle_.notify_all();
    }
}
