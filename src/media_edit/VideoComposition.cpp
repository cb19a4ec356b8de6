/*
 * Finds the instruction for a time, builds a default composition from an asset's video tracks, and
 * checks whether a composition can be rendered.
 */
#include "media_edit/VideoComposition.h"

#include "media_edit/Asset.h"

#include <cmath>

namespace media_edit {

const VideoInstruction* VideoComposition::instructionAt(MediaTime time) const {
    // Where instructions overlap, the first in the list wins. The returned pointer refers into
    // that list, so changing the list can invalidate it.
    for (const VideoInstruction& instruction : instructions)
        if (!instruction.timeRange.isEmpty() && instruction.timeRange.contains(time))
            return &instruction;
    return nullptr;
}

VideoComposition VideoComposition::plain(const Asset& asset) {
    VideoComposition composition;
    VideoInstruction instruction;
    instruction.timeRange = {MediaTime::zero(), asset.duration()};
    for (const AssetTrack& track : asset.tracks(TrackKind::Video)) {
        // Size and frame rate come from the same track, the first with a non-empty size; later
        // tracks just add layers.
        if (composition.renderSize.isEmpty()) {
            composition.renderSize = track.naturalSize;
            if (track.nominalFrameRate > 0)
                composition.frameDuration = MediaTime::fromSeconds(1 / track.nominalFrameRate, 600);
        }
        instruction.layers.emplace_back(track.trackId);
    }
    composition.instructions.push_back(std::move(instruction));
    return composition;
}

bool VideoComposition::isRenderable() const {
    return renderSize.width() >= 2 && renderSize.height() >= 2 && renderSize.width() % 2 == 0 &&
           renderSize.height() % 2 == 0 && frameDuration.isNumeric() && frameDuration > MediaTime::zero();
}

} // namespace media_edit
