#pragma once

#include "platform/media/FFmpeg.h"

#include <QVideoFrame>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class QVideoSink;

namespace ffmpeg {

/// Why no decoder came.
enum class DecoderFailure { None, NoDecoder, WontOpen };

/// A decoder for one stream of an opened input, with low delay asked for; null when none exists or it won't open,
/// and then `failure` says which.
CodecContextPtr openDecoder(const AVStream* stream, DecoderFailure* failure = nullptr);

/// Milliseconds for a timestamp in the time base; -1 for a frame without one.
std::int64_t millis(std::int64_t timestamp, AVRational timeBase);

/// Whether the address names one of the network protocols listed, and so may be opened from outside input.
bool hasProtocol(const char* url, const char* protocols);

/// The text FFmpeg gives an error code.
std::string errorText(int code);

} // namespace ffmpeg

/// Turns decoded audio of any layout and format into signed 16-bit interleaved samples of at most two channels,
/// at the source's own rate. The block is reused from frame to frame.
class AudioConverter {
public:
    /// False when the resampler cannot be set up for the frame's format.
    bool open(const AVFrame* first);
    /// The converted block, valid until the next call; empty on failure.
    std::span<const std::uint8_t> convert(const AVFrame* frame);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    /// Bytes of one block for a frame as large as the first one.
    int blockBytes() const { return blockBytes_; }

private:
    ffmpeg::ResamplerPtr resampler_;
    std::vector<std::uint8_t> block_;
    int sampleRate_ = 0;
    int channels_ = 0;
    int blockBytes_ = 0;
};

/// Hands decoded pictures to a video sink from any thread, with one copy into a frame of the sink's own. A picture
/// of another size restarts the output, so a stream that changes size mid-way keeps a whole picture. Drawing can be
/// switched off (in the background) without losing the sink.
class VideoOutput {
public:
    /// The sink that shows the pictures, or none; it must outlive its use here or be unset first.
    void setSink(QVideoSink* sink);
    bool hasSink() const;

    void start(int width, int height);
    /// Draws the picture when drawing is on and a sink is set.
    void put(const AVFrame* picture);
    void stop();
    /// Shows nothing until the next picture.
    void clear();
    void setProcessing(bool processing) { processing_ = processing; }

    int width() const { return width_; }
    int height() const { return height_; }
    /// Pictures drawn since this output was made.
    std::int64_t pictures() const { return pictures_; }

    /// A frame of the sink's own holding a copy of a planar 4:2:0 picture; invalid for another pixel format.
    static QVideoFrame toVideoFrame(const AVFrame* picture);

private:
    mutable std::mutex mutex_;
    QVideoSink* sink_ = nullptr;
    std::atomic<int> width_ = 0;
    std::atomic<int> height_ = 0;
    std::atomic<bool> processing_ = true;
    std::atomic<std::int64_t> pictures_ = 0;
};
