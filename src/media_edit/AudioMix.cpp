/*
 * Ties volume curves to one track of one asset and looks them up by that pair, clamping the gain
 * as it is read.
 */
#include "media_edit/AudioMix.h"

#include "media_edit/Asset.h"

#include <algorithm>

namespace media_edit {

AudioMixParameters::AudioMixParameters(const Asset& asset, int track)
    : assetIdentity(asset.identity()), trackId(track) {}

double AudioMixParameters::volumeAt(MediaTime time) const {
    return std::clamp(volume.valueAt(time), 0.0, kMaxVolume);
}

const AudioMixParameters* AudioMix::parametersFor(std::uint64_t assetIdentity, int trackId) const {
    // The first match wins when a pair is listed twice.
    for (const AudioMixParameters& parameters : inputParameters)
        if (parameters.assetIdentity == assetIdentity && parameters.trackId == trackId)
            return &parameters;
    return nullptr;
}

} // namespace media_edit
