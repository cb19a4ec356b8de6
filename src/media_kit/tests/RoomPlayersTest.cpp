/*
 * Checks how rooms share a single live player, mostly with streams from a local relay or addresses
 * that refuse. SharedLivePlayer does the playing, ZRSharedLivePlayer wraps it with pre-play and a
 * host to show in, and each ZRLivePlayer is a room's wrapper that may act on the stream only while
 * it owns it. The start number of the shared player is the main evidence: it stays the same as
 * long as nobody starts or stops the stream. Replays go through the same wrapper but are not given
 * the shared player. Timers are driven with advance, while real streams are waited for.
 */
#include "media_kit/player/PlayerEvents.h"
#include "media_kit/room/ZRLivePlayer.h"
#include "media_kit/room/ZRLivePlayerViewController.h"
#include "media_kit/room/ZRSharedLivePlayer.h"
#include "media_kit/tests/StreamFeeds.h"
#include "tests/support/LoadedLibraries.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/RtmpRelay.h"

#include <QProcess>
#include <QVideoSink>
#include <gmock/gmock.h>

#include <cmath>

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

// Points at a port that was just found free, so a connection fails at once and no picture ever
// comes.
QString refusingAddress() {
    return QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(freeTcpPort());
}

} // namespace

class RoomPlayersTest : public PlatformTest {
public:
    // The wrapper is built on the kit, so the kit is declared first and destroyed last.
    RoomPlayersTest() : kit(std::make_unique<ClockedSpeaker>()), shared(kit) {}
    ~RoomPlayersTest() override { kit.stopPlay(); }

    /// Plays until the kit has reported the code once more.
    [[nodiscard]] bool waitForEvent(int code) {
        int seen = 0;
        auto connection = QObject::connect(&kit.getLivePlayer(), &LivePlayer::eventCallback,
                                           [&](int reported, const QString&, bool current) {
                                               // Reports that are not marked as current are passed
                                               // over, so a leftover from an earlier start does not
                                               // end the wait.
                                               if (reported == code && current)
                                                   ++seen;
                                           });
        const bool arrived = waitUntil([&] { return seen > 0; }, 30s);
        // The handler refers to a local counter and has no context object to end it, so it must be
        // disconnected before this returns, whether or not the event came.
        QObject::disconnect(connection);
        return arrived;
    }

    SharedLivePlayer kit;
    ZRSharedLivePlayer shared;
};

TEST(ZRLivePlayer, MapsEventsToRoomStatuses) {
    // Several codes fall together, such as 1002, 1003 and 1100 on status 3. The last two rows are
    // codes without a status of their own and give 0.
    const std::pair<int, qint64> table[] = {
        {1000, 1}, {1001, 2}, {1002, 3}, {1003, 3}, {1005, 3}, {1100, 3}, {1101, 3}, {1103, 4},
        {1102, 5}, {1004, 7}, {1104, 7}, {1006, 8}, {1007, 8}, {1105, 9}, {3, 0},    {1200, 0},
    };
    for (const auto& [code, status] : table)
        EXPECT_EQ(ZRLivePlayer::getStatusWithEventID(code), status) << code;
}

TEST_F(RoomPlayersTest, PrePlayCallsBackOnceWithTheFirstPictureAndNeverAgain) {
    RtmpRelay relay;
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();
    Publisher publisher;
    publisher.start(relay.rtmpUrl("s"));
    std::vector<int> calls;
    QObject listener;
    shared.prePlayUrl(relay.rtmpUrl("s"), &listener, [&](int code) { calls.push_back(code); });
    ASSERT_TRUE(waitUntil([&] { return !calls.empty(); }, 30s));
    EXPECT_THAT(calls, ElementsAre(PlayerEvent::VideoBufferFull));
    EXPECT_TRUE(shared.isThisTimeReady());
    // Outlasts the half second after which a pre-play without a picture calls back, so a timer
    // that was not cancelled would add a second call.
    advance(500ms);

    // The room's own restarts start the stream again; the room-opening callback must not run a second time.
    shared.startPlay(relay.rtmpUrl("s"));
    EXPECT_FALSE(shared.isThisTimeReady());
    ASSERT_TRUE(waitForEvent(PlayerEvent::VideoBufferFull));
    advance(500ms);
    EXPECT_THAT(calls, ElementsAre(PlayerEvent::VideoBufferFull));
}

TEST_F(RoomPlayersTest, PrePlayWithoutAPictureCallsBackAfterHalfASecond) {
    std::vector<std::pair<int, int>> calls;
    // The first number of each pair tells which pre-play made the call, as both would report the
    // same code.
    shared.prePlayUrl(refusingAddress(), nullptr, [&](int code) { calls.emplace_back(1, code); });
    advance(200ms);
    // A second pre-play before the first timer: only its own callback is held.
    shared.prePlayUrl(refusingAddress(), nullptr, [&](int code) { calls.emplace_back(2, code); });
    // Now 500 ms after the first pre-play but only 300 ms after the second. The first one's time
    // is up, yet its callback was replaced; the second follows within the next 200 ms, with code 0
    // for no picture.
    advance(300ms);
    EXPECT_THAT(calls, IsEmpty());
    advance(200ms);
    EXPECT_THAT(calls, ElementsAre(std::pair(2, 0)));
    advance(1s);
    EXPECT_EQ(calls.size(), 1U);

    // Neither a gone listener nor a stopped pre-play is called.
    auto listener = std::make_unique<QObject>();
    shared.prePlayUrl(refusingAddress(), listener.get(), [&](int code) { calls.emplace_back(3, code); });
    // The listener goes while its timer is still pending, and its callback has to go with it.
    listener.reset();
    advance(500ms);
    shared.prePlayUrl(refusingAddress(), nullptr, [&](int code) { calls.emplace_back(4, code); });
    shared.stopPlay();
    advance(500ms);
    EXPECT_EQ(calls.size(), 1U);
}

using RoomPlayersOnFirstUse = PlatformTest;

// Builds its own kit on the plain fixture, because the state between construction and the first
// start is what is looked at: nothing may be loaded or chosen until startPlay.
TEST_F(RoomPlayersOnFirstUse, TheFirstStartMakesTheContainerAndChoosesTheSpeakerAndBothPlay) {
    SpeakerChoice choice([] { return SpeakerChoice::Kind::StandIn; });
    SharedLivePlayer lazyKit(choice.create());
    ZRSharedLivePlayer lazyShared(lazyKit);
    EXPECT_FALSE(multimediaBackEndLoaded()) << "made at launch, before any screen plays";
    EXPECT_FALSE(choice.isMade());

    RtmpRelay relay;
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();
    Publisher publisher;
    publisher.start(relay.rtmpUrl("s"));
    QVideoSink host;
    lazyShared.setUIView(&host);
    lazyShared.startPlay(relay.rtmpUrl("s"));
    // Checked without waiting: the speaker is chosen inside startPlay itself, not when the first
    // sound arrives.
    EXPECT_TRUE(choice.isMade());
    EXPECT_TRUE(waitUntil([&] { return host.videoFrame().isValid(); }, 30s));
    EXPECT_TRUE(waitUntil([&] { return lazyKit.getLivePlayer().speaker().latency() > 0ms; }, 30s));
    lazyKit.stopPlay();
}

TEST_F(RoomPlayersTest, ContainerShowsInTheHostAndNowhereWithoutOne) {
    QVideoSink host;
    QVideoFrameFormat format(QSize(4, 4), QVideoFrameFormat::Format_YUV420P);
    shared.setUIView(&host);
    // A frame is put into the container by hand, so no stream is needed to see where it ends up.
    shared.theView().setVideoFrame(QVideoFrame(format));
    EXPECT_EQ(host.videoFrame().size(), QSize(4, 4));
    // Taking the host away must also clear the picture it last showed, and later frames must not
    // reach it.
    shared.setUIView(nullptr);
    EXPECT_FALSE(host.videoFrame().isValid());
    shared.theView().setVideoFrame(QVideoFrame(format));
    EXPECT_FALSE(host.videoFrame().isValid());
}

TEST_F(RoomPlayersTest, AHostOurViewStandsForDrawsTheDecodersPictureAndAnyOtherIsGivenCopies) {
    if (!LiveVideo::drawsDirectly())
        GTEST_SKIP() << "the scene does not draw with OpenGL";
    // av_frame_free wants the address of a pointer, while a deleter is handed the pointer itself,
    // so the lambda passes the address of its own copy.
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> picture(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = 6;
    picture->height = 4;
    // Format, width and height have to be set before this, as FFmpeg works out the size of the
    // planes from them.
    ASSERT_GE(av_frame_get_buffer(picture.get(), 0), 0);
    VideoOutput& output = kit.getLivePlayer().videoOutput();
    shared.theView();
    QVideoSink plain, drawn;
    auto view = std::make_unique<LiveVideo>();
    view->setVideoSink(&drawn);

    // The host is the sink that the view stands for, so the view is handed a feed and the sink
    // itself stays empty.
    shared.setUIView(&drawn);
    ASSERT_NE(view->feed(), nullptr);
    output.put(picture.get());
    ASSERT_TRUE(view->feed()->current());
    // Equal addresses prove that the planes are shared. Comparing the contents would not tell a
    // copy apart.
    EXPECT_EQ(view->feed()->current()->data[0], picture->data[0]) << "the decoder's own planes, not a copy";
    EXPECT_FALSE(drawn.videoFrame().isValid()) << "nothing copied beneath the view";

    // Another host is given the last picture at once, then a copy of each.
    shared.setUIView(&plain);
    EXPECT_EQ(view->feed(), nullptr);
    EXPECT_EQ(plain.videoFrame().size(), QSize(6, 4));
    // Emptied first, so that the size seen after the next put belongs to a new picture and not to
    // the one left from before.
    plain.setVideoFrame(QVideoFrame());
    output.put(picture.get());
    EXPECT_EQ(plain.videoFrame().size(), QSize(6, 4));

    // A view that goes while it draws is told nothing more.
    shared.setUIView(&drawn);
    // The view goes while its sink is still the host, so the puts that follow must not reach the
    // destroyed view.
    view.reset();
    output.put(picture.get());
    drainEvents();
    shared.setUIView(nullptr);
    output.put(picture.get());
    EXPECT_FALSE(drawn.videoFrame().isValid());
}

TEST_F(RoomPlayersTest, AWrapperStopsOnlyTheStreamItOwns) {
    QVideoSink hostA, hostB;
    ZRLivePlayer roomA(&hostA, refusingAddress(), ZRLivePlayer::Live, {.shared = &shared});
    std::vector<qint64> statusesA, statusesB;
    QObject::connect(&roomA, &ZRLivePlayer::statusDidChange, [&](ZRLivePlayer*, qint64 s) { statusesA.push_back(s); });
    ASSERT_TRUE(waitUntil([&] { return roomA.ownsStream(); }));
    ASSERT_TRUE(waitUntil([&] { return std::count(statusesA.begin(), statusesA.end(), 1) > 0; }));
    EXPECT_EQ(roomA.getDurationSeconds(), ZRLivePlayer::kLiveDuration);

    // The next room pre-plays on the shared player, then the first one steps aside.
    const QString next = refusingAddress();
    // Starting the next address takes the stream away from room A, though its wrapper still exists
    // and can still be called.
    shared.prePlayUrl(next, nullptr, [](int) {});
    ZRLivePlayer roomB(&hostB, next, ZRLivePlayer::Live, {.shared = &shared}, true);
    QObject::connect(&roomB, &ZRLivePlayer::statusDidChange, [&](ZRLivePlayer*, qint64 s) { statusesB.push_back(s); });
    // The number changes with a start and, as the end of this test shows, with a stop too. Finding
    // it unchanged proves that none of room A's four calls touched the stream.
    const quint64 start = shared.currentStart();
    roomA.stop();
    roomA.clearDisplay();
    roomA.restart();
    roomA.clean();
    drainEvents();
    EXPECT_EQ(shared.currentStart(), start) << "the new room's stream goes on";
    EXPECT_EQ(shared.currentPlayUrl(), next);
    // Room A also cleared its display. That must not take away the host that room B has set
    // meanwhile.
    EXPECT_EQ(shared.host(), &hostB);
    EXPECT_TRUE(roomB.ownsStream());
    EXPECT_TRUE(roomA.isClean());
    // Status 1 has to come at least twice, so the refused stream is still being tried again and
    // still reports to room B.
    ASSERT_TRUE(waitUntil([&] { return std::count(statusesB.begin(), statusesB.end(), 1) >= 2; }));

    // Once clean, a wrapper keeps an address it is given but starts nothing.
    roomA.startNMLWithUrl(refusingAddress());
    drainEvents();
    EXPECT_EQ(shared.currentStart(), start);
    roomB.clean();
    EXPECT_NE(shared.currentStart(), start) << "the owner's clean stops its stream";
    EXPECT_EQ(shared.host(), nullptr);
}

TEST_F(RoomPlayersTest, ReplayReportsReadyPlayingAndItsEnd) {
    RtmpRelay relay(RtmpRelay::Options{.hls = true});
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();
    QStringList arguments = Publisher::sourceArguments({});
    arguments << "-t"
              << "2"
              << "-y"
              << "-movflags"
              << "+faststart"
              << "-f"
              << "mp4" << relay.hlsFolder() + "/r.mp4";
    ASSERT_EQ(QProcess::execute("ffmpeg", arguments), 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/hls/r.mp4").arg(relay.httpPort());

    QVideoSink host;
    // The options are empty, so this replay is given no shared player, unlike the live rooms
    // above.
    ZRLivePlayer replay(&host, url, ZRLivePlayer::Replay, {});
    std::vector<qint64> statuses;
    QObject::connect(&replay, &ZRLivePlayer::statusDidChange, [&](ZRLivePlayer*, qint64 s) { statuses.push_back(s); });
    // Before the item is ready its length is unknown, and either not-a-number or 0 is accepted for
    // that.
    EXPECT_TRUE(std::isnan(replay.getDurationSeconds()) || replay.getDurationSeconds() == 0);
    ASSERT_TRUE(waitUntil([&] { return !statuses.empty(); }));
    EXPECT_EQ(statuses.front(), ZRLivePlayer::Ready);
    advance(1s);
    EXPECT_THAT(statuses, Contains(ZRLivePlayer::Playing));
    EXPECT_NEAR(replay.getDurationSeconds(), 2, 0.1);
    // Ended has to be the latest status, so a report that came after it would keep this waiting.
    ASSERT_TRUE(waitUntil([&] { return !statuses.empty() && statuses.back() == ZRLivePlayer::Ended; }));
    EXPECT_THAT(statuses, Not(Contains(ZRLivePlayer::Failed)));
    replay.clean();
    EXPECT_TRUE(replay.isClean());
}

TEST_F(RoomPlayersTest, TheTestScreenBuildsAWrapperThatPlaysNothing) {
    ZRLivePlayerViewController screen;
    const quint64 start = shared.currentStart();
    screen.viewDidLoad();
    ASSERT_NE(screen.player(), nullptr);
    EXPECT_EQ(screen.player()->getPlayerType(), ZRLivePlayer::Kind1);
    // Leaving and returning to the foreground is a moment at which a player might start again. The
    // unchanged number shows that the screen's wrapper leaves the shared stream alone, and it is
    // not cleaned by this either.
    platform.events.setInForeground(false);
    platform.events.setInForeground(true);
    drainEvents();
    EXPECT_EQ(shared.currentStart(), start);
    EXPECT_FALSE(screen.player()->isClean());
}
