/*
 * Exports a two-clip edit with a fade and music, then compares the written file with the preview
 * and checks how failures are reported. The edit helper builds the composition, which has to
 * happen before an export, and the run helper starts an export and waits for its callbacks to fill
 * an Outcome. Success and failure go through the same helper, so both must end with one completion
 * and a last progress of 1.
 */
#include "creation/editor/ZRVideoEditor.h"
#include "creation/tests/KitMedia.h"
#include "media_edit/AssetReader.h"
#include "media_edit/tests/TestMedia.h"

#include "tests/support/PlatformTest.h"

#include <QFile>

#include <numbers>

using namespace media_edit;
using namespace media_edit::testing;

namespace {

class EditorExportTest : public PlatformTest {
protected:
    // Decoding and encoding take actual time, so the waits run on the real clock.
    EditorExportTest() : PlatformTest(Clock::Mode::RealTime) {}

    QString path(const QString& name) const { return folder.filePath(name); }

    /// A portrait clip (stored on its side) and a landscape one, with music looped under them.
    void edit(ZRVideoEditor& editor) {
        const QStringList files = kit_media::portraitAndLandscape(QDir(folder.path()));
        editor.clips = {ZRVideoComponentVideo::assetWithURL(files[0]), ZRVideoComponentVideo::assetWithURL(files[1])};
        // Transition 11 fades the first clip out over the second. It and the music are set before
        // the build, which lays them out.
        editor.clips[0].transitionIndex = 11;
        // The music is 1.5 seconds long, so under 3.7 seconds it is into its third pass at the
        // end.
        editor.arrangeAudioTrackFromFile(makeSound(path("music.m4a"), 330, 1.5, 0.5), true);
        editor.buildCompositionForClips();
    }

    struct Outcome {
        std::vector<double> progress;
        int completions = 0;
        bool written = false;
    };

    // The callbacks write into the caller's outcome by reference, so it must outlive the export. A
    // failed ASSERT here leaves this helper only, and the calling test goes on.
    void run(const std::function<void(ZRVideoEditor::Progress, ZRVideoEditor::Completion)>& start, Outcome& outcome) {
        start([&](double p) { outcome.progress.push_back(p); },
              [&](const QString&, bool written) {
                  ++outcome.completions;
                  outcome.written = written;
              });
        ASSERT_TRUE(waitUntil([&] { return outcome.completions > 0; }, std::chrono::seconds(60)));
        // Events still queued are run before the count is checked, so that a second completion
        // would be noticed.
        drainEvents();
        EXPECT_EQ(outcome.completions, 1);
        ASSERT_FALSE(outcome.progress.empty());
        // Progress reaches 1 for failed exports as well, so it says that the work is over and not
        // that a file was written.
        EXPECT_EQ(outcome.progress.back(), 1.0);
    }
};

TEST_F(EditorExportTest, TheSavedFileShowsWhatThePreviewShowsWithTheAskedSettings) {
    ZRVideoEditor editor;
    edit(editor);
    // The length is that of both clips less the stretch where they overlap in the fade.
    EXPECT_EQ(QString::number(editor.duration().seconds(), 'g', 4), "3.7");
    Outcome outcome;
    run([&](auto progress, auto done) { editor.exportWithBitRate(1'500'000, {}, path("out.mp4"), progress, done); },
        outcome);
    EXPECT_TRUE(outcome.written);
    // The fields are expected in the order in which the probe prints them, with the level after
    // the height, and not in the order asked.
    EXPECT_EQ(probe(path("out.mp4"), "v:0", "codec_name,profile,level,width,height"),
              "codec_name=h264\nprofile=Main\nwidth=480\nheight=480\nlevel=31\n");
    EXPECT_EQ(probe(path("out.mp4"), "a:0", "codec_name,sample_rate,channels"),
              "codec_name=aac\nsample_rate=44100\nchannels=1\n");
    const auto written = FileAsset::open(path("out.mp4"));
    ASSERT_TRUE(written);
    EXPECT_NEAR(written->duration().seconds(), 3.7, 0.05);

    // The preview's pictures at the same times: before, in and after the fade.
    ReaderSettings settings;
    // The reader gets the same layers and mix as the player, so its pictures are those of the
    // preview.
    settings.videoComposition = editor.videoComposition();
    settings.audioMix = editor.audioMix();
    AssetReader preview(editor.playingComposition(), settings);
    const auto saved = decodePictures(path("out.mp4"));
    for (const double seconds : {0.5, 1.8, 3.0}) {
        SCOPED_TRACE(seconds);
        const auto frame = preview.videoFrameAt(MediaTime::fromSeconds(seconds, 30));
        ASSERT_TRUE(frame);
        // At 30 pictures a second the times give pictures 15, 54 and 90. Rounding keeps a product
        // just under a whole number from picking the picture before.
        const auto index = static_cast<std::size_t>(std::lround(seconds * 30));
        ASSERT_LT(index, saved.size());
        // Encoding loses detail, so the pictures have to be close and not identical.
        EXPECT_GT(psnr(frame->image.convertToFormat(QImage::Format_ARGB32_Premultiplied), saved[index]), 28);
    }
    // The portrait clip stands upright: yellow (top left of its picture) is now at the top right.
    EXPECT_TRUE(near(QColor(saved[10].pixel(400, 40)), quarterColour(false, false)));

    // The quality path writes the same layout at the render size.
    Outcome medium;
    run([&](auto progress, auto done) { editor.exportWithAnimatedLayer({}, path("medium.mp4"), progress, done); },
        medium);
    EXPECT_TRUE(medium.written);
    EXPECT_EQ(probe(path("medium.mp4"), "v:0", "width,height"), "width=480\nheight=480\n");
}

TEST_F(EditorExportTest, AFailedExportSaysSoAndKeepsTheOldFile) {
    ZRVideoEditor editor;
    edit(editor);
    QFile old(path("out.mp4"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // This comes after the edit, so the composition is already built and the failure arises inside
    // the export.
    QFile::remove(path("landscape.mp4")); // the source goes before the export reads it
    Outcome outcome;
    run([&](auto progress, auto done) { editor.exportWithBitRate(600'000, {}, path("out.mp4"), progress, done); },
        outcome);
    EXPECT_FALSE(outcome.written);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old bytes survive, so a failing export must not write over its target before it has
    // succeeded.
    EXPECT_EQ(old.readAll(), "old");

    // An unknown quality and an editor with nothing built fail at once.
    Outcome unknown;
    run([&](auto progress, auto done) { editor.exportWithQuality("no such", {}, path("x.mp4"), progress, done); },
        unknown);
    EXPECT_FALSE(unknown.written);
    ZRVideoEditor empty;
    Outcome nothing;
    run([&](auto progress, auto done) { empty.exportWithBitRate(600'000, {}, path("x.mp4"), progress, done); },
        nothing);
    EXPECT_FALSE(nothing.written);
    // Neither failed call leaves a partial file behind.
    EXPECT_FALSE(QFile::exists(path("x.mp4")));
}

} // namespace
