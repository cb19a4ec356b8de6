/*
 * Decides which packet of a live connection goes to the network next. next() applies the drop rule
 * to the backlog, takes one packet, and skips those a viewer could not use. Both steps share
 * videoSent_ and awaitingKeyFrame_, so a picture lost in the backlog also affects what next() lets
 * through afterwards.
 */
#include "media_kit/publisher/SendQueue.h"

#include <algorithm>

SendQueue::SendQueue(int fps, int dropSeconds, PublishStatistics& statistics)
    : fps_(fps), dropSeconds_(dropSeconds), statistics_(statistics) {}

void SendQueue::restart(int videoIndex) {
    packets_.reset();
    packets_.setStreamIndex(videoIndex);
    videoIndex_ = videoIndex;
    videoSent_ = false;
    awaitingKeyFrame_ = false;
}

int SendQueue::next(AVPacket* out, const Writer& writeNow) {
    while (true) {
        applyDropRule(writeNow);
        if (packets_.get(out, true) < 0)
            return -1;
        const bool video = videoIndex_ >= 0 && out->stream_index == videoIndex_;
        const bool audioTooEarly = !video && videoIndex_ >= 0 && !videoSent_;
        const bool pictureWithoutReference = video && awaitingKeyFrame_ && !(out->flags & AV_PKT_FLAG_KEY);
        // Skipped packets are unreferenced here because the loop refills `out`; only a packet
        // returned with 1 is left for the caller to unref.
        if (audioTooEarly || pictureWithoutReference) {
            ++statistics_.packetsDropped;
            av_packet_unref(out);
            continue;
        }
        if (video) {
            videoSent_ = true;
            awaitingKeyFrame_ = false;
        }
        return 1;
    }
}

void SendQueue::applyDropRule(const Writer& writeNow) {
    int pictures = packets_.streamPacketCount();
    statistics_.mostVideoQueued = std::max(statistics_.mostVideoQueued.load(), pictures);
    statistics_.mostQueuedBytes = std::max<std::int64_t>(statistics_.mostQueuedBytes, packets_.byteSize());
    // With 25 fps and 3 seconds, thinning starts at 76 waiting pictures and stops at 25. The
    // second test keeps a second's worth even when dropSeconds is 0.
    if (videoIndex_ < 0 || pictures <= fps_ * dropSeconds_ || pictures <= fps_)
        return;
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    // The local count ignores pictures put meanwhile, so the loop ends even while feeds keep
    // adding. Audio met on the way is dropped without lowering the count.
    while (pictures > fps_ && !packets_.isAborted() && packets_.get(packet.get(), false) == 1) {
        if (packet->stream_index == videoIndex_) {
            --pictures;
            if (packet->flags & AV_PKT_FLAG_KEY) {
                videoSent_ = true;
                awaitingKeyFrame_ = false;
                if (writeNow(packet.get()))
                    ++statistics_.videoPacketsWritten;
                av_packet_unref(packet.get());
                continue;
            }
            awaitingKeyFrame_ = true;
        }
        ++statistics_.packetsDropped;
        av_packet_unref(packet.get());
    }
}
