/*
 * Opens one stream of a local file with FFmpeg and hands out what it decodes, as the picture for a
 * time or as sound mixed into a buffer. StreamInput does the reading and turns asset times into
 * stream timestamps and back; it must be open before a seek. The picture and sound decoders each
 * keep their own input, reopen it when the file or track changes, and seek only when a request
 * does not follow on from the last. What is decoded beyond a request waits as the next picture or
 * as pending samples.
 */
#include "media_edit/internal/Decoders.h"

#include "platform/media/Decoding.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <cmath>
#include <cstring>

namespace media_edit::internal {

namespace {

QString ffmpegError(int code) {
    return QString::fromStdString(ffmpeg::errorText(code));
}

/// How far ahead of the current picture a request may lie before a seek is cheaper than decoding on.
const MediaTime kForwardSeek{3, 1};

} // namespace

QByteArray fileAddress(const QString& path) {
    return "file:" + path.toUtf8();
}

AVDictionary* localOnly() {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    return options;
}

// Closes whatever was open first, and again on each failure past the opening, so isOpen() cannot
// take a half-opened file for a usable one.
bool StreamInput::open(const FileAsset& file, int trackId, QString* error) {
    close();
    AVFormatContext* raw = nullptr;
    AVDictionary* options = localOnly();
    int code = avformat_open_input(&raw, fileAddress(file.path()).constData(), nullptr, &options);
    av_dict_free(&options);
    if (code < 0) {
        *error = ffmpegError(code);
        return false;
    }
    input_.reset(raw);
    if ((code = avformat_find_stream_info(input_.get(), nullptr)) < 0) {
        *error = ffmpegError(code);
        close();
        return false;
    }
    const int index = FileAsset::streamIndex(trackId);
    if (index < 0 || index >= static_cast<int>(input_->nb_streams)) {
        *error = QStringLiteral("no stream for track %1").arg(trackId);
        close();
        return false;
    }
    for (unsigned i = 0; i < input_->nb_streams; ++i)
        input_->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    stream_ = input_->streams[index];
    decoder_ = ffmpeg::openDecoder(stream_);
    if (!decoder_) {
        *error = QStringLiteral("no decoder for track %1").arg(trackId);
        close();
        return false;
    }
    file_ = file.identity();
    trackId_ = trackId;
    origin_ = file.origin();
    return true;
}

void StreamInput::close() {
    decoder_.reset();
    input_.reset();
    stream_ = nullptr;
    file_ = 0;
    draining_ = ended_ = failed_ = false;
}

// The file's own clock may not start at 0, so the origin is added before rescaling: with an origin
// of 0.5 s, asset time 1 s is 1.5 s in the file, or 23040 in a time base of 1/15360.
bool StreamInput::seekBefore(MediaTime time) {
    const MediaTime fileTime = time + origin_;
    const std::int64_t target = av_rescale_q(fileTime.value(), AVRational{1, fileTime.scale()}, stream_->time_base);
    // Before the first packet, some formats refuse to seek: then to the start of the stream.
    const std::int64_t first = stream_->start_time != AV_NOPTS_VALUE ? stream_->start_time : 0;
    if (av_seek_frame(input_.get(), stream_->index, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(input_.get(), stream_->index, std::min(first, target), AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(input_.get(), stream_->index, first, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
        return false;
    // The decoder still holds references from the old position, and once drained it takes no
    // packets until flushed. failed_ stays set here; only close() clears it.
    avcodec_flush_buffers(decoder_.get());
    draining_ = ended_ = false;
    return true;
}

// Asks the decoder for a frame before feeding it a packet, since one packet may yield no frame or
// several. The frame belongs to this object and the next call overwrites it, so a caller that
// keeps it must move its contents out.
AVFrame* StreamInput::decodeNext() {
    if (!input_ || ended_ || failed_)
        return nullptr;
    for (;;) {
        int code = avcodec_receive_frame(decoder_.get(), frame_.get());
        if (code == 0)
            return frame_.get();
        if (code == AVERROR_EOF) {
            ended_ = true;
            return nullptr;
        }
        if (code != AVERROR(EAGAIN)) {
            failed_ = true;
            return nullptr;
        }
        if (draining_) {
            ended_ = true;
            return nullptr;
        }
        code = av_read_frame(input_.get(), packet_.get());
        if (code == AVERROR_EOF) {
            draining_ = true;
            // The null packet starts draining: frames the decoder held back still come out before
            // it reports the end.
            avcodec_send_packet(decoder_.get(), nullptr);
            continue;
        }
        if (code < 0) {
            failed_ = true;
            return nullptr;
        }
        if (packet_->stream_index == stream_->index) {
            code = avcodec_send_packet(decoder_.get(), packet_.get());
            if (code < 0 && code != AVERROR(EAGAIN) && code != AVERROR_INVALIDDATA) {
                av_packet_unref(packet_.get());
                failed_ = true;
                return nullptr;
            }
        }
        av_packet_unref(packet_.get());
    }
}

MediaTime StreamInput::timeOf(const AVFrame* frame) const {
    std::int64_t stamp = frame->best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE)
        stamp = frame->pts;
    if (stamp == AV_NOPTS_VALUE)
        return MediaTime::invalid();
    return MediaTime(stamp * stream_->time_base.num, stream_->time_base.den) - origin_;
}

const QImage* VideoTrackDecoder::pictureAt(const FileAsset& file, int trackId, MediaTime sourceTime, QString* error) {
    bool seek = false;
    if (!input_.isOpen(file, trackId)) {
        if (!input_.open(file, trackId, error))
            return nullptr;
        current_.reset();
        next_.reset();
        seek = true;
    } else if (!current_ || sourceTime < currentTime_ || sourceTime - currentTime_ > kForwardSeek) {
        // With the current picture at 2 s, a request for 4 s decodes on, while one for 5.5 s or
        // 1.9 s seeks.
        seek = true;
    }
    const auto take = [this](MediaTime& time) {
        AVFrame* decoded = input_.decodeNext();
        if (!decoded)
            return ffmpeg::FramePtr();
        ffmpeg::FramePtr kept = ffmpeg::makeFrame();
        // The next decodeNext() reuses the input's frame, so its buffers move to one kept here.
        // The move blanks the source, which is why the time is read from the kept frame.
        av_frame_move_ref(kept.get(), decoded);
        time = input_.timeOf(kept.get());
        return kept;
    };
    if (seek) {
        current_.reset();
        if (!input_.seekBefore(sourceTime)) {
            *error = QStringLiteral("cannot seek");
            return nullptr;
        }
        next_ = take(nextTime_);
    }
    // Only the time of the next picture tells how long the current one lasts, so one is read
    // ahead. At 30 pictures a second, a request for 0.05 s passes 0, ends on 1/30 s and leaves
    // 2/30 s in next_. The first picture after a seek is taken even when it lies past the time.
    while (next_ && (!current_ || nextTime_ <= sourceTime)) {
        current_ = std::move(next_);
        currentTime_ = nextTime_;
        converted_ = false;
        next_ = take(nextTime_);
    }
    if (input_.failed()) {
        *error = QStringLiteral("the video of %1 cannot be read").arg(file.path());
        return nullptr;
    }
    if (!current_) {
        *error = QStringLiteral("no picture in %1").arg(file.path());
        return nullptr;
    }
    // A file cut short: its index promises pictures that its data no longer holds.
    if (!next_) {
        const std::optional<AssetTrack> track = file.track(trackId);
        // In a track of 10 s whose data stops after a picture at 4 s, a request for 4.2 s still
        // gets that picture and one for 4.3 s fails. Within the last 0.1 s of the track the last
        // picture serves, however old.
        if (track && sourceTime < track->timeRange.end() - MediaTime(1, 10) &&
            sourceTime - currentTime_ > MediaTime(1, 4)) {
            *error = QStringLiteral("%1 ends before its pictures do").arg(file.path());
            return nullptr;
        }
    }
    if (!converted_ && !convert(current_.get())) {
        *error = QStringLiteral("cannot convert the pictures of %1").arg(file.path());
        return nullptr;
    }
    converted_ = true;
    return &picture_;
}

bool VideoTrackDecoder::convert(const AVFrame* frame) {
    if (picture_.width() != frame->width || picture_.height() != frame->height)
        picture_ = QImage(frame->width, frame->height, QImage::Format_ARGB32_Premultiplied);
    // sws_getCachedContext reuses or frees the context it is given, so ownership goes to it first
    // and the result is taken back.
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height,
                                       static_cast<AVPixelFormat>(frame->format), frame->width, frame->height,
                                       AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler_ || picture_.isNull())
        return false;
    std::uint8_t* planes[] = {picture_.bits(), nullptr, nullptr, nullptr};
    const int strides[] = {static_cast<int>(picture_.bytesPerLine()), 0, 0, 0};
    return sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) > 0;
}

bool AudioTrackDecoder::mixInto(const FileAsset& file, int trackId, MediaTime sourceTime, double speed, float* out,
                                int frames, const float* gains, QString* error) {
    if (!input_.isOpen(file, trackId)) {
        if (!input_.open(file, trackId, error))
            return false;
        expected_ = -1;
    }
    const double wanted = sourceTime.seconds();
    // Rounded times seldom meet the running sum exactly, so up to one and a half output samples
    // apart, about 31 µs at 48000 Hz, still counts as continuous. The -1 set on opening forces a
    // restart for times from 0 on.
    if (speed != speed_ || std::abs(wanted - expected_) > 1.5 / sampleRate_) {
        if (!restart(sourceTime, speed)) {
            *error = QStringLiteral("cannot seek in the sound of %1").arg(file.path());
            return false;
        }
    }
    if (!fill(frames)) {
        *error = QStringLiteral("the sound of %1 cannot be read").arg(file.path());
        return false;
    }
    const std::size_t available = (pending_.size() - pendingStart_) / channels_;
    const std::size_t used = std::min<std::size_t>(available, frames);
    // Must come after fill(), which may reallocate pending_.
    const float* from = pending_.data() + pendingStart_;
    for (std::size_t i = 0; i < used; ++i)
        for (int c = 0; c < channels_; ++c)
            out[i * channels_ + c] += from[i * channels_ + c] * gains[i];
    pendingStart_ += used * channels_;
    // Advances by all the frames asked for, even if fewer were left, so requests past the end do
    // not seek again. 1024 frames at speed 2 and 48000 Hz move it by about 0.043 s.
    expected_ += frames * speed / sampleRate_;
    return true;
}

bool AudioTrackDecoder::restart(MediaTime sourceTime, double speed) {
    speed_ = speed;
    // Holds samples from the old position and was set up for the old speed; fill() makes a new one
    // from the next frame.
    resampler_.reset();
    pending_.clear();
    pendingStart_ = 0;
    ended_ = false;
    expected_ = sourceTime.seconds();
    trimTo_ = sourceTime;
    // A little before, so the decoder has warmed up by the first sample wanted (a sound frame decodes only after the
    // one before it); before 0 too, where the priming lies.
    return input_.seekBefore(sourceTime - MediaTime(1, 10));
}

// True with fewer samples than asked for means that the stream has ended.
bool AudioTrackDecoder::fill(int frames) {
    const std::size_t wanted = static_cast<std::size_t>(frames) * channels_;
    if (pendingStart_ > 0 && pending_.size() - pendingStart_ < wanted) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingStart_));
        pendingStart_ = 0;
    }
    // Speed is a matter of resampling: at speed 2 and 48000 Hz output, a second of source becomes
    // 24000 samples per channel, which play in half a second.
    const int rate = std::max(1, static_cast<int>(std::lround(sampleRate_ / speed_)));
    while (pending_.size() - pendingStart_ < wanted && !ended_) {
        AVFrame* frame = input_.decodeNext();
        if (!frame) {
            if (input_.failed())
                return false;
            ended_ = true;
        }
        if (frame && !resampler_) {
            AVChannelLayout outLayout{};
            av_channel_layout_default(&outLayout, channels_);
            AVChannelLayout inLayout{};
            if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_default(&inLayout, frame->ch_layout.nb_channels);
            else
                av_channel_layout_copy(&inLayout, &frame->ch_layout);
            SwrContext* raw = nullptr;
            const int set =
                swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, rate, &inLayout,
                                    static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&inLayout);
            resampler_.reset(raw);
            if (set < 0 || swr_init(resampler_.get()) < 0)
                return false;
        }
        if (!resampler_)
            break;
        const int inSamples = frame ? frame->nb_samples : 0;
        const int room = swr_get_out_samples(resampler_.get(), inSamples) + 16;
        const std::size_t before = pending_.size();
        pending_.resize(before + static_cast<std::size_t>(room) * channels_);
        auto* target = reinterpret_cast<std::uint8_t*>(pending_.data() + before);
        // Null input flushes what the resampler still holds. It happens once, as ended_ then stops
        // the loop.
        const int made =
            swr_convert(resampler_.get(), &target, room,
                        frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr, inSamples);
        pending_.resize(before + static_cast<std::size_t>(std::max(made, 0)) * channels_);
        if (frame && trimTo_.isValid()) {
            // The first frames after a seek start before the time wanted: drop what precedes it.
            const MediaTime start = input_.timeOf(frame);
            if (start.isValid()) {
                // Counted at the resampled rate: with 0.05 s to drop at 48000 Hz, lead is 2400, so
                // a frame of 1024 samples goes entirely and trimTo_ stays for the next ones, until
                // a frame is left with samples.
                const double lead = (trimTo_ - start).seconds() * rate;
                const auto drop = static_cast<std::size_t>(std::clamp<double>(std::lround(lead), 0, made));
                pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(before),
                               pending_.begin() + static_cast<std::ptrdiff_t>(before + drop * channels_));
                if (drop < static_cast<std::size_t>(std::max(made, 0)))
                    trimTo_ = MediaTime::invalid();
            }
        }
    }
    return true;
}

} // namespace media_edit::internal
