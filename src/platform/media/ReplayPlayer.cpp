#include "platform/media/ReplayPlayer.h"

#include <sys/time.h>

#include <algorithm>

namespace {

/// Pictures later than this are skipped, so that a slow moment catches up instead of lagging behind the sound.
constexpr std::int64_t kLatePictureMs = 200;

std::int64_t wallMillis() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return now.tv_sec * 1000LL + now.tv_usec / 1000;
}

int interruptWhenStopped(void* opaque) {
    return static_cast<std::stop_token*>(opaque)->stop_requested() ? 1 : 0;
}

/// What one item's thread keeps for itself.
struct Playback {
    std::int64_t anchorMs = 0;
    std::int64_t anchorWallMs = 0;
    bool anchored = false;
    std::int64_t discardBeforeMs = -1;
    bool previewPending = false;
    AudioConverter audio;
    bool speakerStarted = false;
};

} // namespace

ReplayPlayer::ReplayPlayer(std::unique_ptr<Speaker> speaker, QObject* parent)
    : QObject(parent), speaker_(std::move(speaker)) {}

ReplayPlayer::~ReplayPlayer() {
    close();
    retired_.clear();
    speaker_->stop();
}

template <typename Call>
void ReplayPlayer::toOwner(Call call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void ReplayPlayer::openUrl(const QString& url) {
    open(url.toStdString(), false);
}

void ReplayPlayer::openFile(const QString& path) {
    open(path.toStdString(), true);
}

void ReplayPlayer::open(const std::string& address, bool local) {
    close();
    // Told to stop at their close, they have ended by now or are about to.
    retired_.clear();
    std::uint64_t item = 0;
    {
        std::lock_guard lock(mutex_);
        commands_ = {.playing = false, .seekTo = {}, .item = commands_.item + 1};
        item = commands_.item;
    }
    status_ = Status::Unknown;
    hasItem_ = true;
    position_ = 0;
    duration_ = 0;
    setLoading(true);
    thread_ = std::jthread([this, address, local, item](std::stop_token stop) { run(stop, address, local, item); });
}

void ReplayPlayer::close() {
    {
        std::lock_guard lock(mutex_);
        ++commands_.item;
        commands_.playing = false;
        commands_.seekTo.reset();
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        // The thread leaves at once (its blocking reads are interrupted); it is joined later, off this call.
        thread_.request_stop();
        retired_.push_back(std::move(thread_));
    }
    speaker_->stop();
    hasItem_ = false;
    status_ = Status::Unknown;
    setRate(0);
    setLoading(false);
    seeking_ = false;
}

void ReplayPlayer::play() {
    if (!hasItem_ || status_ != Status::ReadyToPlay)
        return;
    {
        std::lock_guard lock(mutex_);
        commands_.playing = true;
    }
    speaker_->setPaused(false);
    changed_.notify_all();
}

void ReplayPlayer::pause() {
    {
        std::lock_guard lock(mutex_);
        commands_.playing = false;
    }
    speaker_->setPaused(true);
    changed_.notify_all();
    setRate(0);
}

void ReplayPlayer::seek(std::chrono::milliseconds position) {
    if (!hasItem_ || status_ != Status::ReadyToPlay)
        return;
    std::int64_t to = std::max<std::int64_t>(0, position.count());
    if (duration_ > 0)
        to = std::min<std::int64_t>(to, duration_);
    {
        std::lock_guard lock(mutex_);
        commands_.seekTo = to;
    }
    seeking_ = true;
    changed_.notify_all();
}

void ReplayPlayer::setRate(double rate) {
    if (rate_.exchange(rate) == rate)
        return;
    toOwner([this, rate] { emit rateChanged(rate); });
}

void ReplayPlayer::setLoading(bool loading) {
    if (loading_.exchange(loading) == loading)
        return;
    toOwner([this, loading] { emit loadingChanged(loading); });
}

void ReplayPlayer::run(std::stop_token stop, std::string address, bool local, std::uint64_t item) {
    auto fail = [&](const std::string& error) {
        status_ = Status::Failed;
        setLoading(false);
        toOwner([this, error = QString::fromStdString(error)] {
            emit statusChanged(Status::Failed);
            emit failed(error);
        });
    };
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened)
        return fail(ffmpeg::errorText(AVERROR(ENOMEM)));
    opened->interrupt_callback = {&interruptWhenStopped, &stop};
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", local ? "file" : kProtocols, 0);
    // A local path is always a file, whatever its name looks like.
    const std::string target = local ? "file:" + address : address;
    int result = AVERROR(EPROTONOSUPPORT);
    if (local || ffmpeg::hasProtocol(address.c_str(), kProtocols)) {
        result = avformat_open_input(&opened, target.c_str(), nullptr, &options);
    } else {
        avformat_free_context(opened);
        opened = nullptr;
    }
    av_dict_free(&options);
    ffmpeg::FormatContextPtr input(opened);
    if (result < 0)
        return fail(ffmpeg::errorText(result));
    if ((result = avformat_find_stream_info(input.get(), nullptr)) < 0)
        return fail(ffmpeg::errorText(result));

    const int videoIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audioIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    ffmpeg::CodecContextPtr videoCodec = videoIndex >= 0 ? ffmpeg::openDecoder(input->streams[videoIndex]) : nullptr;
    ffmpeg::CodecContextPtr audioCodec = audioIndex >= 0 ? ffmpeg::openDecoder(input->streams[audioIndex]) : nullptr;
    if (!videoCodec && !audioCodec)
        return fail("not playable");
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        duration_ = input->duration / 1000;
    const std::int64_t startMs = input->start_time != AV_NOPTS_VALUE ? input->start_time / 1000 : 0;

    status_ = Status::ReadyToPlay;
    toOwner([this] { emit statusChanged(Status::ReadyToPlay); });
    setLoading(false);

    Playback playback;
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    ffmpeg::FramePtr frame = ffmpeg::makeFrame();

    // Decodes what the decoder holds and presents it; false when the item was left meanwhile.
    auto drain = [&](AVCodecContext* codec, bool audio, const AVStream* stream) {
        while (avcodec_receive_frame(codec, frame.get()) == 0) {
            const std::int64_t ms = ffmpeg::millis(frame->best_effort_timestamp, stream->time_base) - startMs;
            const bool kept = present(stop, item, frame.get(), audio, ms, &playback);
            av_frame_unref(frame.get());
            if (!kept)
                return false;
        }
        return true;
    };

    while (!stop.stop_requested()) {
        if (takeSeek(input.get(), item, startMs, &playback)) {
            if (videoCodec)
                avcodec_flush_buffers(videoCodec.get());
            if (audioCodec)
                avcodec_flush_buffers(audioCodec.get());
            continue;
        }
        result = av_read_frame(input.get(), packet.get());
        if (result == AVERROR(EAGAIN))
            continue;
        if (result < 0) {
            if (stop.stop_requested())
                return;
            // The end (or a broken read, which ends the item the same way): play out what the decoders hold.
            for (auto* codec : {videoCodec.get(), audioCodec.get()}) {
                if (!codec)
                    continue;
                avcodec_send_packet(codec, nullptr);
                const bool audio = codec == audioCodec.get();
                if (!drain(codec, audio, input->streams[audio ? audioIndex : videoIndex]))
                    break;
            }
            std::unique_lock lock(mutex_);
            if (commands_.item != item)
                return;
            if (!commands_.seekTo) {
                commands_.playing = false;
                // The end is told before the rate falls, so that nobody takes the stop for a stall.
                if (result != AVERROR_EOF)
                    fail(ffmpeg::errorText(result));
                else
                    toOwner([this] { emit playedToEnd(); });
                setRate(0);
                changed_.wait(lock, stop, [&] { return commands_.item != item || commands_.seekTo.has_value(); });
            }
            if (videoCodec)
                avcodec_flush_buffers(videoCodec.get());
            if (audioCodec)
                avcodec_flush_buffers(audioCodec.get());
            continue;
        }
        const bool audio = packet->stream_index == audioIndex && audioCodec;
        const bool video = packet->stream_index == videoIndex && videoCodec;
        if (!audio && !video) {
            av_packet_unref(packet.get());
            continue;
        }
        AVCodecContext* codec = audio ? audioCodec.get() : videoCodec.get();
        avcodec_send_packet(codec, packet.get());
        av_packet_unref(packet.get());
        if (!drain(codec, audio, input->streams[audio ? audioIndex : videoIndex]))
            return;
    }
}

bool ReplayPlayer::takeSeek(AVFormatContext* input, std::uint64_t item, std::int64_t startMs, void* state) {
    auto& playback = *static_cast<Playback*>(state);
    std::int64_t to = 0;
    {
        std::lock_guard lock(mutex_);
        if (commands_.item != item || !commands_.seekTo)
            return false;
        to = *commands_.seekTo;
        commands_.seekTo.reset();
    }
    setLoading(true);
    const std::int64_t target = (to + startMs) * 1000;
    avformat_seek_file(input, -1, INT64_MIN, target, target, AVSEEK_FLAG_BACKWARD);
    playback.discardBeforeMs = to;
    playback.anchored = false;
    playback.previewPending = true;
    position_ = to;
    return true;
}

bool ReplayPlayer::present(std::stop_token& stop, std::uint64_t item, const AVFrame* frame, bool audio, std::int64_t ms,
                           void* state) {
    auto& playback = *static_cast<Playback*>(state);
    if (ms < 0 && frame->best_effort_timestamp == AV_NOPTS_VALUE)
        return true;
    if (playback.discardBeforeMs >= 0) {
        // After a seek, what lies before the target is decoded only to reach it.
        if (ms + (audio ? 0 : 40) < playback.discardBeforeMs)
            return true;
        playback.discardBeforeMs = -1;
        seeking_ = false;
        toOwner([this] { emit seekFinished(); });
    }
    std::span<const std::uint8_t> samples;
    if (audio) {
        if (!playback.speakerStarted) {
            if (!playback.audio.open(frame))
                return true;
            speaker_->start(playback.audio.sampleRate(), playback.audio.channels(), playback.audio.blockBytes());
            playback.speakerStarted = true;
        }
        samples = playback.audio.convert(frame);
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stop.stop_requested() || commands_.item != item)
            return false;
        if (commands_.seekTo)
            return true;
        if (!commands_.playing) {
            playback.anchored = false;
            if (!audio && playback.previewPending) {
                // Paused after a seek: show where it landed.
                playback.previewPending = false;
                video_.put(frame);
                position_ = ms;
                setLoading(false);
            }
            changed_.wait(lock, stop, [&] { return commands_.item != item || commands_.playing || commands_.seekTo; });
            continue;
        }
        const std::int64_t now = wallMillis();
        if (!playback.anchored) {
            playback.anchorMs = ms;
            playback.anchorWallMs = now;
            playback.anchored = true;
            setRate(1);
        }
        std::int64_t due = playback.anchorWallMs + (ms - playback.anchorMs);
        if (!audio)
            due += speaker_->latency().count();
        if (now >= due) {
            // Output happens under the lock, so a closed item can never reach the sink or the speaker.
            if (audio) {
                if (!muted_)
                    speaker_->write(samples.data(), samples.size());
            } else if (now - due < kLatePictureMs)
                video_.put(frame);
            playback.previewPending = false;
            position_ = ms;
            setLoading(false);
            return true;
        }
        changed_.wait_for(lock, stop, std::chrono::milliseconds(due - now),
                          [&] { return commands_.item != item || !commands_.playing || commands_.seekTo; });
    }
}
