#pragma once

#include "platform/media/FFmpeg.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

/// What an H.264 encoder is asked for.
struct H264Settings {
    int width = 0;
    int height = 0;
    int fps = 25;
    int bitrate = 0; ///< Bits per second.
    int gop = 0;     ///< Pictures from one key frame to the next.
    bool mainProfile = false;
};

/// An H.264 encoder as the publisher sees it: YUV420P pictures of the settings' size in, Annex-B access units out,
/// in the order of the pictures. A packet carries the pts of its picture and the key-frame flag.
class H264Encoder {
public:
    virtual ~H264Encoder() = default;

    /// 0, or a negative FFmpeg error.
    virtual int open(const H264Settings& settings) = 0;
    /// SPS then PPS, each behind a start code; known once open() succeeded.
    virtual std::vector<std::uint8_t> header() const = 0;
    /// 0, or a negative FFmpeg error: the picture is lost. Rows shorter than the width are refused.
    virtual int send(const AVFrame& picture) = 0;
    /// 1 with the oldest finished access unit in `packet`, 0 when none is ready yet.
    virtual int receive(AVPacket* packet) = 0;
};

/// The table of H.264 encoders, by name.
namespace h264_encoders {

/// OpenH264, in software: the default.
inline constexpr std::string_view kSoftware = "openh264";
/// The compression session's encoder, here libx264 behind the same ring of packet buffers.
inline constexpr std::string_view kSession = "ioshwh264";
/// The movie writer's encoder for old systems, read back from the growing file.
inline constexpr std::string_view kMovieWriter = "ioshwh264ex";

/// Null for a name the table lacks.
std::unique_ptr<H264Encoder> create(std::string_view name);

} // namespace h264_encoders
