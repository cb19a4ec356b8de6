/*
 * Runs a LivePlayer against a local RTMP relay or scripted HTTP servers and judges it by what
 * comes out: event codes, pictures reaching the sink and sound reaching a ClockedSpeaker. The
 * fixture collects events and pictures through signal connections, and the tests wait for
 * conditions on those records rather than for fixed times. A test sets the sink, if it wants
 * pictures, before startPlay(), so that the run has video from its start. Events pile up over the
 * life of the player, so tests that run it several times clear them first.
 */
#include "media_kit/player/LivePlayer.h"
#include "media_kit/player/PlayerEvents.h"
#include "media_kit/queues/MediaClock.h"
#include "media_kit/tests/StreamFeeds.h"
#include "platform/SystemEvents.h"
#include "tests/support/RtmpRelay.h"
#include "tests/support/Waiting.h"

#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace {

// wallMs is compared with the speaker's block times, so both must come from the same clock. luma
// is a single pixel at the centre of the picture.
struct Picture {
    std::int64_t wallMs;
    int luma;
    QSize size;
};

/// Wall-clock times at which the tone starts, from what the speaker played.
std::vector<std::int64_t> toneOnsets(const std::vector<ClockedSpeaker::Played>& played, int sampleRate, int channels) {
    std::vector<std::int64_t> onsets;
    // Far enough in the past for the first loud sample to count as an onset.
    std::int64_t lastLoud = -1'000'000;
    for (const auto& block : played) {
        const auto* samples = reinterpret_cast<const std::int16_t*>(block.bytes.data());
        const std::size_t frames = block.bytes.size() / 2 / channels;
        for (std::size_t i = 0; i < frames; ++i) {
            // Looks at the first channel only. A tone also has quiet samples, where its wave
            // crosses zero, so a quiet sample does not end it; only more than 500 ms without a
            // loud one lets the next start a new onset.
            if (std::abs(samples[i * channels]) < 8000)
                continue;
            // A block carries the time of its first frame, and later frames are offset from it:
            // frame 22050 at 44100 Hz is 500 ms in.
            const std::int64_t at = block.wallMs + static_cast<std::int64_t>(i) * 1000 / sampleRate;
            if (at - lastLoud > 500)
                onsets.push_back(at);
            lastLoud = at;
        }
    }
    return onsets;
}

} // namespace

class LivePlayerTest : public testing::Test {
public:
    LivePlayerTest() {
        // The player takes ownership below, so speaker_ is a borrowed pointer that is valid only
        // while the player lives.
        auto speaker = std::make_unique<ClockedSpeaker>();
        speaker_ = speaker.get();
        speaker_->setRecording(true);
        player = std::make_unique<LivePlayer>(std::move(speaker));
        player->setBufferTime(600);
        player->setMaxBufferTime(3000);
        // The two lists grow together, so texts.at(1) belongs to events.at(1) until a test clears
        // events alone.
        QObject::connect(player.get(), &LivePlayer::eventCallback, [this](int code, const QString& text) {
            events.push_back(code);
            texts.push_back(text);
        });
        QObject::connect(
            &sink, &QVideoSink::videoFrameChanged, &sink,
            [this](const QVideoFrame& frame) {
                // map() is not const, so it needs a copy, which shares the pixels with the
                // original.
                QVideoFrame copy = frame;
                if (!copy.map(QVideoFrame::ReadOnly))
                    return;
                // Takes the first plane as one byte per pixel: for 368x640 this is row 320, column
                // 184. It has to be read before unmap(), which ends the life of the pointer.
                const int luma = copy.bits(0)[copy.bytesPerLine(0) * (copy.height() / 2) + copy.width() / 2];
                copy.unmap();
                // The direct connection runs this in whichever thread delivers the frame, while
                // the test reads pictures from its own.
                std::lock_guard lock(picturesMutex_);
                pictures_.push_back({currentTimeMillis(), luma, frame.size()});
            },
            Qt::DirectConnection);
    }

    // The player must go first. Members are destroyed in reverse order, so pictures_ and its mutex
    // would otherwise be gone while the player could still deliver a frame.
    ~LivePlayerTest() override {
        player->setVideoSink(nullptr);
        player.reset();
    }

    // Counts all arrivals since events was last cleared, so an event that has already come
    // satisfies it at once. To wait for a repeat, ask for times = 2.
    [[nodiscard]] bool waitForEvent(int code, int times = 1, std::chrono::milliseconds limit = 20s) {
        return waitUntil([&] { return std::count(events.begin(), events.end(), code) >= times; }, limit);
    }

    std::vector<Picture> pictures() {
        std::lock_guard lock(picturesMutex_);
        return pictures_;
    }

    /// Codes in the order they arrived, without repeats of the same code in a row.
    std::vector<int> firstOf(std::initializer_list<int> codes) const {
        // Each wanted code enters once, at its first arrival: 1000, 1001, 1000, 1103 gives 1000,
        // 1001, 1103.
        std::vector<int> order;
        for (int code : events)
            if (std::find(codes.begin(), codes.end(), code) != codes.end() &&
                std::find(order.begin(), order.end(), code) == order.end())
                order.push_back(code);
        return order;
    }

    QTemporaryDir folder;
    QVideoSink sink;
    ClockedSpeaker* speaker_ = nullptr;
    std::unique_ptr<LivePlayer> player;
    std::vector<int> events;
    std::vector<QString> texts;

private:
    std::mutex picturesMutex_;
    std::vector<Picture> pictures_;
};

TEST_F(LivePlayerTest, PlaysARelayedStreamWithSoundInStepAndEventsInOrder) {
    RtmpRelay relay;
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();
    Publisher publisher;
    publisher.start(relay.rtmpUrl("s"));
    player->setVideoSink(&sink);
    player->startPlay(relay.rtmpUrl("s"));
    ASSERT_TRUE(waitForEvent(PlayerEvent::VideoBufferFull));
    EXPECT_EQ(texts.front(), "Connecting to live url " + relay.rtmpUrl("s"));
    EXPECT_EQ(texts.at(1), relay.rtmpUrl("s"));
    ASSERT_TRUE(waitForEvent(PlayerEvent::AudioBufferFull));
    // The first picture shows as soon as its key frame is decoded, so it may come before buffering starts or
    // after; buffering itself always comes between opening and the sound's "full".
    EXPECT_THAT(firstOf({1000, 1001, 1101, 1103}), ElementsAre(1000, 1001, 1101, 1103));
    EXPECT_EQ(speaker_->sampleRate(), 44100);
    EXPECT_EQ(speaker_->channels(), 2);
    std::vector<ClockedSpeaker::Played> played;
    // The result is dropped: the sound to be measured starts here, together with the count of
    // pictures.
    speaker_->takeRecording();
    const std::size_t before = pictures().size();
    // 150 pictures, which is six seconds at 25 a second.
    ASSERT_TRUE(waitUntil([&] { return pictures().size() >= before + 25 * 6; }, 30s));
    played = speaker_->takeRecording();

    const auto tones = toneOnsets(played, speaker_->sampleRate(), speaker_->channels());
    const auto shown = pictures();
    std::vector<std::int64_t> offsets;
    // Looks for the picture where dark turns to bright. Starting at before + 1 keeps the previous
    // picture inside the measured stretch too.
    for (std::size_t i = before + 1; i < shown.size(); ++i) {
        if (shown[i].luma <= 200 || shown[i - 1].luma >= 100)
            continue;
        const auto nearest = std::min_element(tones.begin(), tones.end(), [&](std::int64_t a, std::int64_t b) {
            return std::abs(a - shown[i].wallMs) < std::abs(b - shown[i].wallMs);
        });
        // Without tones min_element returns end(), no offset is added, and the size check below
        // fails instead of the loop passing on nothing.
        if (nearest != tones.end())
            offsets.push_back(*nearest - shown[i].wallMs);
    }
    EXPECT_EQ(shown.back().size, QSize(368, 640));
    ASSERT_GE(offsets.size(), 4U) << tones.size() << " tones";
    // 80 ms is the length of two pictures.
    for (std::int64_t offset : offsets)
        EXPECT_LE(std::abs(offset), 80) << "sound minus picture, in ms";
}

// A stream that starts with its key frame beside the first sound: the picture is up while the sound still fills its
// buffer, and is told once; the pictures after it keep to the sound.
TEST_F(LivePlayerTest, ShowsTheFirstPictureWhileTheSoundStillBuffers) {
    RtmpRelay relay;
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();
    player->setVideoSink(&sink);
    player->startPlay(relay.rtmpUrl("s"));
    // Publishing starts only once the player is connecting, so that it is there for the stream's
    // first key frame.
    ASSERT_TRUE(waitForEvent(PlayerEvent::Connecting));
    Publisher publisher;
    publisher.start(relay.rtmpUrl("s"));
    ASSERT_TRUE(waitForEvent(PlayerEvent::AudioBufferFull));
    EXPECT_THAT(firstOf({PlayerEvent::VideoBufferFull, PlayerEvent::AudioBufferFull}),
                ElementsAre(PlayerEvent::VideoBufferFull, PlayerEvent::AudioBufferFull));
    ASSERT_FALSE(pictures().empty());
    const std::size_t shown = pictures().size();
    ASSERT_TRUE(waitUntil([&] { return pictures().size() > shown + 25; }));
    EXPECT_EQ(std::count(events.begin(), events.end(), PlayerEvent::VideoBufferFull), 1);
    EXPECT_THAT(events, Not(Contains(PlayerEvent::BufferEmpty)));
}

TEST_F(LivePlayerTest, PlaysStreamsOfOneKind) {
    struct Case {
        FeedShape shape;
        int fullEvent;
        int absentEvent;
    };
    for (const Case& kind : {Case{{.audio = false}, PlayerEvent::VideoBufferFull, PlayerEvent::AudioBufferFull},
                             Case{{.video = false}, PlayerEvent::AudioBufferFull, PlayerEvent::VideoBufferFull}}) {
        SCOPED_TRACE(kind.shape.audio ? "audio only" : "video only");
        // The same player runs both cases, and the Closed of the first would otherwise end the
        // wait for the second.
        events.clear();
        RtmpRelay relay;
        ASSERT_TRUE(relay.start()) << relay.error().toStdString();
        Publisher publisher;
        publisher.start(relay.rtmpUrl("s"), kind.shape);
        player->setVideoSink(&sink);
        player->startPlay(relay.rtmpUrl("s"));
        ASSERT_TRUE(waitForEvent(kind.fullEvent));
        const std::int64_t played = speaker_->bytesPlayed();
        const std::size_t shown = pictures().size();
        ASSERT_TRUE(waitUntil([&] {
            // One second of 16-bit stereo is 44100 * 4 = 176400 bytes; 25 pictures are a second as
            // well.
            return kind.shape.audio ? speaker_->bytesPlayed() > played + 44100 * 4 : pictures().size() > shown + 25;
        }));
        EXPECT_THAT(events, Not(Contains(kind.absentEvent)));
        // Waiting for Closed lets the run end while its relay, which is local to this pass, still
        // exists.
        player->stopPlay();
        ASSERT_TRUE(waitForEvent(PlayerEvent::Closed));
    }
}

TEST_F(LivePlayerTest, ReconnectsWhenTheRelayComesBack) {
    RtmpRelay relay;
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();
    Publisher publisher;
    publisher.start(relay.rtmpUrl("s"));
    player->setVideoSink(&sink);
    player->startPlay(relay.rtmpUrl("s"));
    ASSERT_TRUE(waitForEvent(PlayerEvent::VideoBufferFull));

    relay.stop();
    publisher.stop();
    // The lost connection is reported first; the failed attempt to reach the stopped relay comes
    // after it.
    ASSERT_TRUE(waitForEvent(PlayerEvent::NetworkError));
    ASSERT_TRUE(waitForEvent(PlayerEvent::ConnectFailed));
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();
    publisher.start(relay.rtmpUrl("s"));
    // The first full buffer is still in events, so the second one proves that playing resumed.
    ASSERT_TRUE(waitForEvent(PlayerEvent::VideoBufferFull, 2, 30s));
    EXPECT_THAT(events, Not(Contains(PlayerEvent::Closed)));
}

TEST_F(LivePlayerTest, FailingSourcesEndInTheirEventsAndStopPromptly) {
    const QByteArray flv = generatedFlv(folder.path(), 3);
    ASSERT_FALSE(flv.isEmpty());
    // Keeps the FLV header and the size field after it, 9 + 4 bytes, so the data starts like a
    // real stream. The filler is the same on each run, and its largest product, 199999 * 7919,
    // still fits an int.
    QByteArray corrupt = flv.left(13);
    for (int i = 0; i < 200'000; ++i)
        corrupt.append(static_cast<char>((i * 7919) % 251));
    const quint16 refusing = freeTcpPort();
    ScriptedHttpServer notFound(ScriptedHttpServer::Reply::NotFound);
    ScriptedHttpServer stalling(ScriptedHttpServer::Reply::Stall);
    ScriptedHttpServer cut(ScriptedHttpServer::Reply::Cut, flv);
    ScriptedHttpServer garbage(ScriptedHttpServer::Reply::Cut, corrupt + corrupt + corrupt);

    struct Case {
        const char* name;
        QString url;
        std::vector<int> expected; ///< In this order, after 1000.
        /// Why the last attempt ended, where the run gives up rather than trying again.
        std::optional<RtmpPlayer::AttemptEnd> end;
    };
    using End = RtmpPlayer::AttemptEnd;
    // Other codes may come between the listed ones. A row that ends in 1000 expects another
    // attempt, since the 1000 of the first is put in front below. Rows with an end expect the
    // player to give up.
    const Case cases[] = {
        {"refused", QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(refusing), {1002, 1003, 1000}},
        {"not found", notFound.url(), {1105, 1004}, End::NotFound},
        {"stalling", stalling.url(), {1002, 1003, 1000}},
        {"cut", cut.url(), {1001, 1005, 1003, 1000}},
        {"corrupt", garbage.url(), {1003, 1000}},
        {"a file", "file://" + folder.path() + "/generated.flv", {1002, 1004}, End::OpenFailed},
        {"a pipe", "pipe:0", {1002, 1004}, End::OpenFailed},
    };
    // Stays above the buffer time of 600 set by the fixture, so the two are not exchanged.
    player->setMaxBufferTime(700);
    player->setVideoSink(&sink);
    for (const Case& source : cases) {
        SCOPED_TRACE(source.name);
        events.clear();
        player->startPlay(source.url);
        std::vector<int> wanted{1000};
        wanted.insert(wanted.end(), source.expected.begin(), source.expected.end());
        ASSERT_TRUE(waitUntil([&] {
            // Finds the wanted codes as a subsequence of events. Each search starts at the
            // previous match itself, not after it, so a row must not list the same code twice
            // running; 1000, 1002, 1003, 1000 is fine.
            auto at = events.begin();
            for (int code : wanted)
                if ((at = std::find(at, events.end(), code)) == events.end())
                    return false;
            return true;
        })) << testing::PrintToString(events);
        if (source.url.startsWith("file") || source.url.startsWith("pipe")) {
            EXPECT_THAT(events, Not(Contains(PlayerEvent::Opened)));
        }
        // Read before stopPlay(), which would change the state.
        if (source.end) {
            EXPECT_EQ(player->coreState(), RtmpPlayer::Started) << "the run gave up";
            EXPECT_EQ(player->coreLastEnd(), *source.end);
        }
        player->stopPlay();
        ASSERT_TRUE(waitForEvent(PlayerEvent::Closed));
    }
}

TEST_F(LivePlayerTest, TunnelledRtmpReachesItsHttpServer) {
    // RTMP over HTTP opens its tunnel through a protocol of its own beneath rtmpt: allowed, the first request
    // reaches the server, which here refuses it.
    ScriptedHttpServer tunnel(ScriptedHttpServer::Reply::NotFound);
    QString address = tunnel.url("live/s");
    // Only the scheme changes, so the tunnel goes to the host and port of the scripted server.
    address.replace("http://", "rtmpt://");
    player->startPlay(address);
    ASSERT_TRUE(waitUntil([&] { return !tunnel.requests().isEmpty(); })) << testing::PrintToString(events);
    EXPECT_TRUE(tunnel.requests().first().startsWith("POST /open/1 ")) << tunnel.requests().first().toStdString();
    player->stopPlay();
    ASSERT_TRUE(waitForEvent(PlayerEvent::Closed));
}

TEST_F(LivePlayerTest, StopsInMidConnectWithoutWaiting) {
    ScriptedHttpServer stalling(ScriptedHttpServer::Reply::Stall);
    player->setMaxBufferTime(60'000);
    player->setBufferTime(600);
    player->startPlay(stalling.url());
    ASSERT_TRUE(waitForEvent(PlayerEvent::Connecting));
    player->stopPlay();
    // The stop may still be under way or already done. Connecting is asked first because the state
    // can move on between the two reads: asked the other way round, a change from Connecting to
    // Stopped in between would miss both.
    EXPECT_EQ(player->coreState() == RtmpPlayer::Connecting || player->coreState() == RtmpPlayer::Stopped, true);
    ASSERT_TRUE(waitForEvent(PlayerEvent::Closed, 1, 5s)) << "a stop ends even a connection that hangs";
    EXPECT_THAT(events, Not(Contains(PlayerEvent::Opened)));
}

TEST_F(LivePlayerTest, ExchangesInvertedBufferTimesAndReportsIt) {
    player->setBufferTime(5000);
    player->setMaxBufferTime(2000);
    // Nothing needs to answer at this port, as the exchange is reported before the first
    // connection message.
    player->startPlay(QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(freeTcpPort()));
    ASSERT_TRUE(waitForEvent(PlayerEvent::BufferTimesExchanged));
    EXPECT_EQ(texts.front(), "bufferTime > maxBufferTime, exchange value.");
    // The exchange holds for the run only; the getters still return what was set.
    EXPECT_EQ(player->bufferTime(), 5000);
    EXPECT_EQ(player->maxBufferTime(), 2000);
}

TEST_F(LivePlayerTest, PlaysHttpFlv) {
    const QByteArray flv = generatedFlv(folder.path(), 2);
    ASSERT_FALSE(flv.isEmpty());
    ScriptedHttpServer server(ScriptedHttpServer::Reply::Stream, flv, 2000);
    player->setVideoSink(&sink);
    player->startPlay(server.url());
    ASSERT_TRUE(waitForEvent(PlayerEvent::VideoBufferFull));
    ASSERT_TRUE(waitForEvent(PlayerEvent::NetworkError)) << "the stream's end is reported, and then it reconnects";
    ASSERT_TRUE(waitForEvent(PlayerEvent::Reconnecting));
    EXPECT_EQ(pictures().back().size, QSize(368, 640));
}

TEST_F(LivePlayerTest, RestartsTheVideoOutputWhenThePictureSizeChanges) {
    VideoOutput output;
    output.setSink(&sink);
    output.start(368, 640);
    // Covers the starting size, a change of size and a repeat of the new size. The pixels stay
    // unset, since only sizes are compared.
    for (const QSize size : {QSize(368, 640), QSize(640, 368), QSize(640, 368)}) {
        ffmpeg::FramePtr picture = ffmpeg::makeFrame();
        picture->format = AV_PIX_FMT_YUV420P;
        picture->width = size.width();
        picture->height = size.height();
        ASSERT_GE(av_frame_get_buffer(picture.get(), 0), 0);
        output.put(picture.get());
        // Read straight after put(), so the picture has to reach the sink before put() returns.
        EXPECT_EQ(pictures().back().size, size);
        EXPECT_EQ(QSize(output.width(), output.height()), size);
    }
    output.setSink(nullptr);
}

TEST_F(LivePlayerTest, StopsPicturesWhileLockedAndResumesThemInTheForeground) {
    RtmpRelay relay;
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();
    Publisher publisher;
    publisher.start(relay.rtmpUrl("s"));
    SystemEvents system;
    player->followSystem(system);
    player->setVideoSink(&sink);
    player->startPlay(relay.rtmpUrl("s"));
    ASSERT_TRUE(waitForEvent(PlayerEvent::VideoBufferFull));

    system.setLocked(true);
    const std::size_t shown = pictures().size();
    const std::int64_t played = speaker_->bytesPlayed();
    // Two seconds of sound, in which 50 pictures would have been shown if they had gone on.
    ASSERT_TRUE(waitUntil([&] { return speaker_->bytesPlayed() > played + 44100 * 4 * 2; }));
    EXPECT_EQ(pictures().size(), shown) << "no pictures while locked, and the sound goes on";

    // Leaving and coming back makes a change of state to react to; the lock itself is not lifted,
    // so it is the return to the foreground that resumes the pictures.
    system.setInForeground(false);
    system.setInForeground(true);
    ASSERT_TRUE(waitUntil([&] { return pictures().size() > shown + 25; }));
    EXPECT_THAT(events, Not(Contains(PlayerEvent::CannotPlay))) << "decoding resumes at a key frame";
}

TEST_F(LivePlayerTest, PlaysSoundOnlyWithoutAVideoSink) {
    RtmpRelay relay;
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();
    Publisher publisher;
    publisher.start(relay.rtmpUrl("s"));
    // No sink is set, and the stream does carry pictures, so the missing video event below is due
    // to the player.
    player->startPlay(relay.rtmpUrl("s"));
    ASSERT_TRUE(waitForEvent(PlayerEvent::AudioBufferFull));
    const std::int64_t played = speaker_->bytesPlayed();
    ASSERT_TRUE(waitUntil([&] { return speaker_->bytesPlayed() > played + 44100 * 4; }));
    EXPECT_THAT(events, Not(Contains(PlayerEvent::VideoBufferFull)));
}

TEST_F(LivePlayerTest, PicturesGoOnWhenTheSoundStops) {
    RtmpRelay relay;
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();
    Publisher publisher;
    publisher.start(relay.rtmpUrl("s"), {.audioSeconds = 2});
    player->setVideoSink(&sink);
    player->startPlay(relay.rtmpUrl("s"));
    ASSERT_TRUE(waitForEvent(PlayerEvent::VideoBufferFull));
    // Six seconds of pictures reach well past the two seconds of sound, so most of them have no
    // sound to follow.
    ASSERT_TRUE(waitUntil([&] { return pictures().size() > 25 * 6; }, 30s))
        << "pictures play on their own once the sound has stopped";
    // The maximum of 3000 ms plus a margin of 300.
    EXPECT_LE(player->getBufferLength(), 3300) << "and do not pile up";
}

TEST_F(LivePlayerTest, PicturesResumeAloneAfterTheQueuesRanDry) {
    const QByteArray both = generatedFlv(folder.path(), 2);
    const QByteArray picturesOnly = generatedFlv(folder.path(), 4, {.audio = false});
    ASSERT_FALSE(both.isEmpty());
    ASSERT_FALSE(picturesOnly.isEmpty());
    // Sound and pictures, a silence long enough to run the queues dry, then pictures alone.
    ScriptedHttpServer server(ScriptedHttpServer::Reply::Stream, joinedFlv(both, picturesOnly, 40), 6000, both.size(),
                              2500);
    player->setVideoSink(&sink);
    player->startPlay(server.url());
    ASSERT_TRUE(waitForEvent(PlayerEvent::BufferEmpty));
    const std::size_t shown = pictures().size();
    // The first full buffer came before the gap, so the second belongs to the pictures that follow
    // it.
    ASSERT_TRUE(waitForEvent(PlayerEvent::VideoBufferFull, 2)) << testing::PrintToString(events);
    EXPECT_THAT(events, Not(Contains(PlayerEvent::NetworkError))) << "the pictures played before the stream ended";
    // Two seconds of pictures, out of the four seconds that come without sound.
    ASSERT_TRUE(waitUntil([&] { return pictures().size() > shown + 50; }));
    EXPECT_LE(player->getBufferLength(), 3300);
}

TEST_F(LivePlayerTest, SkipsABacklogThatOutgrowsTheMaximumBuffer) {
    const QByteArray flv = generatedFlv(folder.path(), 12);
    ASSERT_FALSE(flv.isEmpty());
    // Twelve seconds arrive in three: the backlog grows far past the 3 s allowed.
    ScriptedHttpServer server(ScriptedHttpServer::Reply::Stream, flv, 3000);
    player->setVideoSink(&sink);
    player->startPlay(server.url());
    ASSERT_TRUE(waitForEvent(PlayerEvent::AudioBufferFull));
    int longest = 0;
    int decodedOfTheBacklog = 0;
    // The condition also takes the measurements: each poll updates the maxima until the end of the
    // stream is reported.
    ASSERT_TRUE(waitUntil([&] {
        const int decoded = player->decodedPictures();
        const int length = player->getBufferLength();
        longest = std::max(longest, length);
        // Counts only while playing with more than two seconds buffered, when pictures decoded too
        // early would show up as a high number.
        if (player->coreState() == RtmpPlayer::Playing && length > 2000)
            decodedOfTheBacklog = std::max(decodedOfTheBacklog, decoded);
        return std::count(events.begin(), events.end(), PlayerEvent::NetworkError) > 0;
    }));
    EXPECT_GT(longest, 2000) << "a backlog built up";
    EXPECT_LE(longest, 3300 + 200) << "and was played out faster rather than kept";
    // 25 pictures a second: the backlog waits as packets, not as pictures.
    EXPECT_LE(decodedOfTheBacklog, RtmpPlayer::kPictureLookaheadMs * 25 / 1000 + 2);
    // pictures() returns a new copy on each call, so begin() and end() must come from one stored
    // copy.
    const std::vector<Picture> shown = pictures();
    const auto white = std::count_if(shown.begin(), shown.end(), [](const Picture& p) { return p.luma > 128; });
    EXPECT_GE(white, 6) << "the pictures shown reached far beyond the three seconds that passed";
}
