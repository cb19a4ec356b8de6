/*
 * Runs the real stream host on a temporary folder through its whole life: start, demo content,
 * demo lives, address queries and stop. The checks follow the host's own order, with files on disk
 * first and playback only after startDemo().
 */
#include "backend/process/StreamHost.h"

#include "platform/Clock.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/Probe.h"
#include "tests/support/Waiting.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace backend;
using namespace std::chrono_literals;

namespace {

// The list must match exactly, so a stream lacking its sound or its picture does not pass.
bool readable(const QString& address) {
    return probeCodecs(address) == QStringList{"aac", "h264"};
}

} // namespace

// The process's host streams the demo lives and keeps the replays at the addresses it hands out, with the replays'
// events by the members named, schedules only its own addresses, and has drawn what the demo's records point at.
TEST(StreamHost, hostsTheDemoAtTheAddressesItHandsOut) {
    Clock clock(Clock::Mode::RealTime);
    QTemporaryDir data;
    // The ports are left at 0, so the test takes free ones and does not collide with a backend
    // already running.
    const auto host = makeStreamHost({.dataFolder = data.path(), .demoMedia = demoMediaStock()});
    QString error;
    ASSERT_TRUE(host->start(&error)) << error.toStdString();

    const DemoContent demo = host->demo();
    const auto exists = [&](const QString& stored) { return QFile::exists(data.path() + stored); };
    int packs = 0;
    for (const QJsonObject& gift : demo.gifts) {
        EXPECT_TRUE(exists(gift["cover"].toString())) << gift["name"].toString().toStdString();
        // Adds 1 for a pack that is on disk and 0 for one that is not, so a missing file shows as
        // a total below 3.
        if (gift.contains("fileurl"))
            packs += exists(gift["fileurl"].toString());
    }
    EXPECT_EQ(packs, 3);
    EXPECT_EQ(demo.avatars.size(), qsizetype(demoMembers().size()));
    // Four lives and at least one replay. It is an ASSERT because the fixed places used further
    // down rely on it.
    ASSERT_GE(demo.streams.size(), 5u);
    for (const DemoStream& stream : demo.streams) {
        EXPECT_TRUE(exists(stream.cover)) << stream.name.toStdString();
        EXPECT_TRUE(stream.title.startsWith('#')) << stream.name.toStdString();
        // The distance from the start of the vector is the stream's index, which works because the
        // loop variable is a reference: index 3 must be a live, index 4 a replay.
        EXPECT_EQ(stream.replay, &stream - demo.streams.data() >= 4) << "four lives, then replays";
    }
    EXPECT_TRUE(
        std::any_of(demo.streams.begin(), demo.streams.begin() + 4, [](auto& s) { return s.width > s.height; }));

    ASSERT_TRUE(host->startDemo({{"晚风", 1011}}, &error)) << error.toStdString();
    const StreamAddresses live = host->addressesFor(demo.streams[0].name);
    // The lives come up in the background after startDemo() returns, so the address is tried for
    // up to 30 seconds. The replay below is finished by then and is read at once.
    EXPECT_TRUE(waitUntil([&] { return readable(live.playurl); }, 30s)) << live.playurl.toStdString();
    const QString replay = demo.streams.back().name;
    EXPECT_TRUE(readable(host->addressesFor(replay).m3u8url));
    // Finds the id given to startDemo() for this nickname in the replay's events, where it is text
    // and not a number.
    const QJsonArray events = host->eventWindow(replay, 0);
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const QJsonValue& event) {
        return event["nickname"] == "晚风" && event["memberid"] == "1011";
    }));

    EXPECT_EQ(host->publishHosts(live.rtmpurl).size(), 2);
    // Same path and stream name on another host: the name alone must not make an address the
    // relay's own.
    EXPECT_TRUE(host->publishHosts("rtmp://elsewhere:1935/live/" + demo.streams[0].name).isEmpty());
    ASSERT_EQ(host->playBases().size(), 1);
    EXPECT_TRUE(live.playurl.startsWith(host->playBases()[0]));
    EXPECT_EQ(host->playHosts(host->playBases()[0]).size(), 1);
    EXPECT_TRUE(host->playHosts("http://elsewhere/live").isEmpty());
    EXPECT_EQ(host->addresses().size(), 3);
    host->stop();
}
