/*
 * Exercises the 480 by 480 exports: split-screen tiles from several clips, one clip turned into a
 * square movie, and compositions rebuilt and exported in a batch. Some tests inspect the
 * composition that was built, its tracks, segments and opacities, without rendering it. Others
 * export a real file and then probe its streams and sample pixels from decoded pictures. The clips
 * show a different colour in each quarter, so a sampled pixel tells which part of the source
 * landed there and whether it was mirrored.
 */
#include "creation/export/ZRMultipleFrameExport.h"
#include "creation/export/ZRTransformVideoExport.h"
#include "creation/export/ZRVideoTool.h"
#include "creation/tests/KitFakes.h"
#include "media_edit/tests/TestMedia.h"

#include "tests/support/PlatformTest.h"

using namespace media_edit;
using namespace media_edit::testing;

namespace {

class SquareExportsTest : public PlatformTest {
protected:
    SquareExportsTest() : PlatformTest(Clock::Mode::RealTime) {}

    QString path(const QString& name) const { return folder.filePath(name); }

    // Makes a test clip in the test's folder and returns what makeClip gives; with sound false the
    // sound specification is cleared, so the movie has no audio track.
    QString clip(const QString& name, QSize size, double seconds, bool sound = true) {
        ClipSpec spec;
        spec.size = size;
        spec.seconds = seconds;
        if (!sound)
            spec.sound.clear();
        return makeClip(path(name), spec);
    }

    /// Waits for the one completion and says whether a whole movie was written.
    bool finished(int& completions, bool& written) {
        // Both arguments are references because the export's callback changes them during this
        // wait. Draining the events afterwards gives a second, unwanted completion the chance to
        // show up before the count is compared with 1.
        EXPECT_TRUE(waitUntil([&] { return completions > 0; }, std::chrono::seconds(60)));
        drainEvents();
        EXPECT_EQ(completions, 1);
        return written;
    }
};

TEST_F(SquareExportsTest, SplitScreenRowsPlayTheirClipsInTurnOnAlternateTracks) {
    const QString two = clip("two.mp4", QSize(160, 160), 2);
    const QString six = clip("six.mp4", QSize(160, 160), 6);
    const QString soundOnly = makeSound(path("sound.m4a"), 440, 1, 0.5);
    const MultipleFrameClip c{two, false, QRectF(0, 0, 160, 160), false, 1, {}};
    // A clip whose file has sound but no picture, to be placed in the middle of a row.
    MultipleFrameClip silent = c;
    silent.url = soundOnly;

    Composition composition;
    VideoComposition video;
    MultipleFrameClip longer = c;
    longer.url = six;
    // The first row has three usable clips of 2 seconds, 3 * 2 = 6, and the second row one clip of
    // 6 seconds, so both rows end together and the instruction covers 0+6.
    ZRMultipleFrameExport::buildMultipleFrameComposition(composition, video, {480, 480}, {{c, silent, c, c}, {longer}},
                                                         Qt::white);
    ASSERT_EQ(video.instructions.size(), 1U);
    const VideoInstruction& all = video.instructions[0];
    EXPECT_EQ(kit_fakes::describe(all.timeRange), "0+6");
    EXPECT_EQ(all.backgroundColor, QColor(Qt::white));
    ASSERT_EQ(all.layers.size(), 4U); // the soundless clip takes no place and no time
    const auto tracks = composition.compositionTracks();
    ASSERT_EQ(tracks.size(), 8U);
    // The first row's clips take turns on two tracks: first and third on tracks[0], second on
    // tracks[1].
    EXPECT_EQ(all.layers[0].trackId, tracks[0].trackId);
    EXPECT_EQ(all.layers[1].trackId, tracks[1].trackId);
    EXPECT_EQ(all.layers[2].trackId, tracks[0].trackId);
    // Read as start+duration @position: the second track is empty for the first clip's 2 seconds,
    // then plays seconds 0 to 2 of the file from 2 on.
    EXPECT_EQ(kit_fakes::describe(composition, tracks[1].trackId), "gap @0+2 | " + two + " 0+2 @2");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The ends are 2, 4 and 6 seconds. Each layer is still opaque 0.01 before its end and gone
        // exactly at it, so it does not cover the clip that follows.
        const double end = 2.0 * (i + 1);
        EXPECT_DOUBLE_EQ(all.layers[static_cast<std::size_t>(i)].opacity.valueAt(kit_fakes::at(end - 0.01)), 1);
        EXPECT_DOUBLE_EQ(all.layers[static_cast<std::size_t>(i)].opacity.valueAt(kit_fakes::at(end)), 0);
    }
    EXPECT_TRUE(all.layers[3].opacity.isConstant()); // a row's last clip keeps showing
}

TEST_F(SquareExportsTest, SplitScreenTilesAreCroppedPlacedAndMirrored) {
    const QString movie = clip("quarters.mp4", QSize(480, 480), 1);
    // On the 480 canvas a scale of 0.5 gives a tile of 240 pixels, and the position is a fraction
    // of the canvas: (0, 0.25) puts the left tile at x 0 to 240 and y 120 to 360. The right tile
    // starts at x 240.
    const MultipleFrameClip left{movie, false, QRectF(0, 0, 480, 480), false, 0.5, QPointF(0, 0.25)};
    MultipleFrameClip right = left;
    right.isFliped = true;
    right.position = QPointF(0.5, 0.25);
    ZRMultipleFrameExport exporter;
    int completions = 0;
    bool written = false;
    std::vector<double> progress;
    exporter.buildAndExportWithVideoInfo(
        {{left}, {right}}, std::nullopt, std::nullopt, path("split.mp4"), [&](double p) { progress.push_back(p); },
        [&](const QString&, bool ok) {
            ++completions;
            written = ok;
        });
    ASSERT_TRUE(finished(completions, written));
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_EQ(probe(path("split.mp4"), "v:0", "codec_name,profile,width,height,level"),
              "codec_name=h264\nprofile=High\nwidth=480\nheight=480\nlevel=40\n");
    EXPECT_EQ(probe(path("split.mp4"), "a:0", "sample_rate,channels"), "sample_rate=44100\nchannels=2\n");
    const QImage picture = decodePictures(path("split.mp4")).at(10);
    EXPECT_TRUE(near(QColor(picture.pixel(240, 60)), Qt::black)); // the background
    // Pixel (60, 150) is (60, 30) inside the left tile, which is (120, 60) in the source at half
    // scale: the upper left quarter.
    EXPECT_TRUE(near(QColor(picture.pixel(60, 150)), quarterColour(false, false)));
    EXPECT_TRUE(near(QColor(picture.pixel(200, 330)), quarterColour(true, true)));
    // Pixel (280, 150) is (40, 30) inside the right tile, or (80, 60) in the source. Unmirrored
    // that would be the left quarter; the flip makes it show the right one.
    EXPECT_TRUE(near(QColor(picture.pixel(280, 150)), quarterColour(true, false))); // mirrored
    EXPECT_TRUE(near(QColor(picture.pixel(440, 330)), quarterColour(false, true)));
}

TEST_F(SquareExportsTest, ALandscapeClipComesOutUprightAndSquare) {
    const QString landscape = clip("landscape.mp4", QSize(640, 480), 1);
    const auto asset = FileAsset::open(landscape);
    // The transform below is built from the raw asset pointer, so a file that failed to open must
    // stop the test here.
    ASSERT_TRUE(asset);
    int completions = 0;
    bool written = false;
    ZRTransformVideoExport::build480X480VideoWithPath(landscape,
                                                      ZRVideoTool::buildTransformFor(asset.get(), {480, 480}),
                                                      path("square.mp4"), {}, [&](const QString&, bool ok) {
                                                          ++completions;
                                                          written = ok;
                                                      });
    ASSERT_TRUE(finished(completions, written));
    EXPECT_EQ(probe(path("square.mp4"), "v:0", "width,height"), "width=480\nheight=480\n");
    const QImage picture = decodePictures(path("square.mp4")).at(5);
    // Two opposite corners are enough to tell an upright picture from a turned or mirrored one,
    // since each of those would bring another quarter's colour to the upper left.
    EXPECT_TRUE(near(QColor(picture.pixel(40, 40)), quarterColour(false, false)));
    EXPECT_TRUE(near(QColor(picture.pixel(440, 440)), quarterColour(true, true)));
}

TEST_F(SquareExportsTest, RebuildsSpeedChangesOnTheWholeFileAndCountsItsExports) {
    const QString movie = clip("seven.mp4", QSize(160, 160), 7);
    const QString silent = clip("silent.mp4", QSize(160, 160), 1, false);
    const auto file = FileAsset::open(movie);
    auto timed = std::make_shared<Composition>();
    const int track = timed->addTrack(TrackKind::Video);
    ASSERT_TRUE(timed->insertTimeRange(track, kit_fakes::span(0, 7), *file, 1, MediaTime::zero()));
    // The first 4 of 7 seconds are squeezed into 2, so the rest moves forward: seconds 4 to 7 now
    // start at 2 and the whole lasts 5.
    timed->scaleTimeRange(track, kit_fakes::span(0, 4), kit_fakes::at(2));
    const AffineTransform turn = AffineTransform::translation(3, 4);
    const auto square = ZRTransformVideoExport::build480X480CompositionWithAsset(timed, turn);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->naturalSize(), QSize(480, 480));
    const CompositionTrack& video = square->compositionTracks().at(0);
    // The turn is stored as the track's preferred transform; the segments keep pointing into the
    // source file.
    EXPECT_EQ(video.preferredTransform, turn);
    EXPECT_EQ(kit_fakes::describe(*square, video.trackId), movie + " 0+4 @0 | " + movie + " 4+3 @2");
    // The timed composition was given a video track alone, so this sound comes from the source
    // file itself, with the same speed change to stay in step.
    EXPECT_EQ(kit_fakes::describe(*square, square->compositionTracks().at(1).trackId),
              movie + " 0+4 @0 | " + movie + " 4+3 @2"); // the sound the same

    const auto plain = ZRTransformVideoExport::build480X480CompositionWithAsset(FileAsset::open(silent), turn);
    ASSERT_TRUE(plain);
    // A file without sound still yields a second track, just without segments. The size is
    // asserted because that track is indexed next.
    ASSERT_EQ(plain->compositionTracks().size(), 2U);
    EXPECT_TRUE(plain->compositionTracks()[1].segments.empty());
    // A composition with nothing in it gives a null result, which callers have to check before
    // they dereference it.
    EXPECT_FALSE(ZRTransformVideoExport::build480X480CompositionWithAsset(std::make_shared<Composition>(), turn));

    ZRTransformVideoExport exports;
    std::vector<double> progress;
    bool done = false;
    exports.exportVideosWithCompositions(
        {*plain, *plain, *plain}, {path("a.mp4"), path("b.mp4"), path("c.mp4")},
        [&](double p) { progress.push_back(p); }, [&] { done = true; });
    exports.append480X480ExportTaskWithComposition(*plain, path("d.mp4"));
    exports.append480X480ExportTaskWithComposition(*plain, path("e.mp4"));
    EXPECT_TRUE(exports.isProcessing());
    // Just the two appended tasks are counted here, not the three compositions of the batch
    // started before them.
    EXPECT_EQ(exports.processingCount(), 2);
    // The batch reports through done and the appended tasks through isProcessing, so both must be
    // awaited before the files are examined.
    ASSERT_TRUE(waitUntil([&] { return done && !exports.isProcessing(); }, std::chrono::seconds(60)));
    // With three movies in the batch no reported value exceeds one third; 1e-9 allows for
    // rounding.
    for (const double p : progress)
        EXPECT_LE(p, 1.0 / 3 + 1e-9);
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4", "d.mp4", "e.mp4"})
        EXPECT_TRUE(ZRVideoTool::isCorrectVideo(path(name))) << name;
    EXPECT_EQ(probe(path("e.mp4"), "v:0", "width,height"), "width=480\nheight=480\n");
}

} // namespace
