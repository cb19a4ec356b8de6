#include "platform/media/ReplayPlayer.h"
#include "media_kit/replay/BaseSmartVideoPlayer.h"
#include "media_kit/replay/BaseVideoPlayer.h"
#include "media_kit/tests/StreamFeeds.h"
#include "platform/ThreadReaper.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/RtmpRelay.h"
#include "tests/support/Waiting.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVideoSink>
#include <gmock/gmock.h>

#include <cmath>
#include <mutex>
#include <vector>

using namespace std::chrono_literals;

namespace {

/// Writes the generated stream as a recorded file of the given container.
bool record(const QString& path, double seconds, const QStringList& format) {
    QStringList arguments = Publisher::sourceArguments({});
    // ffmpeg applies options to the output named after them, so the duration and the container's
    // format have to come before the path. "-y" overwrites an existing file instead of asking,
    // which would block a process nobody answers.
    arguments << "-t" << QString::number(seconds) << "-y" << format << path;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start("ffmpeg", arguments);
    // The exit code counts only once the process has finished. If ffmpeg cannot start or needs
    // more than 60 s, the wait is false and the exit code is not looked at.
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

/// Writes a recording with a steady 1 kHz tone, whose pitch can be measured.
bool recordTone(const QString& path, double seconds) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The picture size and rate are fixed here, unlike in record: 25 pictures a second make 50 in
    // a 2 s file, which the count of shown pictures is later held against.
    process.start("ffmpeg", {"-v",        "error",
                             "-f",        "lavfi",
                             "-i",        "testsrc=size=368x640:rate=25",
                             "-f",        "lavfi",
                             "-i",        "sine=frequency=1000:sample_rate=44100",
                             "-t",        QString::number(seconds),
                             "-pix_fmt",  "yuv420p",
                             "-c:v",      "libx264",
                             "-c:a",      "aac",
                             "-movflags", "+faststart",
                             "-y",        path});
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

/// What a recording of the speaker holds: how long it sounded (silence left out) and the pitch of that sound.
struct Heard {
    double seconds = 0;
    double hertz = 0;
};

// Looks at the first channel of interleaved 16-bit samples and leaves out blocks that stay quiet.
// A tone crosses zero twice in each cycle, so 4000 crossings in 2 s of sound give 4000 / 2 / 2 =
// 1000 Hz.
Heard hear(const std::vector<ClockedSpeaker::Played>& played, int sampleRate, int channels) {
    std::int64_t sounding = 0;
    std::int64_t crossings = 0;
    for (const ClockedSpeaker::Played& block : played) {
        const auto* samples = reinterpret_cast<const std::int16_t*>(block.bytes.data());
        // A frame is one 2-byte sample per channel: 4096 bytes of stereo hold 4096 / 4 = 1024
        // frames.
        const std::size_t frames = block.bytes.size() / (2 * channels);
        bool loud = false;
        // One sample beyond 1000 either way makes the whole block count as sound, so the measured
        // length is exact only to a block at the start and end of the tone.
        for (std::size_t i = 0; i < frames && !loud; ++i)
            loud = std::abs(samples[i * channels]) > 1000;
        if (!loud)
            continue;
        sounding += static_cast<std::int64_t>(frames);
        // Starts at 1 because each step compares a sample with the one before it in the same
        // block. A crossing that falls between two blocks is not counted, one reason for the
        // tolerance on the pitch.
        for (std::size_t i = 1; i < frames; ++i)
            crossings += (samples[(i - 1) * channels] < 0) != (samples[i * channels] < 0);
    }
    const double seconds = static_cast<double>(sounding) / sampleRate;
    // With no loud block the length is 0, and the pitch is given as 0 rather than divided by it.
    return {seconds, seconds > 0 ? static_cast<double>(crossings) / 2 / seconds : 0};
}

// Holds one player with the sink it draws to and the speaker it plays through. A test that opens
// several items reuses this same player, so it also shows that one item leaves nothing behind that
// disturbs the next.
class ReplayPlayerTest : public testing::Test {
public:
    ReplayPlayerTest() {
        auto speaker = std::make_unique<ClockedSpeaker>();
        // The pointer is taken before the move, since the player owns the speaker from then on. It
        // may be used only while the player lives.
        speaker_ = speaker.get();
        player = std::make_unique<ReplayPlayer>(std::move(speaker));
        player->setVideoSink(&sink);
        // A direct connection counts on the thread that sets the frame, without waiting for the
        // test's event loop. That is why the counter is atomic.
        QObject::connect(
            &sink, &QVideoSink::videoFrameChanged, &sink, [this] { ++pictures; }, Qt::DirectConnection);
    }
    // Ends the player while the sink, the counter and the folder it uses still exist. Keep it
    // declared last too, so that the members' own order of destruction agrees.
    ~ReplayPlayerTest() override { player.reset(); }

    // Waits for the status to leave Unknown, then tells ready from failed, as both end the wait. A
    // timeout gives false as well. With a reused player it relies on opening an item to set the
    // status back to Unknown.
    [[nodiscard]] bool opened() {
        return waitUntil([&] { return player->status() != ReplayPlayer::Status::Unknown; }) &&
               player->status() == ReplayPlayer::Status::ReadyToPlay;
    }

    QTemporaryDir folder;
    QVideoSink sink;
    std::atomic<int> pictures = 0;
    ClockedSpeaker* speaker_ = nullptr;
    std::unique_ptr<ReplayPlayer> player;
};

} // namespace

TEST_F(ReplayPlayerTest, PlaysPausesSeeksBothWaysAndReportsItsEnd) {
    const QString path = folder.path() + "/replay.mp4";
    ASSERT_TRUE(record(path, 4, {"-movflags", "+faststart", "-f", "mp4"}));
    QSignalSpy ends(player.get(), &ReplayPlayer::playedToEnd);
    QSignalSpy rates(player.get(), &ReplayPlayer::rateChanged);
    QSignalSpy seeks(player.get(), &ReplayPlayer::seekFinished);
    player->openFile(path);
    ASSERT_TRUE(opened());
    EXPECT_NEAR(player->duration().count(), 4000, 100);

    player->play();
    ASSERT_TRUE(waitUntil([&] { return player->position() >= 1s; }));
    EXPECT_EQ(player->rate(), 1);
    EXPECT_GT(pictures, 10);
    EXPECT_GT(speaker_->bytesPlayed(), 0);

    player->pause();
    EXPECT_EQ(player->rate(), 0);
    player->seek(3s);
    // Both conditions are needed: the signal tells that this seek was reported, and isSeeking that
    // none is still under way when the position is read.
    ASSERT_TRUE(waitUntil([&] { return seeks.count() == 1 && !player->isSeeking(); }));
    EXPECT_NEAR(player->position().count(), 3000, 80) << "a paused player shows the picture it landed on";
    EXPECT_EQ(player->rate(), 0);

    player->seek(500ms);
    // The spy keeps counting across seeks, so the second one is done at 2, not at 1.
    ASSERT_TRUE(waitUntil([&] { return seeks.count() == 2; }));
    EXPECT_NEAR(player->position().count(), 500, 80);
    player->play();
    ASSERT_TRUE(waitUntil([&] { return ends.count() == 1; }));
    EXPECT_GE(player->position().count(), 3800);
    EXPECT_EQ(player->rate(), 0);
    // The end must also be announced through rateChanged. A listener that only follows the signal
    // would otherwise go on showing a playing item.
    EXPECT_THAT(rates.last().at(0).toDouble(), 0);

    // No wait stands between the seek and play: a play asked for while the seek is still pending
    // has to take effect too.
    player->seek(0ms);
    player->play();
    ASSERT_TRUE(waitUntil([&] { return player->rate() == 1; })) << "an ended item plays again from a seek";
}

TEST_F(ReplayPlayerTest, PlaysFasterOrSlowerWithThePitchKeptAndPicturesInStep) {
    const QString path = folder.path() + "/tone.mp4";
    ASSERT_TRUE(recordTone(path, 2));
    for (const double rate : {2.0, 0.5}) {
        SCOPED_TRACE(rate);
        // The spies are made anew in each round, as the player is shared and the counts of the
        // first rate would otherwise satisfy the waits of the second.
        QSignalSpy rates(player.get(), &ReplayPlayer::rateChanged);
        QSignalSpy ends(player.get(), &ReplayPlayer::playedToEnd);
        // The handler below runs on the thread that sets the frame while the test runs on its own,
        // so both take this lock before touching the times.
        std::mutex mutex;
        std::vector<std::chrono::steady_clock::time_point> shown;
        const QMetaObject::Connection counting = QObject::connect(
            &sink, &QVideoSink::videoFrameChanged, &sink,
            [&] {
                std::lock_guard lock(mutex);
                shown.push_back(std::chrono::steady_clock::now());
            },
            Qt::DirectConnection);
        // Set before the item opens, so that the very first rate reported must already be this one
        // and not 1.
        player->setPlaybackRate(rate);
        player->openFile(path);
        ASSERT_TRUE(opened());
        // Recording begins before play, so the start of the sound is not lost from the measured
        // length.
        speaker_->setRecording(true);
        player->play();
        // At half rate the 2 s file takes 4 s to play, so this wait is given plenty of room.
        ASSERT_TRUE(waitUntil([&] { return ends.count() == 1; }, 20s));
        speaker_->setRecording(false);
        // The handler refers to variables of this round, but the sink outlives them. Left
        // connected, it would write to a vector that is gone once the next round plays.
        QObject::disconnect(counting);
        ASSERT_GT(rates.count(), 0);
        EXPECT_EQ(rates.first().at(0).toDouble(), rate) << "the rate reported is the one played at";

        const Heard heard = hear(speaker_->takeRecording(), speaker_->sampleRate(), speaker_->channels());
        // At rate 2 the 2 s tone should sound for 1 s, give or take 0.15 s; at rate 0.5 for 4 s,
        // give or take 0.6 s.
        EXPECT_NEAR(heard.seconds, 2 / rate, 0.15 * 2 / rate) << "the sound takes its time at the rate";
        // Merely feeding the samples faster or slower would move the tone to 2000 or 500 Hz, far
        // outside these 60 Hz.
        EXPECT_NEAR(heard.hertz, 1000, 60) << "and keeps its pitch";
        std::lock_guard lock(mutex);
        ASSERT_GT(shown.size(), 40U) << "pictures are not dropped at either rate";
        // From the first to the last of 50 pictures there are 49 steps. At rate 2 a step is 20 ms,
        // which makes 0.98 s against about 1 s of sound, well within a fifth.
        const double pictureSeconds = std::chrono::duration<double>(shown.back() - shown.front()).count();
        EXPECT_NEAR(pictureSeconds, heard.seconds, 0.2 * heard.seconds) << "pictures follow the sound";
    }
}

TEST_F(ReplayPlayerTest, PlaysHlsFromTheNetworkAndRefusesOtherAddresses) {
    RtmpRelay relay(RtmpRelay::Options{.hls = true});
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();
    // Written straight into the folder the relay serves. The "vod" type marks the playlist as a
    // complete recording, so the player can find an end to report.
    ASSERT_TRUE(
        record(relay.hlsFolder() + "/replay.m3u8", 3, {"-f", "hls", "-hls_time", "1", "-hls_playlist_type", "vod"}));
    QSignalSpy ends(player.get(), &ReplayPlayer::playedToEnd);
    player->openUrl(relay.hlsUrl("replay"));
    ASSERT_TRUE(opened());
    player->play();
    ASSERT_TRUE(waitUntil([&] { return ends.count() == 1; }));
    EXPECT_GT(pictures, 50);

    // The first address names the very playlist that has just played over HTTP, so its failure can
    // only come from the kind of address. The second would have ffmpeg read standard input.
    for (const QString& address : {QString("file://" + relay.hlsFolder() + "/replay.m3u8"), QString("pipe:0")}) {
        // The status may still be Failed from the address before, so a fresh count of failures is
        // what proves that this one was refused.
        QSignalSpy failures(player.get(), &ReplayPlayer::failed);
        player->openUrl(address);
        ASSERT_TRUE(waitUntil([&] { return failures.count() == 1; })) << address.toStdString();
        EXPECT_EQ(player->status(), ReplayPlayer::Status::Failed);
    }
}

TEST_F(ReplayPlayerTest, SeeksARecordedReplayOverTheNetworkAndPlaysOnFromThere) {
    // Laid out as the backend records its replays: segments of 4 s in a folder beside the playlist.
    RtmpRelay relay(RtmpRelay::Options{.hls = true});
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();
    const QString segments = relay.hlsFolder() + "/replay";
    // ffmpeg does not make the folder for its segments, so without this the recording below would
    // fail.
    ASSERT_TRUE(QDir().mkpath(segments));
    // The base address is put before each segment's name in the playlist, giving entries such as
    // "replay/000.ts" that resolve beside it. A list size of 0 keeps every segment listed; a limit
    // would drop the early ones that the seek to 2 s needs.
    ASSERT_TRUE(record(relay.hlsFolder() + "/replay.m3u8", 13,
                       {"-f", "hls", "-hls_time", "4", "-hls_list_size", "0", "-hls_playlist_type", "vod",
                        "-hls_base_url", "replay/", "-hls_segment_filename", segments + "/%03d.ts"}));
    QSignalSpy ends(player.get(), &ReplayPlayer::playedToEnd);
    QSignalSpy failures(player.get(), &ReplayPlayer::failed);
    QSignalSpy seeks(player.get(), &ReplayPlayer::seekFinished);
    player->openUrl(relay.hlsUrl("replay"));
    ASSERT_TRUE(opened());
    player->play();
    ASSERT_TRUE(waitUntil([&] { return player->position() >= 500ms; }));

    // Forward into a later segment while playing, back into the first while paused, as a slider's drags do.
    player->seek(9s);
    // A failure ends the wait as well, so the test stops at once with the player's own message
    // instead of running into the timeout.
    ASSERT_TRUE(waitUntil([&] { return seeks.count() == 1 || failures.count() > 0; }));
    // The message after << is evaluated only when the check fails, that is when there is a first
    // failure to read. With an empty list it is not touched.
    ASSERT_EQ(failures.count(), 0) << failures.first().at(0).toString().toStdString();
    // Landing at 9 s is not enough: the position must move on another half second, which shows
    // that the segments after the seek are fetched and played.
    ASSERT_TRUE(waitUntil([&] { return player->position() >= 9500ms; })) << "it plays on from where it landed";
    player->pause();
    player->seek(2s);
    ASSERT_TRUE(waitUntil([&] { return seeks.count() == 2 || failures.count() > 0; }));
    ASSERT_EQ(failures.count(), 0) << failures.first().at(0).toString().toStdString();
    EXPECT_NEAR(player->position().count(), 2000, 300);
    // Play follows without waiting for the seek, and from 11 s the item must still reach its end
    // at about 13 s.
    player->seek(11s);
    player->play();
    ASSERT_TRUE(waitUntil([&] { return ends.count() == 1 || failures.count() > 0; }));
    EXPECT_EQ(failures.count(), 0);
    EXPECT_GE(player->position().count(), 12500);
}

TEST_F(ReplayPlayerTest, BrokenSourcesFailAfterPlayingWhatTheyGave) {
    const QByteArray flv = generatedFlv(folder.path(), 3);
    ASSERT_FALSE(flv.isEmpty());
    ScriptedHttpServer cut(ScriptedHttpServer::Reply::Cut, flv);
    ScriptedHttpServer notFound(ScriptedHttpServer::Reply::NotFound);
    // Three ways to break: a reply cut short, an error reply, and a port that refuses the
    // connection. The first can give some media before it fails, the others give none.
    const struct {
        const char* name;
        QString url;
    } cases[] = {
        {"cut", cut.url("replay.flv")},
        {"not found", notFound.url("replay.flv")},
        {"refused", QStringLiteral("http://127.0.0.1:%1/replay.flv").arg(freeTcpPort())},
    };
    for (const auto& source : cases) {
        SCOPED_TRACE(source.name);
        QSignalSpy failures(player.get(), &ReplayPlayer::failed);
        QSignalSpy ends(player.get(), &ReplayPlayer::playedToEnd);
        player->openUrl(source.url);
        player->play();
        // The condition also acts: whenever the item is ready it asks to play again, so the cut
        // item really runs to where its data stops. This needs play to be harmless on a player
        // that already plays.
        ASSERT_TRUE(waitUntil([&] {
            if (player->status() == ReplayPlayer::Status::ReadyToPlay)
                player->play();
            return failures.count() == 1;
        }));
        EXPECT_EQ(ends.count(), 0) << "a broken item never counts as played to its end";
        EXPECT_EQ(player->rate(), 0);
    }
}

class BaseVideoPlayerTest : public PlatformTest {};

TEST_F(BaseVideoPlayerTest, PlaysOnceReportingTheEndOrLoopsWithoutOne) {
    const QString path = folder.path() + "/advert.mp4";
    ASSERT_TRUE(record(path, 1.5, {"-movflags", "+faststart", "-f", "mp4"}));
    QVideoSink sink;
    // The sink is declared before the player that is given its address, so it is destroyed after
    // it.
    BaseVideoPlayer player(&sink, std::make_unique<ClockedSpeaker>());
    QSignalSpy ends(&player, &BaseVideoPlayer::didPlayToEnd);
    player.setOncePlayWithPlayItem({path});
    player.play();
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying(); }));
    // Setting the rate leaves the running play at 1. The pause and play that follow are what bring
    // the 2 into force.
    player.setRate(2);
    EXPECT_EQ(player.player().playbackRate(), 1) << "a rate waits for the next play";
    player.pause();
    player.play();
    ASSERT_TRUE(waitUntil([&] { return player.player().rate() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return ends.count() == 1; }));
    EXPECT_GE(player.player().position().count(), 1400) << "the item stays at its end";
    // Lets reports that are already posted arrive, so that a second end would be seen by the count
    // below.
    drainEvents();
    EXPECT_EQ(ends.count(), 1);

    QSignalSpy progress(&player, &BaseVideoPlayer::progress);
    player.setPlayItemWithEffect({path});
    player.setMuteSound(true);
    player.mute();
    player.play();
    // Two waits prove the loop: the position first passes 1000 ms, then is found below 500 ms with
    // the player still playing. Nothing here seeks, so only a restart can take it back.
    ASSERT_TRUE(waitUntil([&] { return player.player().position().count() > 1000; }));
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying() && player.player().position().count() < 500; }))
        << "it starts again at its end";
    advance(100ms);
    EXPECT_GT(progress.count(), 0);
    // This one end is from the first item. The loop has passed the end of its file by now without
    // adding another.
    EXPECT_EQ(ends.count(), 1);
}

TEST_F(ReplayPlayerTest, AnItemClosedWhileConnectingStaysSilent) {
    const QString path = folder.path() + "/replay.mp4";
    ASSERT_TRUE(record(path, 1, {"-f", "mp4"}));
    ScriptedHttpServer stalling(ScriptedHttpServer::Reply::Stall);
    // Both spies watch from before the first item, so a late report from the closed one would
    // raise a count.
    QSignalSpy statuses(player.get(), &ReplayPlayer::statusChanged);
    QSignalSpy failures(player.get(), &ReplayPlayer::failed);
    // Closed before the event loop has run, while the item is still waiting for a server that does
    // not answer.
    player->openUrl(stalling.url("replay.mp4"));
    player->close();
    EXPECT_FALSE(player->hasItem());
    player->openFile(path);
    ASSERT_TRUE(opened());
    // The status is set on the item's thread a moment before its report is posted: wait for the report itself.
    ASSERT_TRUE(waitUntil([&] { return !statuses.isEmpty(); }));
    ThreadReaper::shared().joinAll(); // whatever the closed item had still to say is posted by now
    drainEvents();
    EXPECT_EQ(statuses.count(), 1) << "only the open item reports";
    EXPECT_EQ(statuses.first().at(0).value<ReplayPlayer::Status>(), ReplayPlayer::Status::ReadyToPlay);
    EXPECT_EQ(failures.count(), 0);
}

// The player is given the sink's address on construction, so the sink has to stay declared before
// it.
class SmartVideoPlayerTest : public PlatformTest {
protected:
    SmartVideoPlayerTest() : player(&sink, std::make_unique<ClockedSpeaker>()) {}
    QVideoSink sink;
    BaseSmartVideoPlayer player;
};

TEST_F(SmartVideoPlayerTest, PlaysWhenReadyAndResumesAScrubOnlyWhenItEnds) {
    const QString path = folder.path() + "/replay.mp4";
    ASSERT_TRUE(record(path, 4, {"-movflags", "+faststart", "-f", "mp4"}));
    QSignalSpy ready(&player, &BaseSmartVideoPlayer::readyToPlay);
    player.setVideoPath(path);
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying(); })) << "a ready item plays by itself";
    EXPECT_EQ(ready.count(), 1);
    EXPECT_NEAR(player.durationSeconds(), 4, 0.1);

    // Made only after the item plays, so the loading at the start is not taken for a stall caused
    // by the new speed.
    QSignalSpy loads(&player, &BaseSmartVideoPlayer::startLoading);
    QSignalSpy rates(&player, &BaseSmartVideoPlayer::rateChange);
    player.setRate(2);
    ASSERT_TRUE(waitUntil([&] { return !rates.isEmpty() && rates.last().at(0).toInt() == 2; }));
    EXPECT_EQ(loads.count(), 0) << "a change of speed is no stall";
    player.setRate(1);

    // A seek opens a scrub, and finishing the seek does not close it. The player stays paused
    // until stopScrubbing, so that a slider can send many seeks during one drag.
    player.seekToTime(2500ms);
    EXPECT_TRUE(player.isScrubbing());
    ASSERT_TRUE(waitUntil([&] { return !player.isSeeking() && player.currentSeconds() >= 2.4; }));
    EXPECT_FALSE(player.isPlaying()) << "a scrub pauses until it ends";
    player.stopScrubbing();
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying(); }));

    QSignalSpy resigned(&player, &BaseSmartVideoPlayer::willResignActive);
    QSignalSpy active(&player, &BaseSmartVideoPlayer::didBecameActive);
    // The counts are read with no wait in between, so the player has to react within the call that
    // changes the foreground.
    platform.events.setInForeground(false);
    EXPECT_EQ(resigned.count(), 1);
    EXPECT_FALSE(player.isPlaying()) << "leaving the foreground pauses";
    platform.events.setInForeground(true);
    EXPECT_EQ(active.count(), 1);
    player.play();
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying(); }))
        << "a pause too short for the player to see still restarts its clock";

    QSignalSpy singles(&player, &BaseSmartVideoPlayer::singleTapped);
    // A double tap neither toggles playing nor counts as a single one, hence the one signal after
    // both calls. Only the single tap pauses.
    player.playerDoubleTapped();
    EXPECT_TRUE(player.isPlaying());
    player.playerTapped();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(singles.count(), 1);
}

TEST_F(SmartVideoPlayerTest, AnItemStoppedWhileLoadingNeverPlays) {
    const QString path = folder.path() + "/replay.mp4";
    ASSERT_TRUE(record(path, 1, {"-f", "mp4"}));
    QSignalSpy ready(&player, &BaseSmartVideoPlayer::readyToPlay);
    QSignalSpy reloads(&player, &BaseSmartVideoPlayer::needReload);
    player.setVideoPath(path);
    // Stopped before any event has run, so the item cannot have become ready. Neither forcePlay
    // nor a tap may bring it back.
    player.stopCurrentPlayItem();
    EXPECT_TRUE(player.isStopped());
    player.forcePlay();
    player.playerTapped();
    drainEvents();
    // Gives a late ready report time to arrive before the counts are read.
    advance(100ms);
    EXPECT_EQ(ready.count(), 0);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(reloads.count(), 1) << "a tap without an item asks for a reload";
    // Without an item the duration is not a number rather than 0, so callers have to test it with
    // isnan.
    EXPECT_TRUE(std::isnan(player.durationSeconds()));
}

TEST_F(SmartVideoPlayerTest, AStallPlaysOnOnlyWithTheBufferLoadedAheadAndTheBackgroundWaitsForSomeLoaded) {
    const QByteArray flv = generatedFlv(folder.path(), 4);
    ASSERT_FALSE(flv.isEmpty());
    // Sent at its own pace, with a pause in the middle that outlasts what is loaded ahead.
    ScriptedHttpServer server(ScriptedHttpServer::Reply::Stream, flv, 4000, flv.size() / 2, 2000);
    // Less than the 2 s pause of the server, so what is loaded ahead runs out in the middle and
    // playing has to stall.
    player.setPlayableBufferLength(1.5F);
    struct Resume {
        float loaded;
        double current;
    };
    std::vector<Resume> resumes;
    int stalls = 0;
    QObject::connect(&player, &BaseSmartVideoPlayer::startLoading, &player,
                     [&] { stalls += player.isPlaying() ? 0 : 1; });
    // Both values are taken inside the signal, at the moment of resuming. Read later, the position
    // would have moved on and the margin would look smaller.
    QObject::connect(&player, &BaseSmartVideoPlayer::stopLoading, &player, [&] {
        resumes.push_back({player.calcLoadedDuration(), player.currentSeconds()});
    });
    QSignalSpy ends(&player, &BaseSmartVideoPlayer::didPlayToEnd);
    player.setVideoUrl(server.url("replay.flv"));
    EXPECT_EQ(player.backgroundColor(), QColor(Qt::transparent));
    ASSERT_TRUE(waitUntil([&] { return player.calcLoadedDuration() > 0; }));
    // The data may come in faster than the poll looks, so the colour is checked only if little is
    // loaded at this moment.
    if (player.calcLoadedDuration() < 0.3F) {
        EXPECT_EQ(player.backgroundColor(), QColor(Qt::transparent)) << "nothing to show behind yet";
    }
    ASSERT_TRUE(waitUntil([&] { return ends.count() == 1; }, 20s));
    EXPECT_EQ(player.backgroundColor(), QColor(Qt::black));
    EXPECT_NEAR(player.calcLoadedDuration(), 4, 0.2);

    EXPECT_GE(stalls, 1) << "the pause in the middle stalls playing";
    ASSERT_FALSE(resumes.empty());
    for (const Resume& resume : resumes) {
        // The loaded length counts from the start of the item, so the difference is what lies
        // ahead. Near the end of the 4 s too little is left to fill the buffer: at 3.6 s at most
        // about 0.4 s. The 1.3 leaves some slack below the 1.5 asked for.
        if (resume.current < 3.5) {
            EXPECT_GE(resume.loaded - resume.current, 1.3) << "at " << resume.current;
        }
    }

    player.stopCurrentPlayItem();
    EXPECT_EQ(player.backgroundColor(), QColor(Qt::transparent));
    EXPECT_EQ(player.calcLoadedDuration(), 0);
}

TEST_F(SmartVideoPlayerTest, PlaysOnlyInTheFocusedWindowAndNotScrolledAway) {
    EXPECT_FALSE(player.goodRectToPlay()) << "no view";
    QQuickWindow window;
    window.resize(375, 667);
    // Declared after the window, so it is destroyed first and takes itself out of its parent. The
    // other way round the window would delete an item that lives on the stack.
    QQuickItem view(window.contentItem());
    view.setSize({375, 300});
    player.setViewItem(&view);
    EXPECT_FALSE(player.goodRectToPlay()) << "a window without the focus";
    window.show();
    window.requestActivate();
    // The window system grants the focus some time after it is asked for, so it has to be waited
    // for.
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &window; }));
    // The view is 300 high: at -159 there are 141 left in the window and it may play, at -160
    // there are 140 and it may not. The two rows pin the limit to one unit.
    for (const auto& [y, good] : {std::pair{0.0, true}, {-159.0, true}, {-160.0, false}, {-400.0, false}}) {
        view.setY(y);
        EXPECT_EQ(player.goodRectToPlay(), good) << y;
    }
}
