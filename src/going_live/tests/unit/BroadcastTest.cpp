/*
 * Checks how a Broadcast steers its publisher, without a network. The publisher is a recording
 * port that writes the calls it receives into a shared log and keeps the sinks through which a
 * test sends events and pictures back. A test therefore runs in a loop: act on the broadcast or
 * fire an event, let the queue run, then compare the calls taken from the log, the signals emitted
 * or the bytes of a picture. Calls are compared in order, so a reordering in Broadcast shows up
 * here.
 */
#include "going_live/broadcast/Broadcast.h"
#include "api/BaseDownloadManager.h"
#include "going_live/tests/unit/RecordingPort.h"
#include "platform/media/CaptureDevices.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "tests/support/PlatformTest.h"

#include <QSignalSpy>

#include <numeric>

namespace {

/// The anchor's side with a recording publisher, the record's own address and the built-in watermark.
class BroadcastTest : public PlatformTest {
protected:
    BroadcastTest() { environment.emplace(SettingsByMode{{BuildMode::Release, ServerSettings{}}}, "1.0.0"); }

    // Both lambdas reach back into the fixture: reachable is read when the broadcast asks, so a
    // test can cut the network in mid-run, and the log is shared, so it outlives the publisher.
    std::unique_ptr<Broadcast> make(bool backCamera = false) {
        BroadcastRoom room{.isReachable = [this] { return reachable; },
                           .resourceFolder = BEAUTY_RESOURCE_FOLDER,
                           .makePublisher = [this] { return std::make_unique<RecordingPort>(log); }};
        return std::make_unique<Broadcast>(ZRLiveModel{.scid = "7", .rtmpurl = "rtmp://host/live/7"}, backCamera,
                                           std::move(room));
    }

    // Takes the log and leaves it empty, so a check sees just what came since the last one. Calls
    // with other beginnings are dropped for good. A bare calls() throws the start-up calls away.
    QStringList calls() {
        return std::exchange(log->calls, {})
            .filter(QRegularExpression("^(start|stop|update|mirror|watermark|preview)"));
    }
    // Fires the sink as the publisher would, then drains the queue, because the broadcast's
    // reaction may be posted and not immediate.
    void event(int code) {
        log->sinks.event(code);
        drainEvents();
    }

    std::optional<ZRLiveAppEnvironment> environment;
    BaseDownloadManager downloads;
    std::shared_ptr<RecordingPort::Log> log = std::make_shared<RecordingPort::Log>();
    bool reachable = true;
};

TEST_F(BroadcastTest, StartsPublishingWithTheWaterMarkAndTellsTheRoom) {
    const auto broadcast = make();
    QSignalSpy started(broadcast.get(), &Broadcast::publishingStarted);
    broadcast->initSender();
    EXPECT_EQ(broadcast->liveFilterType(), Broadcast::BeautyFilter);
    ASSERT_TRUE(waitUntil([&] { return broadcast->liveHasPublished(); }));
    EXPECT_EQ(calls(), QStringList({"preview 1", "mirror 1", "watermark watermark100.png 368x114 0,0",
                                    "start rtmp://host/live/7", "mirror 1"}));
    // Two events in a row, yet the room is told of one start.
    event(2000);
    event(2001);
    EXPECT_EQ(started.size(), 1);

    // The anchor's filter runs on the capture thread over the publisher's own picture.
    std::vector<std::uint8_t> frame(368 * 640 * 4, 128);
    // Four bytes a pixel. The byte at +2 climbs from 180 by 6 and starts again after seven pixels:
    // pixel 0 has 180, pixel 6 has 216, pixel 7 has 180 again. The pattern gives the filter
    // something to change.
    for (std::size_t i = 0; i < frame.size(); i += 4)
        frame[i + 2] = static_cast<std::uint8_t>(180 + (i / 4) % 7 * 6), frame[i + 1] = 140, frame[i] = 110;
    const std::vector<std::uint8_t> captured = frame;
    log->sinks.picture(frame.data(), 368, 640);
    EXPECT_NE(frame, captured);
    broadcast->ZRFilterPopViewSelectedAt(Broadcast::None);
    // The filter writes into the buffer it is given, so the buffer is refilled from the kept copy;
    // with the filter off it must come back byte for byte.
    frame = captured;
    log->sinks.picture(frame.data(), 368, 640);
    EXPECT_EQ(frame, captured);

    // "美白" brightens without smoothing: the fine pattern keeps the contrast that "磨皮" takes away.
    std::vector<std::uint8_t> grainy(368 * 640 * 4, 255);
    // A fixed seed makes the same grain in each run, and the unsigned arithmetic wraps by
    // definition. The top four bits, 0 to 15, less 8 give a grain of -8 to 7, so the bytes stay
    // between 102 and 197 and nothing is clipped. The low bits of such a generator repeat too soon
    // to be of use.
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < grainy.size(); i += 4) {
        seed = seed * 1664525u + 1013904223u;
        const int grain = int(seed >> 28) - 8;
        grainy[i] = std::uint8_t(110 + grain), grainy[i + 1] = std::uint8_t(140 + grain),
        grainy[i + 2] = std::uint8_t(190 + grain);
    }
    const auto filtered = [&](qint64 choice) {
        broadcast->ZRFilterPopViewSelectedAt(choice);
        std::vector<std::uint8_t> out = grainy;
        log->sinks.picture(out.data(), 368, 640);
        return out;
    };
    // Sums the steps between neighbouring pixels in one channel: i = 4 compares byte 5 with byte
    // 1. Starting at the second pixel keeps i - 3 inside the picture.
    const auto contrast = [](const std::vector<std::uint8_t>& picture) {
        long sum = 0;
        for (std::size_t i = 4; i < picture.size(); i += 4)
            sum += std::abs(int(picture[i + 1]) - int(picture[i - 3]));
        return sum;
    };
    const auto brightness = [](const std::vector<std::uint8_t>& picture) {
        return std::accumulate(picture.begin(), picture.end(), 0L);
    };
    const std::vector<std::uint8_t> smoothed = filtered(Broadcast::SmoothSkin);
    const std::vector<std::uint8_t> whitened = filtered(Broadcast::Whiten);
    EXPECT_EQ(broadcast->liveFilterType(), Broadcast::WhitenFilter);
    EXPECT_EQ(broadcast->filterButtonImage(), "ZRFilter_QN_on");
    EXPECT_GT(brightness(whitened), brightness(grainy));
    EXPECT_GT(contrast(whitened), 2 * contrast(smoothed))
        << contrast(grainy) << " " << contrast(whitened) << " " << contrast(smoothed);
}

TEST_F(BroadcastTest, SendsNothingWhenClosedOrSentAwayBeforeTheAnswersCome) {
    // Closed before the address: no camera, no run.
    auto broadcast = make();
    broadcast->initSender();
    // The address is answered through the event queue, which has not run yet, so the answer finds
    // the broadcast closed.
    broadcast->cleanPublish();
    drainEvents();
    EXPECT_EQ(calls(), QStringList{});
    // Destroyed before the next one is made, since both write to the same log.
    broadcast.reset();

    // In the background before the address: nothing until the foreground, then all of it.
    broadcast = make();
    broadcast->initSender();
    broadcast->stopPublish();
    drainEvents();
    EXPECT_EQ(calls(), QStringList{});
    broadcast->startPublish();
    ASSERT_TRUE(waitUntil([&] { return broadcast->liveHasPublished(); }));
    EXPECT_TRUE(calls().contains("start rtmp://host/live/7"));

    // Closing while it connects stops the run, and its late events restart nothing.
    event(2000);
    broadcast->cleanPublish();
    EXPECT_EQ(calls(), QStringList({"stop", "stop preview", "stop"}));
    // Once closed, neither a return to the foreground nor a request for a new address may reach
    // the publisher.
    broadcast->startPublish();
    broadcast->reloadAddress();
    drainEvents();
    EXPECT_EQ(calls(), QStringList{});
}

TEST_F(BroadcastTest, MovesToTheNextAddressAndEndsWithOneAlert) {
    const auto broadcast = make();
    QSignalSpy failed(broadcast.get(), &Broadcast::failed);
    broadcast->initSender();
    ASSERT_TRUE(waitUntil([&] { return broadcast->liveHasPublished(); }));
    calls();
    event(2002);
    // The next address is handed over later, so the log is awaited. The record's own address is
    // the one there is, and its turn comes round again.
    ASSERT_TRUE(waitUntil([&] { return !log->calls.isEmpty(); }));
    EXPECT_EQ(calls(), QStringList({"update rtmp://host/live/7"})) << "the run that is on takes the address";
    event(2006);
    // The same event twice must still give a single alert.
    event(2006);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toString(), "直播连接错误，再发起一个吧~");

    const auto offline = make();
    QSignalSpy lost(offline.get(), &Broadcast::failed);
    offline->initSender();
    ASSERT_TRUE(waitUntil([&] { return offline->liveHasPublished(); }));
    // The event that moved to another address above now ends the live, because reachability is
    // asked when the event arrives.
    reachable = false;
    event(2002);
    ASSERT_EQ(lost.size(), 1);
    EXPECT_EQ(lost[0][0].toString(), "网络连接失败，再发起一个吧~");
}

TEST_F(BroadcastTest, TheCameraMenuKeepsTheAnchorsMirroring) {
    const auto broadcast = make();
    QSignalSpy tips(broadcast.get(), &Broadcast::tip);
    broadcast->initSender();
    ASSERT_TRUE(waitUntil([&] { return broadcast->liveHasPublished(); }));
    calls();
    broadcast->ZRFilterPopViewSelectedAt(Broadcast::Mirror);
    EXPECT_FALSE(broadcast->mirrored());
    broadcast->stopPublish();
    broadcast->startPublish();
    // The choice goes out at once and again after the restart, so the new run keeps the unmirrored
    // picture.
    EXPECT_EQ(calls(), QStringList({"mirror 0", "stop", "start rtmp://host/live/7", "mirror 0"}));

    broadcast->ZRFilterPopViewSelectedAt(Broadcast::FlipCamera);
    EXPECT_TRUE(broadcast->usingBackCamera());
    // With the back camera on, the choice changes nothing and gives a tip.
    broadcast->ZRFilterPopViewSelectedAt(Broadcast::Mirror);
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips[0][0].toString(), "镜像功能只有前置摄像头可用");
    EXPECT_FALSE(broadcast->mirrored());

    // The camera menu leaves the filter as it was.
    EXPECT_EQ(broadcast->liveFilterType(), Broadcast::BeautyFilter);
}

} // namespace

namespace {

TEST_F(BroadcastTest, GoingLiveWithoutACameraSaysSoOnceOverThePreview) {
    // The stand-in platform has no desktop camera and no file: its pictures are drawn.
    ASSERT_TRUE(CaptureDevices::sharedInstance().drawsCamera());
    const auto broadcast = make();
    EXPECT_TRUE(broadcast->cameraNote().isEmpty()) << "nothing is said before the anchor goes live";
    broadcast->initSender();
    EXPECT_EQ(broadcast->cameraNote(), "没有找到摄像头，正在播出示意画面");
    // The note's time is passed on the test's clock, without a real wait.
    advance(Broadcast::kCameraNoteTime);
    EXPECT_TRUE(broadcast->cameraNote().isEmpty()) << "said once, for a while";
    broadcast->ZRFilterPopViewSelectedAt(Broadcast::FlipCamera);
    EXPECT_TRUE(broadcast->cameraNote().isEmpty()) << "and not again";

    // A camera that films a file, as one that films the room, goes without a word.
    CaptureDevices::sharedInstance().cameraFile = "scene.mp4";
    const auto filmed = make();
    filmed->initSender();
    EXPECT_TRUE(filmed->cameraNote().isEmpty());
}

} // namespace
