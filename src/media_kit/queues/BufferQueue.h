#pragma once

#include "platform/media/FFmpeg.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

/// One timestamped block of raw media: samples copied into recycled bytes, or a decoded picture held by reference.
struct Buffer {
    std::vector<std::uint8_t> data;
    ffmpeg::FramePtr frame;
    /// Presentation time in milliseconds, as the producer computed it.
    std::uint32_t timestamp = 0;

    std::uint32_t size() const { return static_cast<std::uint32_t>(data.size()); }
};
using BufferPtr = std::unique_ptr<Buffer>;

/// A bounded first-in-first-out queue of buffers from one decoding thread to one rendering thread. When full it
/// drops its oldest buffer, so a consumer that stalls costs a fixed amount of memory. Consumed buffers go back
/// through recycle() and come out of node() again without a new allocation. A reader blocked in get() wakes on its
/// own; whoever waits on what a put or a get changes is woken by the caller, which knows who that is.
class BufferQueue {
public:
    static constexpr int kDefaultCapacity = 512;

    explicit BufferQueue(int capacity = kDefaultCapacity);
    ~BufferQueue() = default;
    BufferQueue(const BufferQueue&) = delete;
    BufferQueue& operator=(const BufferQueue&) = delete;

    /// A node holding a copy of the bytes, taken from the recycled ones where it can.
    BufferPtr node(const std::uint8_t* bytes, std::size_t size, std::uint32_t timestamp);
    /// A node holding another reference to the frame.
    BufferPtr node(const AVFrame* frame, std::uint32_t timestamp);
    /// Takes a consumed node back for reuse; its frame reference is dropped.
    void recycle(BufferPtr node);

    /// 0 when appended (the node is moved in); -1 when aborted, and the node stays the caller's.
    int put(BufferPtr& node);
    /// 1 with the oldest node; 0 when empty and not blocking (`out` is then null); -1 once aborted.
    int get(BufferPtr& out, bool block);
    void flush();
    /// Refuses further puts and wakes a blocked reader, which then gets -1. Final until reset().
    void abort();
    void reset();

    int count() const { return count_; }
    /// Newest timestamp minus oldest, in milliseconds; 0 with fewer than two buffers.
    int span() const { return span_; }
    /// Buffers dropped because the queue was full, since the last reset.
    int dropped() const { return dropped_; }
    bool isAborted() const { return aborted_; }

private:
    BufferPtr spareNode();
    void updateSpan();

    const int capacity_;
    mutable std::mutex mutex_;
    std::condition_variable cond_;
    std::deque<BufferPtr> buffers_;
    std::vector<BufferPtr> spare_;
    std::atomic<int> count_ = 0;
    std::atomic<int> span_ = 0;
    std::atomic<int> dropped_ = 0;
    std::atomic<bool> aborted_ = false;
};
