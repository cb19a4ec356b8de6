#include "platform/media/ReplayPlayer.h"

#include "platform/ThreadReaper.h"

#include <QCoreApplication>
#include <QPointer>

#include <sys/time.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>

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

} // namespace

/// What the player and every item's thread share: the outputs, and which item may use them.
struct ReplayPlayer::Outputs {
    std::mutex mutex;
    std::uint64_t current = 0; ///< The item allowed to output; guarded by the mutex.
    std::uint64_t serials = 0; ///< Main thread only.
    std::unique_ptr<Speaker> speaker;
    VideoOutput video;
    std::atomic<bool> muted = false;
};

/// One opened item: the commands for its thread, and what that thread reports.
struct ReplayPlayer::Item {
    std::uint64_t serial = 0;
    std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
    bool playing = false;
    std::optional<std::int64_t> seekTo;
    std::atomic<Status> status = Status::Unknown;
    std::atomic<double> rate = 0;
    std::atomic<bool> loading = false;
    std::atomic<bool> seeking = false;
    std::atomic<std::int64_t> position = 0;
    std::atomic<std::int64_t> duration = 0;
};

/// The thread of one item. It owns what it touches, or shares it, so that it may outlive the player.
class ReplayPlayer::Worker {
public:
    Worker(std::shared_ptr<Item> item, std::shared_ptr<Outputs> outputs, QPointer<ReplayPlayer> owner)
        : item_(std::move(item)), outputs_(std::move(outputs)), owner_(std::move(owner)) {}

    void run(std::stop_token stop, const std::string& address, bool local);

private:
    /// Runs on the owner's thread, if the owner still shows this item by then.
    template <typename Call>
    void post(Call call) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [owner = owner_, item = item_, call = std::move(call)] {
                if (owner && owner->item_ == item)
                    call(*owner);
            },
            Qt::QueuedConnection);
    }
    void setRate(double rate);
    void setLoading(bool loading);
    void fail(const std::string& error);
    bool takeSeek(AVFormatContext* input, std::int64_t startMs);
    /// Outputs the frame when it is due, waiting while paused; false when the item was left.
    bool present(const AVFrame* frame, bool audio, std::int64_t ms);
    bool left() const { return stop_.stop_requested(); }

    std::shared_ptr<Item> item_;
    std::shared_ptr<Outputs> outputs_;
    QPointer<ReplayPlayer> owner_;
    std::stop_token stop_;

    // The playback clock: media time `anchorMs_` sounded at wall time `anchorWallMs_`.
    std::int64_t anchorMs_ = 0;
    std::int64_t anchorWallMs_ = 0;
    bool anchored_ = false;
    std::int64_t discardBeforeMs_ = -1;
    bool previewPending_ = false;
    AudioConverter audio_;
    bool converterOpen_ = false;
    bool speakerStarted_ = false;
};

void ReplayPlayer::Worker::setRate(double rate) {
    if (item_->rate.exchange(rate) != rate)
        post([rate](ReplayPlayer& player) { emit player.rateChanged(rate); });
}

void ReplayPlayer::Worker::setLoading(bool loading) {
    if (item_->loading.exchange(loading) != loading)
        post([loading](ReplayPlayer& player) { emit player.loadingChanged(loading); });
}

void ReplayPlayer::Worker::fail(const std::string& error) {
    item_->status = Status::Failed;
    setLoading(false);
    post([error = QString::fromStdString(error)](ReplayPlayer& player) {
        emit player.statusChanged(Status::Failed);
        emit player.failed(error);
    });
}

void ReplayPlayer::Worker::run(std::stop_token stop, const std::string& address, bool local) {
    stop_ = stop;
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened)
        return fail(ffmpeg::errorText(AVERROR(ENOMEM)));
    opened->interrupt_callback = {&interruptWhenStopped, &stop_};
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
    if (left())
        return;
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
        item_->duration = input->duration / 1000;
    const std::int64_t startMs = input->start_time != AV_NOPTS_VALUE ? input->start_time / 1000 : 0;

    item_->status = Status::ReadyToPlay;
    post([](ReplayPlayer& player) { emit player.statusChanged(Status::ReadyToPlay); });
    setLoading(false);

    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    auto flush = [&] {
        for (AVCodecContext* codec : {videoCodec.get(), audioCodec.get()})
            if (codec)
                avcodec_flush_buffers(codec);
    };
    // Presents what the decoder holds; false when the item was left meanwhile.
    auto drain = [&](AVCodecContext* codec, bool audio) {
        const AVStream* stream = input->streams[audio ? audioIndex : videoIndex];
        while (avcodec_receive_frame(codec, frame.get()) == 0) {
            const std::int64_t ms = ffmpeg::millis(frame->best_effort_timestamp, stream->time_base);
            const bool kept = ms < 0 || present(frame.get(), audio, ms - startMs);
            av_frame_unref(frame.get());
            if (!kept)
                return false;
        }
        return true;
    };

    while (!left()) {
        if (takeSeek(input.get(), startMs)) {
            flush();
            continue;
        }
        result = av_read_frame(input.get(), packet.get());
        if (result == AVERROR(EAGAIN))
            continue;
        if (result < 0) {
            // The end (or a broken read, which ends the item the same way): play out what the decoders hold.
            for (AVCodecContext* codec : {videoCodec.get(), audioCodec.get()}) {
                if (!codec)
                    continue;
                avcodec_send_packet(codec, nullptr);
                if (!drain(codec, codec == audioCodec.get()))
                    return;
            }
            std::unique_lock lock(item_->mutex);
            if (!item_->seekTo) {
                item_->playing = false;
                // The end is told before the rate falls, so that nobody takes the stop for a stall.
                if (result != AVERROR_EOF)
                    fail(ffmpeg::errorText(result));
                else
                    post([](ReplayPlayer& player) { emit player.playedToEnd(); });
                setRate(0);
                item_->changed.wait(lock, [&] { return item_->closed || item_->seekTo.has_value(); });
            }
            lock.unlock();
            flush();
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
        if (!drain(codec, audio))
            return;
    }
}

bool ReplayPlayer::Worker::takeSeek(AVFormatContext* input, std::int64_t startMs) {
    std::int64_t to = 0;
    {
        std::lock_guard lock(item_->mutex);
        if (!item_->seekTo)
            return false;
        to = *item_->seekTo;
        item_->seekTo.reset();
    }
    setLoading(true);
    const std::int64_t target = (to + startMs) * 1000;
    avformat_seek_file(input, -1, INT64_MIN, target, target, AVSEEK_FLAG_BACKWARD);
    discardBeforeMs_ = to;
    anchored_ = false;
    previewPending_ = true;
    item_->position = to;
    return true;
}

bool ReplayPlayer::Worker::present(const AVFrame* frame, bool audio, std::int64_t ms) {
    if (discardBeforeMs_ >= 0) {
        // After a seek, what lies before the target is decoded only to reach it.
        if (ms + (audio ? 0 : 40) < discardBeforeMs_)
            return true;
        discardBeforeMs_ = -1;
        item_->seeking = false;
        post([](ReplayPlayer& player) { emit player.seekFinished(); });
    }
    std::span<const std::uint8_t> samples;
    if (audio) {
        if (!converterOpen_ && !(converterOpen_ = audio_.open(frame)))
            return true;
        samples = audio_.convert(frame);
    }
    // Output happens under the outputs' lock and only for the current item, so a closed item reaches nothing.
    auto output = [&](bool picture) {
        std::lock_guard lock(outputs_->mutex);
        if (outputs_->current != item_->serial)
            return;
        if (!audio) {
            if (picture)
                outputs_->video.put(frame);
            return;
        }
        if (!speakerStarted_) {
            outputs_->speaker->start(audio_.sampleRate(), audio_.channels(), audio_.blockBytes());
            speakerStarted_ = true;
        }
        if (!outputs_->muted)
            outputs_->speaker->write(samples.data(), samples.size());
    };

    std::unique_lock lock(item_->mutex);
    for (;;) {
        if (item_->closed || left())
            return false;
        if (item_->seekTo)
            return true;
        if (!item_->playing) {
            anchored_ = false;
            if (!audio && previewPending_) {
                // Paused after a seek: show where it landed.
                previewPending_ = false;
                output(true);
                item_->position = ms;
                setLoading(false);
            }
            item_->changed.wait(lock, [&] { return item_->closed || item_->playing || item_->seekTo; });
            continue;
        }
        const std::int64_t now = wallMillis();
        if (!anchored_) {
            anchorMs_ = ms;
            anchorWallMs_ = now;
            anchored_ = true;
            setRate(1);
        }
        std::int64_t due = anchorWallMs_ + (ms - anchorMs_);
        if (!audio)
            due += outputs_->speaker->latency().count();
        if (now >= due) {
            output(now - due < kLatePictureMs);
            previewPending_ = false;
            item_->position = ms;
            setLoading(false);
            return true;
        }
        item_->changed.wait_for(lock, std::chrono::milliseconds(due - now),
                                [&] { return item_->closed || !item_->playing || item_->seekTo; });
    }
}

ReplayPlayer::ReplayPlayer(std::unique_ptr<Speaker> speaker, QObject* parent)
    : QObject(parent), outputs_(std::make_shared<Outputs>()) {
    outputs_->speaker = std::move(speaker);
}

ReplayPlayer::~ReplayPlayer() {
    close();
}

void ReplayPlayer::setVideoSink(QVideoSink* sink) {
    std::lock_guard lock(outputs_->mutex);
    outputs_->video.setSink(sink);
}

void ReplayPlayer::openUrl(const QString& url) {
    open(url.toStdString(), false);
}

void ReplayPlayer::openFile(const QString& path) {
    open(path.toStdString(), true);
}

void ReplayPlayer::open(const std::string& address, bool local) {
    close();
    item_ = std::make_shared<Item>();
    item_->serial = ++outputs_->serials;
    item_->loading = true;
    {
        std::lock_guard lock(outputs_->mutex);
        outputs_->current = item_->serial;
    }
    emit loadingChanged(true);
    auto worker = std::make_shared<Worker>(item_, outputs_, QPointer(this));
    thread_ =
        std::jthread([worker, address, local](std::stop_token stop) { worker->run(std::move(stop), address, local); });
}

void ReplayPlayer::close() {
    if (!item_)
        return;
    const std::shared_ptr<Item> item = std::exchange(item_, nullptr);
    {
        std::lock_guard lock(outputs_->mutex);
        outputs_->current = 0;
        outputs_->speaker->stop();
    }
    {
        std::lock_guard lock(item->mutex);
        item->closed = true;
    }
    item->changed.notify_all();
    // The thread leaves at once (its blocking reads are interrupted); the reaper joins it.
    ThreadReaper::shared().retire(std::move(thread_));
    if (item->rate != 0)
        emit rateChanged(0);
    if (item->loading)
        emit loadingChanged(false);
}

void ReplayPlayer::play() {
    if (!item_ || item_->status != Status::ReadyToPlay)
        return;
    {
        std::lock_guard lock(item_->mutex);
        item_->playing = true;
    }
    outputs_->speaker->setPaused(false);
    item_->changed.notify_all();
}

void ReplayPlayer::pause() {
    if (!item_)
        return;
    {
        std::lock_guard lock(item_->mutex);
        item_->playing = false;
    }
    outputs_->speaker->setPaused(true);
    item_->changed.notify_all();
    if (item_->rate.exchange(0) != 0)
        emit rateChanged(0);
}

void ReplayPlayer::seek(std::chrono::milliseconds position) {
    if (!item_ || item_->status != Status::ReadyToPlay)
        return;
    std::int64_t to = std::max<std::int64_t>(0, position.count());
    if (item_->duration > 0)
        to = std::min<std::int64_t>(to, item_->duration);
    {
        std::lock_guard lock(item_->mutex);
        item_->seekTo = to;
    }
    item_->seeking = true;
    item_->changed.notify_all();
}

ReplayPlayer::Status ReplayPlayer::status() const {
    return item_ ? item_->status.load() : Status::Unknown;
}

double ReplayPlayer::rate() const {
    return item_ ? item_->rate.load() : 0;
}

std::chrono::milliseconds ReplayPlayer::position() const {
    return std::chrono::milliseconds(item_ ? item_->position.load() : 0);
}

std::chrono::milliseconds ReplayPlayer::duration() const {
    return std::chrono::milliseconds(item_ ? item_->duration.load() : 0);
}

bool ReplayPlayer::isSeeking() const {
    return item_ && item_->seeking;
}

void ReplayPlayer::setMuted(bool muted) {
    outputs_->muted = muted;
}

bool ReplayPlayer::isMuted() const {
    return outputs_->muted;
}

Speaker& ReplayPlayer::speaker() {
    return *outputs_->speaker;
}
