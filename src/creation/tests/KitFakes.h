#pragma once

#include "creation/editor/ZRVideoComponentVideo.h"

#include "media_edit/Composition.h"

#include <QStringList>

/// Clips over files that are described but never opened, for layouts that only place pieces.
namespace kit_fakes {

inline media_edit::MediaTime at(double seconds) {
    return media_edit::MediaTime::fromSeconds(seconds, 600);
}

inline media_edit::TimeRange span(double start, double duration) {
    return {at(start), at(duration)};
}

/// A clip of a file of that many seconds with a picture (track 1) and sound (track 2).
inline ZRVideoComponentVideo clip(const QString& name, double seconds, QSize size = QSize(480, 480),
                                  media_edit::AffineTransform display = {}) {
    using namespace media_edit;
    AssetTrack video{1, TrackKind::Video, span(0, seconds), size, display, 30, 0, 0};
    AssetTrack sound{2, TrackKind::Audio, span(0, seconds), {}, {}, 0, 44100, 2};
    auto file =
        std::make_shared<FileAsset>(name, std::vector<AssetTrack>{video, sound}, at(seconds), MediaTime::zero());
    ZRVideoComponentVideo clip = ZRVideoComponentVideo::withAsset(file);
    clip.originalFileName = name;
    return clip;
}

inline QString number(media_edit::MediaTime time) {
    return QString::number(time.seconds(), 'g', 4);
}

inline QString describe(const media_edit::TimeRange& range) {
    return number(range.start) + "+" + number(range.duration);
}

/// "a 0+3 @0" for each piece of the track, "gap @3+1" for gaps.
inline QString describe(const media_edit::Composition& composition, int trackId) {
    const media_edit::CompositionTrack* track = composition.compositionTrack(trackId);
    if (!track)
        return QStringLiteral("no track");
    QStringList parts;
    for (const media_edit::CompositionSegment& segment : track->segments) {
        parts << (segment.isGap() ? "gap @" + describe(segment.targetRange)
                                  : segment.source->path() + " " + describe(segment.sourceRange) + " @" +
                                        number(segment.targetRange.start));
    }
    return parts.join(" | ");
}

} // namespace kit_fakes
