#pragma once

#include "creation/editor/ZRVideoComponentVideo.h"

#include "media_edit/Composition.h"
#include "media_edit/CompositionPlayer.h"
#include "media_edit/VideoComposition.h"

#include <vector>

/// How clips are laid out into compositions: pure functions of a clip list and a few options.
namespace clip_layouts {

using Clips = std::vector<ZRVideoComponentVideo>;

struct Options {
    QSizeF videoSize{480, 480};
    /// Whether the clips' own sound goes in at all (not while the original sound is muted or a voice-over is set).
    bool clipSound = true;
    /// Whether the transition layout overlaps its clips.
    bool transitions = false;
};

/// A layout's tracks and instructions; `clipSoundTracks` are the tracks of the clips' own sound.
struct Layout {
    media_edit::Composition composition;
    media_edit::VideoComposition videoComposition;
    std::vector<int> clipSoundTracks;
};

/// The overlap of two clips when transitions are on.
inline const media_edit::MediaTime kTransitionLength{13'230, 44'100};

/// The part of the asset that a clip plays: its range divided by its play rate, or the whole asset when that is
/// not a valid range.
media_edit::TimeRange effectiveRange(const ZRVideoComponentVideo& clip);
/// The aspect fill of the asset's picture in the frame, from the top-left corner; identity without a picture.
media_edit::AffineTransform transformation(const media_edit::Asset* asset, QSizeF videoSize);
/// The clip's own placement when it has one, else the aspect fill.
media_edit::AffineTransform placement(const ZRVideoComponentVideo& clip, QSizeF videoSize);
/// Left to right, staying in the frame.
media_edit::AffineTransform mirror(QSizeF videoSize);

/// Clips on two alternating tracks, overlapping while transitions are on, with a ramp over each overlap.
Layout withTransitions(const Clips& all, const Options& options);
/// Clips one after another on one track.
Layout straight(const Clips& clips, const Options& options);
/// Every clip's whole asset one after another, into the composition's first video and sound tracks.
void smartFull(media_edit::Composition& composition, const Clips& clips, const Options& options);
/// The full smart layout cut down to each clip's range; no asset is read again.
Layout smartTrim(const media_edit::Composition& full, const Clips& clips, const Options& options);
/// Instructions for a composition whose first video track holds one segment per clip in clip order.
media_edit::VideoComposition videoCompositionFor(const media_edit::Composition& composition, const Clips& clips,
                                                 QSizeF videoSize);
/// The clips as recorded, with every sound and their own transforms: a quick look.
media_edit::PlayerItem normalPlayerItem(const Clips& clips, QSizeF videoSize);

} // namespace clip_layouts
