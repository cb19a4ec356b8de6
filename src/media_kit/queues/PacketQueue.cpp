/*
 * Queues packets between threads, keeping running totals of packets, bytes and duration under one
 * mutex. Payloads move by reference from the caller's packet into a node and out again, and
 * emptied nodes are kept for reuse. Unlike a queue that drops its oldest entry, a full one refuses
 * the new packet, since losing an arbitrary packet could break decoding of those after it.
 */
#include "media_kit/queues/PacketQueue.h"

#include <algorithm>

namespace {
constexpr std::size_t kSpareNodes = 64;
} // namespace

PacketQueue::PacketQueue(int capacity) : capacity_(capacity) {}

PacketQueue::~PacketQueue() {
    flush();
    for (AVPacket* node : spare_)
        av_packet_free(&node);
}

int PacketQueue::nodeSize() {
    // Bookkeeping overhead added to each payload in the byte total; put() and get() must use the
    // same figure or size_ drifts.
    return static_cast<int>(sizeof(AVPacket) + sizeof(void*));
}

int PacketQueue::put(AVPacket* packet) {
    // Data the packet does not own is copied first, so the queued packet stays valid after the
    // caller reuses its buffer.
    if (av_packet_make_refcounted(packet) < 0)
        return -1;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (aborted_ || static_cast<int>(packetsHeld_.size()) >= capacity_)
            return -1;
        AVPacket* node = nullptr;
        if (!spare_.empty()) {
            node = spare_.back();
            spare_.pop_back();
        } else if (!(node = av_packet_alloc())) {
            return -1;
        }
        // Leaves the caller's packet blank. On the -1 returns above, its data is still the
        // caller's to unref.
        av_packet_move_ref(node, packet);
        packetsHeld_.push_back(node);
        if (node->stream_index == streamIndex_)
            ++streamPackets_;
        ++packets_;
        size_ += node->size + nodeSize();
        updateDuration();
        // During waitForPackets(5) the first four puts into an empty queue wake nobody; otherwise
        // wanted_ is 1 and each put notifies.
        wake = packetsHeld_.size() >= wanted_;
    }
    // Told once the lock is let go, so that the reader it wakes does not at once sleep again on the lock.
    if (wake)
        cond_.notify_one();
    return 0;
}

bool PacketQueue::waitForPackets(int count, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    wanted_ = static_cast<std::size_t>(std::max(count, 1));
    const bool held = cond_.wait_until(lock, deadline, [&] { return aborted_ || packetsHeld_.size() >= wanted_; });
    // Restored even on timeout, or a reader blocked in get() would sleep through single puts.
    wanted_ = 1;
    return held && !aborted_;
}

int PacketQueue::get(AVPacket* out, bool block) {
    std::unique_lock lock(mutex_);
    while (!aborted_) {
        if (!packetsHeld_.empty()) {
            AVPacket* node = packetsHeld_.front();
            packetsHeld_.pop_front();
            --packets_;
            // The node's stream and size are read before the move below, which resets them.
            if (node->stream_index == streamIndex_)
                --streamPackets_;
            size_ -= node->size + nodeSize();
            updateDuration();
            // Overwrites `out` without freeing it, so it must come in blank or its old payload
            // leaks.
            av_packet_move_ref(out, node);
            release(node);
            return 1;
        }
        if (!block)
            return 0;
        cond_.wait(lock);
    }
    return -1;
}

void PacketQueue::flush() {
    std::lock_guard lock(mutex_);
    for (AVPacket* node : packetsHeld_) {
        av_packet_unref(node);
        release(node);
    }
    packetsHeld_.clear();
    packets_ = 0;
    streamPackets_ = 0;
    size_ = 0;
    duration_ = 0;
}

void PacketQueue::abort() {
    std::lock_guard lock(mutex_);
    aborted_ = true;
    cond_.notify_all();
}

void PacketQueue::reset() {
    flush();
    std::lock_guard lock(mutex_);
    aborted_ = false;
}

void PacketQueue::updateDuration() {
    if (packetsHeld_.size() < 2) {
        duration_ = 0;
        return;
    }
    // Only the low 32 bits of each pts count, so the difference stays right across a wrap.
    const auto newest = static_cast<std::uint32_t>(packetsHeld_.back()->pts);
    const auto oldest = static_cast<std::uint32_t>(packetsHeld_.front()->pts);
    duration_ = static_cast<std::int32_t>(newest - oldest);
}

// Expects the lock to be held and the node already emptied, since spares are handed out again as
// they are.
void PacketQueue::release(AVPacket* node) {
    if (spare_.size() < kSpareNodes)
        spare_.push_back(node);
    else
        av_packet_free(&node);
}
