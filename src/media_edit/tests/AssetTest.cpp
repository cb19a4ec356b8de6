/*
 * Opens generated clips and sounds as assets and checks what they report: durations, tracks,
 * display matrix, size as shown, and a start free of encoder priming. Each test writes its media
 * into a temporary folder of its own, and the sound test also reads samples back through
 * AssetReader, since exact times alone would not prove that the priming is gone.
 */
#include "media_edit/AssetReader.h"
#include "media_edit/Composition.h"
#include "media_edit/tests/TestMedia.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace media_edit;
using namespace media_edit::testing;

namespace {

class AssetTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }
    QTemporaryDir folder;
};

TEST_F(AssetTest, FilesHaveExactDurationsTracksAndDisplayMatrices) {
    ClipSpec portrait;
    portrait.size = QSize(320, 180);
    portrait.seconds = 2;
    // A quarter turn: (x, y) goes to (180 - y, x), so the 320 x 180 picture fills 180 x 320, the
    // presentation size expected below.
    portrait.displayMatrix = AffineTransform{0, 1, -1, 0, 180, 0};
    const auto clip = FileAsset::open(makeClip(path("portrait.mp4"), portrait));
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->tracks().size(), 2U);
    const AssetTrack video = clip->tracks(TrackKind::Video).front();
    EXPECT_EQ(video.timeRange, TimeRange({MediaTime::zero(), MediaTime(2, 1)}))
        << video.timeRange.toString().toStdString();
    EXPECT_EQ(video.naturalSize, QSize(320, 180));
    EXPECT_EQ(video.preferredTransform, AffineTransform({0, 1, -1, 0, 180, 0}));
    EXPECT_DOUBLE_EQ(video.nominalFrameRate, 30);
    EXPECT_EQ(clip->presentationSize(), QSize(180, 320));
    const AssetTrack sound = clip->tracks(TrackKind::Audio).front();
    EXPECT_EQ(sound.timeRange.start, MediaTime::zero()) << sound.timeRange.toString().toStdString();
    EXPECT_EQ(sound.timeRange.duration, MediaTime(2, 1)) << sound.timeRange.toString().toStdString();
    EXPECT_EQ(sound.sampleRate, 44100);
    EXPECT_EQ(clip->duration(), MediaTime(2, 1));

    QString error;
    EXPECT_FALSE(FileAsset::open(path("missing.mp4"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(AssetTest, DropsThePrimingOfCompressedSound) {
    for (const char* name : {"tone.m4a", "tone.mp3"}) {
        SCOPED_TRACE(name);
        const auto tone = FileAsset::open(makeSound(path(name), 441, 1, 0.5));
        ASSERT_TRUE(tone);
        const AssetTrack track = tone->tracks().front();
        EXPECT_EQ(track.timeRange.start, MediaTime::zero());
        EXPECT_NEAR(track.timeRange.duration.seconds(), 1.0, 0.001) << track.timeRange.toString().toStdString();
        // The sine starts at once: a primed file would begin with some 20 ms of near silence.
        AssetReader reader(tone, {});
        // 441 frames are 10 ms, less than the priming, so a file read with it would give almost
        // nothing but silence here.
        const std::optional<AudioBuffer> start = reader.audioIn({MediaTime::zero(), MediaTime(441, 44100)});
        ASSERT_TRUE(start);
        float peak = 0;
        for (int i = 0; i < 100; ++i) // the first quarter period
            peak = std::max(peak, std::abs(start->samples[static_cast<std::size_t>(i) * 2]));
        EXPECT_GT(peak, 0.4F);
    }
}

} // namespace
