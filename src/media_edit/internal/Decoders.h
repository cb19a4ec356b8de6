#pragma once

#include "media_edit/Asset.h"

#include "platform/media/FFmpeg.h"

#include <QImage>
#include <QString>

extern "C" {
#include <libswscale/swscale.h>
}

#include <memory>
#include <vector>

namespace media_edit::internal {

/// A local path as FFmpeg should take it: always a file, whatever it holds ("a:b.mp4" names no protocol), and the
/// options that keep FFmpeg from opening anything else on its behalf (a playlist's entries, say).
QByteArray fileAddress(const QString& path);
AVDictionary* localOnly();

struct ScalerDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using ScalerPtr = std::unique_ptr<SwsContext, ScalerDeleter>;

/// One stream of one file, opened for decoding.
class StreamInput {
public:
    /// False with `error` set when the file or its decoder won't open.
    bool open(const FileAsset& file, int trackId, QString* error);
    bool isOpen(const FileAsset& file, int trackId) const {
        return input_ && file_ == file.identity() && trackId_ == trackId;
    }
    void close();

    /// Seeks to the key frame at or before the time (on the asset's timeline) and flushes the decoder.
    bool seekBefore(MediaTime time);
    /// The next decoded frame, or null at the end of the stream or on an error (then `failed` is set).
    AVFrame* decodeNext();
    /// The asset-timeline time of a decoded frame.
    MediaTime timeOf(const AVFrame* frame) const;

    AVStream* stream() const { return stream_; }
    AVCodecContext* decoder() const { return decoder_.get(); }
    bool failed() const { return failed_; }

private:
    std::uint64_t file_ = 0;
    int trackId_ = 0;
    MediaTime origin_;
    ffmpeg::FormatContextPtr input_;
    ffmpeg::CodecContextPtr decoder_;
    AVStream* stream_ = nullptr;
    ffmpeg::PacketPtr packet_ = ffmpeg::makePacket();
    ffmpeg::FramePtr frame_ = ffmpeg::makeFrame();
    bool draining_ = false;
    bool ended_ = false;
    bool failed_ = false;
};

/// The pictures of one composition track: the latest source picture at or before a time, as BGRA. Moving
/// forward decodes on; moving back, or far ahead, seeks to a key frame and decodes forward to the exact picture.
class VideoTrackDecoder {
public:
    /// Null for an error (with `error` set); the image stays valid until the next call.
    const QImage* pictureAt(const FileAsset& file, int trackId, MediaTime sourceTime, QString* error);

private:
    bool convert(const AVFrame* frame);

    StreamInput input_;
    ffmpeg::FramePtr current_;
    MediaTime currentTime_;
    ffmpeg::FramePtr next_;
    MediaTime nextTime_;
    bool converted_ = false;
    ScalerPtr scaler_;
    QImage picture_;
};

/// The sound of one composition track, resampled to the output format. Consecutive requests continue the stream;
/// any other jump seeks and trims to the exact sample.
class AudioTrackDecoder {
public:
    AudioTrackDecoder(int sampleRate, int channels) : sampleRate_(sampleRate), channels_(channels) {}

    /// Adds `frames` output frames of the source, starting at sourceTime and played `speed` times as fast,
    /// multiplied by the gains, into `out` (interleaved). False for an error; silence past the stream's end.
    bool mixInto(const FileAsset& file, int trackId, MediaTime sourceTime, double speed, float* out, int frames,
                 const float* gains, QString* error);

private:
    bool restart(MediaTime sourceTime, double speed);
    bool fill(int frames);

    const int sampleRate_;
    const int channels_;
    StreamInput input_;
    ffmpeg::ResamplerPtr resampler_;
    double speed_ = 1;
    /// The source time the next output sample shows, in seconds.
    double expected_ = -1;
    MediaTime trimTo_;
    std::vector<float> pending_; ///< converted samples not yet handed out
    std::size_t pendingStart_ = 0;
    bool ended_ = false;
};

} // namespace media_edit::internal
