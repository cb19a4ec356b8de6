#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

/// Runs one task as several parts at once: the calling thread does part 0 and each helper thread one more. The
/// helpers live as long as the crew and sleep between rounds; one round runs at a time and run() returns when every
/// part is done.
class WorkerCrew {
public:
    explicit WorkerCrew(int size);
    WorkerCrew(const WorkerCrew&) = delete;
    WorkerCrew& operator=(const WorkerCrew&) = delete;

    int size() const { return static_cast<int>(helpers_.size()) + 1; }

    /// Calls task(part) for every part from 0 to size() - 1, each on its own thread.
    template <typename Task>
    void run(Task& task) {
        runRound(&task, [](void* context, int part) { (*static_cast<Task*>(context))(part); });
    }

private:
    using Call = void (*)(void* context, int part);
    void runRound(void* context, Call call);
    void serve(std::stop_token stop, int part);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable finished_;
    std::uint64_t round_ = 0;
    int pending_ = 0;
    void* context_ = nullptr;
    Call call_ = nullptr;
    std::vector<std::jthread> helpers_; // last: stopped and joined before the rest goes
};
