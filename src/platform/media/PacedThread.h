#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

/// A thread that calls `tick` with a running count once every period, in real time, until asked to stop. When a
/// tick runs late, `discardLate` skips the ticks that were missed (a camera); otherwise it catches up (a microphone).
std::jthread startPacedThread(std::chrono::nanoseconds period, bool discardLate,
                              std::function<void(std::int64_t tick)> tick);
