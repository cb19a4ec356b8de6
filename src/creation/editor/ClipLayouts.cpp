/*
 * Turns a clip list into a composition, which holds the media on its tracks, and a video
 * composition, whose instructions place the picture over each stretch of time. The builders walk
 * the clips with a running cursor: insert at the cursor, add an instruction for the same stretch,
 * advance. Picture and placement therefore agree only while both come from the same range and
 * cursor. smartFull and smartTrim are a pair: the first lays whole assets, the second cuts a copy
 * down, so both need the same clips in the same order.
 */
#include "creation/editor/ClipLayouts.h"

#include "creation/editor/TransitionRamps.h"
#include "creation/export/ZRVideoTool.h"

using namespace media_edit;

namespace clip_layouts {

namespace {

// One frame lasts 1/30 s, so the layouts ask for 30 frames a second.
const MediaTime kFrame{1, 30};

std::optional<AssetTrack> firstTrack(const ZRVideoComponentVideo& clip, TrackKind kind) {
    if (!clip.asset)
        return std::nullopt;
    const auto tracks = clip.asset->tracks(kind);
    if (tracks.empty())
        return std::nullopt;
    return tracks.front();
}

// Returns false and inserts nothing when the clip has no asset or no track of this kind. The check
// on source must come first, because it also guards the dereference of clip.asset.
bool insert(Composition& composition, int track, const TimeRange& range, const ZRVideoComponentVideo& clip,
            TrackKind kind, MediaTime at) {
    const auto source = firstTrack(clip, kind);
    return source && composition.insertTimeRange(track, range, *clip.asset, source->trackId, at);
}

VideoComposition emptyVideoComposition(QSizeF videoSize) {
    VideoComposition video;
    video.renderSize = videoSize.toSize();
    video.frameDuration = kFrame;
    return video;
}

// An instruction with one layer whose transform is set once, at the start of the range, so the
// picture stands still throughout.
VideoInstruction single(const TimeRange& range, int track, const AffineTransform& transform) {
    LayerInstruction layer(track);
    layer.transform.setValue(transform, range.start);
    VideoInstruction instruction;
    instruction.timeRange = range;
    instruction.layers.push_back(std::move(layer));
    return instruction;
}

} // namespace

// For example, a range starting at 4 s and lasting 6 s at play rate 2 becomes a start of 2 s and a
// length of 3 s. A play rate of zero or less leaves the range undivided.
TimeRange effectiveRange(const ZRVideoComponentVideo& clip) {
    TimeRange range = clip.clipTimeRange;
    const MediaTime whole = clip.assetDuration();
    if (clip.playRate > 0 && range.isValid()) {
        // The quotient is kept in the asset's own time scale; 600 steps in when the asset's length
        // is not a number.
        const std::int32_t scale = whole.isNumeric() ? whole.scale() : 600;
        range = {MediaTime::fromSeconds(range.start.seconds() / clip.playRate, scale),
                 MediaTime::fromSeconds(range.duration.seconds() / clip.playRate, scale)};
    }
    // Tested after the division, so a range that was invalid from the start and one that became so
    // both fall back to the whole asset.
    if (!range.isValid())
        range = {MediaTime::zero(), whole};
    return range;
}

AffineTransform transformation(const Asset* asset, QSizeF videoSize) {
    return ZRVideoTool::buildTransformFor(asset, videoSize);
}

// A custom transform that cannot be parsed is passed over without an error and the aspect fill is
// used.
AffineTransform placement(const ZRVideoComponentVideo& clip, QSizeF videoSize) {
    if (!clip.customTransformString.isEmpty()) {
        if (const auto custom = AffineTransform::fromString(clip.customTransformString))
            return *custom;
    }
    return transformation(clip.asset.get(), videoSize);
}

// Maps x to width - x: in a frame 480 wide, 100 goes to 380. The shift has to follow the flip,
// which alone would leave the picture to the left of the frame.
AffineTransform mirror(QSizeF videoSize) {
    return AffineTransform::scaling(-1, 1).then(AffineTransform::translation(videoSize.width(), 0));
}

Layout withTransitions(const Clips& all, const Options& options) {
    // A clip with nothing to play takes no part, and no overlap is longer than half of either clip beside it, so
    // no range ever comes out negative.
    Clips clips;
    // From here on only the filtered list may be indexed, as ranges, overlaps and the instruction
    // lists all follow its order.
    for (const ZRVideoComponentVideo& clip : all) {
        if (effectiveRange(clip).duration > MediaTime::zero())
            clips.push_back(clip);
    }
    Layout layout;
    Composition& composition = layout.composition;
    const int video[2] = {composition.addTrack(TrackKind::Video), composition.addTrack(TrackKind::Video)};
    const int sound[2] = {composition.addTrack(TrackKind::Audio), composition.addTrack(TrackKind::Audio)};
    layout.clipSoundTracks = {sound[0], sound[1]};
    layout.videoComposition = emptyVideoComposition(options.videoSize);

    // With transitions off the overlap is zero and the same code lays the clips end to end.
    const MediaTime length = options.transitions ? kTransitionLength : MediaTime(0, 44'100);
    std::vector<TimeRange> ranges;
    for (const ZRVideoComponentVideo& clip : clips)
        ranges.push_back(effectiveRange(clip));
    std::vector<MediaTime> overlaps;
    // Written as i + 1 < size because size() - 1 would wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < clips.size(); ++i) {
        // The half also keeps clips i and i + 2, which share a track, from colliding: the two
        // overlaps of the clip between them never add up to more than its length. A middle clip of
        // 0.4 s gives at most 0.2 s to each side.
        const MediaTime half = MediaTime::fromSeconds(
            std::min(ranges[i].duration.seconds(), ranges[i + 1].duration.seconds()) / 2, 44'100);
        overlaps.push_back(min(length, half));
    }

    std::vector<TimeRange> passThrough;
    std::vector<TimeRange> transition;
    MediaTime cursor = MediaTime::zero();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const ZRVideoComponentVideo& clip = clips[i];
        const TimeRange& r = ranges[i];
        // Even clips go to the first track and odd ones to the second, so overlapping neighbours
        // are on different tracks. A clip without picture or sound still moves the cursor, which
        // keeps later clips in time.
        if (clip.hasVideo())
            insert(composition, video[i % 2], r, clip, TrackKind::Video, cursor);
        if (options.clipSound && !clip.muteAudio)
            insert(composition, sound[i % 2], r, clip, TrackKind::Audio, cursor);
        const MediaTime before = i > 0 ? overlaps[i - 1] : MediaTime::zero();
        const MediaTime after = i + 1 < clips.size() ? overlaps[i] : MediaTime::zero();
        // The overlap with the clip before is already covered by that clip's transition, so this
        // stretch starts after it and stops short of the next one.
        passThrough.push_back({cursor + before, r.duration - before - after});
        // Steps back by the overlap, so the next clip starts while this one is still playing.
        cursor = cursor + r.duration - after;
        transition.push_back({cursor, after});
    }

    for (std::size_t n = 0; n < clips.size(); ++n) {
        const ZRVideoComponentVideo& clip = clips[n];
        const AffineTransform place = placement(clip, options.videoSize);
        layout.videoComposition.instructions.push_back(
            single(passThrough[n], video[n % 2], clip.needFlip ? place.then(mirror(options.videoSize)) : place));
        // The last clip has nothing to hand over to; its transition entry has no length and is not
        // used.
        if (n + 1 == clips.size())
            continue;
        LayerInstruction outgoing(video[n % 2]);
        LayerInstruction incoming(video[(n + 1) % 2]);
        VideoInstruction instruction;
        instruction.timeRange = transition[n];
        if (transition[n].duration > MediaTime::zero()) {
            // The outgoing clip's transitionIndex picks the effect. The ramps have to be set
            // before the layers are moved into the instruction below.
            applyTransitionRamp(outgoing, incoming, place, placement(clips[n + 1], options.videoSize), transition[n],
                                static_cast<std::uint32_t>(clip.transitionIndex), options.videoSize.width(),
                                options.videoSize.height());
        }
        // The first layer in the list is the upper one, so the order decides which clip covers the
        // other during the overlap.
        if (transition[n].duration > MediaTime::zero() && incomingOnTop(clip.transitionIndex)) {
            instruction.layers.push_back(std::move(incoming));
            instruction.layers.push_back(std::move(outgoing));
        } else {
            instruction.layers.push_back(std::move(outgoing));
            instruction.layers.push_back(std::move(incoming));
        }
        layout.videoComposition.instructions.push_back(std::move(instruction));
    }
    return layout;
}

// The cursor advances by the whole effective range, so nothing overlaps and one track of each kind
// is enough.
Layout straight(const Clips& clips, const Options& options) {
    Layout layout;
    Composition& composition = layout.composition;
    const int video = composition.addTrack(TrackKind::Video);
    const int sound = composition.addTrack(TrackKind::Audio);
    layout.clipSoundTracks = {sound};
    layout.videoComposition = emptyVideoComposition(options.videoSize);
    MediaTime cursor = MediaTime::zero();
    for (const ZRVideoComponentVideo& clip : clips) {
        const TimeRange r = effectiveRange(clip);
        if (clip.hasVideo())
            insert(composition, video, r, clip, TrackKind::Video, cursor);
        if (options.clipSound && !clip.muteAudio)
            insert(composition, sound, r, clip, TrackKind::Audio, cursor);
        // A mirrored clip keeps its placement and is mirrored after it.
        const AffineTransform place = placement(clip, options.videoSize);
        layout.videoComposition.instructions.push_back(
            single({cursor, r.duration}, video, clip.needFlip ? place.then(mirror(options.videoSize)) : place));
        cursor += r.duration;
    }
    return layout;
}

// Clip ranges are ignored on purpose of the later cut: smartTrim takes them out of the result.
// Tracks already in the composition are reused, and a missing kind is added.
void smartFull(Composition& composition, const Clips& clips, const Options& options) {
    const auto first = [&](TrackKind kind) {
        for (const CompositionTrack& track : composition.compositionTracks()) {
            if (track.kind == kind)
                return track.trackId;
        }
        return composition.addTrack(kind);
    };
    const int video = first(TrackKind::Video);
    const int sound = first(TrackKind::Audio);
    MediaTime cursor = MediaTime::zero();
    for (const ZRVideoComponentVideo& clip : clips) {
        const TimeRange whole{MediaTime::zero(), clip.assetDuration()};
        if (clip.hasVideo())
            insert(composition, video, whole, clip, TrackKind::Video, cursor);
        if (options.clipSound && !clip.muteAudio)
            insert(composition, sound, whole, clip, TrackKind::Audio, cursor);
        cursor += whole.duration;
    }
}

// Works on a copy, so the full composition can be trimmed again with other ranges. Take a 10 s
// clip playing 2 to 5 s, then a 4 s clip: removing 2 s at 0 and 5 s at 3 s leaves the second clip
// starting at 3 s.
Layout smartTrim(const Composition& full, const Clips& clips, const Options& options) {
    Layout layout{full, emptyVideoComposition(options.videoSize), {}};
    Composition& composition = layout.composition;
    MediaTime compositionCursor = MediaTime::zero();
    MediaTime resultCursor = MediaTime::zero();
    std::vector<TimeRange> ranges;
    for (const ZRVideoComponentVideo& clip : clips) {
        const MediaTime whole = clip.assetDuration();
        TimeRange r = clip.clipTimeRange;
        if (!r.isValid())
            r = {MediaTime::zero(), whole};
        // At the top of each round the cursor stands where this clip's whole asset begins. Cutting
        // the head first brings the kept part to the cursor; the tail is then cut right behind it,
        // and the next asset closes up.
        if (r.start > MediaTime::zero())
            composition.removeTimeRange({compositionCursor, r.start});
        compositionCursor += r.duration;
        const MediaTime rest = whole - r.end();
        if (rest > MediaTime::zero())
            composition.removeTimeRange({compositionCursor, rest});
        ranges.push_back({resultCursor, r.duration});
        resultCursor += r.duration;
    }
    // 0 stands for no video track found yet; the first track of each kind is taken, the same
    // choice smartFull makes.
    int video = 0;
    for (const CompositionTrack& track : composition.compositionTracks()) {
        if (track.kind == TrackKind::Video && video == 0)
            video = track.trackId;
        if (track.kind == TrackKind::Audio && layout.clipSoundTracks.empty())
            layout.clipSoundTracks.push_back(track.trackId);
    }
    for (std::size_t i = 0; i < clips.size(); ++i)
        layout.videoComposition.instructions.push_back(
            single(ranges[i], video, placement(clips[i], options.videoSize)));
    return layout;
}

// The times come from the segments themselves and not from the clips' ranges, so the instructions
// match what the track really holds.
VideoComposition videoCompositionFor(const Composition& composition, const Clips& clips, QSizeF videoSize) {
    VideoComposition video = emptyVideoComposition(videoSize);
    const CompositionTrack* track = nullptr;
    for (const CompositionTrack& candidate : composition.compositionTracks()) {
        if (candidate.kind == TrackKind::Video) {
            track = &candidate;
            break;
        }
    }
    if (!track)
        return video;
    // Gaps are not clips; a track with fewer pieces than clips places the clips it has.
    std::vector<const CompositionSegment*> pieces;
    for (const CompositionSegment& segment : track->segments) {
        if (!segment.isGap())
            pieces.push_back(&segment);
    }
    for (std::size_t i = 0; i < clips.size() && i < pieces.size(); ++i)
        video.instructions.push_back(single(pieces[i]->targetRange, track->trackId, placement(clips[i], videoSize)));
    return video;
}

// Mute flags, custom placements and mirroring play no part here. The effective range still
// applies, so trims and play rates do count.
PlayerItem normalPlayerItem(const Clips& clips, QSizeF videoSize) {
    auto composition = std::make_shared<Composition>();
    const int video = composition->addTrack(TrackKind::Video);
    const int sound = composition->addTrack(TrackKind::Audio);
    VideoComposition videoComposition = emptyVideoComposition(videoSize);
    MediaTime cursor = MediaTime::zero();
    for (const ZRVideoComponentVideo& clip : clips) {
        const TimeRange r = effectiveRange(clip);
        insert(*composition, video, r, clip, TrackKind::Video, cursor);
        insert(*composition, sound, r, clip, TrackKind::Audio, cursor);
        videoComposition.instructions.push_back(single({cursor, r.duration}, video, clip.preferredTransform));
        cursor += r.duration;
    }
    return {composition, std::move(videoComposition), std::nullopt};
}

} // namespace clip_layouts
