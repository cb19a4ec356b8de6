/*
 * Measures generated movies and sounds through clip records and through the file tools, and checks
 * the answers for empty, absent and null input. The files are made in the fixture's folder,
 * opened, and compared with the sizes and lengths they were made with. A failed video check
 * deletes the file it was given, so the order of the checks in the tools test matters.
 */
#include "creation/editor/ZRVideoComponentVideo.h"
#include "creation/export/ZRVideoTool.h"
#include "media_edit/tests/TestMedia.h"

#include "tests/support/PlatformTest.h"

#include <QFile>

#include <numbers>

using namespace media_edit;
using namespace media_edit::testing;

namespace {

class ClipRecordTest : public PlatformTest {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }
};

TEST_F(ClipRecordTest, ClipsMeasureTheirFilesAsShown) {
    ClipSpec spec;
    spec.size = QSize(320, 176);
    spec.seconds = 1;
    // The quarter turn maps (x, y) to (-y, x), which puts the picture left of the origin; moving
    // it right by its stored height of 176 brings it back, shown as 176 by 320.
    spec.displayMatrix = AffineTransform::rotation(std::numbers::pi / 2).then(AffineTransform::translation(176, 0));
    const auto portrait = ZRVideoComponentVideo::assetWithURL(makeClip(path("portrait.mp4"), spec));
    EXPECT_EQ(portrait.originalFileName, "portrait.mp4");
    // The natural size is the stored one, the normal size the one after the turn.
    EXPECT_EQ(portrait.naturalSize, QSizeF(320, 176));
    EXPECT_EQ(portrait.normalSize, QSizeF(176, 320));
    EXPECT_EQ(portrait.clipTimeRange.start, MediaTime::zero());
    EXPECT_EQ(portrait.clipTimeRange.duration, portrait.asset->duration());
    EXPECT_EQ(portrait.playRate, 1.0);
    // The thumbnail is null right after the record is made, so a caller has to cope with a null
    // image.
    EXPECT_TRUE(portrait.thumb({100, 100}).isNull());
    EXPECT_EQ(ZRVideoTool::getVideoSize(portrait.asset.get()), QSizeF(176, 320));
    // The width is given and the height follows the upright shape: 320 * 320 / 176 is about 581.8.
    EXPECT_NEAR(ZRVideoTool::getPlayerSize(portrait.asset.get(), 320).height(), 320 * 320 / 176.0, 1e-6);

    // A clip derived without sizes measures its asset when asked.
    ZRVideoComponentVideo derived;
    derived.asset = portrait.asset;
    EXPECT_EQ(derived.getAssetSize(), QSizeF(176, 320));

    const auto sound = ZRVideoComponentVideo::assetWithURL(makeSound(path("sound.m4a"), 440, 1, 0.5));
    EXPECT_TRUE(sound.preferredTransform.isIdentity());
    EXPECT_TRUE(sound.naturalSize.isEmpty() && sound.normalSize.isEmpty());
    // Sound has no picture to measure, so the asset size falls back to 480 by 480.
    EXPECT_EQ(sound.getAssetSize(), QSizeF(480, 480));

    const auto missing = ZRVideoComponentVideo::assetWithURL(path("none.mp4"));
    // An absent file still gives a record, with a null asset and a duration of zero.
    EXPECT_FALSE(missing.asset);
    EXPECT_EQ(missing.assetDuration(), MediaTime::zero());
}

TEST_F(ClipRecordTest, ToolsCheckFilesCoverSquaresAndTakeStills) {
    QFile empty(path("empty.mp4"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(ZRVideoTool::isCorrectVideo(path("empty.mp4")));
    EXPECT_FALSE(QFile::exists(path("empty.mp4"))); // a bad file is deleted
    EXPECT_FALSE(ZRVideoTool::isCorrectVideo(path("missing.mp4")));

    ClipSpec spec;
    spec.size = QSize(640, 480);
    spec.seconds = 1;
    const QString movie = makeClip(path("movie.mp4"), spec);
    EXPECT_TRUE(ZRVideoTool::isCorrectVideo(movie));
    EXPECT_TRUE(ZRVideoTool::isCorrectAudio(movie));
    const QString sound = makeSound(path("sound.m4a"), 440, 1, 0.5);
    EXPECT_FALSE(ZRVideoTool::isCorrectVideo(sound));
    // A good sound file is deleted too, because it fails as a video; use the video check only on
    // files that may be lost.
    EXPECT_FALSE(QFile::exists(sound));

    const auto asset = FileAsset::open(movie);
    // Covering a 480 square takes the larger of 480/640 and 480/480, which is 1. The extra 160 of
    // width is not centred, so the transform stays the identity.
    EXPECT_EQ(ZRVideoTool::buildTransformFor(asset.get(), {480, 480}), AffineTransform::identity());
    EXPECT_DOUBLE_EQ(ZRVideoTool::calcVideoRatio({640, 480}, {480, 480}), 1.0);
    EXPECT_EQ(ZRVideoTool::buildTransformFor(nullptr, {480, 480}), AffineTransform::identity());
    EXPECT_EQ(ZRVideoTool::getPlayerSize(nullptr, 320), QSizeF());

    const AffineTransform turn = AffineTransform::rotation(std::numbers::pi / 2);
    // Entries may differ by 0.00009 and still count as equal, but not by 0.0002.
    EXPECT_TRUE(ZRVideoTool::isTransformEqual(turn, {turn.a + 0.00009, turn.b, turn.c, turn.d, 0, 0}));
    EXPECT_FALSE(ZRVideoTool::isTransformEqual(turn, {turn.a + 0.0002, turn.b, turn.c, turn.d, 0, 0}));
    // The turn is followed by a shift of the frame's width, so x becomes 480 - y and the picture
    // stays inside the frame.
    const AffineTransform quarter = ZRVideoTool::rotateTransformMPI2(AffineTransform::identity(), {480, 480});
    EXPECT_NEAR(quarter.map(QPointF(0, 0)).x(), 480, 1e-9);
    EXPECT_NEAR(quarter.map(QPointF(0, 480)).x(), 0, 1e-9);

    // A still at 0 reads the picture at 0.3 s, not turned upright, at most the size asked.
    const QImage still = ZRVideoTool::buildThumbForAsset(asset, QSize(320, 320), MediaTime::zero());
    ASSERT_FALSE(still.isNull());
    // Fitting 640 by 480 into 320 by 320 halves both sides; the shape is kept rather than filled
    // out.
    EXPECT_EQ(still.size(), QSize(320, 240));
    EXPECT_TRUE(near(QColor(still.pixel(10, 10)), quarterColour(false, false)));
    EXPECT_TRUE(ZRVideoTool::buildThumbForAsset(nullptr, QSize(10, 10), MediaTime::zero()).isNull());
}

} // namespace
