/*
 * Takes what FFmpeg decodes to the form in which it is played or shown. A decoder is opened for a
 * stream, its audio frames become 16-bit samples, and its pictures go through VideoOutput to a
 * feed by reference and to a video sink by copy. VideoOutput holds its lock while it calls the
 * feed, and the feed calls its listener within that call. A listener must therefore not call back
 * into those methods of the output that take the lock, or the thread deadlocks.
 */
#include "platform/media/Decoding.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include <QVideoFrameFormat>
#include <QVideoSink>

#include <cstring>
#include <string_view>

namespace ffmpeg {

// `failure` is written only when null is returned, so a caller that reads it after success has to
// set it to None first.
CodecContextPtr openDecoder(const AVStream* stream, DecoderFailure* failure) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        if (failure)
            *failure = DecoderFailure::NoDecoder;
        return nullptr;
    }
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) {
        if (failure)
            *failure = DecoderFailure::WontOpen;
        return nullptr;
    }
    // Copying the codec parameters doesn't bring the stream's time base along, and the decoder
    // needs it to interpret packet timestamps.
    context->pkt_timebase = stream->time_base;
    context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    // Small pictures decode fastest on one thread, and frame threads would hold pictures back.
    context->thread_count = 1;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) {
        if (failure)
            *failure = DecoderFailure::WontOpen;
        return nullptr;
    }
    return context;
}

std::int64_t millis(std::int64_t timestamp, AVRational timeBase) {
    if (timestamp == AV_NOPTS_VALUE)
        return -1;
    // Rounds to the nearest millisecond: 45045 in a time base of 1/90000 is 500.5 ms and gives
    // 501.
    return av_rescale_q(timestamp, timeBase, AVRational{1, 1000});
}

bool hasProtocol(const char* url, const char* protocols) {
    const std::string_view address(url ? url : "");
    const auto colon = address.find("://");
    // An address without a scheme, such as a plain file path, matches no protocol.
    if (colon == std::string_view::npos || colon == 0)
        return false;
    std::string scheme(address.substr(0, colon));
    // The address's scheme is matched without regard to case, but the list is taken as it stands,
    // so its entries must be lower case and without spaces. The cast to unsigned char is needed
    // because tolower is undefined for negative values.
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view list(protocols);
    while (!list.empty()) {
        const auto comma = list.find(',');
        // Whole entries are compared, so "http" doesn't match an entry "https". After the last
        // entry the list becomes empty, which ends the loop.
        if (list.substr(0, comma) == scheme)
            return true;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
}

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace ffmpeg

bool AudioConverter::open(const AVFrame* first) {
    // Six channels are mixed down to two, while mono stays mono.
    channels_ = std::min(first->ch_layout.nb_channels, 2);
    sampleRate_ = first->sample_rate;
    if (channels_ <= 0 || sampleRate_ <= 0)
        return false;
    AVChannelLayout out{};
    av_channel_layout_default(&out, channels_);
    AVChannelLayout in{};
    // A layout of unspecified order gives only a channel count, so the usual layout for that count
    // stands in and tells the resampler which channel is which.
    if (first->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, first->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&in, &first->ch_layout);
    SwrContext* resampler = nullptr;
    const int set = swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, sampleRate_, &in,
                                        static_cast<AVSampleFormat>(first->format), sampleRate_, 0, nullptr);
    av_channel_layout_uninit(&in);
    // Ownership is taken before the result is checked, so the failure path frees the resampler
    // too.
    resampler_.reset(resampler);
    if (set < 0 || swr_init(resampler_.get()) < 0) {
        resampler_.reset();
        return false;
    }
    // An alignment of 1 means no padding: 1024 stereo samples give 1024 * 2 * 2 = 4096 bytes.
    blockBytes_ = av_samples_get_buffer_size(nullptr, channels_, first->nb_samples, AV_SAMPLE_FMT_S16, 1);
    return blockBytes_ > 0;
}

// The resampler keeps the sample format and layout of the frame given to open(), so a frame that
// differs in them needs a new open() first.
std::span<const std::uint8_t> AudioConverter::convert(const AVFrame* frame) {
    if (!resampler_)
        return {};
    const int bytesPerSample = 2 * channels_;
    // The block has room for 32 samples more than come in: 1024 stereo samples reserve 1056 * 4 =
    // 4224 bytes. Only the samples really written are returned.
    block_.resize(static_cast<std::size_t>(frame->nb_samples + 32) * bytesPerSample);
    std::uint8_t* out = block_.data();
    const int samples = swr_convert(resampler_.get(), &out, frame->nb_samples + 32,
                                    const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    if (samples <= 0)
        return {};
    return {block_.data(), static_cast<std::size_t>(samples) * bytesPerSample};
}

namespace {
// Atomic because a picture is released on whichever thread drops its last reference.
std::atomic<int> heldPictures = 0;
} // namespace

void PictureFeed::put(const AVFrame* picture) {
    if (picture->format != AV_PIX_FMT_YUV420P && picture->format != AV_PIX_FMT_YUVJ420P)
        return;
    // If no reference can be made, the feed keeps the picture it had and the listener isn't
    // called.
    AVFrame* reference = av_frame_clone(picture);
    if (!reference)
        return;
    ++heldPictures;
    Picture held(reference, [](const AVFrame* frame) {
        auto* owned = const_cast<AVFrame*>(frame);
        av_frame_free(&owned);
        --heldPictures;
    });
    {
        std::lock_guard lock(mutex_);
        // The picture it replaces goes after the lock is let go, or with its last reader.
        std::swap(current_, held);
    }
    // Called with mutex_ released, so the listener can call current() without a deadlock.
    changed();
}

void PictureFeed::clear() {
    // Declared outside the locked scope, so that a frame freed here is freed after readers can get
    // at the feed again.
    Picture gone;
    {
        std::lock_guard lock(mutex_);
        std::swap(current_, gone);
    }
    changed();
}

PictureFeed::Picture PictureFeed::current() const {
    std::lock_guard lock(mutex_);
    return current_;
}

void PictureFeed::setListener(std::function<void()> listener) {
    std::lock_guard lock(listenerMutex_);
    listener_ = std::move(listener);
}

void PictureFeed::changed() {
    // The lock is held through the call, which is what makes setListener() wait for it. A listener
    // that calls setListener() on the same feed would deadlock.
    std::lock_guard lock(listenerMutex_);
    if (listener_)
        listener_();
}

int PictureFeed::held() {
    return heldPictures;
}

void VideoOutput::setSink(QVideoSink* sink) {
    // put() draws under the same lock, so once this returns the previous sink is no longer in use
    // here and can be destroyed.
    std::lock_guard lock(mutex_);
    sink_ = sink;
}

bool VideoOutput::hasSink() const {
    std::lock_guard lock(mutex_);
    return sink_ != nullptr;
}

void VideoOutput::setFeed(PictureFeed* feed) {
    std::lock_guard lock(mutex_);
    feed_ = feed;
}

void VideoOutput::setCopying(bool copying) {
    std::lock_guard lock(mutex_);
    copying_ = copying;
}

void VideoOutput::start(int width, int height) {
    width_ = width;
    height_ = height;
}

void VideoOutput::put(const AVFrame* picture) {
    // While processing is off the feed gets no pictures either.
    if (!processing_)
        return;
    if (picture->width != width_ || picture->height != height_) {
        // A new size mid-stream: the next frame is made for it, so nothing of the old geometry is kept.
        stop();
        start(picture->width, picture->height);
    }
    std::lock_guard lock(mutex_);
    // A picture that goes to both the feed and the sink is counted once.
    bool drawn = false;
    if (feed_) {
        feed_->put(picture);
        drawn = true;
    }
    if (sink_ && copying_) {
        QVideoFrame frame = toVideoFrame(picture);
        if (!frame.isValid())
            return;
        sink_->setVideoFrame(frame);
        drawn = true;
    }
    if (drawn)
        ++pictures_;
}

void VideoOutput::stop() {
    width_ = 0;
    height_ = 0;
}

void VideoOutput::clear() {
    std::lock_guard lock(mutex_);
    if (feed_)
        feed_->clear();
    // The sink is emptied even while copying is off, since it may still show a picture copied
    // earlier.
    if (sink_)
        sink_->setVideoFrame(QVideoFrame());
}

QVideoFrame VideoOutput::toVideoFrame(const AVFrame* picture) {
    if (picture->format != AV_PIX_FMT_YUV420P && picture->format != AV_PIX_FMT_YUVJ420P)
        return {};
    QVideoFrameFormat format(QSize(picture->width, picture->height), QVideoFrameFormat::Format_YUV420P);
    format.setColorRange(picture->color_range == AVCOL_RANGE_JPEG ? QVideoFrameFormat::ColorRange_Full
                                                                  : QVideoFrameFormat::ColorRange_Video);
    format.setColorSpace(QVideoFrameFormat::ColorSpace_BT601);
    QVideoFrame frame(format);
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    for (int plane = 0; plane < 3; ++plane) {
        // The two chroma planes have half the size, rounded up so that an odd edge keeps its
        // colour: a width of 641 needs 321 bytes a row.
        const int rows = plane == 0 ? picture->height : (picture->height + 1) / 2;
        const int bytes = plane == 0 ? picture->width : (picture->width + 1) / 2;
        // The two sides may pad their rows differently, so each plane is copied row by row with
        // its own stride, and never more than the target's row holds.
        av_image_copy_plane(frame.bits(plane), frame.bytesPerLine(plane), picture->data[plane],
                            picture->linesize[plane], std::min(bytes, frame.bytesPerLine(plane)), rows);
    }
    frame.unmap();
    return frame;
}
