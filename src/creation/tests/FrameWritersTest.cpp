/*
 * Checks the exporters that write a movie picture by picture: freeze, speed, reverse and still.
 * The source movie grows brighter with each frame, so the brightness of an exported picture tells
 * which moment it was taken from. Exports run on their own threads and report through a block that
 * fills a Reports; finish() waits for the end, joins the threads and checks that just one end
 * came. Only after that do the tests read the reports and the written file. Failed and cancelled
 * exports must leave an older file at the target path untouched.
 */
#include "creation/export/FrameWriters.h"
#include "media_edit/AssetWriter.h"
#include "media_edit/tests/TestMedia.h"

#include "platform/ThreadReaper.h"
#include "tests/support/PlatformTest.h"

#include <QFile>

#include <mutex>

using namespace media_edit;

namespace {

/// Brightness 0 to 255 of the middle of a picture.
int brightness(const QImage& picture) {
    // One pixel is enough because the test pictures are filled with a single colour.
    return qGray(picture.pixel(picture.width() / 2, picture.height() / 2));
}

/// What one export reported, gathered from its thread.
struct Reports {
    // Guards the list: the export's thread adds to it while the test polls ends().
    std::mutex mutex;
    std::vector<std::pair<double, ZRFrameExportStatus>> list;

    // The block holds a pointer to this object, so a Reports has to live until its export has
    // ended.
    ZRFrameExportBlock block() {
        return [this](double progress, ZRFrameExportStatus status) {
            std::scoped_lock lock(mutex);
            list.emplace_back(progress, status);
        };
    }
    // Finished, failed and cancelled all count as ends, so a wait on this cannot hang on an export
    // that fails.
    int ends() {
        std::scoped_lock lock(mutex);
        return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& report) {
            return report.second != ZRFrameExportStatus::Processing;
        }));
    }
    // Needs at least one report, so call it after finish().
    std::pair<double, ZRFrameExportStatus> last() {
        std::scoped_lock lock(mutex);
        return list.back();
    }
};

class FrameWritersTest : public PlatformTest {
protected:
    FrameWritersTest() : PlatformTest(Clock::Mode::RealTime) {}

    QString path(const QString& name) const { return folder.filePath(name); }

    /// Three seconds at 30 a second, frame i of brightness 2.5 i, so a picture tells which frame it is.
    std::shared_ptr<const FileAsset> ramp() {
        WriterSettings settings;
        settings.video = VideoSettings{.size = QSize(480, 480), .bitRate = 4'000'000, .preset = "ultrafast"};
        AssetWriter writer(path("ramp.mp4"), settings);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this function has
        // one to return.
        EXPECT_TRUE(writer.start());
        QImage picture(480, 480, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < 90; ++i) {
            // The last frame, 89, gets level 222, so the ramp never reaches 255. Neighbours differ
            // by about 2.5, so the tolerance of 4 used below pins a picture to within a frame or
            // two.
            const int level = static_cast<int>(i * 2.5);
            picture.fill(QColor(level, level, level));
            EXPECT_TRUE(writer.appendVideo(picture, MediaTime(i, 30)));
        }
        EXPECT_TRUE(writer.finish(MediaTime(90, 30)));
        return FileAsset::open(path("ramp.mp4"));
    }

    /// Waits for the one end and a little more, in case a second one follows.
    void finish(Reports& reports) {
        ASSERT_TRUE(waitUntil([&] { return reports.ends() > 0; }, std::chrono::seconds(60)));
        // Once the threads are joined no report can follow, so the count is final and the tests
        // may read the list without the lock.
        ThreadReaper::shared().joinAll();
        EXPECT_EQ(reports.ends(), 1);
    }
};

TEST_F(FrameWritersTest, FreezeSpeedAndReverseTakeTheirPicturesFromTheRightTimes) {
    const auto source = ramp();
    ASSERT_TRUE(source);
    {
        Reports reports;
        // The exporter is a temporary that is gone at the end of this statement, so the export has
        // to go on without it.
        ZRFrameVideoExport().buildFrameVideoWithAsset(source, 2.0, 1.0, path("frozen.mov"), reports.block());
        finish(reports);
        EXPECT_EQ(reports.last().second, ZRFrameExportStatus::Finished);
        const auto pictures = media_edit::testing::decodePictures(path("frozen.mov"));
        EXPECT_NEAR(static_cast<double>(pictures.size()), 29, 1);
        // Second 2.0 is frame 60, and 60 * 2.5 = 150: the same frozen picture throughout.
        for (const QImage& picture : pictures)
            EXPECT_NEAR(brightness(picture), 150, 4);
        // Twice per picture, the last report at 0.75 k / n + 0.25 / n, then the end at 1.
        ASSERT_GE(reports.list.size(), 3U);
        const auto n = static_cast<double>(pictures.size());
        // With 29 pictures the first report is 0.75 / 29, about 0.026, and the last one before the
        // end is about 0.759.
        EXPECT_NEAR(reports.list[0].first, 0.75 / n, 1e-9);
        EXPECT_NEAR(reports.list[reports.list.size() - 2].first, 0.75 + 0.25 / n, 1e-9);
    }
    {
        Reports reports;
        ZRSpeedVideoExport().buildSpeedVideoWithAsset(source, false, {MediaTime::zero(), MediaTime(3, 1)}, 2.0,
                                                      path("fast.mov"), reports.block());
        finish(reports);
        const auto pictures = media_edit::testing::decodePictures(path("fast.mov"));
        ASSERT_NEAR(static_cast<double>(pictures.size()), 44, 1);
        // At double speed every second frame is taken, from frame 2 to frame 88, which makes 44
        // pictures.
        EXPECT_NEAR(brightness(pictures.front()), 2 * 2.5, 4);
        EXPECT_NEAR(brightness(pictures.back()), 88 * 2.5, 4);
        EXPECT_EQ(media_edit::testing::probe(path("fast.mov"), "v:0", "codec_name,r_frame_rate"),
                  "codec_name=h264\nr_frame_rate=30/1\n");
    }
    {
        Reports reports;
        ZRSpeedVideoExport().buildSpeedVideoWithAsset(source, true, {MediaTime(1, 1), MediaTime(1, 1)}, 1.0,
                                                      path("back.mov"), reports.block());
        finish(reports);
        const auto pictures = media_edit::testing::decodePictures(path("back.mov"));
        ASSERT_NEAR(static_cast<double>(pictures.size()), 29, 1);
        // The range covers seconds 1 to 2, frames 30 to 60. Backwards that runs from frame 59 down
        // to 31, which makes 29 pictures.
        EXPECT_NEAR(brightness(pictures.front()), 59 * 2.5, 4);
        EXPECT_NEAR(brightness(pictures.back()), 31 * 2.5, 4);
    }
    {
        Reports reports;
        ZRReverseVideoExport().buildReverseVideoWithAsset(source, path("reversed.mov"), reports.block());
        finish(reports);
        const auto pictures = media_edit::testing::decodePictures(path("reversed.mov"));
        ASSERT_NEAR(static_cast<double>(pictures.size()), 89, 1);
        EXPECT_NEAR(brightness(pictures.front()), 89 * 2.5, 4);
        // Picture 0 is frame 89, so picture 45 is frame 89 - 45 = 44.
        EXPECT_NEAR(brightness(pictures[45]), 44 * 2.5, 4);
        EXPECT_NEAR(brightness(pictures.back()), 1 * 2.5, 4);
    }
}

TEST_F(FrameWritersTest, BadInputsFailOnceAndLeaveWhatWasThere) {
    const auto source = ramp();
    // Stands at the target path before the exports start; its content shows later whether a failed
    // one touched it.
    QFile old(path("old.mov"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // A rate of 0 or not a number, a range of no length, a file without a picture, a still for no time.
    const auto sound = FileAsset::open(media_edit::testing::makeSound(path("sound.m4a"), 440, 1, 0.5));
    const std::function<void(ZRFrameExportBlock)> starts[] = {
        [&](const ZRFrameExportBlock& b) {
            ZRSpeedVideoExport().buildSpeedVideoWithAsset(source, false, {MediaTime::zero(), MediaTime(1, 1)}, 0,
                                                          path("old.mov"), b);
        },
        [&](const ZRFrameExportBlock& b) {
            ZRSpeedVideoExport().buildSpeedVideoWithAsset(source, true, {MediaTime::zero(), MediaTime(1, 1)}, NAN,
                                                          path("old.mov"), b);
        },
        [&](const ZRFrameExportBlock& b) {
            // A freeze of one second gave about one picture fewer than thirty, so a thirtieth of a
            // second leaves none to write.
            ZRFrameVideoExport().buildFrameVideoWithAsset(source, 1, 1.0 / 30, path("old.mov"), b);
        },
        [&](const ZRFrameExportBlock& b) {
            ZRReverseVideoExport().buildReverseVideoWithAsset(sound, path("old.mov"), b);
        },
        [&](const ZRFrameExportBlock& b) {
            QImage still(100, 100, QImage::Format_ARGB32_Premultiplied);
            // Stills are written at one picture a second, so half a second holds none.
            ZRImageToVideoExport().buildVideoWithImage(still, 0.5, path("old.mov"), b);
        },
        [&](const ZRFrameExportBlock& b) {
            QImage still(100, 100, QImage::Format_ARGB32_Premultiplied);
            ZRImageToVideoExport().buildVideoWithImage(still, 3, 0, path("old.mov"), b);
        },
        // A movie that cannot be written: the still loop never starts.
        [&](const ZRFrameExportBlock& b) {
            // Folders cannot be created under /proc, so this path fails whatever rights the test
            // runs with.
            QImage still(100, 100, QImage::Format_ARGB32_Premultiplied);
            ZRImageToVideoExport().buildVideoWithImage(still, 3, "/proc/no/such/folder/still.mov", b);
        },
    };
    for (const auto& start : starts) {
        Reports reports;
        start(reports.block());
        finish(reports);
        // A failure is reported with progress 0, not with the progress reached.
        EXPECT_EQ(reports.last(), std::make_pair(0.0, ZRFrameExportStatus::Failed));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old");
        old.close();
    }

    // A cancel ends it once, as cancelled, and the old file stays.
    Reports reports;
    {
        // The exporter is destroyed right after the cancel, and the cancelled report still has to
        // arrive.
        ZRReverseVideoExport exporter;
        exporter.buildReverseVideoWithAsset(source, path("old.mov"), reports.block());
        exporter.cancel();
    }
    finish(reports);
    EXPECT_EQ(reports.last().second, ZRFrameExportStatus::Cancelled);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

TEST_F(FrameWritersTest, AStillBecomesAMovieOfItsShapeAtOneFrameASecond) {
    QImage still(1000, 750, QImage::Format_ARGB32_Premultiplied);
    still.fill(Qt::red);
    Reports reports;
    ZRImageToVideoExport().buildVideoWithImage(still, 3, path("still.mov"), reports.block());
    finish(reports);
    // Three seconds make three pictures: three reports on the way and one for the end.
    ASSERT_EQ(reports.list.size(), 4U);
    EXPECT_NEAR(reports.list[1].first, 1.0 / 3, 1e-9);
    EXPECT_EQ(reports.list[3], std::make_pair(1.0, ZRFrameExportStatus::Finished));
    // 1000 by 750 is 4:3 and comes out as 640 by 480, the same shape.
    EXPECT_EQ(media_edit::testing::probe(path("still.mov"), "v:0", "width,height,nb_read_frames"),
              "width=640\nheight=480\nnb_read_frames=3\n");
    const auto asset = FileAsset::open(path("still.mov"));
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->duration(), MediaTime(3, 1));
}

} // namespace
