#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

/// A serial queue on a thread of its own: blocks run one at a time, in the order queued. A block queued from the
/// queue's own thread runs at once on the caller's stack, so nested synchronous runs never wait for themselves.
///
/// The queue holds at most `bound` blocks; an asynchronous run beyond that waits until there is room.
class SerialQueue {
public:
    /// `started` runs first on the new thread (the GL context is made there); `finished` runs last on it.
    explicit SerialQueue(std::string label, std::function<void()> started = {}, std::function<void()> finished = {},
                         std::size_t bound = 4096);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void runSync(const std::function<void()>& block);
    void runAsync(std::function<void()> block);
    /// Queues the block behind what is queued, also from the queue's own thread (a frame loop that queues its next
    /// step); from there it never waits for room.
    void enqueue(std::function<void()> block);
    /// True on the queue's own thread.
    bool isCurrent() const { return std::this_thread::get_id() == threadId_; }
    const std::string& label() const { return label_; }

private:
    void run(const std::function<void()>& finished);

    const std::string label_;
    const std::size_t bound_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable room_;
    std::deque<std::function<void()>> blocks_;
    bool stopping_ = false;
    std::thread::id threadId_;
    std::thread thread_; ///< last, so that it starts once the rest is made
};
