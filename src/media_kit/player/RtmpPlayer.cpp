/*
 * Plays a live stream through a chain of threads: a media thread connects and reads packets, a
 * decode thread per stream turns them into sound blocks or pictures, and a render thread per
 * stream hands these to the sinks when the pacer says so. Each thread starts the next when its
 * first data arrives and joins it on the way out, so shutdown runs down the chain. They share the
 * state, the queues and four wakeups; a change that a sleeping thread waits for must be followed
 * by a poke. A lost connection is tried again after a pause until stopPlay ends the run.
 */
#include "media_kit/player/RtmpPlayer.h"

#include "media_kit/player/PlayerEvents.h"
#include "media_kit/queues/MediaClock.h"
#include "platform/media/Decoding.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// The log line before the wait prints its own literal 1, so a new value here has to be repeated
// there.
constexpr auto kReconnectWait = std::chrono::seconds(1);

} // namespace

RtmpPlayer::RtmpPlayer() : audioBufferQueue_(kAudioBuffers), videoBufferQueue_(kVideoPictures) {}

// Waits for the whole chain of threads, which use this object's members until they end.
RtmpPlayer::~RtmpPlayer() {
    stopPlay();
}

// By default, writing to a socket the server has closed raises SIGPIPE and ends the process;
// ignored, the write fails with an error that the player can handle. The setting holds for the
// whole process.
void RtmpPlayer::globalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::signal(SIGPIPE, SIG_IGN);
        avformat_network_init();
    });
}

// Compares against the same protocol list that runAttempt passes to FFmpeg as its whitelist, so
// the two cannot drift apart.
bool RtmpPlayer::isNetworkAddress(const std::string& url) {
    return ffmpeg::hasProtocol(url.c_str(), kProtocols);
}

// Replaces a running stream rather than adding a second one. The 0 returned says only that the
// media thread was started; whether the connection succeeds is told through events.
int RtmpPlayer::startPlay(const std::string& url, const std::string& pageUrl, const std::string& swfUrl) {
    // Here rather than with the player, which the application makes at launch: FFmpeg loads on its first call.
    globalInit();
    // Has to precede the two steps below: stopping a run clears the addresses, and the old thread
    // must be joined before mabort_ is cleared, or it would miss the stop and play on.
    stopPlay();
    {
        std::lock_guard lock(addressMutex_);
        addresses_ = {url, pageUrl, swfUrl};
    }
    setState(Started);
    mabort_ = false;
    runStarted_ = true;
    mediaThread_ = std::jthread([this] { mediaThread(); });
    log(2, "RtmpPlayer_startPlay");
    return 0;
}

// Blocks until the media thread and the threads below it have ended, so it must not be called from
// a sink, which runs on one of them and would wait for itself. A run that ended by itself, for
// example on a 404, still counts as started, and its finished thread is joined here.
int RtmpPlayer::stopPlay() {
    log(3, "come in RtmpPlayer_stopPlay");
    if (!runStarted_)
        return 0;
    {
        // The reconnect wait checks mabort_ while holding this mutex. Without the lock, the flag
        // and the notify could both fall between that check and the sleep, and the stop would sit
        // out the full pause.
        std::lock_guard lock(mutex_);
        mabort_ = true;
    }
    setState(Stopped);
    cond_.notify_all();
    log(3, "RtmpPlayer_stopPlay wait MediaPlayerThread");
    if (mediaThread_.joinable())
        mediaThread_.join();
    runStarted_ = false;
    {
        std::lock_guard lock(addressMutex_);
        addresses_ = {};
    }
    log(2, "RtmpPlayer_stopPlay");
    // Set a second time because the media thread turns the state to Started when it leaves its
    // loop.
    setState(Stopped);
    return 0;
}

// Does not disturb the stream now playing: runAttempt copies the addresses once at its start, so
// the new ones count from the next reconnect. startPlay overwrites them and stopping a run clears
// them, which leaves them useful only in between.
int RtmpPlayer::setPlayUrl(const std::string& url, const std::string& pageUrl, const std::string& swfUrl) {
    {
        std::lock_guard lock(addressMutex_);
        addresses_ = {url, pageUrl, swfUrl};
    }
    log(2, "RtmpPlayer_setPlayUrl");
    return 0;
}

// Milliseconds of decoded media not yet taken for rendering. The two streams cover the same time,
// so the longer one counts: 400 of sound and 900 of pictures give 900, not 1300. Packets still
// waiting for a decoder are not included.
int RtmpPlayer::getBufferLength() const {
    const State now = state();
    if (now != Buffering && now != Playing)
        return 0;
    return std::max(audioBufferQueue_.span(), videoBufferQueue_.span());
}

// Returns a copy made under the lock, so setPlayUrl on another thread cannot change a string while
// the media thread uses it.
RtmpPlayer::Addresses RtmpPlayer::addresses() const {
    std::lock_guard lock(addressMutex_);
    return addresses_;
}

// Runs the sink on the calling thread. Some callers hold stateMutex_ meanwhile, so a slow sink
// also holds up the other render thread's state changes. The text may lie in a local buffer, as
// for Connecting, so a sink that keeps it has to copy it.
void RtmpPlayer::event(int code, const char* text) {
    log(3, "event %d: %s", code, text);
    if (sinks.onEvent)
        sinks.onEvent(code, text);
}

// Skips the formatting when nobody listens. A line longer than 1023 characters, such as one with a
// very long address, is cut rather than overrun.
void RtmpPlayer::log(int level, const char* format, ...) {
    if (!sinks.onLog)
        return;
    char line[1024];
    va_list values;
    va_start(values, format);
    std::vsnprintf(line, sizeof line, format, values);
    va_end(values);
    sinks.onLog(level, line);
}

// The reason outlives the state: runAttempt reads it after the threads are joined to choose the
// closing event, and mediaThread sets it back to None before each attempt.
void RtmpPlayer::endWith(AttemptEnd reason) {
    lastEnd_ = reason;
    setState(Ended);
}

// The store must come before the pokes; a thread woken earlier could still read the old state and
// go back to sleep.
void RtmpPlayer::setState(State state) {
    state_ = state;
    for (Wakeup* wakeup : {&audioDecodeWakeup_, &videoDecodeWakeup_, &audioRenderWakeup_, &videoRenderWakeup_})
        wakeup->poke();
}

// Called by a decode thread after a successful put, and wakes render threads only when the put can
// change their decision. While playing, a queue's own render thread is poked for the first entry
// or for a backlog beyond the tolerated span, and the other one just for the first entry, which
// can change who leads. A fifth picture within the tolerated span wakes nobody.
void RtmpPlayer::filled(const BufferQueue& queue) {
    const bool audio = &queue == &audioBufferQueue_;
    // Each check follows the put, and a waiter reads the spans after it last changed the state itself, so a put
    // that a waiter's check missed is always seen here with the state the waiter set.
    const bool playing = state() == Playing;
    const bool first = queue.count() == 1;
    if (!playing || first || queue.span() > PlaybackPacer::toleratedSpan(maxBufferTime))
        (audio ? audioRenderWakeup_ : videoRenderWakeup_).poke();
    if (!playing || first)
        (audio ? videoRenderWakeup_ : audioRenderWakeup_).poke();
}

// Called by a render thread after it takes an entry, so that a resting decoder can go on. Sound
// pokes its decoder at each get. Pictures do so outside the band between the two limits: were
// these 300 and 600, spans of 250 and 600 would poke and 450 would not.
void RtmpPlayer::drained(const BufferQueue& queue) {
    const bool audio = &queue == &audioBufferQueue_;
    // A picture decoder that has its pictures ahead sleeps until they run low, then decodes up to the lookahead in
    // one go; one that waits for a backlog to play out looks at every get.
    const int span = queue.span();
    if (audio || span < kPictureRefillMs || span >= kPictureLookaheadMs)
        (audio ? audioDecodeWakeup_ : videoDecodeWakeup_).poke();
    // With the last sound block taken, picturesAhead turns false and audioLeads may change its
    // answer, so both picture threads have to look again.
    if (audio && queue.count() == 0) {
        videoDecodeWakeup_.poke();
        videoRenderWakeup_.poke();
    }
}

// Callers read the wakeup's generation before they check their condition and pass it as seen, so a
// poke that falls between the check and the sleep is not lost. A positive untilMs is a time on the
// currentTimeMillis clock: at 5000, a value of 5040 waits at most 40 ms, and one already past does
// not wait. Zero or less means no set time, and the hour is then just an upper limit.
void RtmpPlayer::waitForChange(Wakeup& wakeup, std::uint64_t seen, std::int64_t untilMs) {
    if (!running_)
        return;
    const auto deadline = untilMs > 0
                              ? std::chrono::steady_clock::now() +
                                    std::chrono::milliseconds(std::max<std::int64_t>(0, untilMs - currentTimeMillis()))
                              : std::chrono::steady_clock::now() + std::chrono::hours(1);
    wakeup.waitUntil(seen, deadline);
}

// Holds a decode thread back while its queue has too much to play, so decoding cannot run away
// from rendering. With a tolerated span of 2000 and a buffer time of 3000 the bound is 3000: a
// span of 3000 passes and 3001 waits. An aborted queue or the end of the attempt also lets the
// thread go.
void RtmpPlayer::waitForPlayOut(const BufferQueue& queue) {
    // A render thread that plays moves the clock on as soon as it sees such a backlog; one that buffers starts
    // playing at it (never held short of the buffer time); in any other state the attempt is ending.
    Wakeup& wakeup = &queue == &audioBufferQueue_ ? audioDecodeWakeup_ : videoDecodeWakeup_;
    for (;;) {
        const std::uint64_t seen = wakeup.generation();
        // Read afresh on each pass, so a change to either buffer setting takes effect during the
        // wait.
        const int bound = std::max(PlaybackPacer::toleratedSpan(maxBufferTime), bufferTime.load());
        if (!running_ || queue.isAborted() || queue.span() <= bound)
            return;
        waitForChange(wakeup, seen);
    }
}

// ---- The media thread: connect, read, sort, reconnect ----

int RtmpPlayer::interrupt(void* opaque) {
    // FFmpeg calls this repeatedly while it blocks in an open or a read, and a nonzero answer
    // makes that call give up. It is how stopPlay gets the media thread out of a connection that
    // no longer delivers.
    auto* player = static_cast<RtmpPlayer*>(opaque);
    if (player->mabort_)
        return 1;
    // Zero means that no timed call is under way. maxBufferTime doubles as the time limit: at
    // 3000, a call begun at 10000 may go on at 13000 and is cut off at 13001. timedOut_ then lets
    // readLoop tell a time-out from a stop, since both end the call in the same way.
    const std::int64_t started = player->lastCallStartMs_;
    if (started > 0 && currentTimeMillis() - started > player->maxBufferTime) {
        player->timedOut_ = true;
        return 1;
    }
    return 0;
}

// Makes one attempt after another until one ends without asking for a retry or a stop arrives.
// Each attempt joins its own threads before it returns, so the counters reset at the top of the
// loop are not in use by an earlier decoder.
void RtmpPlayer::mediaThread() {
    needRetryConnect_ = false;
    log(2, "MediaPlayerThread start.");
    for (;;) {
        lastCallStartMs_ = 0;
        videoDecodeErrors_ = 0;
        lastEnd_ = AttemptEnd::None;
        log(3, "start play:%s,current time:%lld.", addresses().url.c_str(),
            static_cast<long long>(currentTimeMillis()));
        // False means that no context could be allocated. NoMemory has been told by then, and the
        // thread leaves without a Closed event.
        if (!runAttempt())
            return;
        if (!needRetryConnect_ || mabort_)
            break;
        setState(WaitingToReconnect);
        log(3, "Wait %ds to reconnect.", 1);
        event(PlayerEvent::Reconnecting, PlayerEvent::kReconnecting);
        std::unique_lock lock(mutex_);
        // stopPlay cuts this pause short. The predicate also catches a stop that came before the
        // wait began, whose notify would otherwise be missed.
        cond_.wait_for(lock, kReconnectWait, [this] { return mabort_.load(); });
    }
    mabort_ = true;
    setState(Started);
    log(2, "MediaPlayerThread stop.");
    // Told after the last attempt has joined its threads, so no sound or picture of this run
    // follows it.
    event(PlayerEvent::Closed, PlayerEvent::kClosed);
}

// Makes one connection and plays it to its end. Returns false only when there is no memory for a
// context; other failures return true and leave needRetryConnect_ to say whether to try again.
// After a successful open, the decode threads are joined and the input is closed before the
// failure event goes out.
bool RtmpPlayer::runAttempt() {
    ffmpeg::FormatContextPtr input(avformat_alloc_context());
    if (!input) {
        log(0, "init avformat fail,cannot allocate memory.");
        endWith(AttemptEnd::NoContext);
        event(PlayerEvent::NoMemory, PlayerEvent::kNoMemory);
        mabort_ = true;
        return false;
    }
    // The context is allocated by hand so that the callback is in place before the open, which can
    // itself block for long.
    input->interrupt_callback = {&RtmpPlayer::interrupt, this};
    const Addresses address = addresses();

    // Entries that the chosen protocol does not know are left in the dictionary without failing
    // the open, so the RTMP ones need no check of the address. What remains has to be freed on
    // each way out.
    AVDictionary* options = nullptr;
    if (!address.pageUrl.empty())
        av_dict_set(&options, "rtmp_pageurl", address.pageUrl.c_str(), 0);
    if (!address.swfUrl.empty())
        av_dict_set(&options, "rtmp_swfurl", address.swfUrl.c_str(), 0);
    av_dict_set(&options, "rtmp_flashver", "VAD 0.9.3", 0);
    av_dict_set(&options, "listen_timeout", "2000000", 0);
    // Read once per connection: a later change of bufferTime alters the pacing at once, but the
    // server hears of it only after a reconnect.
    av_dict_set_int(&options, "rtmp_buffer", bufferTime, 0);
    av_dict_set(&options, "rtmp_live", "live", 0);
    // FFmpeg applies the list to nested opens too, such as the segments a playlist names, which a
    // check of the address alone would not cover.
    av_dict_set(&options, "protocol_whitelist", kProtocols, 0);
    // Streams are taken as the demuxer announces them: no probing ahead, no buffering of our own in the demuxer.
    av_dict_set(&options, "fflags", "nobuffer", 0);

    setState(Connecting);
    // Must be set before readLoop starts the decode threads, whose loops would otherwise end at
    // once.
    running_ = true;
    lastCallStartMs_ = currentTimeMillis();
    timedOut_ = false;
    // A stop during the reconnect pause ends up here: the loop begins one more attempt, which
    // leaves before it touches the network or tells Connecting.
    if (mabort_) {
        needRetryConnect_ = false;
        av_dict_free(&options);
        running_ = false;
        return true;
    }

    char connecting[1024];
    std::snprintf(connecting, sizeof connecting, PlayerEvent::kConnectingFormat, address.url.c_str());
    event(PlayerEvent::Connecting, connecting);

    int result = AVERROR(EPROTONOSUPPORT);
    // A failed avformat_open_input frees the context itself and nulls the pointer. The smart
    // pointer therefore lets go first and takes back whatever is left, or the context would be
    // freed twice. The branch without an open frees it by hand to leave the same null.
    AVFormatContext* opened = input.release();
    if (isNetworkAddress(address.url)) {
        result = avformat_open_input(&opened, address.url.c_str(), nullptr, &options);
    } else {
        avformat_free_context(opened);
        opened = nullptr;
    }
    av_dict_free(&options);
    input.reset(opened);

    // No decode thread exists yet, so this path clears running_ itself and does not need
    // endAttempt.
    if (result < 0) {
        log(0, "Open input url %s fail,currentTime:%lld,ret:%d,msg:%s", address.url.c_str(),
            static_cast<long long>(currentTimeMillis()), result, ffmpeg::errorText(result).c_str());
        running_ = false;
        lastCallStartMs_ = 0;
        if (result == AVERROR_HTTP_NOT_FOUND) {
            // Nothing is published there: the room shows that, so trying again would only hide it.
            needRetryConnect_ = false;
            endWith(AttemptEnd::NotFound);
            event(PlayerEvent::NotFound, PlayerEvent::kNotFound);
        } else {
            // An address that is not a network one never becomes one: no retry for it.
            needRetryConnect_ = result != AVERROR(EPROTONOSUPPORT);
            endWith(AttemptEnd::OpenFailed);
            event(PlayerEvent::ConnectFailed, PlayerEvent::kConnectFailed);
        }
        log(2, "exit playing,needRetryConnect:%d,mabort:%d", needRetryConnect_.load(), mabort_.load());
        return true;
    }

    // Some demuxers announce their streams only as packets are read, so there may be no first
    // stream to look at yet.
    log(2, "Open input url %s success,extradata_size:%d", address.url.c_str(),
        input->nb_streams > 0 ? input->streams[0]->codecpar->extradata_size : 0);
    event(PlayerEvent::Opened, address.url.c_str());
    setState(Opened);
    if (!mabort_)
        readLoop(input.get());
    // Also needed when a stop kept readLoop from running, since running_ is still set then.
    endAttempt();
    input.reset();

    // Read apart from the state, which a render thread may still have moved after the read loop ended.
    switch (lastEnd_.load()) {
    case AttemptEnd::ReadFailed:
        event(PlayerEvent::NetworkError, PlayerEvent::kNetworkError);
        break;
    case AttemptEnd::NoVideoConfiguration:
        event(PlayerEvent::NetworkError, PlayerEvent::kNoVideoMetaInfo);
        break;
    case AttemptEnd::TooManyDecodeErrors:
        event(PlayerEvent::CannotPlay, PlayerEvent::kCannotPlay);
        break;
    // A stop leaves the reason at None and is no failure to tell. The other three return earlier,
    // with their event already sent.
    case AttemptEnd::None:
    case AttemptEnd::NoContext:
    case AttemptEnd::OpenFailed:
    case AttemptEnd::NotFound:
        break;
    }
    log(2, "exit playing,needRetryConnect:%d,mabort:%d", needRetryConnect_.load(), mabort_.load());
    return true;
}

// Reads until a stop or a failure and passes each packet to the queue of its stream. A stream may
// be announced late, so openStream is asked again with each packet until it gives a final answer;
// only then does the decode thread start. The caller joins these threads through endAttempt.
void RtmpPlayer::readLoop(AVFormatContext* input) {
    int audioIndex = -1;
    int videoIndex = -1;
    int timeouts = 0;
    // After pictures were switched off, a decoder fed from the middle of a group of pictures only makes errors.
    bool videoNeedsKeyFrame = false;
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    while (!mabort_) {
        // The time limit applies to each read alone. It is switched off right after the read, so
        // the time spent opening a decoder or queueing does not count.
        lastCallStartMs_ = currentTimeMillis();
        timedOut_ = false;
        const int result = av_read_frame(input, packet.get());
        lastCallStartMs_ = 0;
        // The video decode thread counts these errors, and good pictures in between do not lower
        // the count within an attempt. The check comes before the read result, so this reason wins
        // when the read failed as well.
        if (videoDecodeErrors_ >= kMaxVideoDecodeErrors) {
            av_packet_unref(packet.get());
            needRetryConnect_ = true;
            endWith(AttemptEnd::TooManyDecodeErrors);
            break;
        }
        if (result < 0) {
            av_packet_unref(packet.get());
            if (mabort_)
                break;
            if (result == AVERROR(EAGAIN))
                continue;
            // Only a time-out raises the count, because the increment comes last in the condition.
            // Were the limit 3, two time-outs in a row would be retried and the third would end
            // the attempt; a packet in between starts the count again.
            if (result == AVERROR_EXIT && timedOut_ && ++timeouts < kMaxReadTimeouts) {
                log(0, "read av frame fail,ret:%d,msg:%s", result, ffmpeg::errorText(result).c_str());
                continue;
            }
            // The end of the stream, a hard error, or time-outs in a row: the connection is gone.
            log(0, "read av frame error,ret:%d,msg:%d", result, input->pb ? input->pb->error : 0);
            needRetryConnect_ = true;
            endWith(AttemptEnd::ReadFailed);
            break;
        }
        timeouts = 0;
        // The first packet moves the state to Empty, from which the render threads can begin to
        // buffer.
        if (state() == Opened)
            setState(Empty);

        if (audioIndex == -1 && audioEnabled) {
            const FoundStream found = openStream(input, AVMEDIA_TYPE_AUDIO);
            if (found.lookup == StreamLookup::Opened) {
                audioIndex = found.index;
                // endAttempt left this queue aborted after the previous connection, so it is reset
                // before the new thread blocks on it, or that thread would leave at its first get.
                audioPacketQueue_.reset();
                audioPacketQueue_.setStreamIndex(found.index);
                audioDecodeThread_ = std::jthread([this] { audioDecodeThread(); });
            } else if (found.lookup != StreamLookup::NotYet) {
                // Keeps a codec that cannot be opened from being tried again with each packet; the
                // pictures go on without sound.
                audioEnabled = false;
            }
        }
        if (videoIndex == -1 && videoEnabled) {
            const FoundStream found = openStream(input, AVMEDIA_TYPE_VIDEO);
            if (found.lookup == StreamLookup::Opened) {
                videoIndex = found.index;
                videoPacketQueue_.reset();
                videoPacketQueue_.setStreamIndex(found.index);
                videoDecodeThread_ = std::jthread([this] { videoDecodeThread(); });
            } else if (found.lookup == StreamLookup::NoVideoConfiguration) {
                av_packet_unref(packet.get());
                endWith(AttemptEnd::NoVideoConfiguration);
                break;
            } else if (found.lookup == StreamLookup::Unplayable) {
                videoEnabled = false;
            }
        }

        // Stays negative unless a queue takes the packet. One that no queue took is released at
        // the end of the pass, before the next read reuses the packet.
        int queued = -1;
        if (packet->stream_index == audioIndex && audioIndex >= 0 && audioEnabled) {
            queued = audioPacketQueue_.put(packet.get());
        } else if (packet->stream_index == videoIndex && videoIndex >= 0) {
            // The mark is cleared before the test below, so the key frame itself is the first
            // packet queued after pictures are switched on again.
            if (!videoEnabled)
                videoNeedsKeyFrame = true;
            else if (videoNeedsKeyFrame && (packet->flags & AV_PKT_FLAG_KEY))
                videoNeedsKeyFrame = false;
            if (videoEnabled && !videoNeedsKeyFrame)
                queued = videoPacketQueue_.put(packet.get());
        }
        if (queued < 0)
            av_packet_unref(packet.get());
    }
}

// Considers just the first stream of the given type, and treats one without a codec id as not
// announced yet. On success the codec and the time base are stored before the caller starts the
// decode thread, which reads them without a lock.
RtmpPlayer::FoundStream RtmpPlayer::openStream(AVFormatContext* input, AVMediaType type) {
    const AVStream* stream = nullptr;
    for (unsigned i = 0; i < input->nb_streams && !stream; ++i)
        if (input->streams[i]->codecpar->codec_type == type)
            stream = input->streams[i];
    if (!stream || stream->codecpar->codec_id == AV_CODEC_ID_NONE)
        return {StreamLookup::NotYet};
    const bool audio = type == AVMEDIA_TYPE_AUDIO;
    // An RTMP stream carries the H.264 parameter sets in a header of their own, which becomes the
    // extradata. Without them the decoder knows neither the picture size nor how to read the
    // slices.
    if (!audio && stream->codecpar->codec_id == AV_CODEC_ID_H264 && stream->codecpar->extradata_size == 0)
        return {StreamLookup::NoVideoConfiguration};
    const char* kind = av_get_media_type_string(type);
    ffmpeg::DecoderFailure failure = ffmpeg::DecoderFailure::None;
    ffmpeg::CodecContextPtr codec = ffmpeg::openDecoder(stream, &failure);
    if (!codec) {
        log(3,
            failure == ffmpeg::DecoderFailure::NoDecoder ? "Failed to find %s codec id:%d"
                                                         : "Failed to open %s codec ud:%d",
            kind, static_cast<int>(stream->codecpar->codec_id));
        return {StreamLookup::Unplayable};
    }
    (audio ? audioCodec_ : videoCodec_) = std::move(codec);
    (audio ? audioTimeBase_ : videoTimeBase_) = stream->time_base;
    log(3, "Got true %s frame code_id:%d timebase:%f", kind, static_cast<int>(stream->codecpar->codec_id),
        av_q2d(stream->time_base) * 1000.0);
    return {StreamLookup::Opened, stream->index};
}

// Clears running_ before the pokes, since a thread woken first would find it set and sleep again.
// The abort then releases a decoder blocked in a get, and the join waits for it. Each decode
// thread joins its render thread before it ends, so no thread of the attempt is left afterwards.
void RtmpPlayer::endAttempt() {
    running_ = false;
    for (Wakeup* wakeup : {&audioDecodeWakeup_, &videoDecodeWakeup_, &audioRenderWakeup_, &videoRenderWakeup_})
        wakeup->poke();
    if (audioDecodeThread_.joinable()) {
        log(3, "MediaPlayerThread wait AudioDecodeThread");
        audioPacketQueue_.abort();
        audioDecodeThread_.join();
        audioPacketQueue_.flush();
    }
    if (videoDecodeThread_.joinable()) {
        log(3, "MediaPlayerThread wait VideoDecodeThread");
        videoPacketQueue_.abort();
        videoDecodeThread_.join();
        videoPacketQueue_.flush();
    }
}

// ---- Decoding ----

void RtmpPlayer::audioDecodeThread() {
    // Decodes packets into converted sound blocks and looks after the sound's render thread from
    // the first frame to the end. A packet that the decoder rejects is skipped, whereas a format
    // that the converter cannot open ends the thread.
    log(3, "AudioDecodeThread start.");
    AVCodecContext* codec = audioCodec_.get();
    ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    AudioConverter converter;
    bool failed = false;
    while (running_ && !failed) {
        // While playing well ahead, the sound decoder lets a few packets gather and decodes them in one go, so it
        // wakes a few times a second rather than for each packet; the sound decoded stays far ahead of its time.
        if (state() == Playing && audioBufferQueue_.span() >= kSoundBatchAheadMs &&
            audioPacketQueue_.packetCount() == 0)
            audioPacketQueue_.waitForPackets(kSoundBatchPackets, std::chrono::steady_clock::now() + kSoundBatchWait);
        if (audioPacketQueue_.get(packet.get(), true) < 0)
            break;
        const int sent = avcodec_send_packet(codec, packet.get());
        av_packet_unref(packet.get());
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            log(0, "Audio packet Decode error.");
            continue;
        }
        while (avcodec_receive_frame(codec, frame.get()) == 0) {
            // The real format is known only from a decoded frame, so the output is announced here
            // and not when the stream is opened. onAudioStart comes before the render thread
            // exists and so precedes any onAudioData. audioStarted_ turns true last, since the
            // picture threads take it as the sign that sound may lead.
            if (!audioStarted_) {
                if (!converter.open(frame.get())) {
                    log(0, "Audio packet Decode error.");
                    failed = true;
                    break;
                }
                if (sinks.onAudioStart)
                    sinks.onAudioStart(converter.sampleRate(), converter.channels(), converter.blockBytes());
                audioBufferQueue_.reset();
                audioRenderThread_ = std::jthread([this] { audioRenderThread(); });
                audioStarted_ = true;
            }
            const std::int64_t ms = ffmpeg::millis(frame->best_effort_timestamp, audioTimeBase_);
            const auto samples = converter.convert(frame.get());
            av_frame_unref(frame.get());
            // A negative time would wrap in the unsigned timestamp: -1 would become 4294967295,
            // far ahead of the clock. An empty result means that this frame gave nothing to queue.
            if (ms < 0 || samples.empty())
                continue;
            BufferPtr node = audioBufferQueue_.node(samples.data(), samples.size(), static_cast<std::uint32_t>(ms));
            if (audioBufferQueue_.put(node) < 0)
                audioBufferQueue_.recycle(std::move(node));
            else
                filled(audioBufferQueue_);
            waitForPlayOut(audioBufferQueue_);
        }
    }
    // The abort frees a render thread blocked in its get, and the flush waits for the join, so the
    // queue is emptied with no reader left. onAudioStop comes after both, so the sink gets no data
    // once it is told to stop.
    if (audioStarted_) {
        log(3, "AudioDecodeThread wait AudioRenderThread.");
        audioBufferQueue_.abort();
        audioRenderThread_.join();
        audioBufferQueue_.flush();
        if (sinks.onAudioStop)
            sinks.onAudioStop();
        audioStarted_ = false;
        // Without sound the picture side leads and decodes without looking ahead.
        videoDecodeWakeup_.poke();
        videoRenderWakeup_.poke();
    }
    audioCodec_.reset();
    log(3, "AudioDecodeThread stop.");
}

void RtmpPlayer::videoDecodeThread() {
    // Runs like the sound side, with two differences. It rests while picturesAhead holds, leaving
    // the packets compressed, which takes far less memory than decoded pictures. It also counts
    // its errors, which readLoop uses to end the attempt.
    log(3, "VideoDecodeThread start.");
    AVCodecContext* codec = videoCodec_.get();
    ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    while (running_) {
        const std::uint64_t seen = videoDecodeWakeup_.generation();
        if (picturesAhead()) {
            waitForChange(videoDecodeWakeup_, seen);
            continue;
        }
        if (videoPacketQueue_.get(packet.get(), true) < 0)
            break;
        const int sent = avcodec_send_packet(codec, packet.get());
        av_packet_unref(packet.get());
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            log(0, "Video packet Decode error.");
            ++videoDecodeErrors_;
            continue;
        }
        for (;;) {
            const int received = avcodec_receive_frame(codec, frame.get());
            // Neither is an error: the decoder wants another packet, or it has nothing more to
            // give.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                break;
            if (received < 0) {
                log(0, "Video packet Decode error.");
                ++videoDecodeErrors_;
                break;
            }
            if (!videoStarted_) {
                // Bytes of one picture without row padding: 1280 by 720 in YUV 4:2:0 gives 1280 *
                // 720 * 3 / 2 = 1382400.
                const int bytes =
                    av_image_get_buffer_size(static_cast<AVPixelFormat>(frame->format), frame->width, frame->height, 1);
                if (sinks.onVideoStart)
                    sinks.onVideoStart(frame->width, frame->height, bytes);
                videoBufferQueue_.reset();
                videoRenderThread_ = std::jthread([this] { videoRenderThread(); });
                videoStarted_ = true;
            }
            const std::int64_t ms = ffmpeg::millis(frame->best_effort_timestamp, videoTimeBase_);
            if (ms >= 0) {
                BufferPtr node = videoBufferQueue_.node(frame.get(), static_cast<std::uint32_t>(ms));
                // A node without a frame has nothing to show and a refused one was never queued,
                // so both go back for reuse.
                if (!node->frame || videoBufferQueue_.put(node) < 0)
                    videoBufferQueue_.recycle(std::move(node));
                else
                    filled(videoBufferQueue_);
            }
            av_frame_unref(frame.get());
            waitForPlayOut(videoBufferQueue_);
        }
    }
    // The join has to precede onVideoStop here, because the render thread calls the same start and
    // stop sinks when the picture size changes.
    if (videoStarted_) {
        log(3, "VideoDecodeThread wait VideoRenderThread.");
        videoBufferQueue_.abort();
        videoRenderThread_.join();
        videoBufferQueue_.flush();
        if (sinks.onVideoStop)
            sinks.onVideoStop();
        videoStarted_ = false;
    }
    videoCodec_.reset();
    log(3, "VideoDecodeThread stop.");
}

// ---- Rendering: the pacer decides, the render threads act ----

PlaybackPacer::Phase RtmpPlayer::phase() const {
    // Only three states take part in pacing; the others, such as Connecting or Ended, reach the
    // pacer as Other.
    switch (state()) {
    case Empty:
        return PlaybackPacer::Phase::Empty;
    case Buffering:
        return PlaybackPacer::Phase::Buffering;
    case Playing:
        return PlaybackPacer::Phase::Playing;
    default:
        return PlaybackPacer::Phase::Other;
    }
}

// Sound sets the pace while it has blocks queued. When it runs dry it keeps the lead until the
// pictures alone hold the buffer time, and then they go on without it. With a buffer time of 1000
// and no sound queued, 999 ms of pictures leave sound in the lead and 1000 do not.
bool RtmpPlayer::audioLeads() const {
    if (!audioStarted_)
        return false;
    return audioBufferQueue_.count() > 0 || videoBufferQueue_.span() < bufferTime;
}

// Tells the picture decoder that it may rest. That needs queued sound, because pictures that may
// have to take the lead must be able to fill the buffer by themselves. Buffering below the buffer
// time gives false as well, since resting then could keep the buffer from filling.
bool RtmpPlayer::picturesAhead() const {
    if (!audioStarted_ || audioBufferQueue_.count() == 0 || videoBufferQueue_.span() < kPictureLookaheadMs)
        return false;
    const State now = state();
    // Buffering that holds the buffer time ends as soon as the sound's render thread next runs; on a busy machine
    // that may be a while, and pictures decoded meanwhile would only pile up.
    return now == Playing ||
           (now == Buffering && std::max(audioBufferQueue_.span(), videoBufferQueue_.span()) >= bufferTime);
}

void RtmpPlayer::audioRenderThread() {
    // Holds one block at a time and asks the pacer on each round what to do with it; only Render
    // gives it away. One block can thus pass through StartBuffering, several waits and
    // StartPlaying before it is heard.
    log(3, "AudioRenderThread start.");
    BufferPtr held;
    while (running_) {
        // Taken before the state and the queues are looked at, so that a change made during this
        // round ends the wait below at once.
        const std::uint64_t seen = audioRenderWakeup_.generation();
        if (!held) {
            // Sound alone running dry does not empty the stream: pictures still queued may carry
            // it on.
            if (state() == Playing && audioBufferQueue_.count() == 0 && videoBufferQueue_.count() == 0) {
                // Held over both the state change and its event, so the two render threads cannot
                // mix up the order in which their changes are told.
                std::lock_guard lock(stateMutex_);
                setState(Empty);
                event(PlayerEvent::BufferEmpty, PlayerEvent::kBufferEmpty);
            }
            if (audioBufferQueue_.get(held, true) < 0)
                break;
            drained(audioBufferQueue_);
            continue;
        }
        // The longer queue counts here, so pictures that came ahead of the sound help to end the
        // buffering: 200 ms of sound and 1000 of pictures count as 1000.
        const PlaybackPacer::Side side{
            .timestamp = held->timestamp,
            .spanMs = std::max(audioBufferQueue_.span(), videoBufferQueue_.span()),
            .bufferMs = bufferTime,
            .maxBufferMs = maxBufferTime,
        };
        const PlaybackPacer::Step step = pacer_.next(phase(), side, currentTimeMillis());
        switch (step.action) {
        case PlaybackPacer::Action::Render:
            // The block is recycled right after the call, so the sink has to take the bytes before
            // it returns.
            if (sinks.onAudioData)
                sinks.onAudioData(held->data.data(), held->data.size());
            audioBufferQueue_.recycle(std::exchange(held, nullptr));
            break;
        case PlaybackPacer::Action::StartPlaying: {
            std::lock_guard lock(stateMutex_);
            // Set before the state turns, so that neither side measures its next entry against the
            // clock of an earlier spell of playing.
            pacer_.startClock(held->timestamp, currentTimeMillis());
            // Told before the state turns: the picture thread renders as soon as it sees it playing, and its own
            // "full" must not overtake this one.
            event(PlayerEvent::AudioBufferFull, PlayerEvent::kBufferFull);
            setState(Playing);
            break;
        }
        case PlaybackPacer::Action::StartBuffering: {
            std::lock_guard lock(stateMutex_);
            setState(Buffering);
            event(PlayerEvent::Buffering, PlayerEvent::kBuffering);
            break;
        }
        case PlaybackPacer::Action::Wait:
            waitForChange(audioRenderWakeup_, seen, step.untilMs);
            break;
        }
    }
    // A block still held when the attempt ends is dropped unplayed.
    held.reset();
    log(3, "AudioRenderThread stop.");
}

void RtmpPlayer::videoRenderThread() {
    log(3, "VideoRenderThread start.");
    BufferPtr held;
    // False from a buffering spell until its first picture is shown. It lets that picture through
    // at once and makes it the one told as VideoBufferFull.
    bool full = false;
    /// Whether a picture was shown on this connection, and whether that was the early first one, not yet followed
    /// by playing.
    bool shownAny = false;
    bool previewShown = false;
    int width = 0;
    int height = 0;
    while (running_) {
        const std::uint64_t seen = videoRenderWakeup_.generation();
        if (!held) {
            // A dry picture queue empties the stream only when sound does not lead; otherwise the
            // audio render thread decides.
            if (state() == Playing && videoBufferQueue_.count() == 0 && !audioLeads()) {
                std::lock_guard lock(stateMutex_);
                setState(Empty);
                event(PlayerEvent::BufferEmpty, PlayerEvent::kBufferEmpty);
            }
            if (videoBufferQueue_.get(held, true) < 0)
                break;
            drained(videoBufferQueue_);
            continue;
        }
        const PlaybackPacer::Phase now = phase();
        // Running empty makes the next picture show at once again, except after the early first
        // picture, which has already been shown and told.
        if (now == PlaybackPacer::Phase::Empty && !previewShown)
            full = false;
        if (now == PlaybackPacer::Phase::Playing)
            previewShown = false;
        // The first picture after buffering shows at once and stays until the next is due: a joiner sees the live
        // as soon as its key frame arrives rather than once the sound has caught up with it. The very first picture
        // of a connection does not even wait for the buffer: it shows as soon as it is decoded, and the rest keep
        // to the buffering rules.
        const bool preview =
            !shownAny && (now == PlaybackPacer::Phase::Empty || now == PlaybackPacer::Phase::Buffering);
        // Sound handed to the output is heard only after its latency, so the pacer is given that
        // delay for the pictures: 80 ms of latency gives 80 while playing, and 0 when there is no
        // sound to match.
        const PlaybackPacer::Side side{
            .timestamp = held->timestamp,
            .spanMs = videoBufferQueue_.span(),
            .leads = !audioLeads(),
            .bufferMs = bufferTime,
            .maxBufferMs = maxBufferTime,
            .delayMs = now == PlaybackPacer::Phase::Playing && audioStarted_ && sinks.audioLatencyMs
                           ? sinks.audioLatencyMs()
                           : 0,
            .renderAtOnce = !full,
        };
        // The early picture bypasses the pacer and leaves the clock and the state alone, so the
        // buffering goes on behind it.
        const PlaybackPacer::Step step =
            preview ? PlaybackPacer::Step{PlaybackPacer::Action::Render} : pacer_.next(now, side, currentTimeMillis());
        switch (step.action) {
        case PlaybackPacer::Action::Render: {
            previewShown = preview;
            shownAny = true;
            const AVFrame* picture = held->frame.get();
            // A width of 0 means that nothing was shown yet; the decode thread has announced the
            // output by then, so the first picture must not count as a change of size.
            if (width != 0 && (picture->width != width || picture->height != height)) {
                // The stream changed size: the output starts again for the new geometry.
                if (sinks.onVideoStop)
                    sinks.onVideoStop();
                if (sinks.onVideoStart)
                    sinks.onVideoStart(picture->width, picture->height,
                                       av_image_get_buffer_size(static_cast<AVPixelFormat>(picture->format),
                                                                picture->width, picture->height, 1));
            }
            width = picture->width;
            height = picture->height;
            // The sink borrows the picture: its node is recycled straight after, so whatever is
            // needed later has to be secured before the call returns.
            if (sinks.onVideoData)
                sinks.onVideoData(picture);
            videoBufferQueue_.recycle(std::exchange(held, nullptr));
            if (!full) {
                full = true;
                event(PlayerEvent::VideoBufferFull, PlayerEvent::kBufferFull);
            }
            break;
        }
        case PlaybackPacer::Action::StartPlaying: {
            std::lock_guard lock(stateMutex_);
            // After the early first picture, the next one keeps to the clock, and the picture is not told twice.
            full = previewShown;
            pacer_.startClock(held->timestamp, currentTimeMillis());
            setState(Playing);
            break;
        }
        case PlaybackPacer::Action::StartBuffering: {
            std::lock_guard lock(stateMutex_);
            setState(Buffering);
            event(PlayerEvent::Buffering, PlayerEvent::kBuffering);
            break;
        }
        case PlaybackPacer::Action::Wait:
            // Ends early when the sound side changes the state, since setState pokes this wakeup
            // too.
            waitForChange(videoRenderWakeup_, seen, step.untilMs);
            break;
        }
    }
    held.reset();
    log(3, "VideoRenderThread stop.");
}
