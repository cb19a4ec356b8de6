#pragma once

#include "media_edit/Asset.h"

#include <memory>
#include <vector>

namespace media_edit {

/// A stretch of one composition track: a range of a file's track placed at a range of the composition, or a gap.
/// The two ranges differ in length when the stretch is played faster or slower.
struct CompositionSegment {
    std::shared_ptr<const FileAsset> source; ///< null for a gap
    int sourceTrackId = 0;
    TimeRange sourceRange;
    TimeRange targetRange;

    bool isGap() const { return source == nullptr; }
    /// The source time shown at a time of the target range (in proportion when the two lengths differ).
    MediaTime sourceTimeAt(MediaTime targetTime) const;
    /// How many times as fast as recorded the stretch plays.
    double speed() const { return sourceRange.duration.seconds() / targetRange.duration.seconds(); }
};

/// One track of a composition, its segments back to back from time 0.
struct CompositionTrack {
    int trackId = 0;
    TrackKind kind = TrackKind::Video;
    std::vector<CompositionSegment> segments;
    QSize naturalSize;
    AffineTransform preferredTransform;

    MediaTime end() const;
    /// The segment that covers the time, gap or not; null outside the track.
    const CompositionSegment* segmentAt(MediaTime time) const;
};

/// An edit of pieces of files on tracks. It is a value: copies edit independently, and keep the track ids and the
/// identity (so an audio mix made for one applies to its copies). Every edit either succeeds whole or changes
/// nothing. Its duration is the longest track's.
class Composition final : public Asset {
public:
    Composition();

    MediaTime duration() const override;
    std::vector<AssetTrack> tracks() const override;
    using Asset::tracks;
    std::uint64_t identity() const override { return identity_; }

    /// A new empty track; the preferred id when it is positive and free, else the next free one.
    int addTrack(TrackKind kind, int preferredId = 0);
    bool removeTrack(int trackId);
    const std::vector<CompositionTrack>& compositionTracks() const { return tracks_; }
    const CompositionTrack* compositionTrack(int trackId) const;
    void setPreferredTransform(int trackId, const AffineTransform& transform);
    /// The size a plain rendering of the composition has; by default the first video track's.
    QSize naturalSize() const;
    void setNaturalSize(QSize size) { naturalSize_ = size; }

    /// Puts a range of the source's track into a track at a time: later content moves on by the range's length, a
    /// time beyond the track's end pads it with a gap, and a composition source is flattened into its files. The
    /// range is cut to the source's duration; where the source track has nothing, a gap stands. False, with
    /// nothing changed, for a missing track, another kind, or an empty range.
    bool insertTimeRange(int trackId, const TimeRange& range, const Asset& source, int sourceTrackId, MediaTime at);
    /// Every track of the source into a track of its kind (the first of that kind not yet used by this insert,
    /// else a new one). False, with nothing changed, when any track fails or the source has none.
    bool insertTimeRange(const TimeRange& range, const Asset& source, MediaTime at);
    /// A gap in every track (or one): later content moves on.
    void insertEmptyTimeRange(const TimeRange& range);
    void insertEmptyTimeRange(int trackId, const TimeRange& range);
    /// Cuts a range out of every track (or one): later content moves back.
    void removeTimeRange(const TimeRange& range);
    void removeTimeRange(int trackId, const TimeRange& range);
    /// Plays a range of every track (or one) in another length, sound too; later content moves.
    void scaleTimeRange(const TimeRange& range, MediaTime duration);
    void scaleTimeRange(int trackId, const TimeRange& range, MediaTime duration);

private:
    CompositionTrack* mutableTrack(int trackId);

    std::vector<CompositionTrack> tracks_;
    QSize naturalSize_;
    std::uint64_t identity_;
};

} // namespace media_edit
