#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

/// Joins worker threads that have been told to stop, on a thread of its own, so that whoever stops a worker (the
/// main thread above all) never waits for it. A retired worker must own, or share, everything it still touches.
class ThreadReaper {
public:
    /// The process's reaper; it joins whatever is left when the process ends.
    static ThreadReaper& shared();

    /// Takes the thread and joins it soon; a thread that is not joinable is dropped at once.
    void retire(std::jthread thread);
    /// Returns when every thread retired so far has ended.
    void joinAll();

    ThreadReaper();
    ~ThreadReaper();
    ThreadReaper(const ThreadReaper&) = delete;
    ThreadReaper& operator=(const ThreadReaper&) = delete;

private:
    void run();

    // Plain mutex and condition variables rather than stop tokens: ThreadSanitizer sees every order they make.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::jthread> retired_;
    int joining_ = 0;
    bool stopping_ = false;
    std::thread reaper_; ///< last, so that it starts once the rest is made
};
