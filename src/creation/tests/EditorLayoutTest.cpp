/*
 * Builds layouts from fake clips and checks the resulting times, layers and transforms as numbers
 * or short strings. Clips go into an editor, a build call lays them out with transitions,
 * straight, or trimmed from a layout kept for reuse, and the tests read back the composition and
 * its video instructions. Time-jump pieces, when all are valid, stand in for the clips in a build.
 * The last test covers the list operations, several of which make the kept layout out of date.
 */
#include "creation/editor/ClipLayouts.h"
#include "creation/editor/TransitionRamps.h"
#include "creation/editor/ZRVideoEditor.h"
#include "creation/tests/KitFakes.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace media_edit;
using namespace kit_fakes;

namespace {

// Maps (x, y) to (-y, x) without a shift, so the turned picture lies left of the origin until a
// placement moves it back.
const AffineTransform kQuarterTurn = AffineTransform::rotation(std::numbers::pi / 2);

// Prints each stretch as start+duration/layers, so "2.7+0.3/2" is an overlap showing two clips.
QStringList instructions(const VideoComposition& video) {
    QStringList parts;
    for (const VideoInstruction& instruction : video.instructions)
        parts << describe(instruction.timeRange) + "/" + QString::number(instruction.layers.size());
    return parts;
}

int firstTrack(const Composition& composition, TrackKind kind) {
    for (const CompositionTrack& track : composition.compositionTracks()) {
        if (track.kind == kind)
            return track.trackId;
    }
    // Zero stands for no track of that kind.
    return 0;
}

TEST(ClipLayouts, TransitionsOverlapTheClipsAndRampEachOverlap) {
    ZRVideoEditor editor;
    editor.clips = {clip("a", 3), clip("b", 3)};
    editor.clips[0].transitionIndex = 1;
    editor.buildCompositionForClips();
    ASSERT_TRUE(editor.composition());
    // Two clips of 3 seconds share an overlap of 0.3, which leaves 5.7.
    EXPECT_EQ(number(editor.duration()), "5.7");
    const VideoComposition& video = editor.videoComposition();
    EXPECT_EQ(instructions(video), (QStringList{"0+2.7/1", "2.7+0.3/2", "3+2.7/1"}));
    EXPECT_EQ(video.renderSize, QSize(480, 480));
    const auto& overlap = video.instructions[1];
    // Halfway through the overlap from 2.7 to 3, each layer has moved half of the 480 width: the
    // outgoing one to -240, the incoming one from 480 to 240.
    const MediaTime middle = at(2.85);
    EXPECT_NEAR(overlap.layers[0].transform.valueAt(middle).tx, -240, 1); // the outgoing, on top, half gone
    EXPECT_NEAR(overlap.layers[1].transform.valueAt(middle).tx, 240, 1);
    // The incoming clip is at rest when the overlap ends, so the picture does not jump where the
    // next stretch begins.
    EXPECT_NEAR(overlap.layers[1].transform.valueAt(at(3.0)).tx, 0, 1e-6);

    // With every transition a cut, the clips follow each other without overlap.
    editor.clips[0].transitionIndex = 0;
    editor.buildCompositionForClips();
    EXPECT_EQ(number(editor.duration()), "6");
    // A cut still leaves a stretch of no length with two layers between the clips, so code that
    // walks the instructions must accept empty ranges.
    EXPECT_EQ(instructions(editor.videoComposition()), (QStringList{"0+3/1", "3+0/2", "3+3/1"}));

    // One clip: no transition at all.
    editor.clips = {clip("a", 3)};
    editor.clips[0].transitionIndex = 4;
    editor.buildCompositionForClips();
    // A transition set on a single clip has nothing to lead to and is ignored.
    EXPECT_EQ(instructions(editor.videoComposition()), QStringList{"0+3/1"});
}

TEST(ClipLayouts, ClipsShorterThanTheirOverlapsNeverGiveNegativeRanges) {
    ZRVideoEditor editor;
    // The 0.2 second clip can give only 0.1 to each neighbour. It runs from 1.9 to 2.1, overlaps
    // the first clip until 2 and the third from 2, and has a stretch of no length to itself. The
    // total is 2 + 0.2 + 2 - 0.1 - 0.1 = 4.
    editor.clips = {clip("a", 2), clip("b", 0.2), clip("c", 2), clip("d", 0)};
    for (auto& c : editor.clips)
        c.transitionIndex = 11;
    editor.buildCompositionForClips();
    for (const VideoInstruction& instruction : editor.videoComposition().instructions) {
        EXPECT_GE(instruction.timeRange.duration, MediaTime::zero()) << describe(instruction.timeRange).toStdString();
        EXPECT_GE(instruction.timeRange.start, MediaTime::zero());
    }
    // The empty clip takes no part; the short one overlaps its neighbours by half its length.
    EXPECT_EQ(instructions(editor.videoComposition()),
              (QStringList{"0+1.9/1", "1.9+0.1/2", "2+0/1", "2+0.1/2", "2.1+1.9/1"}));
    EXPECT_EQ(number(editor.duration()), "4");
}

TEST(TransitionRamps, EachKindMovesItsLayers) {
    const double w = 480;
    const double h = 480;
    // The two placements differ in kind so that mixing up the layers, or the order of placement
    // and movement, shows. Scaling and then shifting by -480 gives 2x - 480; the other order would
    // give 2x - 960.
    const AffineTransform f = AffineTransform::scaling(2, 2);
    const AffineTransform g = AffineTransform::translation(10, 0);
    const TimeRange range = span(1, 1);
    struct Case {
        std::uint32_t kind;
        AffineTransform fromStart, fromEnd, toStart, toEnd;
        double fromOpacityEnd;
    };
    const auto T = [](double x, double y) { return AffineTransform::translation(x, y); };
    // Kind 8 shrinks the outgoing clip to a hundredth, 4.8 wide, and shifts it by 0.99 * 480 =
    // 475.2 so that it ends in the bottom right corner; its end drops the clip's own placement.
    // Kind 9 grows the incoming clip from the middle: a shift of 0.495 * 480 = 237.6 centres a 4.8
    // wide picture on 240. Kind 11 moves nothing and fades the outgoing clip to zero.
    const Case cases[] = {
        {0, f, f, g, g, 1},
        {1, f, f.then(T(-w, 0)), g.then(T(w, 0)), g, 1},
        {4, f, f.then(T(0, h)), g.then(T(0, -h)), g, 1},
        {5, f, f.then(AffineTransform::rotation(-std::numbers::pi / 2)),
         g.then(AffineTransform::rotation(std::numbers::pi / 2)), g, 1},
        {8, f, AffineTransform::scaling(0.01, 0.01).then(T(0.99 * w, 0.99 * h)), g, g, 1},
        {9, f, f, g.then(AffineTransform::scaling(0.01, 0.01)).then(T(0.495 * w, 0.495 * h)), g, 1},
        {11, f, f, g, g, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        LayerInstruction from(1);
        LayerInstruction to(2);
        applyTransitionRamp(from, to, f, g, range, c.kind, w, h);
        // The range runs from 1 to 2 seconds, so these times read both ends of each ramp.
        EXPECT_EQ(from.transform.valueAt(at(1)), c.fromStart);
        EXPECT_EQ(from.transform.valueAt(at(2)), c.fromEnd);
        EXPECT_EQ(to.transform.valueAt(at(1)), c.toStart);
        EXPECT_EQ(to.transform.valueAt(at(2)), c.toEnd);
        EXPECT_DOUBLE_EQ(from.opacity.valueAt(at(2)), c.fromOpacityEnd);
    }
    LayerInstruction from(1);
    LayerInstruction to(2);
    applyTransitionRamp(from, to, f, g, range, 12, w, h);
    // A kind past the last known one sets no ramp, and both layers stay still and opaque as they
    // were.
    EXPECT_TRUE(from.transform.isConstant() && to.transform.isConstant() && from.opacity.isConstant());
    // With kind 9 the outgoing clip stays in place, so the growing one must lie above it; with 11
    // the fading clip must be on top to reveal the other.
    EXPECT_TRUE(incomingOnTop(3) && incomingOnTop(9) && !incomingOnTop(11) && !incomingOnTop(-1));
}

TEST(ClipLayouts, PlacesPortraitFootageAndMirrorsAfterThePlacement) {
    // Stored on its side, shown upright: covers the frame from its top-left corner.
    const ZRVideoComponentVideo portrait = clip("p", 2, QSize(1280, 720), kQuarterTurn);
    // Shown upright the clip is 720 by 1280, so covering a 480 square scales by 480/720. The
    // height becomes about 853.3, and what overhangs falls below the frame because the top edge is
    // kept.
    const AffineTransform place = clip_layouts::transformation(portrait.asset.get(), {480, 480});
    EXPECT_NEAR(place.map(QPointF(0, 720)).x(), 0, 1e-6);
    EXPECT_NEAR(place.map(QPointF(0, 0)).x(), 480, 1e-6);
    EXPECT_NEAR(place.map(QPointF(1280, 0)).y(), 1280 * 480.0 / 720, 1e-6);
    // After a quarter turn a alone is near zero, so the scale has to be read from a and b
    // together.
    EXPECT_NEAR(std::hypot(place.a, place.b), 480.0 / 720, 1e-9);

    // A mirrored clip of the straight layout keeps its placement's scale.
    ZRVideoEditor editor;
    editor.clips = {portrait};
    editor.clips[0].needFlip = true;
    editor.buildSimpleCompositionForClips();
    const AffineTransform shown = editor.videoComposition().instructions.at(0).layers.at(0).transform.valueAt(at(0));
    // The mirror comes after the placement. Put before it, it would flip the stored x axis, which
    // is shown as the vertical one, and turn the picture upside down.
    EXPECT_EQ(shown, place.then(clip_layouts::mirror({480, 480})));
    EXPECT_NEAR(shown.map(QPointF(0, 720)).x(), 480, 1e-6);
    // And so does the transition layout, in a stretch that is not a transition.
    editor.buildCompositionForClips();
    // With one clip the first stretch has no overlap, so both layouts must agree there.
    EXPECT_EQ(editor.videoComposition().instructions.at(0).layers.at(0).transform.valueAt(at(0)), shown);

    // A custom placement wins over the aspect fill.
    editor.clips[0].customTransformString = AffineTransform::translation(5, 6).toString();
    // The flip is switched off so that the result is the custom transform alone.
    editor.clips[0].needFlip = false;
    editor.buildSimpleCompositionForClips();
    EXPECT_EQ(editor.videoComposition().instructions.at(0).layers.at(0).transform.valueAt(at(0)),
              AffineTransform::translation(5, 6));
}

TEST(ClipLayouts, EffectiveRangesFollowThePlayRateAndFallBackToTheWholeClip) {
    ZRVideoComponentVideo c = clip("a", 10);
    c.clipTimeRange = span(2, 4);
    c.playRate = 2;
    // Start and length are both divided by the rate: 2/2 = 1 and 4/2 = 2.
    EXPECT_EQ(describe(clip_layouts::effectiveRange(c)), "1+2");
    c.playRate = 0; // no rate: the range as it is
    EXPECT_EQ(describe(clip_layouts::effectiveRange(c)), "2+4");
    // The rate is still zero here, so the whole clip comes back undivided.
    c.clipTimeRange = TimeRange::invalid();
    EXPECT_EQ(describe(clip_layouts::effectiveRange(c)), "0+10");
}

TEST(ClipLayouts, TheSmartLayoutTrimsWithoutReadingAgainAndForgetsOnEveryOtherChange) {
    ZRVideoEditor editor;
    editor.clips = {clip("a", 4), clip("b", 6)};
    editor.clips[0].clipTimeRange = span(1, 2);
    editor.clips[1].clipTimeRange = span(0, 3);
    editor.buildSmartCompositionForClips();
    ASSERT_TRUE(editor.smartComposition());
    EXPECT_TRUE(editor.smartLoaded());
    // The trims leave 2 + 3 = 5 seconds, while the layout of the whole files stays at 4 + 6 = 10
    // so that later trims can start from it.
    EXPECT_EQ(number(editor.duration()), "5");
    EXPECT_EQ(number(editor.composition()->duration()), "10"); // the untrimmed one stays
    const Composition& trimmed = *editor.smartComposition();
    EXPECT_EQ(describe(trimmed, firstTrack(trimmed, TrackKind::Video)), "a 1+2 @0 | b 0+3 @2");
    EXPECT_EQ(number(editor.playingComposition()->duration()), "5"); // what plays and exports is the trimmed one

    // A straight build is what plays and exports now; a smart build after it lays the files out again.
    editor.buildSimpleCompositionForClips();
    // The straight build drops the trimmed composition, which would otherwise go on being played
    // in its place.
    EXPECT_FALSE(editor.smartComposition());
    EXPECT_FALSE(editor.smartLoaded());
    EXPECT_EQ(number(editor.duration()), "5");
    // The new second at the front moves the other clips to 1 and 3, which a trim of the earlier
    // layout could not produce.
    editor.insertClipAt(0, clip("c", 1));
    editor.buildSmartCompositionForClips();
    const Composition& again = *editor.smartComposition();
    EXPECT_EQ(describe(again, firstTrack(again, TrackKind::Video)), "c 0+1 @0 | a 1+2 @1 | b 0+3 @3");

    // Even a list changed behind the editor's back is laid again rather than trimmed wrongly.
    std::swap(editor.clips[0], editor.clips[2]);
    editor.buildSmartCompositionForClips();
    const Composition& swapped = *editor.smartComposition();
    EXPECT_EQ(describe(swapped, firstTrack(swapped, TrackKind::Video)), "b 0+3 @0 | a 1+2 @3 | c 0+1 @5");
}

TEST(ClipLayouts, TimeJumpsAndSpecialClipsReplaceTheClipsOnlyWhenWhole) {
    ZRVideoEditor editor;
    editor.clips = {clip("a", 4), clip("b", 6)};
    editor.clips[0].customTransformString = AffineTransform::translation(1, 1).toString();
    // The arguments are the clip, the stretch and whether it is muted. Pieces keep the order of
    // the calls, so clip 1 comes first in the list.
    editor.arrangeClipWithIndex(1, span(4, 2), true);
    editor.arrangeClipWithIndex(0, span(1, 2), false);
    ZRVideoEditor::Clips list = editor.getAllClips();
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(describe(list[0].clipTimeRange), "4+2");
    EXPECT_TRUE(list[0].muteAudio);
    EXPECT_EQ(list[1].asset, editor.clips[0].asset);
    // A piece shares its clip's asset but does not take over the custom placement.
    EXPECT_TRUE(list[1].customTransformString.isEmpty());

    editor.arrangeClipWithIndex(0, TimeRange::invalid(), false); // stops the list
    // One invalid piece brings back the editor's own clips instead of the valid part of the list.
    // Both lists have two entries, so it is the name "a" in front that tells them apart.
    EXPECT_EQ(editor.getAllClips().size(), 2U);
    EXPECT_EQ(editor.getAllClips()[0].originalFileName, "a");
    // The list holds three entries, so -1 and 3 both fall outside it and are ignored.
    editor.replaceTimeJumpConfigAt(-1, "x.mp4");
    editor.replaceTimeJumpConfigAt(3, "x.mp4");
    EXPECT_TRUE(std::holds_alternative<TimeJumpPiece>(editor.timeJumpArray()[2]));

    // Clearing removes the invalid piece too, so the next piece makes a whole list again.
    editor.clearArrangedClips();
    editor.arrangeClipWithIndex(1, span(0, 2), false);
    editor.buildSimpleCompositionForClips();
    EXPECT_EQ(number(editor.duration()), "2");
    EXPECT_EQ(describe(*editor.composition(), firstTrack(*editor.composition(), TrackKind::Video)), "b 0+2 @0");
}

TEST(ClipListEditing, EditsTheListAndSelectsOneStretch) {
    ZRVideoEditor editor;
    editor.clips = {clip("a", 4), clip("b", 4), clip("c", 4)};
    const auto names = [&] {
        QStringList list;
        for (const auto& c : editor.clips)
            list << c.originalFileName;
        return list.join("");
    };
    editor.buildSmartCompositionForClips();
    // Index 3 is outside three clips, so nothing changes and the kept layout stays usable.
    editor.exchangeClipAtIndex(0, 3);
    EXPECT_TRUE(editor.smartLoaded());
    // The first call is out of range and does nothing; the second copies "c", and that change
    // drops the layout.
    editor.duplicateClipAt(3);
    editor.duplicateClipAt(2);
    EXPECT_EQ(names(), "abcc");
    EXPECT_FALSE(editor.smartLoaded());
    // The copy carries no measured sizes, so its size is taken from the asset when asked.
    EXPECT_TRUE(editor.clips[3].normalSize.isEmpty());
    EXPECT_EQ(editor.clips[3].getAssetSize(), QSizeF(480, 480));
    // The copy goes before the order is reversed, so three clips are turned round.
    editor.removeClipAt(3);
    editor.setEditorReversePlay(true);
    // Reverse play turns the list round as well as marking the clips, and switching it off
    // restores the order.
    EXPECT_EQ(names(), "cba");
    EXPECT_TRUE(editor.clips[1].reversePlay);
    editor.setEditorReversePlay(false);
    EXPECT_EQ(names(), "abc");
    editor.setEditorPlayRate(0.5);
    EXPECT_EQ(editor.clips[2].playRate, 0.5);

    struct Case {
        TimeRange range;
        const char* ranges;
        const char* selected;
    };
    // The range runs along the joined clips, 4 seconds each. From 3 for 6 seconds takes the last
    // second of the first, the whole second and one second of the third. Clips outside the range
    // get an empty one. A range past the end selects nothing, and one from 10 for 5 is cut at 12,
    // leaving 2 seconds.
    const Case cases[] = {
        {span(3, 6), "3+1 0+4 0+1", "3+6"},
        {span(5, 2), "0+0 1+2 0+0", "5+2"},
        {span(13, 2), "0+0 0+0 0+0", "0+0"},
        {span(10, 5), "0+0 0+0 2+2", "10+2"},
    };
    for (const Case& c : cases) {
        // The clips are not reset between cases, so each call has to replace the earlier selection
        // completely.
        editor.setTimeRangeForClips(c.range);
        QStringList ranges;
        for (const auto& clip : editor.clips)
            ranges << describe(clip.clipTimeRange);
        EXPECT_EQ(ranges.join(" "), c.ranges);
        // The selection is worked out again from the clips' ranges: 1 + 4 + 1 gives the 6 seconds
        // of the first case.
        EXPECT_EQ(describe(editor.getTimeRangeForClips()), c.selected);
    }
    // The total counts whole clips, whatever the last selection or the play rate of 0.5.
    EXPECT_EQ(number(editor.getTotalDurationForClips()), "12");
}

} // namespace
