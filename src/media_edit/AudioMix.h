#pragma once

#include "media_edit/Ramp.h"

#include <cstdint>
#include <vector>

namespace media_edit {

class Asset;

/// The volume of one track of one asset over time, as steps and ramps (1 before the first). Gains go from 0 to 2;
/// the mix is summed in floating point and clipped only at the end.
struct AudioMixParameters {
    static constexpr double kMaxVolume = 2.0;

    /// Parameters for a track of this asset (and of its copies); another asset with the same track id is not
    /// touched by them.
    AudioMixParameters(const Asset& asset, int trackId);

    std::uint64_t assetIdentity = 0;
    int trackId = 0;
    Ramp<double> volume{1.0};

    /// The gain at the time, kept between 0 and kMaxVolume.
    double volumeAt(MediaTime time) const;
};

/// The volumes of an asset's sound tracks while it is read, played or exported.
struct AudioMix {
    std::vector<AudioMixParameters> inputParameters;

    /// The parameters for the asset's track, or none (the track plays at 1).
    const AudioMixParameters* parametersFor(std::uint64_t assetIdentity, int trackId) const;
};

} // namespace media_edit
