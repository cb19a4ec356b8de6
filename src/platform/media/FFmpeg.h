#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

#include <memory>

/// FFmpeg's handles, each owned by a unique_ptr that frees it the way FFmpeg wants.
namespace ffmpeg {

struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
/// Closes an opened input; one that was never opened is only freed.
struct FormatContextDeleter {
    void operator()(AVFormatContext* context) const {
        if (context->iformat)
            avformat_close_input(&context);
        else
            avformat_free_context(context);
    }
};
struct ResamplerDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextDeleter>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerDeleter>;

inline PacketPtr makePacket() {
    return PacketPtr(av_packet_alloc());
}
inline FramePtr makeFrame() {
    return FramePtr(av_frame_alloc());
}

/// A second reference to the same frame buffers, without copying them.
inline FramePtr reference(const AVFrame* frame) {
    FramePtr copy = makeFrame();
    if (copy && av_frame_ref(copy.get(), frame) < 0)
        copy.reset();
    return copy;
}

} // namespace ffmpeg
