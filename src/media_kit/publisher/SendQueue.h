#pragma once

#include "media_kit/publisher/PublishStatistics.h"
#include "media_kit/queues/PacketQueue.h"

#include <atomic>
#include <functional>

/// The packets of one connection waiting for the network, and the rule that thins them when it falls behind.
///
/// Once more than `dropSeconds` worth of pictures wait (and more than a second's), the oldest packets go until a
/// second's worth of pictures is left: key frames among them are written at once, the rest dropped. After a drop,
/// pictures are sent again only from a key frame on, and after each restart audio waits for the first picture, so
/// that a viewer never gets a picture it cannot decode. Feeds put from their own threads; one thread takes.
class SendQueue {
public:
    /// Writes a packet straight to the output; false when that failed.
    using Writer = std::function<bool(AVPacket*)>;

    SendQueue(int fps, int dropSeconds, PublishStatistics& statistics);

    /// Empties the queue for a new connection whose pictures are on stream `videoIndex` (-1: no video).
    void restart(int videoIndex);
    /// As PacketQueue::put.
    int put(AVPacket* packet) { return packets_.put(packet); }
    /// Wakes the taker, which then gets -1; final until restart().
    void abort() { packets_.abort(); }
    /// Frees what is left.
    void flush() { packets_.flush(); }

    /// Blocks until a packet may be sent and moves it into `out` (which the caller unrefs): 1, or -1 once aborted.
    /// The drop rule runs first, handing the key frames it keeps to `writeNow`.
    int next(AVPacket* out, const Writer& writeNow);

    /// True once a picture of this connection has been sent; audio is not worth encoding before.
    bool videoSent() const { return videoSent_; }

private:
    void applyDropRule(const Writer& writeNow);

    const int fps_;
    const int dropSeconds_;
    PublishStatistics& statistics_;
    PacketQueue packets_;
    int videoIndex_ = -1;
    std::atomic<bool> videoSent_ = false;
    bool awaitingKeyFrame_ = false;
};
