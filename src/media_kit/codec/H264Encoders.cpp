/*
 * Maps a name to a new, unopened encoder: one gives OpenH264Encoder, two wrap a ring-based encoder
 * in HWH264Codec, and an unknown name gives null.
 */
#include "media_kit/codec/CH264HWEnc.h"
#include "media_kit/codec/CH264HWEncEx.h"
#include "media_kit/codec/H264Encoder.h"
#include "media_kit/codec/OpenH264Encoder.h"

std::unique_ptr<H264Encoder> h264_encoders::create(std::string_view name) {
    if (name == kSoftware)
        return std::make_unique<OpenH264Encoder>();
    if (name == kSession)
        return std::make_unique<HWH264Codec>(std::make_unique<CH264HWEnc>());
    if (name == kMovieWriter)
        return std::make_unique<HWH264Codec>(std::make_unique<CH264HWEncEx>());
    return nullptr;
}
