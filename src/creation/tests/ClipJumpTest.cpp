/*
 * Turns jump texts such as "2-7-2" into pieces of clips laid end to end, and turns the pieces with
 * a rate, a reversal or a held frame into rendered files. The table test compares the editor's
 * time-jump list and the arrangement's records as short strings, the naming test checks render
 * paths, and the last test renders real footage. Arranging comes first: it fills the editor's list
 * and the records that dealWithSpecialClips then works through, putting a file path where a
 * special piece stood.
 */
#include "creation/effects/ZRClipJumpArrangement.h"
#include "creation/tests/KitFakes.h"
#include "media_edit/tests/TestMedia.h"

#include "platform/ThreadReaper.h"
#include "tests/support/PlatformTest.h"

#include <QFile>

using namespace media_edit;
using namespace kit_fakes;

namespace {

/// "0:2+2 1:0+3 m" for the editor's time-jump pieces (m for muted), paths by file name.
QString pieces(const ZRVideoEditor& editor) {
    QStringList parts;
    for (const TimeJumpEntry& entry : editor.timeJumpArray()) {
        if (const auto* path = std::get_if<QString>(&entry)) {
            // Keeps what stands before the first underscore, so a render named "a.mp4_2.0_0_3_..."
            // prints as "a.mp4" and the expected strings need not repeat the varying rest.
            parts << QFileInfo(*path).fileName().section('_', 0, 0);
            continue;
        }
        const auto& piece = std::get<TimeJumpPiece>(entry);
        // The clip index is dereferenced unchecked, so a piece must carry one before it is printed
        // here.
        parts << QString::number(*piece.clipIndex) + ":" + describe(piece.timeRange) + (piece.muteAudio ? "m" : "");
    }
    return parts.join(" ");
}

TEST(ClipJump, CutsTheJoinedClipsIntoSegmentsAndRecordsTheSpecialOnes) {
    struct Case {
        std::vector<double> clips;
        QStringList texts;
        const char* pieces;
        const char* records; // mode:clip:index:begin+duration@rate (r for reversed), or mode:clip:index:frame/last
    };
    // Times count along the joined clips. With 4 and 6 seconds, "2-7-2" crosses the join at 4, so
    // it gives 2+2 of clip 0 and 0+3 of clip 1, each recorded at rate 2 with its place in the
    // list. "12-13" lies past the end at 10 and comes back as 2-3. Joined to 11 seconds, "0-3"
    // also yields the stretch 10-11, which is clip 1 from 10 - 4 = 6. Equal ends hold a frame:
    // "1-1-1.5" records frame 1 for 1.5 seconds, and its piece 0+1.5 has the length of the hold.
    const Case cases[] = {
        {{4, 6}, {"0-3", "8-end"}, "0:0+3 1:4+2", ""},
        {{4, 6}, {"0-3"}, "0:0+3", ""},
        {{4, 7}, {"0-3"}, "0:0+3 1:6+1", ""},
        {{4, 6}, {"2-7-2"}, "0:2+2 1:0+3", "1:0:0:2+2@2 1:1:1:0+3@2"},
        {{4, 6}, {"1-1-1.5"}, "0:0+1.5", "0:0:0:1/1.5"},
        {{10}, {"3-5-r1"}, "0:3+2", "1:0:0:3+2@1r"},
        {{10}, {"3-5-mute"}, "0:3+2m", ""},
        {{4, 6}, {"12-13"}, "0:2+1", ""},
        // Rates and holds that are not positive numbers play the piece as it is, or leave the frame out.
        {{10}, {"3-5-0", "5-6-abc", "6-6-0", "6-6-x"}, "0:3+2 0:5+1", ""},
        // Nothing to cut from.
        {{}, {"0-3"}, "", ""},
        {{0}, {"0-3"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.join(",").toStdString());
        ZRVideoEditor editor;
        for (std::size_t i = 0; i < c.clips.size(); ++i)
            editor.clips.push_back(clip(QString::number(i), c.clips[i]));
        ZRClipJumpArrangement arrangement(editor, QString());
        arrangement.arrangeClipJumpX(c.texts);
        EXPECT_EQ(pieces(editor), c.pieces);
        QStringList records;
        for (const SpecialClipRecord& r : arrangement.specialClipConfig()) {
            const QString head = QStringLiteral("%1:%2:%3:").arg(static_cast<int>(r.mode)).arg(r.clip).arg(r.index);
            // A moving record prints its range and rate, a held one its frame and how long it
            // lasts, so each expected string shows the fields that matter to its mode.
            records << (r.mode == SpecialClipRecord::Mode::Moving
                            ? head + QString::number(r.begin) + "+" + QString::number(r.duration) + "@" +
                                  QString::number(r.rate) + (r.reverse ? "r" : "")
                            : head + QString::number(r.frame) + "/" + r.last);
        }
        EXPECT_EQ(records.join(" "), c.records);
    }
}

TEST(ClipJump, RenderedFilesAreNamedByEverythingTheyAreMadeFrom) {
    ZRVideoEditor editor;
    editor.clips = {clip("a.mp4", 10)};
    ZRClipJumpArrangement arrangement(editor, "/renders");
    SpecialClipRecord record{SpecialClipRecord::Mode::Moving, 0, 3, false, 2, 1, 2, 0, {}};
    const QString path = arrangement.renderPath(record);
    EXPECT_TRUE(path.startsWith("/renders/a.mp4_2.0_0_3_")) << path.toStdString();
    // Begin and duration must both change the name: a file already present under a record's path
    // is reused, so two different stretches sharing one name would show the wrong footage.
    SpecialClipRecord later = record;
    later.begin = 4;
    SpecialClipRecord longer = record;
    longer.duration = 3;
    EXPECT_NE(arrangement.renderPath(later), path);
    EXPECT_NE(arrangement.renderPath(longer), path);
    // The same file name in another folder is other footage.
    ZRVideoEditor other;
    other.clips = {clip("elsewhere/a.mp4", 10)};
    // The name is set back to "a.mp4" so that the folder is the one difference left between the
    // two clips.
    other.clips[0].originalFileName = "a.mp4";
    EXPECT_NE(ZRClipJumpArrangement(other, "/renders").renderPath(record), path);
    // The same record must give the same path each time, or finished renders would not be found
    // again.
    EXPECT_EQ(arrangement.renderPath(record), path);
}

class ClipJumpRenderTest : public PlatformTest {
protected:
    // Rendering takes actual time, so the waits below run on the real clock.
    ClipJumpRenderTest() : PlatformTest(Clock::Mode::RealTime) {}
    QString path(const QString& name) const { return folder.filePath(name); }
};

TEST_F(ClipJumpRenderTest, RendersSpecialSegmentsOnceAndSwapsThemIn) {
    media_edit::testing::ClipSpec spec;
    spec.size = QSize(160, 160);
    spec.seconds = 4;
    ZRVideoEditor editor;
    editor.clips = {ZRVideoComponentVideo::assetWithURL(media_edit::testing::makeClip(path("a.mp4"), spec))};
    ZRClipJumpArrangement arrangement(editor, path("tmp"));

    // No records: only the completion, at once.
    int begun = 0;
    int completed = 0;
    arrangement.dealWithSpecialClips([&] { ++begun; }, [&] { ++completed; });
    EXPECT_EQ(begun, 0);
    EXPECT_EQ(completed, 1);

    // One plain piece, one at double rate, one frame held for half a second and one reversed
    // piece, all from a clip of 4 seconds.
    const QStringList texts{"0-1", "1-3-2", "3-3-0.5", "3-3.9-r1"};
    arrangement.arrangeClipJumpX(texts);
    EXPECT_EQ(pieces(editor), "0:0+1 0:1+2 0:0+0.5 0:3+0.9");
    arrangement.dealWithSpecialClips([&] { ++begun; }, [&] { ++completed; });
    // The begin callback has run by the time the call returns, while the completion comes later
    // and has to be waited for.
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(completed, 1);
    ASSERT_TRUE(waitUntil([&] { return completed == 2; }, std::chrono::seconds(60)));
    EXPECT_EQ(pieces(editor), "0:0+1 a.mp4 a.mp4 a.mp4");
    const ZRVideoEditor::Clips list = editor.getAllClips();
    ASSERT_EQ(list.size(), 4U);
    // Two seconds at rate 2 last 1 second; the tolerance leaves room for whole frames.
    EXPECT_NEAR(list[1].assetDuration().seconds(), 1.0, 0.1);
    EXPECT_NEAR(list[2].assetDuration().seconds(), 0.5, 0.1);
    EXPECT_NEAR(list[3].assetDuration().seconds(), 0.9, 0.1);
    editor.buildSimpleCompositionForClips();
    // The plain second and the three renders add up to 1 + 1 + 0.5 + 0.9 = 3.4.
    EXPECT_NEAR(editor.duration().seconds(), 3.4, 0.15);

    // Again with the same records: the files are found, nothing is rendered (the source has gone).
    QFile::rename(path("a.mp4"), path("gone.mp4"));
    editor.clearArrangedClips();
    arrangement.arrangeClipJumpX(texts);
    arrangement.dealWithSpecialClips({}, [&] { ++completed; });
    ASSERT_TRUE(waitUntil([&] { return completed == 3; }));
    EXPECT_EQ(pieces(editor), "0:0+1 a.mp4 a.mp4 a.mp4");
    // Worker threads are joined while the editor, the arrangement and the folder still exist.
    ThreadReaper::shared().joinAll();
}

} // namespace
