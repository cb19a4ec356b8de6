#pragma once

#include "media_kit/codec/H264Encoder.h"

class ISVCEncoder;

/// OpenH264 in real-time camera mode, with a constant bit rate that never skips a picture.
class OpenH264Encoder : public H264Encoder {
public:
    OpenH264Encoder() = default;
    ~OpenH264Encoder() override;

    int open(const H264Settings& settings) override;
    std::vector<std::uint8_t> header() const override { return header_; }
    int send(const AVFrame& picture) override;
    int receive(AVPacket* packet) override;

private:
    struct Deleter {
        void operator()(ISVCEncoder* encoder) const;
    };

    std::unique_ptr<ISVCEncoder, Deleter> encoder_;
    H264Settings settings_;
    std::vector<std::uint8_t> header_;
    ffmpeg::PacketPtr ready_ = ffmpeg::makePacket();
};
