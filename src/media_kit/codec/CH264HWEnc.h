#pragma once

#include "media_kit/codec/HWH264Encoder.h"

/// libx264 as the phone's encoder chip works: real time, Baseline profile at level 4.1, no reordering. With a global
/// header the parameter sets go into the context's extra data instead of the stream. Null when it does not open.
ffmpeg::CodecContextPtr openHardwareStandIn(const SH264HWParam& param, bool globalHeader);

/// The compression session's encoder: libx264 through FFmpeg, in real time and Baseline profile, stands in for the
/// phone's encoder chip. Its output is turned into Annex-B access units with the parameter sets in front of key
/// frames, parked in the ring and read back first in, first out. A session that fails is made again on the next
/// picture.
class CH264HWEnc : public IHWH264Encoder {
public:
    CH264HWEnc() = default;
    ~CH264HWEnc() override;

    int Open(const SH264HWParam* param) override;
    void Close() override;
    int Encode(const I420Picture& picture, std::int64_t timestamp, int* readySize) override;
    int Prime() override;

private:
    bool createSession();
    void onOutput(const AVPacket& packet);

    ffmpeg::CodecContextPtr session_;
    ffmpeg::FramePtr pixels_;
    ffmpeg::FramePtr reference_ = ffmpeg::makeFrame(); // a caller's frame while it is sent
    ffmpeg::PacketPtr output_ = ffmpeg::makePacket();
};
