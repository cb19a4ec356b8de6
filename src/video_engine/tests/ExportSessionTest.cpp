/*
 * Exports a two-second 64 by 64 clip through the engine and reads the written file back to judge
 * it. A session is started with a completion handler, and waitUntil waits until that handler has
 * counted a call. The tests hold the session to one call and one final status, whether the export
 * completes, is cancelled or fails. Codecs, size and sound format are probed in the output file,
 * and its pictures are decoded to check effects by time.
 */
#include "media_edit/tests/TestMedia.h"
#include "tests/support/Waiting.h"
#include "video_engine/export/QNTVBExportSession.h"
#include "video_engine/gl/QNTVBEnvironment.h"
#include "video_engine/sources/QNTVBMovie.h"
#include "video_engine/tests/EngineFixture.h"

#include <QJsonDocument>
#include <QTemporaryDir>

using media_edit::testing::near;
using media_edit::testing::quarterColour;

namespace {

class ExportSessionTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        media_edit::testing::ClipSpec spec;
        spec.size = QSize(64, 64);
        spec.seconds = 2;
        clip_ = media_edit::testing::makeClip(folder_->filePath("clip.mp4"), spec);
        // The file closes at the end of this function, so the shader's text is on disk before the
        // first test names it.
        QFile invert(folder_->filePath("invert.fsh"));
        EXPECT_TRUE(invert.open(QIODevice::WriteOnly));
        invert.write("varying highp vec2 texCoord; uniform sampler2D tex1; void main() { "
                     "gl_FragColor = vec4(1.0 - texture2D(tex1, texCoord).rgb, 1.0); }");
    }
    static void TearDownTestSuite() { delete folder_; }

    // Opens the clip anew for each session and links the movie into the fixture's graph. The
    // session belongs to the test body, so it is destroyed before the graph.
    std::unique_ptr<QNTVBExportSession> session(const QString& clip, const QString& output) {
        auto made = std::make_unique<QNTVBExportSession>(QNTVBMovie::create(media_edit::FileAsset::open(clip), graph));
        made->outputURL = output;
        return made;
    }

    // googletest builds a new fixture for each test, so the graph starts fresh, while the folder
    // and clip below are static and shared. Outputs therefore need names of their own within the
    // folder.
    QNTVBSourceRegistry graph;
    static inline QTemporaryDir* folder_ = nullptr;
    static inline QString clip_;
};

} // namespace

TEST_F(ExportSessionTest, writesH264AndAacWithEachEffectInItsRange) {
    const QString output = folder_->filePath("out.mp4");
    auto exporting = session(clip_, output);
    exporting->videoEffect = QJsonDocument::fromJson(QStringLiteral(R"([{"require": "oneSource", "fshPath": "%1",
        "start": 1, "end": 2}])")
                                                         .arg(folder_->filePath("invert.fsh"))
                                                         .toUtf8())
                                 .array();
    int calls = 0;
    exporting->exportAsynchronouslyWithCompletionHandler([&] { ++calls; });
    // The chain is built while the export starts; asked for, its filters are there.
    EXPECT_EQ(exporting->filters().size(), 1U);
    // The completion handler counts on a local variable by reference, so the test has to stay in
    // this function until the export has ended.
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }, std::chrono::seconds(60)));
    ASSERT_EQ(exporting->status(), QNTVBExportSession::Completed) << exporting->error().toStdString();
    EXPECT_EQ(exporting->videoSize(), QSize(64, 64));
    EXPECT_NE(media_edit::testing::probe(output, "v:0", "codec_name").find("h264"), std::string::npos);
    EXPECT_NE(media_edit::testing::probe(output, "a:0", "codec_name").find("aac"), std::string::npos);
    // Two pictures are in the engine at once: each comes back drawn at its own time, the last one too.
    const auto pictures = media_edit::testing::decodePictures(output);
    // Two seconds at 30 pictures a second. Picture n lies at n/30 s, so picture 29 is at 0.967 s,
    // before the effect, and picture 30 at exactly 1 s, the first one inside its range.
    ASSERT_EQ(pictures.size(), 60U);
    const QColor yellow = quarterColour(false, false);
    const QColor inverted(255 - yellow.red(), 255 - yellow.green(), 255 - yellow.blue());
    // Point (8, 8) lies well inside the first 32 by 32 quarter, away from the borders where
    // compression mixes colours. Pictures 29 and 30 test the two sides of the effect's start.
    for (const int frame : {0, 10, 29})
        EXPECT_TRUE(near(pictures[frame].pixelColor(8, 8), yellow)) << frame;
    for (const int frame : {30, 45, 59})
        EXPECT_TRUE(near(pictures[frame].pixelColor(8, 8), inverted)) << frame;
    // Once is all: a late cancel calls nobody.
    exporting->cancelExport();
    drainEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(exporting->status(), QNTVBExportSession::Completed);
}

TEST_F(ExportSessionTest, aCancelEndsOnceAsCancelledAndLeavesNoFile) {
    const QString output = folder_->filePath("cancelled.mp4");
    auto exporting = session(clip_, output);
    exporting->videoEffect = QJsonArray();
    int calls = 0;
    exporting->exportAsynchronouslyWithCompletionHandler([&] { ++calls; });
    // The handler is called within the first cancel: the count is already 1 with no events
    // drained. The second cancel must find the export ended and add nothing.
    exporting->cancelExport();
    exporting->cancelExport();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(exporting->status(), QNTVBExportSession::Cancelled);
    // The ".part" file beside the output may still be there for a moment after the cancel, so its
    // removal is waited for. The events drained afterwards would bring a late second call to
    // light.
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(output + ".part"); }));
    drainEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(QFile::exists(output));
}

TEST_F(ExportSessionTest, aCutInputOrNoVideoFailsWithAnError) {
    const QString cut = folder_->filePath("cut.mp4");
    QFile::copy(clip_, cut);
    auto exporting = session(cut, folder_->filePath("fromcut.mp4"));
    // The session has already opened the whole file, so halving it now makes the reading fail
    // during the export rather than the opening. The failure then arrives later, through the
    // handler.
    QFile file(cut);
    file.resize(file.size() / 2);
    int calls = 0;
    exporting->exportAsynchronouslyWithCompletionHandler([&] { ++calls; });
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }, std::chrono::seconds(60)));
    EXPECT_EQ(exporting->status(), QNTVBExportSession::Failed);
    EXPECT_FALSE(exporting->error().isEmpty());
    // An asset without video fails at once, once.
    const QString sound = media_edit::testing::makeSound(folder_->filePath("sound.m4a"), 440, 1, 0.3);
    auto silent = std::make_unique<QNTVBExportSession>(nullptr);
    silent->setAsset(media_edit::FileAsset::open(sound));
    silent->outputURL = folder_->filePath("silent.mp4");
    int silentCalls = 0;
    // This failure comes within the call itself, so the handler's count is checked with no wait.
    silent->exportAsynchronouslyWithCompletionHandler([&] { ++silentCalls; });
    EXPECT_EQ(silentCalls, 1);
    EXPECT_EQ(silent->status(), QNTVBExportSession::Failed);
    EXPECT_EQ(silent->bitRate(), QNTVBExportSession::kDefaultBitRate);
}

TEST_F(ExportSessionTest, theWriterSettingsAreTheDefaultsUntilSetAndSetOnesReachTheFile) {
    // An export frame rate of no frames gives way to the default rather than to a movie without pictures.
    QNTVBEnvironment::sharedInstance().setExportFrameRate(-5);
    auto exporting = session(clip_, folder_->filePath("set.mp4"));
    // Built from the size and bit rate when first read, and kept from then on.
    exporting->setBitRate(800'000);
    EXPECT_EQ(exporting->videoOutputSettings().size, QSize(64, 64));
    EXPECT_EQ(exporting->videoOutputSettings().bitRate, 800'000);
    EXPECT_EQ(exporting->videoOutputSettings().profile, "main");
    exporting->setBitRate(900'000);
    EXPECT_EQ(exporting->videoOutputSettings().bitRate, 800'000);
    EXPECT_EQ(exporting->audioOutputSettings().bitRate, 64'000);

    // Settings are replaced as a whole. Starting from a copy keeps the bit rate and profile
    // already built and changes the size alone.
    media_edit::VideoSettings video = exporting->videoOutputSettings();
    video.size = QSize(32, 48);
    exporting->setVideoOutputSettings(video);
    exporting->setAudioOutputSettings(media_edit::AudioSettings{.sampleRate = 22050, .channels = 1, .bitRate = 48000});
    int calls = 0;
    exporting->exportAsynchronouslyWithCompletionHandler([&] { ++calls; });
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }, std::chrono::seconds(60)));
    ASSERT_EQ(exporting->status(), QNTVBExportSession::Completed) << exporting->error().toStdString();
    // 32 by 48 has neither the clip's size nor its shape, so values taken from the source by
    // mistake could not pass.
    EXPECT_EQ(media_edit::testing::probe(folder_->filePath("set.mp4"), "v:0", "width,height"), "width=32\nheight=48\n");
    EXPECT_EQ(media_edit::testing::probe(folder_->filePath("set.mp4"), "a:0", "sample_rate,channels"),
              "sample_rate=22050\nchannels=1\n");
    // Two seconds at the default 30 a second are 60 pictures, give or take one. The -5 set above
    // must not have come through.
    EXPECT_NEAR(static_cast<double>(media_edit::testing::decodePictures(folder_->filePath("set.mp4")).size()), 60, 1);
    // The environment is shared by the process, so the rate is set back for the tests that follow.
    QNTVBEnvironment::sharedInstance().setExportFrameRate(0);
}
