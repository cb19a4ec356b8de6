/*
 * Drives a real relay with two ffmpeg processes, one playing what the other publishes, then checks
 * that it can be stopped and started again.
 */
#include "tests/support/RtmpRelay.h"
#include "tests/support/Waiting.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

// The relay relays: a short stream published with ffmpeg reaches a second ffmpeg that plays it, and HLS is written.
TEST(RtmpRelay, relaysAStreamAndWritesHls) {
    RtmpRelay relay({.hls = true});
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();

    QProcess player;
    // The player starts before there is a stream; its timeout is in microseconds, so it gives up
    // after 10 seconds without data.
    player.start("ffmpeg", {"-v", "error", "-rw_timeout", "10000000", "-i", relay.rtmpUrl("probe"), "-frames:v", "10",
                            "-f", "null", "-"});
    QProcess publisher;
    // Sent at real-time speed with a key frame each second (25 frames at 25 per second), so a
    // player joining midway soon has a picture to start from.
    publisher.start("ffmpeg", {"-v", "error", "-re", "-f", "lavfi", "-i", "testsrc2=s=160x120:r=25:d=6", "-c:v",
                               "libx264", "-g", "25", "-f", "flv", relay.rtmpUrl("probe")});
    ASSERT_TRUE(player.waitForFinished(20000));
    EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    ASSERT_TRUE(publisher.waitForFinished(20000));
    EXPECT_TRUE(QFile::exists(relay.hlsFolder() + "/probe.m3u8"));

    relay.stop();
    EXPECT_FALSE(relay.isRunning());
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();
    EXPECT_TRUE(relay.isRunning());
}
