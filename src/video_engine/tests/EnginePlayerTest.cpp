/*
 * Drives the process-wide player and the pixel controller end to end on a half-second 32 by 32
 * clip, with sound switched off. The test thread gives the orders while the player works on its
 * own queue, so tests run an empty block synchronously on that queue as a barrier before they
 * check results. What comes back is seen through a delegate that records reports and through
 * targets that record pictures. Later tests hand raw camera-style frames to the pixel controller
 * and check that it and the player do not disturb each other. The player, the controller and the
 * GPU context outlive a test, so each test has to put them back.
 */
#include "media_edit/tests/TestMedia.h"
#include "platform/SystemEvents.h"
#include "platform/media/Speaker.h"
#include "tests/support/Waiting.h"
#include "video_engine/export/QNTVBPixelController.h"
#include "video_engine/player/QNTVBPlayer.h"
#include "video_engine/sources/QNTVBAudioEngine.h"
#include "video_engine/tests/EngineFixture.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <atomic>
#include <future>

namespace {

/// What a screen hears from the player; the counts are read on the test's thread.
class Reports : public QNTVBPlayerDelegate {
public:
    void playingProgress(double progress) override {
        // The test polls the list while playing goes on, so this write and the read in
        // progressCopy take the same mutex. Without it a growing vector could move its storage
        // under the reader.
        const std::lock_guard lock(mutex);
        progresses.push_back(progress);
    }
    void playingTime(FrameTime time) override {
        const std::lock_guard lock(mutex);
        times.push_back(time.seconds());
    }
    void playingCallback() override { ++firstFrames; }
    // Hands out a copy, so the caller can walk the list with iterators after the lock is gone and
    // while new reports arrive.
    std::vector<double> progressCopy() {
        const std::lock_guard lock(mutex);
        return progresses;
    }
    std::mutex mutex;
    std::vector<double> progresses;
    std::vector<double> times;
    std::atomic<int> firstFrames = 0;
};

/// A two-source stage of a configuration: the shader, written into the folder, over a small pattern picture; empty
/// when either file cannot be written.
QString twoSourceStage(const QTemporaryDir& folder, const QString& name, const QByteArray& shaderMain) {
    // The file closes when this object goes out of scope at the return, which writes its buffered
    // text out before a caller uses the path.
    QFile shader(folder.filePath(name + ".fsh"));
    if (!shader.open(QIODevice::WriteOnly) ||
        shader.write("varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; void main() { " +
                     shaderMain + " }") < 0 ||
        !patternImage(4, 4).save(folder.filePath("p.png")))
        return {};
    // Gives one bare JSON object; the caller adds the array brackets and may repeat it to get
    // several stages. Both paths go in with one arg call, so a "%2" inside the shader's path would
    // not be taken for the second marker.
    return QStringLiteral(R"({"require": "twoSource", "fshPath": "%1", "source1": {"picturePath": "%2"}})")
        .arg(shader.fileName(), folder.filePath("p.png"));
}

/// The player is the process's; each test starts it clean and leaves it clean.
class EnginePlayerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // A factory that yields a null speaker keeps the tests off the sound device. It is set
        // statically and would outlast this suite, so TearDownTestSuite puts the real one back.
        QNTVBAudioEngine::setSpeakerFactory([] { return std::unique_ptr<Speaker>(); });
        folder_ = new QTemporaryDir;
        media_edit::testing::ClipSpec spec;
        spec.size = QSize(32, 32);
        spec.seconds = 0.5;
        clip_ = media_edit::testing::makeClip(folder_->filePath("half.mp4"), spec);
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the directory on disk with the clip in it.
        delete folder_;
        QNTVBAudioEngine::setSpeakerFactory([] { return Speaker::create(); });
    }
    void SetUp() override { settle(); }
    void TearDown() override { settle(); }
    // The empty block waits its turn on the player queue, so what cleanUp put there has run when
    // this returns. Without the wait, leftovers of one test could reach into the next.
    void settle() {
        player.cleanUp();
        player.runSyncOnQNTVBPlayerQueue([] {});
    }

    QNTVBPlayer& player = QNTVBPlayer::sharedPlayer();
    static inline QTemporaryDir* folder_ = nullptr;
    static inline QString clip_;
};

} // namespace

TEST_F(EnginePlayerTest, playsThroughTheDescriptionReportsProgressAndLoops) {
    auto master = QNTVBMovie::create(media_edit::FileAsset::open(clip_), player.graph());
    auto reports = std::make_shared<Reports>();
    Readback readback;
    player.setSourceVideo(master);
    player.setConfiguration(QJsonDocument::fromJson(R"([{"require": "oneSource"}])").array());
    player.setTarget(readback.transverter);
    player.setDelegate(reports);
    player.prepareForPlay();
    player.play();
    // A second play during the first must not start a second run; the single first-frame report
    // checked below shows that it did not.
    player.play();
    ASSERT_TRUE(waitUntil([&] { return player.playback()->passes() >= 1 && readback.frames > 20; }));
    EXPECT_EQ(reports->firstFrames, 1);
    const auto progresses = reports->progressCopy();
    // The comparison is exact: the end of a pass has to be reported as 1.0 itself, not as the last
    // picture's fraction just under it.
    EXPECT_NE(std::find(progresses.begin(), progresses.end(), 1.0), progresses.end());
    EXPECT_GE(progresses.front(), 0);
    player.pause();
    // The pause must have taken effect on the queue before the frames are counted. The second
    // barrier then gives a stray frame the chance to show up, and the count must not move.
    player.runSyncOnQNTVBPlayerQueue([] {});
    EXPECT_FALSE(player.isPlaying());
    const int shown = readback.frames;
    player.runSyncOnQNTVBPlayerQueue([] {});
    EXPECT_EQ(readback.frames, shown);
    // One entry in the configuration gives one filter, however many passes have been played.
    EXPECT_EQ(player.playback()->filters().size(), 1U);
}

TEST_F(EnginePlayerTest, anUnreadableMasterEndsOnceInsteadOfForEver) {
    // An empty composition stands for a master that has nothing to read. A looping player could
    // restart it without end, reporting 1.0 each time.
    auto master = QNTVBMovie::create(std::make_shared<media_edit::Composition>(), player.graph());
    auto reports = std::make_shared<Reports>();
    player.setSourceVideo(master);
    player.setDelegate(reports);
    player.prepareForPlay();
    player.play();
    ASSERT_TRUE(waitUntil([&] { return !reports->progressCopy().empty(); }));
    // The first barrier lets the queued work finish; the second lets through whatever that work
    // queued in turn, such as another round of the loop. After both, the list must still hold the
    // one 1.0.
    player.runSyncOnQNTVBPlayerQueue([] {});
    player.runSyncOnQNTVBPlayerQueue([] {});
    EXPECT_EQ(reports->progressCopy(), std::vector<double>{1.0});
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(EnginePlayerTest, aPauseBeforeTheFirstFrameIsShownIsNotUndone) {
    auto master = QNTVBMovie::create(media_edit::FileAsset::open(clip_), player.graph());
    auto reports = std::make_shared<Reports>();
    auto probe = makeNode<Probe>();
    std::promise<void> firstFrame;
    // A promise can be fulfilled once and throws on a second set_value. The flag lives in the
    // lambda itself, hence mutable, and lets later frames pass by.
    probe->onFrame = [&, once = false](int) mutable {
        if (!std::exchange(once, true))
            firstFrame.set_value();
    };
    player.setSourceVideo(master);
    player.setTarget(probe);
    player.setDelegate(reports);
    player.prepareForPlay();
    player.play();
    // The first frame is drawn on the player queue; its resume waits for the main thread, which pauses first.
    firstFrame.get_future().wait();
    player.pause();
    // The order matters: the pause settles on the queue, then drainEvents delivers the waiting
    // resume on the main thread, then the last barrier runs anything that resume queued. Checking
    // earlier could pass before the resume had its chance to undo the pause.
    player.runSyncOnQNTVBPlayerQueue([] {});
    drainEvents();
    player.runSyncOnQNTVBPlayerQueue([] {});
    EXPECT_EQ(reports->firstFrames, 1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(onContext([&] { return probe->frames(); }), 1);
}

TEST_F(EnginePlayerTest, theTargetIsHeldWeaklyAndSeeksOfAPlainMasterOnlyReport) {
    auto master = QNTVBMovie::create(media_edit::FileAsset::open(clip_), player.graph());
    auto reports = std::make_shared<Reports>();
    {
        Readback gone;
        player.setTarget(gone.transverter);
        // Waiting inside the scope makes the player take the target while it is still alive. The
        // check on the master's targets is then about a target that has died, not one that was
        // never set.
        player.runSyncOnQNTVBPlayerQueue([] {});
    }
    player.setSourceVideo(master);
    player.setDelegate(reports);
    player.prepareForPlay();
    player.seekToSecond(0.25);
    player.runSyncOnQNTVBPlayerQueue([] {});
    // A master of this kind draws nothing for a seek; the delegate simply hears the time asked
    // for, once.
    EXPECT_EQ(reports->times, std::vector<double>{0.25});
    EXPECT_TRUE(master->targets().empty());
}

TEST_F(EnginePlayerTest, aSeekableMasterShowsTheFrameAtTheSeek) {
    auto master = QNTVBSeekableMovie::create(media_edit::FileAsset::open(clip_), player.graph());
    Readback readback;
    player.setSourceVideo(master);
    player.setTarget(readback.transverter);
    player.prepareForPlay();
    // 10/30 is about 0.333 s, inside the half-second clip. No play is called, so the one frame
    // counted below comes from the seek alone.
    player.seekToTime(FrameTime::make(10, 30));
    player.runSyncOnQNTVBPlayerQueue([] {});
    EXPECT_EQ(readback.frames, 1);
    EXPECT_EQ(readback.lastTime, FrameTime::make(10, 30));
}

TEST_F(EnginePlayerTest, thePixelControllerFiltersFramesAndKeepsItsSourcesThroughPlayerCleanUps) {
    QTemporaryDir folder;
    const QString stage =
        twoSourceStage(folder, "invert",
                       "gl_FragColor = vec4(1.0 - texture2D(tex1, texCoord).rgb, 1.0) * texture2D(tex2, texCoord).a;");
    ASSERT_FALSE(stage.isEmpty());
    const QByteArray text = ('[' + stage + ']').toUtf8();
    resetPixelController();
    setUpPixelControllerIfNeeded();
    // An opaque black picture: 16 * 8 pixels of 4 bytes are 512 bytes, in rows of 64. Only the
    // fourth byte of a pixel is set.
    std::vector<std::uint8_t> frame(16 * 8 * 4, 0);
    for (std::size_t i = 0; i < frame.size(); i += 4)
        frame[i + 3] = 255;
    // Without filters the frame itself comes back.
    const std::uint8_t* handed = nullptr;
    processPixelBufferWithPixelController(frame.data(), 16, 8, 64,
                                          [&](const std::uint8_t* bgra, int, int, int) { handed = bgra; });
    EXPECT_EQ(handed, frame.data());
    setPixelControllerConfiguration(QJsonDocument::fromJson(text).array());
    const auto controller = QNTVBPixelController::instance();
    ASSERT_TRUE(controller->isNeedProcess());
    // The engine preview's clean-up leaves the camera's picture linked.
    player.cleanUp();
    player.runSyncOnQNTVBPlayerQueue([] {});
    std::vector<std::uint8_t> out;
    processPixelBufferWithPixelController(frame.data(), 16, 8, 64,
                                          [&](const std::uint8_t* bgra, int w, int h, int row) {
                                              EXPECT_EQ(w, 16);
                                              EXPECT_EQ(h, 8);
                                              out.assign(bgra, bgra + static_cast<std::ptrdiff_t>(row) * h);
                                          });
    // 512 bytes back mean rows of 64, so the output has no padding. A black channel of 0 inverted
    // is 255, which the first two bytes show.
    ASSERT_EQ(out.size(), frame.size());
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 255);
    resetPixelController();
    EXPECT_FALSE(QNTVBPixelController::instance()->isSetUp());
}

TEST_F(EnginePlayerTest, choosingAThemeMakesItsProgramsBeforeTheCameraFrameAfterIt) {
    // Two stages that the chain joins into one program, which is made where the chain first draws.
    QTemporaryDir folder;
    const QString entry = twoSourceStage(
        folder, "tint", "gl_FragColor = vec4(texture2D(tex1, texCoord).rgb * texture2D(tex2, texCoord).a, 1.0);");
    ASSERT_FALSE(entry.isEmpty());
    // Both places marked %1 are filled, so the array holds the same stage twice.
    const QByteArray text = QStringLiteral("[%1, %1]").arg(entry).toUtf8();
    auto& context = QNTVBGPUContext::sharedImageProcessingContext();
    resetPixelController();
    setUpPixelControllerIfNeeded();
    setPixelControllerConfiguration(QJsonDocument::fromJson(text).array());
    ASSERT_TRUE(QNTVBPixelController::instance()->isNeedProcess());
    std::vector<std::uint8_t> frame(368 * 640 * 4, 200);
    int programs = -1;
    // Counted after the configuration is set and before the first frame. If the joined program
    // were made on the first draw instead, the count would have grown by the check below.
    runSynchronouslyOnContextQueue([&] { programs = context.cachedProgramCount(); });
    int filtered = 0;
    processPixelBufferWithPixelController(
        frame.data(), 368, 640, 368 * 4,
        [&](const std::uint8_t* bgra, int, int, int) { filtered += bgra != frame.data(); });
    EXPECT_EQ(filtered, 1);
    runSynchronouslyOnContextQueue([&] { EXPECT_EQ(context.cachedProgramCount(), programs); });
    resetPixelController();
}

TEST_F(EnginePlayerTest, leavingTheForegroundStopsPresentingAndTheCameraChainBringsItBack) {
    auto& context = QNTVBGPUContext::sharedImageProcessingContext();
    SystemEvents events;
    // The player hears the events of the application that plays, made after the player itself.
    player.prepareForPlay();
    player.runSyncOnQNTVBPlayerQueue([] {});
    ASSERT_TRUE(context.viewable());
    // No barrier stands between the event and the check: presenting must already be off when
    // setInForeground returns.
    events.setInForeground(false);
    EXPECT_FALSE(context.viewable());
    events.setInForeground(true);
    EXPECT_FALSE(context.viewable()) << "the player alone waits for a play";
    player.play();
    player.runSyncOnQNTVBPlayerQueue([] {});
    EXPECT_TRUE(context.viewable());
    // The camera's chain also turns presenting back on when the application is active again.
    resetPixelController();
    // No configuration is set here: a controller that is merely set up is enough to bring
    // presenting back without a play.
    setUpPixelControllerIfNeeded();
    events.setInForeground(false);
    EXPECT_FALSE(context.viewable());
    events.setInForeground(true);
    EXPECT_TRUE(context.viewable());
    resetPixelController();
}
