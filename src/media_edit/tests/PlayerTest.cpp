#include "media_edit/CompositionPlayer.h"
#include "media_edit/tests/TestMedia.h"

#include "platform/ThreadReaper.h"
#include "tests/support/PlatformTest.h"

#include <QSignalSpy>
#include <QVideoFrame>
#include <QVideoSink>

#include <cmath>

using namespace media_edit;
using namespace media_edit::testing;
using namespace std::chrono_literals;

namespace {

MediaTime at(double seconds) {
    return MediaTime::fromSeconds(seconds, 600);
}

class PlayerTest : public PlatformTest {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }

    std::shared_ptr<const FileAsset> clip(bool withSound) {
        ClipSpec spec;
        spec.size = QSize(320, 240);
        spec.seconds = 2;
        if (!withSound)
            spec.sound.clear();
        return FileAsset::open(makeClip(path(withSound ? "sound.mp4" : "mute.mp4"), spec));
    }

    static PlayerItem itemOf(const std::shared_ptr<const FileAsset>& asset) {
        return PlayerItem{asset, VideoComposition::plain(*asset), std::nullopt};
    }

    /// Moves the platform clock in small steps, letting the decoder keep up with each picture of the 30 a second
    /// that falls due, as it would in real time.
    void playFor(CompositionPlayer& player, QVideoSink& sink, std::chrono::milliseconds time) {
        for (auto played = 0ms; played < time; played += 10ms) {
            const MediaTime next = player.currentTime() + MediaTime(10, 1000);
            const double due = std::floor(next.seconds() * 30 + 1e-9) / 30;
            ASSERT_TRUE(waitUntil([&] {
                return player.rate() == 0 || next >= player.duration() || player.hasNewFrame(next) ||
                       sink.videoFrame().startTime() >= std::llround(due * 1e6);
            }));
            advance(10ms);
        }
    }
};

TEST_F(PlayerTest, PlaysSeeksAndObservesByThePlatformClockWithoutSound) {
    const auto asset = clip(false);
    ASSERT_TRUE(asset);
    CompositionPlayer player(std::make_unique<ClockedSpeaker>());
    QVideoSink sink;
    player.setVideoSink(&sink);
    QSignalSpy frames(&sink, &QVideoSink::videoFrameChanged);
    QSignalSpy ends(&player, &CompositionPlayer::playedToEnd);
    std::vector<MediaTime> ticks;
    player.addPeriodicTimeObserver(MediaTime(1, 4), [&](MediaTime time) { ticks.push_back(time); });
    int endCalls = 0;
    player.addEndObserver([&] { ++endCalls; });

    player.replaceCurrentItem(itemOf(asset));
    ASSERT_TRUE(waitUntil([&] { return player.status() == CompositionPlayer::Status::ReadyToPlay; }));
    EXPECT_EQ(player.duration(), at(2));
    ASSERT_TRUE(waitUntil([&] { return player.hasNewFrame(MediaTime::zero()); }));
    advance(10ms); // paused: the first picture shows, the time stands
    EXPECT_EQ(frames.size(), 1);
    EXPECT_EQ(player.currentTime(), MediaTime::zero());

    player.play();
    playFor(player, sink, 1000ms);
    EXPECT_EQ(player.currentTime(), at(1));
    EXPECT_GE(frames.size(), 30);
    EXPECT_EQ(player.framesLate(), 0);
    ASSERT_GE(ticks.size(), 4U);
    EXPECT_EQ(ticks[ticks.size() - 4], at(0.25));
    EXPECT_EQ(ticks.back(), at(1));

    player.pause();
    advance(500ms);
    EXPECT_EQ(player.currentTime(), at(1));

    // A seek that another replaces completes unfinished, at once; the last one completes with its picture.
    std::vector<bool> first;
    std::vector<bool> second;
    player.seek(at(1.5), [&](bool finished) { first.push_back(finished); });
    player.seek(at(0.4), [&](bool finished) { second.push_back(finished); });
    EXPECT_EQ(first, std::vector<bool>{false});
    ASSERT_TRUE(waitUntil([&] { return !second.empty(); }));
    drainEvents();
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_EQ(player.currentTime(), at(0.4));
    EXPECT_EQ(sink.videoFrame().startTime(), 400'000); // the picture there shows at once

    player.play();
    playFor(player, sink, 1700ms);
    // The end is reported on the first tick after the decoder has handed over its last picture; the clock goes on
    // meanwhile, as it would, and the time stays at the end.
    ASSERT_TRUE(waitUntil([&] {
        advance(10ms);
        return !ends.empty();
    }));
    EXPECT_EQ(ends.size(), 1);
    EXPECT_EQ(endCalls, 1);
    EXPECT_EQ(player.rate(), 0);
    EXPECT_EQ(player.currentTime(), at(2));

    // Replacing the item ends a seek in flight unfinished.
    std::vector<bool> dropped;
    player.seek(at(1), [&](bool finished) { dropped.push_back(finished); });
    player.replaceCurrentItem(std::nullopt);
    drainEvents();
    EXPECT_EQ(dropped, std::vector<bool>{false});
    EXPECT_EQ(player.status(), CompositionPlayer::Status::Unknown);
}

TEST_F(PlayerTest, KeepsTimeByTheSpeakerWhenThereIsSound) {
    const auto asset = clip(true);
    ASSERT_TRUE(asset);
    auto speaker = std::make_unique<ClockedSpeaker>();
    ClockedSpeaker* played = speaker.get();
    CompositionPlayer player(std::move(speaker));
    player.replaceCurrentItem(itemOf(asset));
    ASSERT_TRUE(waitUntil([&] { return player.status() == CompositionPlayer::Status::ReadyToPlay; }));
    played->setRecording(true);
    player.setVolume(0.5);
    player.play();
    // The platform clock stands still, yet the time moves with the sound played.
    ASSERT_TRUE(waitUntil([&] { return player.currentTime() > at(0.5); }, 10s));
    player.pause();
    const MediaTime paused = player.currentTime();

    // What played is the clip's tone at half volume: FFmpeg's sine has an amplitude of 1/8, and a mono sound
    // goes to each of two channels 3 dB down. Silence plays until the first sound arrives.
    double sum = 0;
    std::int64_t count = 0;
    for (const ClockedSpeaker::Played& block : played->takeRecording()) {
        if (std::all_of(block.bytes.begin(), block.bytes.end(), [](std::uint8_t byte) { return byte == 0; }))
            continue;
        const auto* samples = reinterpret_cast<const std::int16_t*>(block.bytes.data());
        for (std::size_t i = 0; i < block.bytes.size() / 2; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
            ++count;
        }
    }
    // The time is the sound played, to within a block or two of the speaker (one may start as it pauses).
    EXPECT_NEAR(paused.seconds(), static_cast<double>(count) / (44100 * 2), 0.05);
    ASSERT_GT(count, 0);
    const double level = std::sqrt(sum / static_cast<double>(count)) / 32767;
    EXPECT_NEAR(level, 0.125 * 0.5 / std::sqrt(2.0) / std::sqrt(2.0), 0.003);
}

TEST_F(PlayerTest, AnItemThatCannotBeReadFails) {
    CompositionPlayer player(nullptr);
    QSignalSpy status(&player, &CompositionPlayer::statusChanged);
    player.replaceCurrentItem(PlayerItem{});
    EXPECT_EQ(player.status(), CompositionPlayer::Status::Failed);
    EXPECT_EQ(status.size(), 1);
    std::vector<bool> sought;
    player.seek(at(1), [&](bool finished) { sought.push_back(finished); });
    drainEvents();
    EXPECT_EQ(sought, std::vector<bool>{false});
}

} // namespace
