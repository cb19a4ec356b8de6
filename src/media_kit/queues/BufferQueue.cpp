/*
 * Passes timestamped buffers between two threads under one mutex and reuses the consumed ones. A
 * buffer goes from node() through put() and get() to recycle(), which returns it to the spare
 * list. Count, span and drop total are atomics written under the lock, so they can be read without
 * it.
 */
#include "media_kit/queues/BufferQueue.h"

#include <cstring>

namespace {
constexpr std::size_t kSpareNodes = 16;
} // namespace

BufferQueue::BufferQueue(int capacity) : capacity_(capacity) {}

BufferPtr BufferQueue::spareNode() {
    std::lock_guard lock(mutex_);
    if (spare_.empty())
        return std::make_unique<Buffer>();
    BufferPtr node = std::move(spare_.back());
    spare_.pop_back();
    return node;
}

BufferPtr BufferQueue::node(const std::uint8_t* bytes, std::size_t size, std::uint32_t timestamp) {
    BufferPtr node = spareNode();
    // A recycled node keeps its vector's capacity, so blocks of similar size need no new
    // allocation.
    node->data.resize(size);
    if (size > 0)
        std::memcpy(node->data.data(), bytes, size);
    node->timestamp = timestamp;
    return node;
}

BufferPtr BufferQueue::node(const AVFrame* frame, std::uint32_t timestamp) {
    BufferPtr node = spareNode();
    node->data.clear();
    node->frame = ffmpeg::reference(frame);
    node->timestamp = timestamp;
    return node;
}

void BufferQueue::recycle(BufferPtr node) {
    if (!node)
        return;
    // Let go before the node is shelved, so that spares do not pin picture memory, and before
    // locking, to keep the lock short.
    node->frame.reset();
    std::lock_guard lock(mutex_);
    if (spare_.size() < kSpareNodes)
        spare_.push_back(std::move(node));
}

int BufferQueue::put(BufferPtr& node) {
    BufferPtr droppedNode;
    {
        std::lock_guard lock(mutex_);
        if (aborted_)
            return -1;
        // With capacity 512, the 513th unread buffer pushes out the first.
        if (static_cast<int>(buffers_.size()) >= capacity_) {
            droppedNode = std::move(buffers_.front());
            buffers_.pop_front();
            ++dropped_;
        }
        buffers_.push_back(std::move(node));
        count_ = static_cast<int>(buffers_.size());
        updateSpan();
    }
    // Told once the lock is let go, so that the reader it wakes does not at once sleep again on the lock.
    cond_.notify_one();
    // Must stay outside the locked block: recycle() takes the same non-recursive mutex.
    recycle(std::move(droppedNode));
    return 0;
}

int BufferQueue::get(BufferPtr& out, bool block) {
    out.reset();
    std::unique_lock lock(mutex_);
    // Abort is tested first, so buffers still queued are not handed out after it.
    while (!aborted_) {
        if (!buffers_.empty()) {
            out = std::move(buffers_.front());
            buffers_.pop_front();
            count_ = static_cast<int>(buffers_.size());
            updateSpan();
            return 1;
        }
        if (!block)
            return 0;
        cond_.wait(lock);
    }
    return -1;
}

void BufferQueue::flush() {
    std::deque<BufferPtr> old;
    {
        std::lock_guard lock(mutex_);
        old.swap(buffers_);
        count_ = 0;
        span_ = 0;
    }
    for (BufferPtr& node : old)
        recycle(std::move(node));
}

void BufferQueue::abort() {
    {
        std::lock_guard lock(mutex_);
        aborted_ = true;
        cond_.notify_all();
    }
}

void BufferQueue::reset() {
    flush();
    std::lock_guard lock(mutex_);
    aborted_ = false;
    dropped_ = 0;
}

void BufferQueue::updateSpan() {
    // Unsigned subtraction survives the 32-bit wrap: from 4294967290 to 10 gives 16. The signed
    // cast lets out-of-order times show as negative.
    span_ = buffers_.size() < 2
                ? 0
                : static_cast<int>(static_cast<std::int32_t>(buffers_.back()->timestamp - buffers_.front()->timestamp));
}
