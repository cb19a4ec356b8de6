/*
 * Checks the editing of compositions as values in memory, without opening a media file: inserting,
 * removing, scaling and nesting ranges, track ids and copies, and the choice of a video
 * instruction by time. The sources are assets described by hand, and describe() turns a track into
 * a line of text, so that the table of edits can state each expected timeline as a string.
 */
#include "media_edit/Composition.h"
#include "media_edit/AudioMix.h"
#include "media_edit/VideoComposition.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace media_edit;

namespace {

// The times in these tests are whole or half seconds, which a scale of 600 holds exactly (0.5 s is
// 300/600), so they can be compared for equality.
MediaTime at(double seconds) {
    return MediaTime::fromSeconds(seconds, 600);
}

TimeRange span(double start, double end) {
    return TimeRange::fromStartEnd(at(start), at(end));
}

/// A file of video (track 1) and sound (track 2) lasting the seconds, never opened.
std::shared_ptr<const FileAsset> file(const QString& name, double seconds) {
    AssetTrack video{1, TrackKind::Video, span(0, seconds), QSize(480, 480), {}, 30, 0, 0};
    AssetTrack sound{2, TrackKind::Audio, span(0, seconds), {}, {}, 0, 44100, 2};
    return std::make_shared<FileAsset>(name, std::vector<AssetTrack>{video, sound}, at(seconds), MediaTime::zero());
}

// Prints without trailing zeros: 2 s gives "2" and half a second "0.5".
QString number(MediaTime time) {
    return QString::number(time.seconds(), 'g', 6);
}

/// "a 0-1 @0-1 | gap @1-2": each segment's source and place.
QString describe(const Composition& composition, int trackId) {
    const CompositionTrack* track = composition.compositionTrack(trackId);
    // Text instead of a null dereference, so a missing track shows up as a failed comparison.
    if (!track)
        return QStringLiteral("no track");
    QStringList parts;
    for (const CompositionSegment& segment : track->segments) {
        const QString place = number(segment.targetRange.start) + "-" + number(segment.targetRange.end());
        parts << (segment.isGap() ? "gap @" + place
                                  : segment.source->path() + " " + number(segment.sourceRange.start) + "-" +
                                        number(segment.sourceRange.end()) + " @" + place);
    }
    return parts.join(" | ");
}

const auto a = file("a", 3);
const auto b = file("b", 2);

TEST(Composition, EditsTracks) {
    struct Case {
        const char* name;
        std::function<void(Composition&)> edit;
        const char* video;
        double duration;
    };
    // ASSERT_TRUE returns from this lambda only; the edit that called it goes on, and the
    // comparison of the timeline fails in turn.
    const auto withA = [](Composition& c) { ASSERT_TRUE(c.insertTimeRange(span(0, 3), *a, at(0))); };
    const Case cases[] = {
        {"insert into nothing", [](Composition& c) { c.insertTimeRange(span(1, 2), *a, at(0)); }, "a 1-2 @0-1", 1},
        {"insert in the middle shifts what follows",
         [&](Composition& c) {
             withA(c);
             // Splits a at 0.5 s: its remaining 2.5 s move behind the 2 s of b, to 2.5-5.
             c.insertTimeRange(span(0, 2), *b, at(0.5));
         },
         "a 0-0.5 @0-0.5 | b 0-2 @0.5-2.5 | a 0.5-3 @2.5-5", 5},
        {"insert beyond the end pads with a gap",
         [&](Composition& c) {
             withA(c);
             c.insertTimeRange(span(0, 1), *b, at(4));
         },
         "a 0-3 @0-3 | gap @3-4 | b 0-1 @4-5", 5},
        {"a range past the source's end is cut to it", [](Composition& c) { c.insertTimeRange(span(1, 9), *b, at(0)); },
         "b 1-2 @0-1", 1},
        {"remove joins the rest",
         [&](Composition& c) {
             withA(c);
             c.insertTimeRange(span(0, 2), *b, at(3));
             // The cut crosses the join at 3 s: it takes the last second of a and the first of b,
             // and b 1-2 closes up to 2 s.
             c.removeTimeRange(span(2, 4));
         },
         "a 0-2 @0-2 | b 1-2 @2-3", 3},
        {"remove past the end cuts to the end",
         [&](Composition& c) {
             withA(c);
             c.removeTimeRange(span(2, 10));
         },
         "a 0-2 @0-2", 2},
        {"an empty range makes a gap",
         [&](Composition& c) {
             withA(c);
             c.insertEmptyTimeRange(span(1, 1.5));
         },
         "a 0-1 @0-1 | gap @1-1.5 | a 1-3 @1.5-3.5", 3.5},
        {"scale slows a stretch and moves what follows",
         [&](Composition& c) {
             withA(c);
             // The second argument is the new length, not a factor: 1 s becomes 2 s, so a 2-3
             // moves from 2 s to 3 s.
             c.scaleTimeRange(span(1, 2), at(2));
         },
         "a 0-1 @0-1 | a 1-2 @1-3 | a 2-3 @3-4", 4},
        {"scale over two segments keeps their proportions",
         [&](Composition& c) {
             c.insertTimeRange(span(0, 1), *a, at(0));
             c.insertTimeRange(span(0, 1), *b, at(1));
             // 2 s become 1 s, so each half is squeezed to 0.5 s while its source range stays
             // whole.
             c.scaleTimeRange(span(0, 2), at(1));
         },
         "a 0-1 @0-0.5 | b 0-1 @0.5-1", 1},
        {"a composition source is flattened into its files",
         [&](Composition& c) {
             Composition source;
             source.insertTimeRange(span(0, 1), *a, at(0));
             source.insertTimeRange(span(0, 1), *b, at(2));
             // b now takes 2-4 in the source. Of the range 0.5-3 below, its share is 2-3, one
             // second at half speed, which is only 0.5 s of b's file.
             source.scaleTimeRange(span(2, 3), at(2));
             c.insertTimeRange(span(0.5, 3), source, at(0));
         },
         "a 0.5-1 @0-0.5 | gap @0.5-1.5 | b 0-0.5 @1.5-2.5", 2.5},
        {"a failed insert changes nothing",
         [&](Composition& c) {
             withA(c);
             // Past the 2 s that b lasts; unlike the range 1-9 above, nothing of it can be cut to
             // fit.
             EXPECT_FALSE(c.insertTimeRange(span(5, 6), *b, at(0)));
             EXPECT_FALSE(c.insertTimeRange(1, span(0, 1), *b, 2, at(0))); // sound into video
             EXPECT_FALSE(c.insertTimeRange(9, span(0, 1), *b, 1, at(0)));
             EXPECT_FALSE(c.insertTimeRange(span(0, 1), *b, MediaTime::invalid()));
         },
         "a 0-3 @0-3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Composition composition;
        c.edit(composition);
        // Both tracks come from the edit itself, as each composition starts empty; the checks
        // below rely on ids 1 and 2.
        ASSERT_EQ(composition.compositionTracks().size(), 2U);
        EXPECT_EQ(describe(composition, 1), c.video);
        // Every track moves with the edit, sound too.
        EXPECT_EQ(describe(composition, 2), c.video);
        EXPECT_EQ(composition.duration(), at(c.duration));
    }
}

TEST(Composition, IsAValueWhoseCopiesKeepTrackIdsAndMixes) {
    Composition original;
    const int music = original.addTrack(TrackKind::Audio, 7);
    EXPECT_EQ(music, 7);
    EXPECT_EQ(original.addTrack(TrackKind::Audio, 7), 8); // taken: the next free one
    ASSERT_TRUE(original.insertTimeRange(music, span(0, 2), *b, 2, at(0)));

    Composition copy = original;
    copy.removeTimeRange(span(0, 1));
    EXPECT_EQ(describe(original, music), "b 0-2 @0-2");
    EXPECT_EQ(describe(copy, music), "b 1-2 @0-1");
    // Identity goes along with a copy even after edits, which is what lets a mix made for the
    // original find its track in the copy.
    EXPECT_EQ(copy.identity(), original.identity());

    AudioMix mix;
    mix.inputParameters.emplace_back(original, music);
    Composition other;
    other.addTrack(TrackKind::Audio, 7);
    // The same track id in another composition is another track.
    EXPECT_NE(mix.parametersFor(copy.identity(), music), nullptr);
    EXPECT_EQ(mix.parametersFor(other.identity(), music), nullptr);

    EXPECT_TRUE(copy.removeTrack(music));
    // The second removal finds nothing and says so.
    EXPECT_FALSE(copy.removeTrack(music));
    EXPECT_EQ(copy.duration(), MediaTime::zero());
    EXPECT_EQ(original.duration(), at(2));
}

TEST(Composition, InsertsEveryTrackOfASourceIntoTracksOfItsKind) {
    Composition composition;
    const int video = composition.addTrack(TrackKind::Video);
    ASSERT_TRUE(composition.insertTimeRange(span(0, 2), *b, at(0)));
    ASSERT_EQ(composition.compositionTracks().size(), 2U); // the sound got a new track
    EXPECT_EQ(describe(composition, video), "b 0-2 @0-2");
    const std::vector<AssetTrack> tracks = composition.tracks();
    EXPECT_EQ(tracks[1].kind, TrackKind::Audio);
    EXPECT_EQ(tracks[0].naturalSize, QSize(480, 480));
    EXPECT_EQ(tracks[1].timeRange, TimeRange({MediaTime::zero(), at(2)}));
}

TEST(VideoComposition, SkipsEmptyInstructions) {
    VideoComposition video;
    video.instructions.push_back({span(0, 0), Qt::red, {}});
    video.instructions.push_back({span(0, 2), Qt::blue, {}});
    ASSERT_NE(video.instructionAt(at(0)), nullptr);
    EXPECT_EQ(video.instructionAt(at(0))->backgroundColor, QColor(Qt::blue));
    // The end of a range is not part of it: 0-2 covers 0 but not 2, and 0-0 covers no time at all.
    EXPECT_EQ(video.instructionAt(at(2)), nullptr);
    video.renderSize = QSize(480, 270);
    EXPECT_TRUE(video.isRenderable());
    // An odd width is enough to refuse the size.
    video.renderSize = QSize(481, 270);
    EXPECT_FALSE(video.isRenderable());
}

} // namespace
