#include "platform/media/ReplayPlayer.h"

#include "platform/ThreadReaper.h"
#include "platform/media/AudioTempo.h"

#include <QCoreApplication>
#include <QPointer>

#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>

namespace {

/// Pictures later than this are skipped, so that a slow moment catches up instead of lagging behind the sound.
constexpr std::int64_t kLatePictureMs = 200;
/// The loaded range is reported when it has moved this far.
constexpr std::int64_t kLoadedStepMs = 100;
/// How near its duration an item's last packet must end for a broken read there to count as its end.
constexpr std::int64_t kWholeMarginMs = 500;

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

/// One opened item: the commands for its threads, the backlog between them, and what they report.
struct ReplayPlayer::Item {
    std::uint64_t serial = 0;
    std::mutex mutex;
    std::condition_variable changed;
    // Guarded by the mutex.
    bool closed = false;
    bool playing = false;
    /// A pause was asked since the clock was last set: it starts afresh even if the pause was too short to see.
    bool paused = false;
    double speed = 1.0;
    std::optional<std::int64_t> seekTo; ///< Asked for, not yet taken by the reader.
    /// Taken by the reader and not yet carried out: what the backlog and the end say still belongs to the old place.
    bool seekRunning = false;
    std::deque<ffmpeg::PacketPtr> backlog; ///< Read, not yet decoded.
    std::int64_t backlogBytes = 0;
    std::uint64_t generation = 0; ///< Bumped by every seek the reader carried out.
    std::int64_t landedAt = 0;    ///< Where the last seek went.
    bool inputEnded = false;
    int readError = 0; ///< Why the input ended, when not at its end.
    std::int64_t resumeBufferMs = 1000;
    // Read without the lock.
    std::atomic<Status> status = Status::Unknown;
    std::atomic<double> rate = 0;
    std::atomic<bool> loading = false;
    std::atomic<bool> seeking = false;
    std::atomic<std::int64_t> position = 0;
    std::atomic<std::int64_t> duration = 0;
    std::atomic<std::int64_t> loaded = 0;

    bool seekPending() const { return seekTo || seekRunning; }
};

/// The threads of one item. They own what they touch, or share it, so that they may outlive the player.
class ReplayPlayer::Worker {
public:
    Worker(std::shared_ptr<Item> item, std::shared_ptr<Outputs> outputs, QPointer<ReplayPlayer> owner)
        : item_(std::move(item)), outputs_(std::move(outputs)), owner_(std::move(owner)) {}

    /// Opens the input and reads it, while a second thread decodes and presents.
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
    void reportLoaded(std::int64_t until);
    void read(AVFormatContext* input);
    void decode();
    /// Decodes the packet, or drains the decoder for none; false when the item was left meanwhile.
    bool decodePacket(AVCodecContext* codec, const AVPacket* packet);
    /// The next packet to decode, waiting for one; null when the item was left. Seeks, stalls and the end of the
    /// input are handled on the way.
    ffmpeg::PacketPtr nextPacket();
    /// Outputs the frame when it is due, waiting while paused; false when the item was left.
    bool present(const AVFrame* frame, bool audio, std::int64_t ms);
    bool left() const { return stop_.stop_requested(); }
    std::int64_t packetEndMs(const AVPacket* packet) const;

    std::shared_ptr<Item> item_;
    std::shared_ptr<Outputs> outputs_;
    QPointer<ReplayPlayer> owner_;
    std::stop_token stop_;

    // Set by run() before the decoding thread starts, then read only.
    AVFormatContext* input_ = nullptr;
    int videoIndex_ = -1;
    int audioIndex_ = -1;
    ffmpeg::CodecContextPtr videoCodec_;
    ffmpeg::CodecContextPtr audioCodec_;
    std::int64_t startMs_ = 0;
    ffmpeg::FramePtr frame_ = ffmpeg::makeFrame();

    // The reader's.
    std::int64_t reportedLoaded_ = -1;

    // The decoding thread's. The playback clock: media time `anchorMs_` sounded at wall time `anchorWallMs_`, and
    // media time runs `anchorSpeed_` times as fast as the wall clock.
    std::uint64_t generation_ = 0;
    std::int64_t anchorMs_ = 0;
    std::int64_t anchorWallMs_ = 0;
    double anchorSpeed_ = 1.0;
    bool anchored_ = false;
    std::int64_t discardBeforeMs_ = -1;
    bool previewPending_ = false;
    AudioConverter audio_;
    AudioTempo tempo_;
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

void ReplayPlayer::Worker::reportLoaded(std::int64_t until) {
    if (reportedLoaded_ >= 0 && std::abs(until - reportedLoaded_) < kLoadedStepMs)
        return;
    reportedLoaded_ = until;
    post([until](ReplayPlayer& player) { emit player.loadedRangeChanged(std::chrono::milliseconds(until)); });
}

std::int64_t ReplayPlayer::Worker::packetEndMs(const AVPacket* packet) const {
    const AVStream* stream = input_->streams[packet->stream_index];
    const std::int64_t at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (at == AV_NOPTS_VALUE)
        return -1;
    return ffmpeg::millis(at + std::max<std::int64_t>(0, packet->duration), stream->time_base) - startMs_;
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

    input_ = input.get();
    videoIndex_ = av_find_best_stream(input_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    audioIndex_ = av_find_best_stream(input_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    videoCodec_ = videoIndex_ >= 0 ? ffmpeg::openDecoder(input_->streams[videoIndex_]) : nullptr;
    audioCodec_ = audioIndex_ >= 0 ? ffmpeg::openDecoder(input_->streams[audioIndex_]) : nullptr;
    if (!videoCodec_)
        videoIndex_ = -1;
    if (!audioCodec_)
        audioIndex_ = -1;
    if (!videoCodec_ && !audioCodec_)
        return fail("not playable");
    if (input_->duration != AV_NOPTS_VALUE && input_->duration > 0)
        item_->duration = input_->duration / 1000;
    startMs_ = input_->start_time != AV_NOPTS_VALUE ? input_->start_time / 1000 : 0;

    item_->status = Status::ReadyToPlay;
    post([](ReplayPlayer& player) { emit player.statusChanged(Status::ReadyToPlay); });
    {
        // Stops when the reader leaves, which is only when the item was left.
        std::jthread decoding([this] { decode(); });
        read(input_);
        std::lock_guard lock(item_->mutex);
        item_->closed = true;
    }
    item_->changed.notify_all();
}

void ReplayPlayer::Worker::read(AVFormatContext* input) {
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    while (!left()) {
        std::unique_lock lock(item_->mutex);
        item_->changed.wait(lock, [&] {
            return item_->closed || item_->seekTo ||
                   (!item_->inputEnded && item_->backlog.size() < kMaxBacklog &&
                    item_->backlogBytes < kMaxBacklogBytes);
        });
        if (item_->closed)
            return;
        if (item_->seekTo) {
            const std::int64_t to = *std::exchange(item_->seekTo, std::nullopt);
            item_->seekRunning = true;
            lock.unlock();
            setLoading(true);
            const std::int64_t target = (to + startMs_) * 1000;
            avformat_seek_file(input, -1, INT64_MIN, target, target, AVSEEK_FLAG_BACKWARD);
            lock.lock();
            item_->backlog.clear();
            item_->backlogBytes = 0;
            item_->loaded = to;
            item_->inputEnded = false;
            item_->readError = 0;
            item_->landedAt = to;
            item_->seekRunning = false;
            ++item_->generation;
            item_->position = to;
            lock.unlock();
            reportLoaded(to);
            item_->changed.notify_all();
            continue;
        }
        lock.unlock();

        const int result = av_read_frame(input, packet.get());
        if (result == AVERROR(EAGAIN))
            continue;
        if (result < 0) {
            // A stream without a length header often ends in a broken read: once all of it was read, that is its end.
            const bool whole =
                result == AVERROR_EOF || (item_->duration > 0 && item_->loaded >= item_->duration - kWholeMarginMs);
            lock.lock();
            if (!item_->seekTo) {
                item_->inputEnded = true;
                item_->readError = whole ? 0 : result;
            }
            lock.unlock();
            item_->changed.notify_all();
            // The range is final: its last step is told however small.
            reportedLoaded_ = -1;
            reportLoaded(item_->loaded);
            continue;
        }
        if (packet->stream_index != videoIndex_ && packet->stream_index != audioIndex_) {
            av_packet_unref(packet.get());
            continue;
        }
        const std::int64_t end = packetEndMs(packet.get());
        lock.lock();
        if (item_->seekTo) {
            // Read before the seek was taken: it belongs to the old place.
            av_packet_unref(packet.get());
            continue;
        }
        item_->backlogBytes += packet->size;
        item_->backlog.push_back(std::exchange(packet, ffmpeg::makePacket()));
        const bool grew = end > item_->loaded;
        if (grew)
            item_->loaded = end;
        lock.unlock();
        item_->changed.notify_all();
        if (grew)
            reportLoaded(end);
    }
}

ffmpeg::PacketPtr ReplayPlayer::Worker::nextPacket() {
    std::unique_lock lock(item_->mutex);
    bool stalled = false;
    for (;;) {
        if (item_->closed || left())
            return nullptr;
        if (item_->seekPending()) {
            item_->changed.wait(lock, [&] { return item_->closed || !item_->seekPending(); });
            continue;
        }
        if (item_->generation != generation_) {
            generation_ = item_->generation;
            discardBeforeMs_ = item_->landedAt;
            anchored_ = false;
            previewPending_ = true;
            lock.unlock();
            for (AVCodecContext* codec : {videoCodec_.get(), audioCodec_.get()})
                if (codec)
                    avcodec_flush_buffers(codec);
            tempo_.reset();
            lock.lock();
            continue;
        }
        const bool resumable =
            !stalled || item_->inputEnded || item_->loaded >= item_->position + item_->resumeBufferMs;
        if (!item_->backlog.empty() && resumable) {
            ffmpeg::PacketPtr packet = std::move(item_->backlog.front());
            item_->backlog.pop_front();
            item_->backlogBytes -= packet->size;
            lock.unlock();
            item_->changed.notify_all();
            return packet;
        }
        if (item_->inputEnded && item_->backlog.empty()) {
            // The end (or a broken read, which ends the item the same way): play out what the decoders hold.
            const std::uint64_t generation = generation_;
            const int error = item_->readError;
            lock.unlock();
            for (AVCodecContext* codec : {videoCodec_.get(), audioCodec_.get()})
                if (codec && !decodePacket(codec, nullptr))
                    return nullptr;
            lock.lock();
            if (item_->generation == generation && !item_->seekPending() && !item_->closed) {
                item_->playing = false;
                // The end is told before the rate's fall is, so that nobody takes the stop for a stall; the rate
                // itself is 0 already when the end is heard.
                const bool wasPlaying = item_->rate.exchange(0) != 0;
                if (error != 0)
                    fail(ffmpeg::errorText(error));
                else
                    post([](ReplayPlayer& player) { emit player.playedToEnd(); });
                if (wasPlaying)
                    post([](ReplayPlayer& player) { emit player.rateChanged(0); });
                item_->changed.wait(
                    lock, [&] { return item_->closed || item_->seekPending() || item_->generation != generation; });
            }
            continue;
        }
        if (item_->backlog.empty() && item_->playing && !stalled) {
            // Ran dry while playing: wait for the resume buffer rather than stuttering from packet to packet.
            stalled = true;
            anchored_ = false;
            setRate(0);
            setLoading(true);
        }
        item_->changed.wait(lock);
    }
}

bool ReplayPlayer::Worker::decodePacket(AVCodecContext* codec, const AVPacket* packet) {
    const bool audio = codec == audioCodec_.get();
    avcodec_send_packet(codec, packet);
    const AVStream* stream = input_->streams[audio ? audioIndex_ : videoIndex_];
    ffmpeg::FramePtr& frame = frame_;
    while (avcodec_receive_frame(codec, frame.get()) == 0) {
        const std::int64_t ms = ffmpeg::millis(frame->best_effort_timestamp, stream->time_base);
        const bool kept = ms < 0 || present(frame.get(), audio, ms - startMs_);
        av_frame_unref(frame.get());
        if (!kept)
            return false;
    }
    return true;
}

void ReplayPlayer::Worker::decode() {
    setLoading(false);
    while (ffmpeg::PacketPtr packet = nextPacket()) {
        AVCodecContext* codec = packet->stream_index == audioIndex_ ? audioCodec_.get() : videoCodec_.get();
        if (!decodePacket(codec, packet.get()))
            return;
    }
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
        if (!converterOpen_) {
            if (!(converterOpen_ = audio_.open(frame)))
                return true;
            tempo_.setFormat(audio_.sampleRate(), audio_.channels());
        }
        samples = audio_.convert(frame);
    }
    // Output happens under the outputs' lock and only for the current item, so a closed item reaches nothing.
    auto output = [&](bool picture) {
        if (audio)
            samples = tempo_.process(samples);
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
        if (!outputs_->muted && !samples.empty())
            outputs_->speaker->write(samples.data(), samples.size());
    };

    std::unique_lock lock(item_->mutex);
    for (;;) {
        if (item_->closed || left())
            return false;
        if (item_->seekPending() || item_->generation != generation_)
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
            item_->changed.wait(lock, [&] {
                return item_->closed || item_->playing || item_->seekPending() || item_->generation != generation_;
            });
            continue;
        }
        const std::int64_t now = wallMillis();
        if (!anchored_ || item_->paused || anchorSpeed_ != item_->speed) {
            item_->paused = false;
            anchorMs_ = ms;
            anchorWallMs_ = now;
            anchorSpeed_ = item_->speed;
            anchored_ = true;
            tempo_.setTempo(anchorSpeed_);
            setRate(anchorSpeed_);
        }
        std::int64_t due =
            anchorWallMs_ + static_cast<std::int64_t>(static_cast<double>(ms - anchorMs_) / anchorSpeed_);
        if (!audio)
            due += outputs_->speaker->latency().count();
        if (now >= due) {
            output(now - due < kLatePictureMs);
            previewPending_ = false;
            item_->position = ms;
            setLoading(false);
            return true;
        }
        const double speed = anchorSpeed_;
        item_->changed.wait_for(lock, std::chrono::milliseconds(due - now), [&] {
            return item_->closed || !item_->playing || item_->seekPending() || item_->generation != generation_ ||
                   item_->speed != speed;
        });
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
    item_->speed = playbackRate_;
    item_->resumeBufferMs = resumeBuffer_.count();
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
        item_->paused = true;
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

void ReplayPlayer::setPlaybackRate(double rate) {
    if (!(rate > 0))
        return;
    playbackRate_ = std::clamp(rate, AudioTempo::kSlowest, AudioTempo::kFastest);
    if (!item_)
        return;
    {
        std::lock_guard lock(item_->mutex);
        item_->speed = playbackRate_;
    }
    item_->changed.notify_all();
}

double ReplayPlayer::playbackRate() const {
    return playbackRate_;
}

void ReplayPlayer::setResumeBuffer(std::chrono::milliseconds length) {
    resumeBuffer_ = std::max(length, std::chrono::milliseconds(0));
    if (!item_)
        return;
    {
        std::lock_guard lock(item_->mutex);
        item_->resumeBufferMs = resumeBuffer_.count();
    }
    item_->changed.notify_all();
}

std::chrono::milliseconds ReplayPlayer::loadedUntil() const {
    return std::chrono::milliseconds(item_ ? item_->loaded.load() : 0);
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
