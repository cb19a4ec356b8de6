/*
 * Exports a trimmed clip with music through a shader effect, then checks the callbacks and the
 * movie that was written. The shader is written to the test's folder and reaches the exporter by
 * its path in a JSON configuration. The editor must have built its composition before the export
 * starts. A second export to the same path is cancelled at once, to show that the first movie
 * survives it.
 */
#include "creation/export/ZRVideoExport.h"
#include "creation/tests/KitMedia.h"

#include "tests/support/PlatformTest.h"

#include <QFile>

using namespace media_edit;
using namespace media_edit::testing;

namespace {

class EffectExportTest : public PlatformTest {
protected:
    EffectExportTest() : PlatformTest(Clock::Mode::RealTime) {}
    QString path(const QString& name) const { return folder.filePath(name); }
};

TEST_F(EffectExportTest, BurnsTheEffectsIntoWhatPlaysAndEndsOnce) {
    QFile invert(path("invert.fsh"));
    ASSERT_TRUE(invert.open(QIODevice::WriteOnly));
    invert.write("varying highp vec2 texCoord; uniform sampler2D tex1; void main() { "
                 "gl_FragColor = vec4(1.0 - texture2D(tex1, texCoord).rgb, 1.0); }");
    // Closing flushes the shader to disk, which has to happen before the export reads it by path.
    invert.close();
    const QJsonArray effects{QJsonObject{{"require", "oneSource"}, {"fshPath", path("invert.fsh")}}};
    const QStringList files = kit_media::portraitAndLandscape(QDir(folder.path()));
    ZRVideoEditor editor;
    editor.clips = {ZRVideoComponentVideo::assetWithURL(files[1])};
    // Keeps the first second of the clip. The music lasts 3 s, so the length of 1 s checked below
    // also shows that the music was cut to the picture.
    editor.clips[0].clipTimeRange = {MediaTime::zero(), MediaTime(1, 1)};
    editor.arrangeAudioTrackFromFile(makeSound(path("music.m4a"), 330, 3, 0.5), true);
    editor.buildSmartCompositionForClips();

    ZRVideoExport exporter;
    std::vector<double> progress;
    QString exported;
    int ends = 0;
    // Success, failure and cancel share one counter, so the wait below stops whichever comes, and
    // a second end of another kind is counted too. The callbacks hold references to locals of this
    // test, which therefore has to outlast the export.
    exporter.superExportNeedRebuild(false, editor, effects, std::nullopt, 1'500'000, path("out.mp4"),
                                    {.exporting = [&](double p) { progress.push_back(p); },
                                     .exported =
                                         [&](const QString& written) {
                                             exported = written;
                                             ++ends;
                                         },
                                     .failed = [&](const QString&) { ++ends; },
                                     .cancelled = [&] { ++ends; }});
    ASSERT_TRUE(waitUntil([&] { return ends > 0; }, std::chrono::seconds(60)));
    // Lets callbacks still in the event queue run, so that a late second end would show in the
    // count.
    drainEvents();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(exported, path("out.mp4"));
    EXPECT_FALSE(progress.empty());
    EXPECT_FALSE(exporter.speedES());
    // The trimmed second with its music, each picture inverted.
    const auto written = FileAsset::open(path("out.mp4"));
    ASSERT_TRUE(written);
    EXPECT_NEAR(written->duration().seconds(), 1.0, 0.05);
    EXPECT_EQ(written->tracks(TrackKind::Audio).size(), 1U);
    const QColor yellow = quarterColour(false, false);
    // The pixel at (20, 20) lies in the quarter whose colour was fetched above; each channel v
    // must come out as about 255 - v.
    const QImage picture = decodePictures(path("out.mp4")).at(10);
    EXPECT_TRUE(
        near(picture.pixelColor(20, 20), QColor(255 - yellow.red(), 255 - yellow.green(), 255 - yellow.blue())));

    // A cancel ends it as cancelled before it returns, once, and the movie there stays as it was.
    int cancelled = 0;
    exporter.superExportNeedRebuild(false, editor, effects, std::nullopt, 1'500'000, path("out.mp4"),
                                    {.exported = [&](const QString&) { ++ends; },
                                     .failed = [&](const QString&) { ++ends; },
                                     .cancelled = [&] { ++cancelled; }});
    exporter.cancelExport();
    // Read before any events are drained, so the callback has to run inside cancelExport() itself.
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(exporter.speedES());
    // Cancelling again with nothing running must report nothing: both counts stay at 1.
    exporter.cancelExport();
    drainEvents();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(FileAsset::open(path("out.mp4"))->duration().seconds(), 1.0, 0.05);
}

} // namespace
