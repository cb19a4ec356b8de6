#pragma once

#include <atomic>
#include <cstdint>

/// What the publisher has done over every run so far; written by its threads, read by anyone.
struct PublishStatistics {
    std::atomic<std::int64_t> videoPacketsWritten = 0;
    std::atomic<std::int64_t> audioPacketsWritten = 0;
    std::atomic<std::int64_t> packetsDropped = 0;
    std::atomic<std::int64_t> bytesWritten = 0;
    std::atomic<int> mostVideoQueued = 0;
    std::atomic<std::int64_t> mostQueuedBytes = 0;
    /// From a picture leaving the encoder to its packet leaving for the network.
    std::atomic<std::int64_t> totalVideoDelayMs = 0;
    std::atomic<std::int64_t> mostVideoDelayMs = 0;
};
