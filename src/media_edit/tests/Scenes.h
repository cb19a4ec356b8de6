#pragma once

#include "media_edit/AudioMix.h"
#include "media_edit/Composition.h"
#include "media_edit/VideoComposition.h"

#include <memory>

namespace media_edit::testing {

/// Two clips on alternating tracks, the second coming in over the last `overlap` of the first: the picture
/// cross-fades and the sound cross-fades with it.
struct Transition {
    std::shared_ptr<Composition> composition;
    VideoComposition video;
    AudioMix mix;
};

Transition crossFade(const FileAsset& first, const FileAsset& second, MediaTime overlap, QSize renderSize);

} // namespace media_edit::testing
