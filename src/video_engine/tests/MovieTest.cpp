/*
 * Runs the engine's file-backed movie sources on a real encoded clip: reading frame by frame,
 * keeping to a window, looping, snapshots and the black time stamp clip. The fixture encodes a
 * three second clip once for the suite, and the tests that use it open it anew, so they share the
 * file but not a movie. A delegate records frame times and ends, while targets from the engine
 * fixture record what comes out of the chain.
 */
#include "media_edit/tests/TestMedia.h"
#include "video_engine/effects/QNTVBParser.h"
#include "video_engine/sources/QNTVBAudioEngine.h"
#include "video_engine/sources/QNTVBMovie.h"
#include "video_engine/sources/QNTVBOutputPreprocessor.h"
#include "video_engine/tests/EngineFixture.h"

#include <QTemporaryDir>

using media_edit::MediaTime;

namespace {

/// Clips made once for the suite.
class MovieTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        media_edit::testing::ClipSpec spec;
        spec.size = QSize(64, 48);
        spec.seconds = 3;
        clip_ = media_edit::testing::makeClip(folder_->filePath("clip.mp4"), spec);
    }
    static void TearDownTestSuite() { delete folder_; }

    static QString clip() { return clip_; }

    // A plain pointer keeps the folder alive between tests; deleting it at the end of the suite
    // also removes the clip from disk.
    static inline QTemporaryDir* folder_ = nullptr;
    static inline QString clip_;
};

class EndWatcher : public QNTMovieDelegate {
public:
    // Adds one entry per report, so a test can check both the latest time and how many frames were
    // announced.
    void movieCurrentFrameTime(QNTVBOutputBase&, FrameTime time) override { times.push_back(time.seconds()); }
    void movieHadProcessedToEnd(QNTVBOutputBase&) override { ++ends; }
    std::vector<double> times;
    int ends = 0;
};

} // namespace

TEST_F(MovieTest, readsEveryFrameInOrderThenReportsTheEnd) {
    QNTVBSourceRegistry graph;
    auto movie = QNTVBMovie::create(media_edit::FileAsset::open(clip()), graph);
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->outputTextureSize(), QSizeF(64, 48));
    // The tolerance is a little more than one frame, which lasts 0.033 s at 30 frames a second.
    EXPECT_NEAR(movie->duration(), 3, 0.05);
    auto watcher = std::make_shared<EndWatcher>();
    movie->setDelegate(watcher);
    Readback readback;
    movie->addTarget(readback.transverter);
    ASSERT_TRUE(movie->startReading());
    // Each call reads one frame and false ends the loop, so 3 s at 30 frames a second give the 90
    // counted below.
    while (movie->readNextVideoFrame()) {
    }
    EXPECT_EQ(readback.frames, 90);
    EXPECT_EQ(watcher->ends, 1);
    EXPECT_TRUE(
        media_edit::testing::near(readback.last.pixelColor(2, 2), media_edit::testing::quarterColour(false, false)));
    // A reload starts over.
    movie->reload();
    // Reading works again without another startReading, and the time reported is 0, not one that
    // follows the last frame.
    EXPECT_TRUE(movie->readNextVideoFrame());
    EXPECT_EQ(watcher->times.back(), 0);
}

TEST_F(MovieTest, aSourceMovieDropsLateFramesUnlessToldToKeepOrder) {
    QNTVBSourceRegistry graph;
    auto movie = QNTVBMovie::create(media_edit::FileAsset::open(clip()), graph);
    auto watcher = std::make_shared<EndWatcher>();
    movie->setDelegate(watcher);
    movie->setStart(FrameTime::make(1, 1));
    ASSERT_TRUE(movie->startReading());
    // The clock is a second ahead of the window's start, yet the first frame read is still the one
    // at 1 s.
    movie->setCurrentCMTime(FrameTime::make(2, 1));
    ASSERT_TRUE(movie->readNextVideoFrame());
    EXPECT_NEAR(watcher->times.back(), 1, 0.001);
    movie->setTimeStampCheckDisabled(true);
    movie->setCurrentCMTime(FrameTime::make(3, 1));
    ASSERT_TRUE(movie->readNextVideoFrame());
    // With the check off, a clock at 3 s skips nothing: the next frame is one thirtieth of a
    // second after the last.
    EXPECT_NEAR(watcher->times.back(), 1 + 1.0 / 30, 0.001);
    // Outside its window the pull reads nothing.
    movie->setEnd(FrameTime::make(2, 1));
    // The clock stands at 3 s, past the new end of 2 s, so the list keeps its two entries.
    movie->update();
    EXPECT_EQ(watcher->times.size(), 2U);
}

TEST_F(MovieTest, loopsCoverAFiltersLengthAndEmptyLoopsPlayOnce) {
    const auto file = media_edit::FileAsset::open(clip());
    const auto looped = QNTVBParser::loopedComposition(*file, 7.5, 1, 2);
    ASSERT_TRUE(looped);
    // The file once, then its second second again and again up to 8 s, on alternating tracks.
    const auto& instructions = looped->videoComposition.instructions;
    // One instruction plays the file, 0 to 3 s, and five play the 1 s loop: 3 + 5 = 8 s, the first
    // whole number of loops to reach 7.5 s.
    ASSERT_EQ(instructions.size(), 6U);
    EXPECT_EQ(looped->composition->duration(), MediaTime(8, 1));
    EXPECT_EQ(instructions[1].timeRange.start, MediaTime(3, 1));
    // Neighbouring loops sit on different tracks, so the first and the fifth, four places apart,
    // share one.
    EXPECT_NE(instructions[1].layers[0].trackId, instructions[2].layers[0].trackId);
    EXPECT_EQ(instructions[5].layers[0].trackId, instructions[1].layers[0].trackId);
    // A loop of no length, or one running past the file's end, would never end or repeat nothing.
    EXPECT_FALSE(QNTVBParser::loopedComposition(*file, 7.5, 2, 2));
    // Here the loop's start, 3, lies after its end, 1; in the next call the end, 4, lies past the
    // 3 s clip.
    EXPECT_FALSE(QNTVBParser::loopedComposition(*file, 7.5, 3, 1));
    EXPECT_FALSE(QNTVBParser::loopedComposition(*file, 7.5, 2, 4));
    // A file longer than the length is used whole.
    EXPECT_EQ(QNTVBParser::loopedComposition(*file, 2, 0, 1)->videoComposition.instructions.size(), 1U);
}

TEST_F(MovieTest, frontMoviesStayActiveAndSnapshotsTakeOneFrame) {
    QNTVBSourceRegistry graph;
    const auto asset = media_edit::FileAsset::open(clip());
    auto front = QNTVBFrontMovie::create(asset, graph);
    front->setEnd(FrameTime::make(2, 1));
    // The time is far beyond the end of 2 s set above: a front movie is not switched off by its
    // window.
    EXPECT_TRUE(front->shouldActiveAtTime(FrameTime::make(1000, 1)));
    EXPECT_TRUE(front->timeStampCheckDisabled());
    auto snapshot = QNTVBVideoFrameSnapshot::create(asset, std::nullopt, MediaTime(2, 1), graph);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->outputTextureSize(), QSizeF(64, 48));
    // At 9 s the 3 s clip has no frame to take, so create returns null rather than an empty
    // snapshot.
    EXPECT_FALSE(QNTVBVideoFrameSnapshot::create(asset, std::nullopt, MediaTime(9, 1), graph));
}

TEST_F(MovieTest, theBlackMovieTilesToADuration) {
    QTemporaryDir resources;
    media_edit::testing::ClipSpec spec;
    spec.size = QSize(32, 32);
    spec.seconds = 2;
    spec.picture = QStringLiteral("color=c=black:s=32x32:r=30");
    media_edit::testing::makeClip(resources.filePath(QNTVBTimeStampMovie::kBlackResource), spec);
    // The folder is a static setting that outlives this test, while the temporary folders are
    // deleted with it, so the last line replaces it.
    QNTVBTimeStampMovie::setResourceFolder(resources.path());
    const auto tiled = QNTVBTimeStampMovie::buildEmptyAssetWithDuration(MediaTime(5, 1));
    ASSERT_TRUE(tiled);
    // 5 s is no multiple of the 2 s clip: two whole copies make 4 s, and a third may add only 1 s.
    EXPECT_NEAR(tiled->duration().seconds(), 5, 0.05);
    // A clock: each frame tells its targets the time at slot 0 and hands them no texture.
    QNTVBSourceRegistry graph;
    auto clock = QNTVBTimeStampMovie::create(MediaTime(1, 1), graph);
    auto probe = makeNode<Probe>();
    clock->addTarget(probe, 2);
    clock->startReading();
    ASSERT_TRUE(clock->readNextVideoFrame());
    EXPECT_EQ(probe->lastTexture, 0U);
    // The probe was added at slot 2, but the time still arrives at slot 0.
    EXPECT_EQ(probe->events.back().slot, 0);
    // Without the resource there is no asset.
    const QTemporaryDir empty;
    QNTVBTimeStampMovie::setResourceFolder(empty.path());
    EXPECT_FALSE(QNTVBTimeStampMovie::buildEmptyAssetWithDuration(MediaTime(5, 1)));
    QNTVBTimeStampMovie::setResourceFolder({});
}
