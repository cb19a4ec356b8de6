/*
 * Runs blocks one at a time on a thread of its own. Callers on other threads wait for room below
 * the bound, append under the mutex and wake the thread; runSync also waits for its block to
 * finish. On the queue's own thread runSync and runAsync run the block at once, ahead of anything
 * queued, while enqueue puts it at the back.
 */
#include "video_engine/gl/SerialQueue.h"

#include <pthread.h>

SerialQueue::SerialQueue(std::string label, std::function<void()> started, std::function<void()> finished,
                         std::size_t bound)
    : label_(std::move(label)), bound_(bound) {
    std::mutex ready;
    std::condition_variable readyWake;
    bool isReady = false;
    thread_ = std::thread([&, started = std::move(started), finished = std::move(finished)] {
        {
            const std::lock_guard lock(ready);
            threadId_ = std::this_thread::get_id();
        }
        // Linux limits thread names to 15 characters, so the tail of the label is kept:
        // video.context.queue becomes o.context.queue.
        pthread_setname_np(pthread_self(), label_.substr(label_.size() > 15 ? label_.size() - 15 : 0).c_str());
        if (started)
            started();
        {
            // Notified under the lock: the constructor, and these locals with it, may be gone once it is let go.
            const std::lock_guard lock(ready);
            isReady = true;
            readyWake.notify_all();
        }
        run(finished);
    });
    std::unique_lock lock(ready);
    readyWake.wait(lock, [&] { return isReady; });
}

SerialQueue::~SerialQueue() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void SerialQueue::runSync(const std::function<void()>& block) {
    if (isCurrent()) {
        block();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneWake;
    bool done = false;
    {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return blocks_.size() < bound_ || stopping_; });
        // A queue that has stopped (the process is ending) runs nothing more: waiting would never end.
        if (stopping_)
            return;
        // The block can refer to this call's locals because the call does not return before done
        // is set. Notifying under doneMutex keeps them alive until the notifier is through with
        // them.
        blocks_.emplace_back([&] {
            block();
            const std::lock_guard doneLock(doneMutex);
            done = true;
            doneWake.notify_all();
        });
    }
    wake_.notify_one();
    std::unique_lock lock(doneMutex);
    doneWake.wait(lock, [&] { return done; });
}

void SerialQueue::runAsync(std::function<void()> block) {
    if (isCurrent()) {
        block();
        return;
    }
    {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return blocks_.size() < bound_ || stopping_; });
        if (stopping_)
            return;
        blocks_.push_back(std::move(block));
    }
    wake_.notify_one();
}

void SerialQueue::enqueue(std::function<void()> block) {
    if (!isCurrent()) {
        runAsync(std::move(block));
        return;
    }
    {
        // No wait for room here: this thread is the one that makes room, so waiting would never
        // end. The queue may thus pass its bound.
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        blocks_.push_back(std::move(block));
    }
    wake_.notify_one();
}

void SerialQueue::run(const std::function<void()>& finished) {
    for (;;) {
        std::function<void()> block;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return !blocks_.empty() || stopping_; });
            // Stopping ends the loop only once the queue is empty, so blocks already accepted
            // still run before finished.
            if (blocks_.empty())
                break;
            block = std::move(blocks_.front());
            blocks_.pop_front();
        }
        room_.notify_one();
        block();
    }
    if (finished)
        finished();
}
