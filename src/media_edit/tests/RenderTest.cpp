/*
 * Renders small generated clips and tones through compositions, then checks the resulting pictures
 * and samples against worked-out values or against the same content read by another route. The
 * fixture makes each source file in the test's folder and opens it as an asset. A test lays assets
 * out on composition tracks, adds picture or volume instructions that name those tracks by id, and
 * pulls the result from a reader, an export job or a player. Comparisons allow a tolerance where
 * coding or resampling changes values, and are exact for sizes, times, counts and silence.
 */
#include "media_edit/AssetReader.h"
#include "media_edit/AssetWriter.h"
#include "media_edit/Composition.h"
#include "media_edit/CompositionPlayer.h"
#include "media_edit/ExportJob.h"
#include "media_edit/tests/Scenes.h"
#include "media_edit/tests/TestMedia.h"

#include "tests/support/PlatformTest.h"

#include <QSignalSpy>

#include <cmath>

using namespace media_edit;
using namespace media_edit::testing;

namespace {

// A scale of 600 holds 30-a-second picture times exactly: one picture is 20 units, and 2.85 s is
// 1710.
MediaTime at(double seconds) {
    return MediaTime::fromSeconds(seconds, 600);
}

// The QRgb overload of QColor drops alpha, so colours compare as opaque. The point must lie inside
// the image, which is why callers assert the image's size first.
QColor pixel(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

class RenderTest : public PlatformTest {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }

    // A gtest ASSERT can't be used in a function that returns a value, so a failed open is only
    // recorded here and null goes back. Callers must assert on the result before dereferencing it.
    std::shared_ptr<const FileAsset> clip(const QString& name, const ClipSpec& spec) {
        auto asset = FileAsset::open(makeClip(path(name), spec));
        EXPECT_TRUE(asset) << name.toStdString();
        return asset;
    }

    /// Runs an export to its end and says how it ended.
    ExportJob::Status exportTo(ExportJob& job) {
        // The spy is connected before the start so that an end signalled from within start() is
        // counted too.
        QSignalSpy ended(&job, &ExportJob::ended);
        job.start();
        EXPECT_TRUE(waitUntil([&] { return !ended.empty(); }, std::chrono::seconds(60)));
        // Delivers whatever is still queued, so that a second end signal would show up in the
        // count below.
        drainEvents();
        EXPECT_EQ(ended.size(), 1);
        return job.status();
    }
};

TEST_F(RenderTest, ACrossFadeExportsAsThePreviewShowsIt) {
    ClipSpec first;
    first.picture = "testsrc2";
    ClipSpec second;
    second.sound = "sine=frequency=660:sample_rate=44100";
    const auto a = clip("a.mp4", first);
    const auto b = clip("b.mp4", second);
    ASSERT_TRUE(a && b);
    // The clips overlap by the fade, so 6.0 s of material less 0.3 s gives 5.7 s.
    const Transition scene = crossFade(*a, *b, at(0.3), QSize(480, 480));
    EXPECT_EQ(scene.composition->duration(), at(5.7));

    ExportSettings settings;
    settings.videoComposition = scene.video;
    settings.audioMix = scene.mix;
    settings.writer.video = VideoSettings{.size = QSize(480, 480), .bitRate = 8'000'000};
    settings.writer.audio = AudioSettings{};
    ExportJob job(scene.composition, path("out.mp4"), settings);
    QSignalSpy progress(&job, &ExportJob::progressChanged);
    ASSERT_EQ(exportTo(job), ExportJob::Status::Completed) << job.error().toStdString();
    EXPECT_DOUBLE_EQ(job.progress(), 1.0);
    EXPECT_LE(progress.size(), 102); // throttled to whole percents

    // 5.7 s at 30 pictures a second is 171, so a picture dropped or doubled at the join or the end
    // changes the count.
    EXPECT_EQ(probe(path("out.mp4"), "v:0", "codec_name,profile,width,height,nb_read_frames"),
              "codec_name=h264\nprofile=High\nwidth=480\nheight=480\nnb_read_frames=171\n");
    EXPECT_EQ(probe(path("out.mp4"), "a:0", "codec_name,profile,sample_rate,channels"),
              "codec_name=aac\nprofile=LC\nsample_rate=44100\nchannels=2\n");
    const auto written = FileAsset::open(path("out.mp4"));
    ASSERT_TRUE(written);
    EXPECT_NEAR(written->duration().seconds(), 5.7, 0.001);

    // The preview: the player's own pictures at the same times.
    const std::vector<QImage> exported = decodePictures(path("out.mp4"));
    // Must stop the test on a mismatch, because the loop below indexes up to picture 170.
    ASSERT_EQ(exported.size(), 171U);
    CompositionPlayer player(nullptr);
    player.replaceCurrentItem(PlayerItem{scene.composition, scene.video, scene.mix});
    ASSERT_TRUE(waitUntil([&] { return player.status() == CompositionPlayer::Status::ReadyToPlay; }));
    // The first and last pictures, some from either side, and three inside the fade: with its
    // middle at 2.85 s it spans 2.7 to 3.0 s, or pictures 81 to 90.
    for (const int frame : {0, 10, 45, 84, 86, 88, 130, 170}) {
        SCOPED_TRACE(frame);
        const MediaTime time(frame, 30);
        bool sought = false;
        player.seek(time, [&](bool finished) { sought = finished; });
        // A seek reported as unfinished leaves the flag false, so the wait then fails instead of
        // comparing a stale picture.
        ASSERT_TRUE(waitUntil([&] { return sought && player.hasNewFrame(time); }));
        const std::optional<VideoFrame> preview = player.copyFrame(time);
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->time, time);
        // The exported picture has been through lossy H.264, so equality can't be asked for. 40 dB
        // is a root mean square error of about 1% of full scale, or 2.5 of 255 levels.
        EXPECT_GT(psnr(preview->image, exported[frame]), 40);
    }
    // Mid-fade, the picture is neither clip alone.
    AssetReader reader(scene.composition, {.videoComposition = scene.video});
    const QImage fading = reader.videoFrameAt(at(2.85))->image;
    const QImage firstOnly = AssetReader(a, {}).videoFrameAt(at(2.85))->image;
    EXPECT_LT(psnr(fading, firstOnly), 30);
}

TEST_F(RenderTest, PhoneClipsComeOutUprightAndCropsShowTheirPixels) {
    ClipSpec portraitSpec;
    portraitSpec.size = QSize(320, 180);
    portraitSpec.seconds = 1;
    portraitSpec.sound.clear();
    // Maps a stored point (x, y) to (180 - y, x), a quarter turn. The stored bottom left corner
    // (0, 180) lands on (0, 0), and 320x180 becomes 180x320.
    portraitSpec.displayMatrix = AffineTransform{0, 1, -1, 0, 180, 0};
    ClipSpec landscapeSpec = portraitSpec;
    landscapeSpec.displayMatrix.reset();
    const auto portrait = clip("portrait.mp4", portraitSpec);
    const auto landscape = clip("landscape.mp4", landscapeSpec);
    ASSERT_TRUE(portrait && landscape);

    auto composition = std::make_shared<Composition>();
    const int up = composition->addTrack(TrackKind::Video);
    const int side = composition->addTrack(TrackKind::Video);
    ASSERT_TRUE(composition->insertTimeRange(up, {MediaTime::zero(), at(1)}, *portrait, 1, MediaTime::zero()));
    ASSERT_TRUE(composition->insertTimeRange(side, {MediaTime::zero(), at(1)}, *landscape, 1, MediaTime::zero()));

    VideoComposition video;
    // The upright clip fills x 0 to 180 and the moved crop x 200 to 360, which leaves a 20 pixel
    // strip of background between them for the probe at x 190.
    video.renderSize = QSize(360, 320);
    VideoInstruction instruction{{MediaTime::zero(), at(1)}, Qt::white, {LayerInstruction(up), LayerInstruction(side)}};
    // Upright by the file's own matrix; the landscape clip shows only its top right quarter, moved to x 200.
    instruction.layers[0].transform.setValue(portrait->tracks(TrackKind::Video).front().preferredTransform,
                                             MediaTime::zero());
    // The crop is in the clip's own pixels and applies before the transform: x 160 to 320 moves by
    // 40 to 200 to 360, while y stays 0 to 90.
    instruction.layers[1].crop.setValue(QRectF(160, 0, 160, 90), MediaTime::zero());
    instruction.layers[1].transform.setValue(AffineTransform::translation(40, 0), MediaTime::zero());
    video.instructions = {instruction};

    AssetReader reader(composition, {.videoComposition = video});
    const std::optional<VideoFrame> frame = reader.videoFrameAt(at(0.5));
    ASSERT_TRUE(frame) << reader.error().toStdString();
    const QImage& image = frame->image;
    ASSERT_EQ(image.size(), QSize(360, 320));
    struct Probe {
        int x;
        int y;
        QColor colour;
    };
    // The first flag of quarterColour picks the right half and the second the bottom half, both as
    // stored. Output (40, 40) comes from stored (40, 140), which is left and bottom, hence (false,
    // true).
    const Probe probes[] = {
        {40, 40, quarterColour(false, true)},   // stored bottom left, now top left
        {140, 40, quarterColour(false, false)}, // stored top left, now top right
        {40, 280, quarterColour(true, true)},   // stored bottom right, now bottom left
        {140, 280, quarterColour(true, false)}, // stored top right, now bottom right
        {280, 45, quarterColour(true, false)},  // the crop
        {280, 150, Qt::white},                  // below the crop: the landscape clip's red is cut away
        {190, 45, Qt::white},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(pixel(image, p.x, p.y), p.colour))
            << p.x << "," << p.y << " is " << pixel(image, p.x, p.y).name().toStdString();

    // The still-frame generator turns the picture upright itself and keeps to its size.
    ImageGenerator generator(portrait);
    // Half the upright size of 180x320. A picture left lying on its side would not fill this box
    // in its own proportions, so the size check below also covers the turn.
    generator.setMaximumSize(QSize(90, 160));
    generator.setAppliesPreferredTransform(true);
    MediaTime shown;
    const QImage still = generator.imageAt(at(0.5), &shown);
    ASSERT_EQ(still.size(), QSize(90, 160));
    EXPECT_EQ(shown, at(0.5));
    // Doubled to full size, (10, 10) is (20, 20), which comes from stored (20, 160), the bottom
    // left quarter.
    EXPECT_TRUE(near(pixel(still, 10, 10), quarterColour(false, true)));
    EXPECT_TRUE(near(pixel(still, 80, 150), quarterColour(true, false)));
}

TEST_F(RenderTest, TwoTracksReadOneFileAtTheirOwnTimes) {
    ClipSpec spec;
    spec.picture = "testsrc2";
    spec.size = QSize(160, 120);
    spec.seconds = 2;
    spec.sound.clear();
    const auto file = clip("one.mp4", spec);
    ASSERT_TRUE(file);
    // Left: the file from its start; right: the same file a second later.
    auto composition = std::make_shared<Composition>();
    const int early = composition->addTrack(TrackKind::Video);
    const int late = composition->addTrack(TrackKind::Video);
    // Both ranges start at zero in the composition but read different seconds of the file, so each
    // output picture needs two source pictures 30 apart.
    ASSERT_TRUE(composition->insertTimeRange(early, {at(0), at(1)}, *file, 1, at(0)));
    ASSERT_TRUE(composition->insertTimeRange(late, {at(1), at(1)}, *file, 1, at(0)));
    VideoComposition video;
    video.renderSize = QSize(320, 120);
    VideoInstruction both{{at(0), at(1)}, Qt::black, {LayerInstruction(early), LayerInstruction(late)}};
    both.layers[1].transform.setValue(AffineTransform::translation(160, 0), at(0));
    video.instructions = {both};

    AssetReader side(composition, {.videoComposition = video});
    AssetReader plain(file, {});
    // Each pass takes one picture, as the reader moves on by one per call, but only pictures 0, 10
    // and 20 are compared. The plain reader is asked for 0, 30, 10, 40, 20, 50, so it also has to
    // go back in time.
    for (int frame = 0; frame < 30; ++frame) {
        const std::optional<VideoFrame> composed = side.nextVideoFrame();
        ASSERT_TRUE(composed) << frame;
        const QImage left = composed->image.copy(0, 0, 160, 120);
        const QImage right = composed->image.copy(160, 0, 160, 120);
        if (frame % 10 == 0) {
            EXPECT_GT(psnr(left, plain.videoFrameAt(MediaTime(frame, 30))->image), 50) << frame;
            EXPECT_GT(psnr(right, plain.videoFrameAt(MediaTime(frame + 30, 30))->image), 50) << frame;
        }
    }
    // One second holds exactly 30 pictures. The next call gives nothing, and the status tells this
    // normal end from a failure or a cancel.
    EXPECT_FALSE(side.nextVideoFrame());
    EXPECT_EQ(side.status(), AssetReader::Status::Completed);

    // A layer of an empty track is passed over; a cancelled reader gives nothing more.
    composition->addTrack(TrackKind::Video, 9);
    video.instructions[0].layers.emplace_back(9);
    AssetReader again(composition, {.videoComposition = video});
    ASSERT_TRUE(again.nextVideoFrame()) << again.error().toStdString();
    again.cancel();
    EXPECT_FALSE(again.nextVideoFrame());
    EXPECT_EQ(again.status(), AssetReader::Status::Cancelled);
}

// Takes seconds and measures all channels together over a half-open range of interleaved samples.
// The frame number is cut to a whole number before multiplying by the channels, so a range starts
// on the first channel: 0.1 s of 44100 Hz stereo starts at sample 8820. The range must not be
// empty and must lie inside the buffer.
double rms(const AudioBuffer& buffer, double from, double to) {
    const auto first = static_cast<std::size_t>(from * buffer.sampleRate) * buffer.channels;
    const auto last = static_cast<std::size_t>(to * buffer.sampleRate) * buffer.channels;
    double sum = 0;
    for (std::size_t i = first; i < last; ++i)
        sum += static_cast<double>(buffer.samples[i]) * buffer.samples[i];
    return std::sqrt(sum / static_cast<double>(last - first));
}

TEST_F(RenderTest, MixesLoopedMusicWithRampsSilentGapsAndClippedGain) {
    const auto music = FileAsset::open(makeSound(path("music.m4a"), 1000, 1, 0.25));
    const auto voice = FileAsset::open(makeSound(path("voice.m4a"), 300, 1, 0.8));
    ASSERT_TRUE(music && voice);

    auto composition = std::make_shared<Composition>();
    const int musicTrack = composition->addTrack(TrackKind::Audio);
    const int voiceTrack = composition->addTrack(TrackKind::Audio);
    // Each start is a multiple of the file's exact duration, not of a nominal second, so the loops
    // meet without a gap or an overlap.
    for (int loop = 0; loop < 3; ++loop)
        ASSERT_TRUE(composition->insertTimeRange(musicTrack, {MediaTime::zero(), music->duration()}, *music, 1,
                                                 music->duration().multiplyByRatio(loop, 1)));
    ASSERT_TRUE(composition->insertTimeRange(voiceTrack, {MediaTime::zero(), at(1)}, *voice, 1, at(1)));
    EXPECT_EQ(composition->compositionTrack(voiceTrack)->segments.front().isGap(), true);

    AudioMix mix;
    AudioMixParameters musicVolume(*composition, musicTrack);
    // Falls from full volume at 2 s to silence at 3 s, so it touches only the third loop.
    musicVolume.volume.setRamp(1, 0, {at(2), at(1)});
    AudioMixParameters voiceVolume(*composition, voiceTrack);
    voiceVolume.volume.setValue(2.0, MediaTime::zero());
    mix.inputParameters = {musicVolume, voiceVolume};

    AssetReader reader(composition, {.audioMix = mix});
    const std::optional<AudioBuffer> sound = reader.audioIn({MediaTime::zero(), at(3)});
    ASSERT_TRUE(sound) << reader.error().toStdString();
    // The root mean square of a sine is its amplitude over the square root of two, here about
    // 0.177.
    const double tone = 0.25 / std::sqrt(2.0);
    // Every loop of the music plays, the first and third alone.
    EXPECT_NEAR(rms(*sound, 0.1, 0.9), tone, 0.01);
    // The ramp has already begun, but over this window it averages about 0.975, giving 0.172,
    // which is within the tolerance.
    EXPECT_NEAR(rms(*sound, 2.0, 2.05), tone, 0.01);
    // The ramp takes it down: at 2.9 s a tenth is left.
    EXPECT_NEAR(rms(*sound, 2.88, 2.92), tone * 0.1, 0.01);
    EXPECT_LT(rms(*sound, 2.995, 3.0), 0.005);

    // The voice alone, at gain 2, clips at full scale and never wraps to the other sign.
    mix.inputParameters = {voiceVolume};
    // Works on a copy because the first reader shares the original. The volume parameters go on
    // naming the voice by its track id.
    Composition voiceOnly = *composition;
    voiceOnly.removeTrack(musicTrack);
    AssetReader loud(std::make_shared<Composition>(voiceOnly), {.audioMix = mix});
    AssetReader plain(voice, {});
    // The voice sits one second into the composition, so its second 1 to 2 lines up sample for
    // sample with the file's own 0 to 1.
    const std::optional<AudioBuffer> loudSound = loud.audioIn({at(1), at(1)});
    const std::optional<AudioBuffer> plainSound = plain.audioIn({MediaTime::zero(), at(1)});
    ASSERT_TRUE(loudSound && plainSound);
    ASSERT_EQ(loudSound->samples.size(), plainSound->samples.size());
    int clipped = 0;
    for (std::size_t i = 0; i < loudSound->samples.size(); ++i) {
        const float original = plainSound->samples[i];
        const float louder = loudSound->samples[i];
        ASSERT_LE(std::abs(louder), 1.0F);
        // A sample of 0.7 doubles to 1.4 and must come out as 1.0, while -0.3 becomes -0.6
        // untouched.
        ASSERT_NEAR(louder, std::clamp(original * 2, -1.0F, 1.0F), 1e-3) << i;
        clipped += std::abs(louder) == 1.0F;
    }
    // Guards against the loop passing without any clipping. Samples beyond 0.5 clip, which for a
    // sine of amplitude 0.8 is more than half of them.
    EXPECT_GT(clipped, 1000);
    // Before the voice starts, its gap is silence.
    const std::optional<AudioBuffer> gap = loud.audioIn({MediaTime::zero(), at(1)});
    ASSERT_TRUE(gap);
    EXPECT_TRUE(std::all_of(gap->samples.begin(), gap->samples.end(), [](float s) { return s == 0; }));
}

TEST_F(RenderTest, AScaledRangePlaysItsSoundSlowerToo) {
    const auto tone = FileAsset::open(makeSound(path("tone.m4a"), 441, 1, 0.5));
    ASSERT_TRUE(tone);
    auto composition = std::make_shared<Composition>();
    ASSERT_TRUE(composition->insertTimeRange({MediaTime::zero(), tone->duration()}, *tone, MediaTime::zero()));
    // Stretches one second of sound over two, which should halve the pitch as well as the speed.
    composition->scaleTimeRange({MediaTime::zero(), tone->duration()}, at(2));
    EXPECT_EQ(composition->duration(), at(2));
    AssetReader reader(composition, {});
    const std::optional<AudioBuffer> sound = reader.audioIn({MediaTime::zero(), at(2)});
    ASSERT_TRUE(sound) << reader.error().toStdString();
    // Rising zero crossings of the left channel over the middle second: half the tone's frequency.
    int crossings = 0;
    // One second of frames at 44100 Hz, from 0.5 s to 1.5 s, keeps clear of both ends. Doubling
    // the index picks the left of two interleaved channels. Testing below zero and then at or
    // above it counts a sample of exactly zero once.
    for (int i = 22050; i < 66150; ++i)
        crossings += sound->samples[static_cast<std::size_t>(i - 1) * 2] < 0 &&
                     sound->samples[static_cast<std::size_t>(i) * 2] >= 0;
    // 441 Hz at half speed is 220.5, so a whole count gives 220 or 221. A stretch that kept the
    // pitch would give 441.
    EXPECT_NEAR(crossings, 220, 2);
    // Near the end of the stretched range the tone still has its full level, about 0.354, so the
    // sound lasts as long as the range does.
    EXPECT_NEAR(rms(*sound, 1.8, 1.95), 0.5 / std::sqrt(2.0), 0.02);
}

} // namespace
