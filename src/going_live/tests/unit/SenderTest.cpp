#include "going_live/tests/unit/RecordingPort.h"
#include "tests/support/PlatformTest.h"

#include <QSignalSpy>

namespace {

class SenderTest : public PlatformTest {
protected:
    std::unique_ptr<ZRLiveSender> make(const QVariantMap& extra = {}, qint64 camera = 0) {
        auto sender = std::make_unique<ZRLiveSender>(std::make_unique<RecordingPort>(log), nullptr, "rtmp://a/live/1",
                                                     camera, true, 1, 2, extra);
        statuses.clear();
        QObject::connect(sender.get(), &ZRLiveSender::statusDidChange, &owner,
                         [this](int status) { statuses.push_back(status); });
        return sender;
    }

    /// Sends the events as the publish thread does, and lets them reach the main thread.
    void events(std::initializer_list<int> codes) {
        for (const int code : codes)
            log->sinks.event(code);
        drainEvents();
    }

    QStringList calls() { return std::exchange(log->calls, {}); }

    std::shared_ptr<RecordingPort::Log> log = std::make_shared<RecordingPort::Log>();
    QObject owner;
    std::vector<int> statuses;
};

TEST_F(SenderTest, BuildsThePublisherWithTheServersCheckedSettingsAndTheSidesSwapped) {
    struct Case {
        QVariantMap extra;
        RecordingPort::Video video; // as the publisher is given it: width is the stream's height
    };
    const std::vector<Case> cases = {
        {{}, {.width = 640, .height = 368, .fps = 25, .gop = 25, .bitrate = 800000, .profile = 1}},
        {{{"videofps", 20}}, {.width = 640, .height = 368, .fps = 20, .gop = 25, .bitrate = 800000, .profile = 1}},
        {{{"videowidth", "360"}, {"videoheight", 640}, {"videorate", 500000}, {"videogop", 30}},
         {.width = 640, .height = 360, .fps = 25, .gop = 30, .bitrate = 500000, .profile = 1}},
        // Numbers that would make no picture or an unusable buffer give way to the defaults.
        {{{"videowidth", -368}, {"videoheight", 100000}, {"videofps", 0}, {"videorate", "lots"}, {"videogop", -1}},
         {.width = 640, .height = 368, .fps = 25, .gop = 25, .bitrate = 800000, .profile = 1}},
        {{{"videowidth", 367}}, {.width = 640, .height = 368, .fps = 25, .gop = 25, .bitrate = 800000, .profile = 1}},
    };
    for (const Case& c : cases) {
        const auto sender = make(c.extra);
        const RecordingPort::Video& v = log->video;
        EXPECT_EQ(std::tie(v.width, v.height, v.fps, v.gop, v.bitrate, v.profile),
                  std::tie(c.video.width, c.video.height, c.video.fps, c.video.gop, c.video.bitrate, c.video.profile))
            << testing::PrintToString(c.extra.keys().join(',').toStdString());
        EXPECT_EQ(calls(), QStringList({"audio 32000 1", "video", "denoise 1", "preview 1"}));
    }
    const auto back = make({}, 1);
    EXPECT_EQ(calls().last(), "preview 0");
}

TEST_F(SenderTest, TurnsEventsIntoStatusesWithBoundedChangesAndOneRestart) {
    auto sender = make();
    events({2002, 2002, 2002, 2002, 2002, 2002, 2002});
    EXPECT_EQ(statuses, (std::vector<int>{9, 9, 9, 9, 9, 8, 8}));

    sender.reset();
    sender = make();
    sender->startPublish();
    calls();
    events({2000, 2001, 2005, 2005, 2005, 2005, 2005, 2005});
    EXPECT_EQ(statuses, (std::vector<int>{1, 2, 4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(calls().count("update rtmp://a/live/1"), 5);

    // A disconnect that ended the run restarts it once a live, on the same address.
    sender.reset();
    sender = make();
    events({2005, 2004, 2005, 2004});
    EXPECT_EQ(calls().filter("start").size(), 1);
    EXPECT_EQ(statuses, (std::vector<int>{4, 6, 4, 6}));

    // Set-up errors end the live; other codes say nothing.
    sender.reset();
    sender = make();
    events({2006, 2007, 2003, 1234});
    EXPECT_EQ(statuses, (std::vector<int>{8, 8, 0, 0}));
}

TEST_F(SenderTest, StopEndsAnyRunAndNothingRestartsUntilAskedAgain) {
    auto sender = make();
    sender->startPublish();
    events({2000});
    calls();
    sender->stopPublish(); // while connecting
    EXPECT_EQ(calls(), QStringList{"stop"});

    // Late events of the stopped run start nothing: neither the restart after a disconnect nor a new address.
    events({2005, 2004});
    sender->restartPublishWithUrl("rtmp://b/live/1");
    EXPECT_EQ(calls(), QStringList{});
    EXPECT_EQ(sender->theURL(), "rtmp://b/live/1");

    sender->startPublish();
    EXPECT_EQ(calls(), QStringList{"start rtmp://b/live/1"});
    // A run that is on takes the new address; a new run starts only when none is.
    sender->restartPublishWithUrl("rtmp://c/live/1");
    EXPECT_EQ(calls(), QStringList{"update rtmp://c/live/1"});
    log->running = false;
    sender->restartPublishWithUrl("rtmp://d/live/1");
    EXPECT_EQ(calls(), QStringList{"start rtmp://d/live/1"});

    sender->destroyPublish();
    EXPECT_EQ(calls(), QStringList({"stop preview", "stop"}));
    sender->startPublish();
    EXPECT_EQ(calls(), QStringList{});
}

TEST_F(SenderTest, KeepsTheAnchorsMirroringOverEveryRun) {
    auto sender = make();
    sender->setMirrorEnable(false);
    sender->startPublish();
    events({2005, 2004}); // the restart after a disconnect
    EXPECT_EQ(calls().filter(QRegularExpression("^(mirror|start)")),
              QStringList({"mirror 0", "start rtmp://a/live/1", "mirror 0", "start rtmp://a/live/1", "mirror 0"}));
}

TEST_F(SenderTest, OtherKindsBuildNothing) {
    ZRLiveSender sender(std::make_unique<RecordingPort>(log), nullptr, "rtmp://a/live/1", 0, false, 2, 0, {});
    sender.startPublish();
    sender.stopPublish();
    EXPECT_TRUE(log->calls.isEmpty());
    EXPECT_FALSE(sender.captureCurrentFrame());
}

} // namespace
