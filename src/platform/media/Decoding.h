#pragma once

#include "platform/media/FFmpeg.h"

#include <QVideoFrame>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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

/// The latest decoded picture, for a view that draws the decoder's planes as they are: the picture is referenced, not
/// copied, and stays whole until it is replaced and its last reader has let it go. Pictures come from any thread.
class PictureFeed {
public:
    using Picture = std::shared_ptr<const AVFrame>;

    PictureFeed() = default;
    PictureFeed(const PictureFeed&) = delete;
    PictureFeed& operator=(const PictureFeed&) = delete;

    /// Takes a reference on the picture; one of another pixel format than planar 4:2:0 is not kept.
    void put(const AVFrame* picture);
    /// Shows nothing until the next picture.
    void clear();
    /// The picture now, held for as long as the caller keeps it; null when there is none.
    Picture current() const;
    /// Called on the thread that put or cleared after every change, so it must not block; a change of
    /// listener waits for a call under way, so a listener that was unset is never called again.
    void setListener(std::function<void()> listener);

    /// Pictures referenced by feeds and not yet let go, in the whole process.
    static int held();

private:
    void changed();

    mutable std::mutex mutex_;
    Picture current_;
    std::mutex listenerMutex_;
    std::function<void()> listener_;
};

/// Hands decoded pictures to a video sink from any thread, with one copy into a frame of the sink's own. A picture
/// of another size restarts the output, so a stream that changes size mid-way keeps a whole picture. Drawing can be
/// switched off (in the background) without losing the sink. A feed, when one is set, is handed every picture
/// without a copy, and the copy into the sink can be switched off while a view draws from the feed.
class VideoOutput {
public:
    /// The sink that shows the pictures, or none; it must outlive its use here or be unset first.
    void setSink(QVideoSink* sink);
    bool hasSink() const;
    /// The feed that is handed each picture as well, or none; the same rule of lifetime as the sink's.
    void setFeed(PictureFeed* feed);
    /// Whether pictures are copied into the sink (they are unless switched off).
    void setCopying(bool copying);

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
    PictureFeed* feed_ = nullptr;
    bool copying_ = true;
    std::atomic<int> width_ = 0;
    std::atomic<int> height_ = 0;
    std::atomic<bool> processing_ = true;
    std::atomic<std::int64_t> pictures_ = 0;
};
