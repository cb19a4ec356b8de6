#include "media_kit/publisher/SendQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kVideo = 0;
constexpr int kAudio = 1;

/// A queue for 2 pictures a second that thins once more than 2 seconds of pictures wait. Packets are told apart
/// by their pts.
class SendQueueTest : public testing::Test {
public:
    SendQueueTest() { queue.restart(kVideo); }

    void put(int stream, std::int64_t pts, bool key = false) {
        ffmpeg::PacketPtr packet = ffmpeg::makePacket();
        av_new_packet(packet.get(), 100);
        packet->stream_index = stream;
        packet->pts = packet->dts = pts;
        packet->flags = key ? AV_PKT_FLAG_KEY : 0;
        ASSERT_EQ(queue.put(packet.get()), 0);
    }

    /// The pts of the next packet to send; -1 once aborted.
    std::int64_t next() {
        ffmpeg::PacketPtr packet = ffmpeg::makePacket();
        if (queue.next(packet.get(), writer) < 0)
            return -1;
        return packet->pts;
    }

    PublishStatistics statistics;
    SendQueue queue{2, 2, statistics};
    std::vector<std::int64_t> writtenAtOnce;
    SendQueue::Writer writer = [this](AVPacket* packet) {
        writtenAtOnce.push_back(packet->pts);
        return true;
    };
};

} // namespace

TEST_F(SendQueueTest, AudioWaitsForTheFirstPictureOfEachConnection) {
    put(kAudio, 100);
    put(kVideo, 0, true);
    put(kAudio, 101);
    EXPECT_EQ(next(), 0) << "audio ahead of the first picture is dropped";
    EXPECT_EQ(next(), 101);
    EXPECT_TRUE(queue.videoSent());

    queue.restart(kVideo);
    EXPECT_FALSE(queue.videoSent());
    put(kAudio, 102);
    put(kVideo, 1, true);
    EXPECT_EQ(next(), 1);
    EXPECT_EQ(statistics.packetsDropped, 2);

    queue.restart(-1);
    put(kAudio, 103);
    EXPECT_EQ(next(), 103) << "without video, audio goes at once";
    queue.abort();
    EXPECT_EQ(next(), -1);
}

TEST_F(SendQueueTest, ABacklogUpToTheLimitIsSentWhole) {
    put(kVideo, 0, true);
    for (int pts = 1; pts < 4; ++pts)
        put(kVideo, pts);
    for (int pts = 0; pts < 4; ++pts)
        EXPECT_EQ(next(), pts);
    EXPECT_EQ(statistics.packetsDropped, 0);
    EXPECT_TRUE(writtenAtOnce.empty());
}

TEST_F(SendQueueTest, ABacklogIsThinnedToASecondKeepingItsKeyFrames) {
    // 11 pictures, key frames at 0, 5 and 10, and audio among the oldest.
    for (int pts = 0; pts <= 10; ++pts) {
        put(kVideo, pts, pts % 5 == 0);
        if (pts == 2)
            put(kAudio, 100);
    }
    // Down to two pictures: 0 and 5 are written at once, the rest of the oldest dropped. Picture 9 refers to a
    // dropped one and goes too, so sending starts again at the key frame 10.
    EXPECT_EQ(next(), 10);
    EXPECT_EQ(writtenAtOnce, (std::vector<std::int64_t>{0, 5}));
    EXPECT_EQ(statistics.packetsDropped, 9);
    EXPECT_EQ(statistics.videoPacketsWritten, 2);
    EXPECT_EQ(statistics.mostVideoQueued, 11);

    put(kAudio, 101);
    put(kVideo, 11);
    EXPECT_EQ(next(), 101);
    EXPECT_EQ(next(), 11) << "after a key frame pictures flow again";
}
