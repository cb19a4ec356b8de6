#pragma once

#include "platform/media/FFmpeg.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

/// A bounded first-in-first-out queue of compressed packets between one producer and one consumer thread.
/// It keeps the packets' own reference-counted payloads and never copies them. Beside its contents it keeps the
/// counters that buffering and dropping rules read: these reads are advisory and may be a moment stale.
class PacketQueue {
public:
    static constexpr int kDefaultCapacity = 8192;

    explicit PacketQueue(int capacity = kDefaultCapacity);
    ~PacketQueue();
    PacketQueue(const PacketQueue&) = delete;
    PacketQueue& operator=(const PacketQueue&) = delete;

    /// Takes the packet's payload (the packet is left blank) and returns 0. Returns -1, leaving the packet to the
    /// caller, when the payload cannot be made self-owned, the queue is aborted or full.
    int put(AVPacket* packet);
    /// 1 with the oldest packet moved into `out` (which the caller unrefs); 0 when empty and not blocking;
    /// -1 once aborted.
    int get(AVPacket* out, bool block);
    /// Blocks until at least `count` packets are held, the deadline passes or the queue is aborted; false unless
    /// they are. A put wakes such a wait only once it holds them, so a reader takes packets in batches.
    bool waitForPackets(int count, std::chrono::steady_clock::time_point deadline);
    /// Frees every packet held; all counters return to zero.
    void flush();
    /// Refuses further puts and wakes a blocked reader, which then gets -1. Final until reset().
    void abort();
    /// Flushes and accepts puts again, keeping the stream index.
    void reset();

    /// The stream whose packets streamPacketCount() counts; 0 at first.
    void setStreamIndex(int index) { streamIndex_ = index; }
    int streamIndex() const { return streamIndex_; }

    int packetCount() const { return packets_; }
    int streamPacketCount() const { return streamPackets_; }
    /// Payload bytes plus one node's size per packet.
    int byteSize() const { return size_; }
    /// pts of the newest packet minus pts of the oldest, on their low 32 bits; 0 with fewer than two.
    int duration() const { return duration_; }
    bool isAborted() const { return aborted_; }
    int capacity() const { return capacity_; }

private:
    static int nodeSize();
    void updateDuration();
    void release(AVPacket* node);

    const int capacity_;
    mutable std::mutex mutex_;
    std::condition_variable cond_;
    std::deque<AVPacket*> packetsHeld_;
    /// How many packets the waiting reader wants before it is woken.
    std::size_t wanted_ = 1;
    std::vector<AVPacket*> spare_;
    std::atomic<int> streamIndex_ = 0;
    std::atomic<int> packets_ = 0;
    std::atomic<int> streamPackets_ = 0;
    std::atomic<int> size_ = 0;
    std::atomic<int> duration_ = 0;
    std::atomic<bool> aborted_ = false;
};
