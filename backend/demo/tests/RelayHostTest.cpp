/*
 * Runs one host on a temporary folder and checks the files it wrote, then the streams it lists,
 * then whether a live and a replay address can be read. The address checks need an ffprobe that
 * can be started by name.
 */
#include "backend/process/StreamHost.h"

#include "platform/Clock.h"
#include "tests/support/Waiting.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace backend;
using namespace std::chrono_literals;

// The process's host streams the demo lives at the addresses the process makes of its bases, keeps the replays at
// theirs, offers every publish host, and writes the packs the gift catalogue names.
TEST(RelayHost, hostsTheDemoAtTheAddressesOfItsBases) {
    Clock clock(Clock::Mode::RealTime);
    QTemporaryDir data;
    const auto host = makeStreamHost({.dataFolder = data.path(), .filesFolder = data.path() + "/files"});
    QString error;
    ASSERT_TRUE(host->start(&error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(data.path() + "/files/gift-5.zip"));

    const StreamBases bases = host->bases();
    EXPECT_EQ(bases.publishHosts.size(), 2);
    const std::vector<DemoStream> streams = host->demoStreams();
    // An assert rather than an expect, because the code below indexes the first stream and forms
    // begin() + 4.
    ASSERT_GE(streams.size(), 5u);
    EXPECT_FALSE(streams[0].replay);
    for (const DemoStream& stream : streams) {
        EXPECT_TRUE(QFile::exists(stream.cover)) << stream.name.toStdString();
        EXPECT_TRUE(stream.title.startsWith('#')) << stream.name.toStdString();
        EXPECT_EQ(stream.events.isEmpty(), !stream.replay) << stream.name.toStdString();
    }
    EXPECT_TRUE(std::any_of(streams.begin(), streams.begin() + 4, [](auto& s) { return s.width > s.height; }));
    const auto readable = [](const QString& address) {
        QProcess ffprobe;
        // ffprobe takes this timeout in microseconds, so 10000000 is 10 seconds, inside the 30
        // that the wait allows the process.
        ffprobe.start("ffprobe", {"-v", "error", "-rw_timeout", "10000000", address});
        return waitUntil([&] { return ffprobe.state() == QProcess::NotRunning; }, 30s) && ffprobe.exitCode() == 0;
    };
    // The live stream may not be readable at once, so each try starts a new ffprobe until one
    // succeeds.
    EXPECT_TRUE(waitUntil([&] { return readable(bases.play + "/" + streams[0].name); }, 30s));
    EXPECT_TRUE(readable(bases.hls + "/" + streams.back().name + ".m3u8"));
    EXPECT_EQ(host->addresses().size(), 4);
    host->stop();
}
