/*
 * Checks the two queues between media threads, and the millisecond clock, with small hand-made
 * packets and nodes. Single-threaded tests pin down counts, spans and who owns an item after a put
 * or get. Threaded ones check blocking: a future that is still not ready after 50 ms shows that a
 * reader waits, and then a put or abort has to release it. The queues differ when full:
 * PacketQueue refuses the new item, BufferQueue drops its oldest.
 */
#include "media_kit/queues/BufferQueue.h"
#include "media_kit/queues/MediaClock.h"
#include "media_kit/queues/PacketQueue.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {

ffmpeg::PacketPtr packet(int stream, std::int64_t pts, int size = 100) {
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    // The payload is allocated but not filled, as these tests look only at sizes, stamps and
    // order.
    av_new_packet(packet.get(), size);
    packet->stream_index = stream;
    packet->pts = pts;
    return packet;
}

} // namespace

TEST(PacketQueue, CountsPacketsBytesStreamAndDuration) {
    PacketQueue queue;
    queue.setStreamIndex(1);
    auto first = packet(1, 1000);
    auto second = packet(0, 1040, 50);
    ASSERT_EQ(queue.put(first.get()), 0);
    EXPECT_EQ(queue.duration(), 0);
    EXPECT_EQ(first->size, 0) << "the queue takes the payload, it does not copy it";
    ASSERT_EQ(queue.put(second.get()), 0);

    EXPECT_EQ(queue.packetCount(), 2);
    // Only the packet of stream 1 counts here, while the duration spans both streams: 1040 - 1000
    // = 40.
    EXPECT_EQ(queue.streamPacketCount(), 1);
    EXPECT_EQ(queue.duration(), 40);
    // The payloads make 150 bytes; the rest is the overhead of two nodes. Half of that rest is
    // what the removed packet takes along with its 100 bytes.
    const int bytes = queue.byteSize();
    EXPECT_GT(bytes, 150);

    auto out = ffmpeg::makePacket();
    ASSERT_EQ(queue.get(out.get(), false), 1);
    EXPECT_EQ(out->pts, 1000);
    EXPECT_EQ(out->size, 100);
    EXPECT_EQ(queue.streamPacketCount(), 0);
    EXPECT_EQ(queue.duration(), 0);
    EXPECT_EQ(queue.byteSize(), 50 + (bytes - 150) / 2) << "one payload and one node less";
    // get() handed the payload over, so the caller has to release it before using the packet
    // again.
    av_packet_unref(out.get());

    queue.flush();
    EXPECT_EQ(queue.packetCount(), 0);
    EXPECT_EQ(queue.byteSize(), 0);
    EXPECT_EQ(queue.get(out.get(), false), 0);
    // A get on the empty queue must not count below zero.
    EXPECT_EQ(queue.packetCount(), 0);
}

TEST(PacketQueue, DurationUsesTheLowThirtyTwoBits) {
    PacketQueue queue;
    auto first = packet(0, 0xFFFFFFF0);
    auto second = packet(0, 0x100000010);
    queue.put(first.get());
    queue.put(second.get());
    // The low halves are 0xFFFFFFF0 and 0x10. Their unsigned difference wraps round to 0x20, so
    // the duration stays right where the stamp overflows.
    EXPECT_EQ(queue.duration(), 0x20);
}

TEST(PacketQueue, AbortWakesABlockedReaderAndRefusesPutsUntilReset) {
    PacketQueue queue;
    auto reader = std::async(std::launch::async, [&] {
        auto out = ffmpeg::makePacket();
        return queue.get(out.get(), true);
    });
    EXPECT_EQ(reader.wait_for(50ms), std::future_status::timeout);
    queue.abort();
    EXPECT_EQ(reader.get(), -1);

    auto refused = packet(0, 1);
    EXPECT_EQ(queue.put(refused.get()), -1);
    EXPECT_EQ(refused->size, 100) << "a refused packet stays the caller's";
    EXPECT_EQ(queue.packetCount(), 0);

    queue.reset();
    // The refused packet still has its payload, so the same one can be put again.
    EXPECT_EQ(queue.put(refused.get()), 0);
}

TEST(PacketQueue, ABatchedWaitWakesOnceItsPacketsAreHeldAndAPlainGetAfterItOnTheFirst) {
    PacketQueue queue;
    EXPECT_FALSE(queue.waitForPackets(1, std::chrono::steady_clock::now() + 20ms)) << "the deadline passed";
    auto batch =
        std::async(std::launch::async, [&] { return queue.waitForPackets(3, std::chrono::steady_clock::now() + 10s); });
    for (int i = 0; i < 2; ++i) {
        auto p = packet(0, i);
        ASSERT_EQ(queue.put(p.get()), 0);
    }
    EXPECT_EQ(batch.wait_for(50ms), std::future_status::timeout) << "two of three are not a batch";
    auto third = packet(0, 2);
    ASSERT_EQ(queue.put(third.get()), 0);
    // Two seconds is well short of the 10 second deadline, so it is the third packet that ended
    // the wait.
    ASSERT_EQ(batch.wait_for(2s), std::future_status::ready);
    EXPECT_TRUE(batch.get());

    auto out = ffmpeg::makePacket();
    // waitForPackets() takes nothing out, so all three are still there to fetch.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(queue.get(out.get(), false), 1);
        av_packet_unref(out.get());
    }
    // The batch size of three must not linger: this reader has to wake for a single packet.
    auto single = std::async(std::launch::async, [&] {
        auto got = ffmpeg::makePacket();
        return queue.get(got.get(), true);
    });
    EXPECT_EQ(single.wait_for(50ms), std::future_status::timeout);
    auto one = packet(0, 3);
    ASSERT_EQ(queue.put(one.get()), 0);
    ASSERT_EQ(single.wait_for(2s), std::future_status::ready) << "a get waits for one packet again";
    EXPECT_EQ(single.get(), 1);

    auto aborted =
        std::async(std::launch::async, [&] { return queue.waitForPackets(5, std::chrono::steady_clock::now() + 10s); });
    EXPECT_EQ(aborted.wait_for(50ms), std::future_status::timeout);
    queue.abort();
    ASSERT_EQ(aborted.wait_for(2s), std::future_status::ready);
    // An abort answers false, just as a passed deadline does.
    EXPECT_FALSE(aborted.get());
}

TEST(PacketQueue, IsBounded) {
    PacketQueue queue(2);
    for (int i = 0; i < 2; ++i) {
        auto p = packet(0, i);
        ASSERT_EQ(queue.put(p.get()), 0);
    }
    auto extra = packet(0, 3);
    EXPECT_EQ(queue.put(extra.get()), -1);
    EXPECT_EQ(queue.packetCount(), 2);
}

TEST(PacketQueue, HandsPacketsAcrossThreadsInOrder) {
    // Far smaller than the 2000 packets, so the producer can run into a full queue. A refused put
    // leaves i as it is, and the same stamp is tried again.
    PacketQueue queue(16);
    constexpr int kPackets = 2000;
    std::jthread producer([&] {
        for (int i = 0; i < kPackets;) {
            auto p = packet(0, i, 8);
            if (queue.put(p.get()) == 0)
                ++i;
            else
                std::this_thread::yield();
        }
    });
    auto out = ffmpeg::makePacket();
    for (int i = 0; i < kPackets; ++i) {
        ASSERT_EQ(queue.get(out.get(), true), 1);
        ASSERT_EQ(out->pts, i);
        av_packet_unref(out.get());
    }
}

TEST(BufferQueue, KeepsSpanAndCopiesBytes) {
    BufferQueue queue;
    const std::uint8_t bytes[] = {1, 2, 3};
    BufferPtr first = queue.node(bytes, 3, 1000);
    BufferPtr second = queue.node(bytes, 2, 1040);
    ASSERT_EQ(queue.put(first), 0);
    EXPECT_EQ(queue.span(), 0);
    ASSERT_EQ(queue.put(second), 0);
    EXPECT_EQ(queue.count(), 2);
    EXPECT_EQ(queue.span(), 40);

    BufferPtr out;
    ASSERT_EQ(queue.get(out, false), 1);
    EXPECT_EQ(out->timestamp, 1000u);
    EXPECT_EQ(out->data, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(queue.span(), 0);
    // Only the address is kept, for comparison; the node itself goes back to the queue in the next
    // line.
    Buffer* recycled = out.get();
    queue.recycle(std::move(out));
    EXPECT_EQ(queue.node(bytes, 1, 5).get(), recycled) << "a consumed node is reused";

    queue.flush();
    EXPECT_EQ(queue.get(out, false), 0);
    // Nothing was fetched, so the pointer is still empty from the move into recycle().
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(queue.count(), 0);
}

TEST(BufferQueue, WakesABlockedReaderForEachPutInOrder) {
    // Larger than the 2000 nodes, so even a slow reader loses none, and the final check can demand
    // zero drops.
    BufferQueue queue(4096);
    constexpr std::uint32_t kNodes = 2000;
    std::jthread producer([&] {
        for (std::uint32_t ts = 0; ts < kNodes; ++ts) {
            BufferPtr node = queue.node(nullptr, 0, ts);
            ASSERT_EQ(queue.put(node), 0);
            // Pausing now and then lets the reader catch up and block on an empty queue, so that
            // wake-ups are tested too.
            if (ts % 4 == 0)
                std::this_thread::yield();
        }
    });
    BufferPtr out;
    for (std::uint32_t ts = 0; ts < kNodes; ++ts) {
        ASSERT_EQ(queue.get(out, true), 1);
        ASSERT_EQ(out->timestamp, ts);
        queue.recycle(std::move(out));
    }
    EXPECT_EQ(queue.dropped(), 0);
}

TEST(BufferQueue, DropsItsOldestWhenFullAndRefusesOnceAborted) {
    BufferQueue queue(3);
    for (std::uint32_t ts = 1; ts <= 5; ++ts) {
        BufferPtr node = queue.node(nullptr, 0, ts * 10);
        ASSERT_EQ(queue.put(node), 0);
    }
    // Of the stamps 10 to 50, the queue keeps 30, 40 and 50: two dropped and a span of 50 - 30 =
    // 20.
    EXPECT_EQ(queue.count(), 3);
    EXPECT_EQ(queue.dropped(), 2);
    EXPECT_EQ(queue.span(), 20);

    auto reader = std::async(std::launch::async, [&] {
        BufferPtr out;
        int result = 0;
        // Takes the three remaining nodes and then blocks, until the abort ends the loop with -1.
        while ((result = queue.get(out, true)) == 1)
            ;
        return result;
    });
    EXPECT_EQ(reader.wait_for(50ms), std::future_status::timeout);
    queue.abort();
    EXPECT_EQ(reader.get(), -1);
    BufferPtr late = queue.node(nullptr, 0, 60);
    EXPECT_EQ(queue.put(late), -1);
    // A refused node stays with the caller.
    EXPECT_NE(late, nullptr);
}

TEST(MediaClock, TruncatesMicroseconds) {
    // 999,999 microseconds become 999 ms. Rounding up would give 1000 and carry into the next
    // second.
    EXPECT_EQ(millisFrom(1'500'000'000, 999'999), 1'500'000'000'999);
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    // The two clocks are read at slightly different moments, so a second of tolerance is allowed.
    EXPECT_NEAR(static_cast<double>(currentTimeMillis()), static_cast<double>(now.count()), 1000);
}
