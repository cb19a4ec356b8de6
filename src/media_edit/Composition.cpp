/*
 * Edits tracks held as sorted, back-to-back lists of segments, and answers which source time lies
 * under a composition time. A range edit cuts the touched segments with splitAt(), moves what
 * follows and ends in tidy(), in that order, because the index searches count on boundaries lying
 * exactly at the edit's edges. Sources are first turned by piecesOf() into segments counted from
 * zero, so inserting a composition leaves file segments behind, not a reference to that
 * composition. Speed is not stored: it is the ratio of a segment's source length to its target
 * length.
 */
#include "media_edit/Composition.h"

#include <algorithm>
#include <cmath>

namespace media_edit {

namespace {

using Wide = __int128;

/// x times num / den, in the given scale, rounded: how far into a source a point of a scaled segment lies.
MediaTime scaled(MediaTime x, MediaTime num, MediaTime den, std::int32_t scale) {
    // Equal lengths need no ratio, so this path stays clear of the floating-point step below.
    if (num == den)
        return x.convertScale(scale);
    // x.v/x.s * (n.v/n.s) / (d.v/d.s) * scale
    const Wide top = Wide(x.value()) * num.value() * den.scale();
    // The three fractions are folded into one, in 128 bits because a product of three values can
    // pass 64. Half a second (300/600) into a segment that fits 1200/600 of source into 600/600
    // gives 216,000,000 over 216,000,000, so 1 s, or 600 ticks at scale 600.
    const Wide bottom = Wide(x.scale()) * num.scale() * den.value();
    if (bottom == 0)
        return MediaTime::invalid();
    const long double value = static_cast<long double>(top) * scale / static_cast<long double>(bottom);
    return {static_cast<std::int64_t>(std::llround(value)), scale};
}

// The finer of the two scales, and at least 600 ticks a second, so that coarse inputs do not force
// a proportional time onto a coarse grid: 30 and 25 give 600, 44100 and 600 give 44100.
std::int32_t fineScale(MediaTime a, MediaTime b) {
    return std::max({a.scale(), b.scale(), 600});
}

MediaTime sourceAt(const CompositionSegment& segment, MediaTime target) {
    return segment.sourceTimeAt(target);
}

/// Makes a segment boundary at the time, when it falls inside a segment.
void splitAt(CompositionTrack& track, MediaTime at) {
    for (std::size_t i = 0; i < track.segments.size(); ++i) {
        CompositionSegment& segment = track.segments[i];
        const TimeRange target = segment.targetRange;
        // A time on an existing edge needs no cut, and cutting there would make an empty segment.
        if (at <= target.start || at >= target.end())
            continue;
        CompositionSegment tail = segment;
        // Taken before either range changes, since sourceTimeAt() works from the proportion of the
        // whole segment.
        const MediaTime sourceSplit = segment.isGap() ? MediaTime::invalid() : sourceAt(segment, at);
        segment.targetRange = TimeRange::fromStartEnd(target.start, at);
        tail.targetRange = TimeRange::fromStartEnd(at, target.end());
        if (!segment.isGap()) {
            const MediaTime sourceEnd = segment.sourceRange.end();
            segment.sourceRange = TimeRange::fromStartEnd(segment.sourceRange.start, sourceSplit);
            // Both halves meet at the same source point, so nothing is repeated or lost and the
            // speed stays. Target 0-4 s showing source 10-18 s, cut at 1 s, gives 0-1 s from 10-12
            // s and 1-4 s from 12-18 s.
            tail.sourceRange = TimeRange::fromStartEnd(sourceSplit, sourceEnd);
        }
        // The insertion may move the segments in memory, so the reference must not be used after
        // it; no other segment can contain the time, so the search ends here.
        track.segments.insert(track.segments.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
        return;
    }
}

/// The index of the first segment that starts at or after the time.
std::size_t firstFrom(const CompositionTrack& track, MediaTime at) {
    std::size_t i = 0;
    // Yields the segment count when nothing starts that late, which still works as an insertion
    // point at the end.
    while (i < track.segments.size() && track.segments[i].targetRange.start < at)
        ++i;
    return i;
}

// Moves places in the composition and leaves source ranges alone; a negative amount closes a hole.
void shiftFrom(CompositionTrack& track, std::size_t index, MediaTime by) {
    for (std::size_t i = index; i < track.segments.size(); ++i)
        track.segments[i].targetRange.start += by;
}

/// Joins neighbouring gaps and drops gaps at the end, so that the track ends with its last media.
void tidy(CompositionTrack& track) {
    std::vector<CompositionSegment> kept;
    for (CompositionSegment& segment : track.segments) {
        if (segment.targetRange.duration <= MediaTime::zero())
            continue;
        // Neighbours touch, so adding the lengths is enough to cover both gaps.
        if (segment.isGap() && !kept.empty() && kept.back().isGap())
            kept.back().targetRange.duration += segment.targetRange.duration;
        else
            kept.push_back(std::move(segment));
    }
    while (!kept.empty() && kept.back().isGap())
        kept.pop_back();
    track.segments = std::move(kept);
}

CompositionSegment gap(MediaTime start, MediaTime duration) {
    CompositionSegment segment;
    segment.targetRange = {start, duration};
    return segment;
}

/// The source's track over the range, as segments placed from time 0: files where it has media, gaps elsewhere.
std::vector<CompositionSegment> piecesOf(const Asset& source, int trackId, const TimeRange& range) {
    // Pieces are cut in the source's own time, and place() moves them to count from the range's
    // start. An empty result means an unknown track or kind of asset; a known track without media
    // in the range comes back as a gap instead.
    std::vector<CompositionSegment> pieces;
    const auto place = [&](CompositionSegment segment) {
        segment.targetRange.start = segment.targetRange.start - range.start;
        pieces.push_back(std::move(segment));
    };
    if (const auto* file = dynamic_cast<const FileAsset*>(&source)) {
        const std::optional<AssetTrack> track = file->track(trackId);
        if (!track)
            return {};
        const TimeRange media = range.intersection(track->timeRange);
        if (!media.isEmpty()) {
            CompositionSegment segment;
            // The segment shares ownership of the file, which must therefore already be held by a
            // shared_ptr.
            segment.source = file->shared_from_this();
            segment.sourceTrackId = trackId;
            segment.sourceRange = media;
            segment.targetRange = media;
            place(segment);
        }
    } else if (const auto* composition = dynamic_cast<const Composition*>(&source)) {
        const CompositionTrack* track = composition->compositionTrack(trackId);
        if (!track)
            return {};
        for (const CompositionSegment& segment : track->segments) {
            const TimeRange overlap = range.intersection(segment.targetRange);
            if (overlap.isEmpty())
                continue;
            CompositionSegment piece = segment;
            piece.targetRange = overlap;
            // A partly covered segment keeps its speed, because both ends are mapped in
            // proportion. Target 2-6 s from source 0-8 s, overlapped at 3-5 s, takes source 2-6 s.
            if (!segment.isGap())
                piece.sourceRange =
                    TimeRange::fromStartEnd(sourceAt(segment, overlap.start), sourceAt(segment, overlap.end()));
            place(piece);
        }
    } else {
        return {};
    }
    // Gaps wherever the source track has nothing, so the piece lasts the whole range.
    std::vector<CompositionSegment> filled;
    // The cursor marks how far the range is covered. In a 10 s range with media at 2-5 s, it adds
    // a gap at 0-2 s, the piece, and a gap at 5-10 s.
    MediaTime cursor = MediaTime::zero();
    for (CompositionSegment& piece : pieces) {
        if (piece.targetRange.start > cursor)
            filled.push_back(gap(cursor, piece.targetRange.start - cursor));
        cursor = piece.targetRange.end();
        filled.push_back(std::move(piece));
    }
    if (cursor < range.duration)
        filled.push_back(gap(cursor, range.duration - cursor));
    return filled;
}

} // namespace

MediaTime CompositionSegment::sourceTimeAt(MediaTime target) const {
    const MediaTime into = target - targetRange.start;
    // At normal speed plain addition keeps the time exact, with no rounding to a tick.
    if (sourceRange.duration == targetRange.duration)
        return sourceRange.start + into;
    const std::int32_t scale = fineScale(sourceRange.start, sourceRange.duration);
    return sourceRange.start + scaled(into, sourceRange.duration, targetRange.duration, scale);
}

const CompositionSegment* CompositionTrack::segmentAt(MediaTime time) const {
    // The search needs segments sorted by end time. An end is exclusive: between 0-5 s and 5-8 s,
    // the time 5 s finds the second.
    const auto found =
        std::upper_bound(segments.begin(), segments.end(), time,
                         [](MediaTime t, const CompositionSegment& s) { return t < s.targetRange.end(); });
    return found != segments.end() && found->targetRange.contains(time) ? &*found : nullptr;
}

MediaTime CompositionTrack::end() const {
    return segments.empty() ? MediaTime::zero() : segments.back().targetRange.end();
}

Composition::Composition() : identity_(nextAssetIdentity()) {}

MediaTime Composition::duration() const {
    MediaTime longest = MediaTime::zero();
    for (const CompositionTrack& track : tracks_)
        longest = max(longest, track.end());
    return longest;
}

std::vector<AssetTrack> Composition::tracks() const {
    std::vector<AssetTrack> described;
    for (const CompositionTrack& track : tracks_) {
        AssetTrack info;
        info.trackId = track.trackId;
        info.kind = track.kind;
        info.timeRange = {MediaTime::zero(), track.end()};
        info.naturalSize = track.naturalSize;
        info.preferredTransform = track.preferredTransform;
        for (const CompositionSegment& segment : track.segments) {
            if (segment.isGap())
                continue;
            // The first segment with media speaks for the whole track; a size set on the track
            // itself comes before the source's.
            if (const std::optional<AssetTrack> source = segment.source->track(segment.sourceTrackId)) {
                if (info.naturalSize.isEmpty())
                    info.naturalSize = source->naturalSize;
                info.nominalFrameRate = source->nominalFrameRate;
                info.sampleRate = source->sampleRate;
                info.channels = source->channels;
            }
            break;
        }
        described.push_back(info);
    }
    return described;
}

int Composition::addTrack(TrackKind kind, int preferredId) {
    int id = preferredId;
    if (id <= 0 || compositionTrack(id)) {
        id = 1;
        // Counts on from the largest id in use rather than filling holes: tracks 1 and 5 lead to
        // 6.
        for (const CompositionTrack& track : tracks_)
            id = std::max(id, track.trackId + 1);
    }
    CompositionTrack track;
    track.trackId = id;
    track.kind = kind;
    // Growing the vector can move the tracks, so pointers from compositionTrack() must not be kept
    // across this call.
    tracks_.push_back(track);
    return id;
}

bool Composition::removeTrack(int trackId) {
    const auto found = std::find_if(tracks_.begin(), tracks_.end(),
                                    [trackId](const CompositionTrack& track) { return track.trackId == trackId; });
    if (found == tracks_.end())
        return false;
    tracks_.erase(found);
    return true;
}

const CompositionTrack* Composition::compositionTrack(int trackId) const {
    for (const CompositionTrack& track : tracks_)
        if (track.trackId == trackId)
            return &track;
    return nullptr;
}

CompositionTrack* Composition::mutableTrack(int trackId) {
    // The cast is sound because this method is not const, so the tracks it reaches are not either.
    return const_cast<CompositionTrack*>(compositionTrack(trackId));
}

void Composition::setPreferredTransform(int trackId, const AffineTransform& transform) {
    if (CompositionTrack* track = mutableTrack(trackId))
        track->preferredTransform = transform;
}

QSize Composition::naturalSize() const {
    if (!naturalSize_.isEmpty())
        return naturalSize_;
    for (const AssetTrack& track : tracks(TrackKind::Video))
        if (!track.naturalSize.isEmpty())
            return track.naturalSize;
    return {};
}

bool Composition::insertTimeRange(int trackId, const TimeRange& range, const Asset& source, int sourceTrackId,
                                  MediaTime at) {
    CompositionTrack* track = mutableTrack(trackId);
    const std::optional<AssetTrack> sourceTrack = source.track(sourceTrackId);
    // All the checks come before the first change to the track, which is what keeps a refused
    // insert from leaving half an edit.
    if (!track || !sourceTrack || sourceTrack->kind != track->kind || !at.isNumeric() || at < MediaTime::zero())
        return false;
    const TimeRange wanted = range.intersection({MediaTime::zero(), source.duration()});
    if (wanted.isEmpty())
        return false;
    // The pieces are copies made before the track changes, so a composition can be inserted into
    // itself.
    std::vector<CompositionSegment> pieces = piecesOf(source, sourceTrackId, wanted);
    if (pieces.empty())
        return false;

    if (at > track->end())
        track->segments.push_back(gap(track->end(), at - track->end()));
    // The cut must come before the search: it makes the tail of a straddled segment start exactly
    // at the time, so it moves on. A 0-10 s track given 3 s at 4 s becomes 0-4 s, the new 4-7 s,
    // and 7-13 s.
    splitAt(*track, at);
    const std::size_t index = firstFrom(*track, at);
    shiftFrom(*track, index, wanted.duration);
    for (CompositionSegment& piece : pieces)
        piece.targetRange.start += at;
    track->segments.insert(track->segments.begin() + static_cast<std::ptrdiff_t>(index), pieces.begin(), pieces.end());
    // If the pieces were nothing but gaps at the track's end, they are dropped here and the insert
    // still returns true.
    tidy(*track);
    return true;
}

bool Composition::insertTimeRange(const TimeRange& range, const Asset& source, MediaTime at) {
    const std::vector<AssetTrack> sourceTracks = source.tracks();
    if (sourceTracks.empty())
        return false;
    // The work is done on a copy that replaces this composition at the end, so a failure on a
    // later track discards the earlier ones too.
    Composition edited = *this;
    std::vector<int> used;
    for (const AssetTrack& sourceTrack : sourceTracks) {
        int target = 0;
        // Used targets are skipped, so two sound tracks of the source do not land in one: with a
        // single sound track here, the second gets a new one.
        for (const CompositionTrack& track : edited.tracks_)
            if (track.kind == sourceTrack.kind && std::find(used.begin(), used.end(), track.trackId) == used.end()) {
                target = track.trackId;
                break;
            }
        if (target == 0)
            target = edited.addTrack(sourceTrack.kind);
        used.push_back(target);
        // The range is cut to the source's whole duration, not the track's, so the tracks all grow
        // by the same length and stay in step.
        if (!edited.insertTimeRange(target, range, source, sourceTrack.trackId, at))
            return false;
    }
    *this = std::move(edited);
    return true;
}

void Composition::insertEmptyTimeRange(const TimeRange& range) {
    // Iterating while editing works because the call changes a track's segments, never the list of
    // tracks.
    for (const CompositionTrack& track : tracks_)
        insertEmptyTimeRange(track.trackId, range);
}

void Composition::insertEmptyTimeRange(int trackId, const TimeRange& range) {
    CompositionTrack* track = mutableTrack(trackId);
    // Past the end there is no content to move, and tidy() would drop a gap placed there.
    if (!track || range.isEmpty() || range.start >= track->end() || range.start < MediaTime::zero())
        return;
    splitAt(*track, range.start);
    const std::size_t index = firstFrom(*track, range.start);
    shiftFrom(*track, index, range.duration);
    track->segments.insert(track->segments.begin() + static_cast<std::ptrdiff_t>(index),
                           gap(range.start, range.duration));
    tidy(*track);
}

void Composition::removeTimeRange(const TimeRange& range) {
    for (const CompositionTrack& track : tracks_)
        removeTimeRange(track.trackId, range);
}

void Composition::removeTimeRange(int trackId, const TimeRange& range) {
    CompositionTrack* track = mutableTrack(trackId);
    if (!track || range.isEmpty())
        return;
    const TimeRange cut = range.intersection({MediaTime::zero(), track->end()});
    if (cut.isEmpty())
        return;
    // With cuts at both edges, no segment straddles the range, so whole segments can be erased.
    // Removing 4-6 s from 0-10 s leaves 0-4 s and 6-10 s, and the latter then moves to 4-8 s.
    splitAt(*track, cut.start);
    splitAt(*track, cut.end());
    std::erase_if(track->segments, [&](const CompositionSegment& segment) {
        return segment.targetRange.start >= cut.start && segment.targetRange.end() <= cut.end();
    });
    // After the erasure, the first segment from the cut's start on is the one that followed the
    // cut.
    shiftFrom(*track, firstFrom(*track, cut.start), -cut.duration);
    tidy(*track);
}

void Composition::scaleTimeRange(const TimeRange& range, MediaTime duration) {
    for (const CompositionTrack& track : tracks_)
        scaleTimeRange(track.trackId, range, duration);
}

void Composition::scaleTimeRange(int trackId, const TimeRange& range, MediaTime duration) {
    CompositionTrack* track = mutableTrack(trackId);
    if (!track || range.isEmpty() || !duration.isNumeric() || duration <= MediaTime::zero() ||
        range.start >= track->end())
        return;
    splitAt(*track, range.start);
    splitAt(*track, range.end());
    const std::int32_t scale = fineScale(range.duration, duration);
    // Negative when the range gets shorter, so later content moves back.
    const MediaTime growth = duration - range.duration;
    for (CompositionSegment& segment : track->segments) {
        TimeRange& target = segment.targetRange;
        if (target.start >= range.end()) {
            target.start += growth;
        } else if (target.start >= range.start) {
            // Both ends are scaled from the range's start, so neighbours round to the same meeting
            // point and no hairline gap appears. With 2-6 s played in 2 s, a segment at 3-5 s
            // moves to 2.5-3.5 s. The source range stays, which is what changes the speed.
            const MediaTime from = range.start + scaled(target.start - range.start, duration, range.duration, scale);
            const MediaTime to = range.start + scaled(target.end() - range.start, duration, range.duration, scale);
            target = TimeRange::fromStartEnd(from, to);
        }
    }
    tidy(*track);
}

} // namespace media_edit
