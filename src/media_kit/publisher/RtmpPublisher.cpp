/*
 * Runs one live stream as a series of connection attempts on a thread of its own. Each attempt
 * sets up encoders and an FLV output, connects, writes the header, then sends queued packets until
 * a stop or an error; everything is torn down after it and, unless the run is over, built again
 * two seconds later. Camera and microphone threads push their data in through the current run,
 * encode it there under a mutex for each feed, and queue stamped packets for the publish thread.
 * The run state ties them together: feeds work only in state 3. Reports go through a shared outlet
 * that can outlive the publisher.
 */
#include "media_kit/publisher/RtmpPublisher.h"

#include "media_kit/codec/H264Encoder.h"
#include "media_kit/publisher/FFmpegLog.h"
#include "media_kit/publisher/PublisherEvents.h"
#include "media_kit/publisher/SendQueue.h"
#include "media_kit/publisher/WaterMark.h"
#include "media_kit/queues/MediaClock.h"
#include "platform/ThreadReaper.h"
#include "platform/media/Decoding.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
}

#include <libyuv.h>
#include <speex/speex_preprocess.h>

#include <condition_variable>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <deque>
#include <optional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct AudioFifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
struct DenoiseDeleter {
    void operator()(SpeexPreprocessState* state) const { speex_preprocess_state_destroy(state); }
};
// The connection has to be closed while the context still exists, since the context holds the
// pointer to it. `pb` is null when the attempt failed before connecting, and then only the context
// is freed.
struct OutputDeleter {
    void operator()(AVFormatContext* context) const {
        if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

// Lines longer than 1023 characters are cut off, as `vsnprintf` leaves room for the closing zero.
std::string format(const char* pattern, va_list arguments) {
    char line[1024];
    std::vsnprintf(line, sizeof line, pattern, arguments);
    return line;
}

std::string errorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

/// When each picture or sound frame reached its encoder, by its pts. An encoder may hold its input for a while (one
/// picture or more in the movie writer, a frame in AAC) and hand several packets over at once; each packet is stamped
/// with the moment its own input arrived, so that a viewer sees the pictures at the pace they were taken.
class EntryTimes {
public:
    // Entries must come in rising pts order, because `take()` searches from the front and stops at
    // the first pts that is not smaller. At 256 entries the oldest gives way to the new one.
    void note(std::int64_t pts, std::int64_t ms) {
        if (times_.size() == kKept)
            times_.pop_front();
        times_.push_back({pts, ms});
    }

    /// The time the input of that pts arrived, forgetting it and every older one; nothing for an unknown pts.
    std::optional<std::int64_t> take(std::int64_t pts) {
        if (pts == AV_NOPTS_VALUE)
            return std::nullopt;
        // With pts 0, 1 and 2 noted, taking 1 drops 0, returns the time of 1 and leaves 2. Taking
        // 5 instead would empty the list and return nothing.
        while (!times_.empty() && times_.front().pts < pts)
            times_.pop_front();
        if (times_.empty() || times_.front().pts != pts)
            return std::nullopt;
        const std::int64_t ms = times_.front().ms;
        times_.pop_front();
        return ms;
    }

    void clear() { times_.clear(); }

private:
    struct Entry {
        std::int64_t pts;
        std::int64_t ms;
    };
    // Far more than any encoder holds; an input whose packet never came is forgotten in time.
    static constexpr std::size_t kKept = 256;
    std::deque<Entry> times_;
};

} // namespace

/// Where runs report to; it outlives the record while a run still winds down.
struct RtmpPublisher::Outlet {
    // Held while a sink runs, so once `setSinks()` returns the former sinks are no longer called.
    // For the same reason a sink must not call anything that logs, reports or sets sinks here: the
    // mutex is not recursive.
    std::mutex mutex;
    LogSink onLog;
    EventSink onEvent;
    Statistics statistics;

    // The format attribute counts the hidden `this` as argument 1, which makes the pattern 3 and
    // the first value 4. The text is built before the lock is taken, to keep the lock short.
    void log(int level, const char* pattern, ...) __attribute__((format(printf, 3, 4))) {
        va_list arguments;
        va_start(arguments, pattern);
        const std::string line = format(pattern, arguments);
        va_end(arguments);
        std::lock_guard lock(mutex);
        if (onLog)
            onLog(level, line);
    }

    void event(PublisherEvent code, const char* text) {
        std::lock_guard lock(mutex);
        if (onEvent)
            onEvent(static_cast<int>(code), text);
    }
};

/// One publishing run: its thread, and what one connection attempt after another sets up and tears down.
class RtmpPublisher::Run : public std::enable_shared_from_this<Run> {
public:
    // The queue is built from the members and not from the parameters, as `outlet` has been moved
    // from by then. This relies on `settings_` and `outlet_` being declared before `sendQueue_`.
    Run(const PublishSettings& settings, std::shared_ptr<Outlet> outlet, std::shared_ptr<PublishSwitches> switches)
        : settings_(settings), outlet_(std::move(outlet)), switches_(std::move(switches)),
          sendQueue_(settings_.videoFps, settings_.dropFrameSeconds, outlet_->statistics) {}

    // Separate from the constructor because `shared_from_this()` works only once a shared pointer
    // owns the run. The addresses are set before the thread that reads them exists.
    void start(const std::string& url, const std::string& pageUrl, const std::string& swfUrl) {
        setAddresses(url, pageUrl, swfUrl);
        // The thread shares the run, which thus lives until the thread has wound down.
        thread_ = std::jthread([self = shared_from_this()] { self->publishThread(); });
    }

    // Changes nothing in a connection already made; the next attempt picks the new addresses up.
    // The three are set under one lock so that an attempt does not mix old and new ones.
    void setAddresses(const std::string& url, const std::string& pageUrl, const std::string& swfUrl) {
        std::lock_guard lock(addressMutex_);
        url_ = url;
        pageUrl_ = pageUrl;
        swfUrl_ = swfUrl;
    }

    /// Wakes the thread wherever it waits: in a connection call, on the queue, or in the pause between attempts.
    void stop() {
        {
            // The flag is atomic, yet it is set under the mutex: otherwise the sleeper could test
            // it, miss the notification that follows, and sleep its full time.
            std::lock_guard lock(sleepMutex_);
            quit_ = true;
        }
        sleep_.notify_all();
        sendQueue_.abort();
    }

    // Has to be called before the last owner lets go of the run. A `jthread` that is still
    // joinable joins in its destructor, and as the publish thread is itself an owner, it could end
    // up joining itself.
    std::jthread takeThread() { return std::move(thread_); }
    bool hasEnded() const { return ended_; }
    int state() const { return state_; }

    int putVideoData(const std::uint8_t* bgra, int size);
    int putAudioData(const std::int16_t* samples, int count);

private:
    // Retry leads to another attempt after the pause, End finishes the run. `openConnection()`
    // also returns End when it succeeds, so its caller must test for Retry alone.
    enum class Next { Retry, End };

    void publishThread();
    Next attempt(bool& published);
    bool openVideo();
    bool openAudio();
    Next openConnection();
    Next publishLoop();
    bool write(AVPacket* packet);
    void cleanUp(bool published);
    /// False when stopped before the time passed.
    bool sleepFor(std::chrono::steady_clock::duration time);
    int encodeVideo(AVFrame* picture);
    void queuePacket(AVPacket* packet, AVStream* stream, EntryTimes& entries);
    std::int64_t sinceStart() const { return currentTimeMillis() - startTimeMs_; }
    // FFmpeg polls this during blocking network calls; a non-zero answer makes the call give up
    // with an error. That is how `stop()` gets the thread out of a slow connect or write.
    static int interrupt(void* run) { return static_cast<Run*>(run)->quit_ ? 1 : 0; }

    // A copy made when the run starts: changing the publisher's settings later has no effect
    // before the next run. The switches below are shared instead and take effect while publishing.
    const PublishSettings settings_;
    const std::shared_ptr<Outlet> outlet_;
    const std::shared_ptr<PublishSwitches> switches_;

    std::mutex addressMutex_;
    std::string url_, pageUrl_, swfUrl_;

    std::atomic<bool> quit_ = false;
    std::atomic<bool> ended_ = false;
    // 0 is idle or cleaning up, 1 setting up and connecting, 2 writing the header, 3 publishing.
    std::atomic<int> state_ = 0;
    std::atomic<std::int64_t> startTimeMs_ = 0;
    std::atomic<std::int64_t> lastVideoStamp_ = -1;
    std::atomic<std::int64_t> lastAudioStamp_ = -1;
    std::mutex sleepMutex_;
    std::condition_variable sleep_;
    SendQueue sendQueue_;
    // The moment up to which the bytes already sent use up the allowed rate; used by the publish
    // thread alone.
    std::chrono::steady_clock::time_point throttledUntil_;

    // One attempt's set-up. A feed holds its mutex while it works with its encoder, and works only in state 3;
    // the clean-up leaves state 3 first and then takes both mutexes, so no feed touches what it frees.
    std::mutex videoMutex_;
    std::mutex audioMutex_;
    std::unique_ptr<AVFormatContext, OutputDeleter> output_;
    // Both streams belong to `output_` and vanish with it, so the clean-up nulls these pointers
    // together with it.
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    std::unique_ptr<H264Encoder> videoEncoder_;
    ffmpeg::FramePtr captureFrame_;
    ffmpeg::FramePtr encodeFrame_;
    ffmpeg::FramePtr markedFrame_;
    std::int64_t pictureCount_ = 0;
    // When the picture now being handled came in, in milliseconds since publishing began. It is a
    // member because `encodeVideo()` needs it also for pictures that come out of the watermark
    // step.
    std::int64_t pictureEnteredMs_ = 0;
    EntryTimes pictureEntries_;
    WaterMark waterMark_;
    ffmpeg::CodecContextPtr audioCodec_;
    ffmpeg::FramePtr audioFrame_;
    std::unique_ptr<AVAudioFifo, AudioFifoDeleter> audioFifo_;
    ffmpeg::ResamplerPtr resampler_;
    std::unique_ptr<SpeexPreprocessState, DenoiseDeleter> denoiseState_;
    std::vector<std::int16_t> audioSamples_;
    std::int64_t samplesEncoded_ = 0;
    EntryTimes audioEntries_;
    // Each feed has its own: they encode on threads of their own.
    ffmpeg::PacketPtr videoPacket_ = ffmpeg::makePacket();
    ffmpeg::PacketPtr audioPacket_ = ffmpeg::makePacket();

    std::jthread thread_;
};

// ---- The publish thread ----

void RtmpPublisher::Run::publishThread() {
    while (true) {
        bool published = false;
        const Next next = attempt(published);
        cleanUp(published);
        // There is no limit on the number of attempts: the run goes on until it is stopped or an
        // attempt returns End. The pause ends early on a stop, and `sleepFor()` then returns
        // false.
        if (next == Next::End || quit_ || !sleepFor(2s))
            break;
    }
    quit_ = true;
    startTimeMs_ = 0;
    outlet_->event(PublisherEvent::PublishOver, "Publish over");
    outlet_->log(0, "2004 Publish over!\n");
    // Set last, after the final event is out. When a run ends by itself, a `startPublish` made
    // from inside its 2004 event therefore still finds it unfinished and returns -1.
    ended_ = true;
}

// The predicate is tested before waiting too, so a stop that came earlier returns false at once. A
// time of zero or less does not wait.
bool RtmpPublisher::Run::sleepFor(std::chrono::steady_clock::duration time) {
    std::unique_lock lock(sleepMutex_);
    return !sleep_.wait_for(lock, time, [this] { return quit_.load(); });
}

RtmpPublisher::Run::Next RtmpPublisher::Run::attempt(bool& published) {
    state_ = 1;
    outlet_->event(PublisherEvent::StartOpen, "Start open output.");
    std::string url;
    {
        std::lock_guard lock(addressMutex_);
        url = url_;
    }
    outlet_->log(0, "Start open rtmp url:%s", url.c_str());
    if (!ffmpeg::hasProtocol(url.c_str(), kAddressProtocols)) {
        outlet_->event(PublisherEvent::SetUpError, "Open output error.");
        outlet_->log(2, "refused to publish to '%s': not a streaming address", url.c_str());
        return Next::End;
    }

    AVFormatContext* output = nullptr;
    if (avformat_alloc_output_context2(&output, nullptr, "flv", url.c_str()) < 0 || !output) {
        outlet_->event(PublisherEvent::SetUpError, "Open output error.");
        outlet_->log(2, "avformat_alloc_output_context2 error");
        return Next::End;
    }
    // Owned from here on, so each early return below can leave the freeing to `cleanUp()`, which
    // runs after every attempt.
    output_.reset(output);
    // Installed before connecting, so that a stop can also break off the connection call. The run
    // outlives its use as `opaque`, since the thread holds a share of it.
    output->interrupt_callback = {.callback = &Run::interrupt, .opaque = this};

    // Streams have to exist before the header is written. Video goes first and so gets index 0;
    // sound gets 1, or 0 in a stream without video.
    if (settings_.videoEnable && !openVideo())
        return Next::End;
    if (settings_.audioEnable && !openAudio())
        return Next::End;
    if (const Next next = openConnection(); next == Next::Retry)
        return next;

    state_ = 2;
    if (const int written = avformat_write_header(output, nullptr); written < 0) {
        outlet_->event(PublisherEvent::NetStreamError, "Net stream write error.");
        outlet_->log(2, "Error occurred when opening output file %s\n", errorText(written).c_str());
        return Next::Retry;
    }

    sendQueue_.restart(videoStream_ ? videoStream_->index : -1);
    // Tested after the restart on purpose. `stop()` sets the flag before it aborts the queue, so a
    // stop that came before the restart is seen here, and one that comes later aborts the
    // restarted queue.
    if (quit_)
        return Next::End;
    outlet_->log(0, "Stream Header write success,start publishing...\n");
    // Tells `cleanUp()` that a header went out and a trailer is due.
    published = true;
    // Stamps and start time have to be in place before state 3 lets the feeds in, as these measure
    // every stamp from them. Starting at -1 allows 0 as the first stamp.
    lastVideoStamp_ = lastAudioStamp_ = -1;
    startTimeMs_ = currentTimeMillis();
    state_ = 3;
    outlet_->event(PublisherEvent::StartPublish, "Start publish.");
    return publishLoop();
}

bool RtmpPublisher::Run::openVideo() {
    std::string_view name = h264_encoders::kSoftware;
    // The hardware path picks by system version, 8 and up taking the session encoder. If the
    // chosen encoder cannot be created, the software one is tried before giving up.
    if (settings_.useHardCodec)
        name = settings_.systemVersion >= 8 ? h264_encoders::kSession : h264_encoders::kMovieWriter;
    videoEncoder_ = h264_encoders::create(name);
    if (!videoEncoder_)
        videoEncoder_ = h264_encoders::create(name = h264_encoders::kSoftware);
    if (!videoEncoder_) {
        outlet_->event(PublisherEvent::SetUpError, "Video encoder not found.");
        outlet_->log(2, "Con't find encoder for '%s'\n", "h264");
        return false;
    }
    outlet_->log(0, "Find video encoder success.");
    videoStream_ = avformat_new_stream(output_.get(), nullptr);
    if (!videoStream_) {
        outlet_->event(PublisherEvent::SetUpError, "Alloc video channel error.");
        outlet_->log(2, "Could not allocate video stream\n");
        return false;
    }
    outlet_->log(0, "Allocate video stream success.");
    outlet_->log(0, "Video stream index:%d", videoStream_->index);
    // In this unit a pts is simply the picture's number, which is how `encodeVideo()` counts.
    // Writing the header changes the stream to FLV's milliseconds, the unit of the stamps set in
    // `queuePacket()`.
    videoStream_->time_base = {1, settings_.videoFps};
    videoStream_->avg_frame_rate = {settings_.videoFps, 1};

    const H264Settings h264{.width = settings_.encodeWidth,
                            .height = settings_.encodeHeight,
                            .fps = settings_.videoFps,
                            .bitrate = settings_.videoBitrate,
                            .gop = settings_.videoGop,
                            .mainProfile = settings_.avcProfile == 1};
    if (const int opened = videoEncoder_->open(h264); opened < 0) {
        outlet_->event(PublisherEvent::SetUpError, "Open video encoder error.");
        outlet_->log(2, "Could not open video codec: %s\n", errorText(opened).c_str());
        return false;
    }
    outlet_->log(0, "Open video encoder success.");

    AVCodecParameters* parameters = videoStream_->codecpar;
    parameters->codec_type = AVMEDIA_TYPE_VIDEO;
    parameters->codec_id = AV_CODEC_ID_H264;
    parameters->width = settings_.encodeWidth;
    parameters->height = settings_.encodeHeight;
    parameters->format = AV_PIX_FMT_YUV420P;
    parameters->bit_rate = settings_.videoBitrate;
    // Available only after the encoder is open. The FLV header step sends these bytes ahead of the
    // pictures, and players need them to decode anything.
    const std::vector<std::uint8_t> header = videoEncoder_->header();
    // Taken from FFmpeg's allocator because freeing the stream's parameters frees it too. The
    // extra zeroed bytes are the padding FFmpeg's parsers may read past the end; they are not
    // counted in `extradata_size`.
    parameters->extradata = static_cast<std::uint8_t*>(av_mallocz(header.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!parameters->extradata) {
        outlet_->event(PublisherEvent::SetUpError, "Open video encoder error.");
        return false;
    }
    std::memcpy(parameters->extradata, header.data(), header.size());
    parameters->extradata_size = static_cast<int>(header.size());

    const auto picture = [](int width, int height) {
        ffmpeg::FramePtr frame = ffmpeg::makeFrame();
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = width;
        frame->height = height;
        if (av_frame_get_buffer(frame.get(), 32) < 0)
            frame.reset();
        return frame;
    };
    // Mirroring goes from one picture of the encoder's size into another.
    captureFrame_ = picture(settings_.encodeWidth, settings_.encodeHeight);
    encodeFrame_ = picture(settings_.encodeWidth, settings_.encodeHeight);
    markedFrame_ = ffmpeg::makeFrame();
    if (!captureFrame_ || !encodeFrame_ || !markedFrame_) {
        outlet_->event(PublisherEvent::SetUpError, "Open video encoder error.");
        return false;
    }
    // Numbering starts again with each attempt. It fits the entry list, which the clean-up
    // emptied: entries left from the last attempt would carry the same numbers with old times.
    pictureCount_ = 0;
    const WaterMark::Placement placement{.path = settings_.waterMarkPath,
                                         .width = settings_.waterMarkWidth,
                                         .height = settings_.waterMarkHeight,
                                         .x = settings_.waterMarkX,
                                         .y = settings_.waterMarkY};
    // A watermark that cannot be built does not end the run; `putVideoData()` then sends its
    // pictures straight to the encoder.
    if (!waterMark_.build(placement, settings_.encodeWidth, settings_.encodeHeight, videoStream_->time_base,
                          [this](const std::string& line) { outlet_->log(2, "%s", line.c_str()); }))
        outlet_->log(1, "watermarkEnable:%s", "false");
    return true;
}

bool RtmpPublisher::Run::openAudio() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) {
        outlet_->event(PublisherEvent::SetUpError, "Audio encoder not found.");
        outlet_->log(2, "Could not find encoder for '%s'\n", "aac");
        return false;
    }
    outlet_->log(0, "Find audio encoder success.");
    audioStream_ = avformat_new_stream(output_.get(), nullptr);
    if (!audioStream_) {
        outlet_->event(PublisherEvent::SetUpError, "Alloc audio channel error.");
        outlet_->log(2, "Could not allocate audio stream\n");
        return false;
    }
    outlet_->log(0, "Allocate audio stream success.");
    outlet_->log(0, "audio stream index:%d", audioStream_->index);
    audioCodec_.reset(avcodec_alloc_context3(codec));
    AVCodecContext* context = audioCodec_.get();
    // Gives all the later failures the same event and puts the cause in the log only. It returns
    // false so that callers can return its result directly.
    const auto fail = [this](const char* why) {
        outlet_->event(PublisherEvent::SetUpError, "Open audio encoder error.");
        outlet_->log(2, "Could not open audio codec: %s\n", why);
        return false;
    };
    if (!context)
        return fail("no memory");
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->bit_rate = settings_.audioBitrate;
    context->sample_rate = settings_.audioSampleRate;
    av_channel_layout_default(&context->ch_layout, settings_.audioChannels);
    context->time_base = {1, settings_.audioSampleRate};
    // Asked for HE-AAC, FFmpeg's encoder writes a stream nobody can decode: the stream is always AAC-LC.
    context->profile = FF_PROFILE_AAC_LOW;
    if (output_->oformat->flags & AVFMT_GLOBALHEADER) {
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        outlet_->log(0, "Stream audio set CODEC_FLAG_GLOBAL_HEADER");
    }
    if (const int opened = avcodec_open2(context, codec, nullptr); opened < 0)
        return fail(errorText(opened).c_str());
    outlet_->log(0, "Open audio encoder success.");
    audioStream_->time_base = context->time_base;
    if (avcodec_parameters_from_context(audioStream_->codecpar, context) < 0)
        return fail("parameters");

    // A frame size of 0 means that the encoder takes blocks of any length, and the configured one
    // is used. Otherwise every block must have the encoder's size, 1024 samples per channel for
    // AAC-LC.
    const int frameSize = context->frame_size > 0 ? context->frame_size : settings_.audioFrameSize;
    audioFrame_ = ffmpeg::makeFrame();
    audioFrame_->format = context->sample_fmt;
    audioFrame_->nb_samples = frameSize;
    audioFrame_->sample_rate = context->sample_rate;
    if (av_channel_layout_copy(&audioFrame_->ch_layout, &context->ch_layout) < 0 ||
        av_frame_get_buffer(audioFrame_.get(), 0) < 0)
        return fail("frame");
    // Room for four frames to begin with; FFmpeg's FIFO grows by itself when a larger block is
    // written.
    audioFifo_.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_S16, settings_.audioChannels, frameSize * 4));
    SwrContext* resampler = nullptr;
    AVChannelLayout layout;
    av_channel_layout_default(&layout, settings_.audioChannels);
    // Rate and channels are the same on both sides; only the layout of the samples changes, from
    // interleaved 16-bit integers to the planar floats set for the encoder. So a frame goes in and
    // a frame of equal length comes out.
    if (swr_alloc_set_opts2(&resampler, &layout, context->sample_fmt, context->sample_rate, &layout, AV_SAMPLE_FMT_S16,
                            context->sample_rate, 0, nullptr) < 0)
        return fail("resampler");
    resampler_.reset(resampler);
    if (!audioFifo_ || swr_init(resampler) < 0)
        return fail("resampler");
    // Holds one frame for all channels, interleaved: 1024 samples in stereo make 2048 values.
    audioSamples_.assign(static_cast<std::size_t>(frameSize) * settings_.audioChannels, 0);
    samplesEncoded_ = 0;
    // Speex works on blocks of exactly the size given here, which is why the denoiser runs on
    // whole encoder frames and not on microphone blocks. Without a state, sound goes out as it
    // came.
    denoiseState_.reset(speex_preprocess_state_init(frameSize, settings_.audioSampleRate));
    if (denoiseState_) {
        int on = 1;
        speex_preprocess_ctl(denoiseState_.get(), SPEEX_PREPROCESS_SET_DENOISE, &on);
    }
    return true;
}

RtmpPublisher::Run::Next RtmpPublisher::Run::openConnection() {
    if (output_->oformat->flags & AVFMT_NOFILE)
        return Next::End;
    std::string url, pageUrl, swfUrl;
    {
        std::lock_guard lock(addressMutex_);
        url = url_;
        pageUrl = pageUrl_;
        swfUrl = swfUrl_;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "rtmp_pageurl", pageUrl.c_str(), 0);
    av_dict_set(&options, "rtmp_swfurl", swfUrl.c_str(), 0);
    av_dict_set(&options, "rtmp_flashver", "VAD 0.9.3", 0);
    av_dict_set(&options, "protocol_whitelist", kProtocols, 0);
    // Emptied first so that the message read after a failure comes from this connection and not
    // from an earlier one. The server's refusal is recognised by its log text, not by the error
    // code.
    ffmpeg_log::clear();
    const int opened = avio_open2(&output_->pb, url.c_str(), AVIO_FLAG_WRITE, &output_->interrupt_callback, &options);
    // FFmpeg replaces the dictionary with the options it did not use, so it has to be freed on
    // success and failure alike.
    av_dict_free(&options);
    if (opened >= 0)
        return Next::End;
    // A failure caused by a stop is not reported as a network error. Retry is returned even then,
    // and `publishThread()` ends the run because `quit_` is set.
    const std::string message = ffmpeg_log::lastMessage();
    // A refusal by the server is told apart; every other failure to connect is a network error.
    if (startsWith(message, "Server error: Failed to publish"))
        outlet_->event(PublisherEvent::NotPermitted, "Operation not permitted.");
    else if (!quit_)
        outlet_->event(PublisherEvent::NetStreamError, "Net stream Input/output error.");
    outlet_->log(2, "Could not open '%s': %s : %d\n", url.c_str(), errorText(opened).c_str(), opened);
    return Next::Retry;
}

RtmpPublisher::Run::Next RtmpPublisher::Run::publishLoop() {
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    const auto writeNow = [this](AVPacket* keyFrame) { return av_write_frame(output_.get(), keyFrame) >= 0; };
    while (!quit_) {
        if (sendQueue_.next(packet.get(), writeNow) < 0)
            break;
        const bool video = videoStream_ && packet->stream_index == videoStream_->index;
        // These are read before the write and the unref, which leaves the packet blank for the
        // next round.
        const int size = packet->size;
        const std::int64_t pts = packet->pts;
        const int index = packet->stream_index;
        const int written = av_write_frame(output_.get(), packet.get());
        av_packet_unref(packet.get());
        // The muxer rejected this one packet, while the connection still stands. It is skipped and
        // not counted.
        if (written == AVERROR(EINVAL)) {
            outlet_->log(2, "av_write_frame: ret -22");
            continue;
        }
        if (written < 0) {
            outlet_->log(2, "Error write_frame ret:%d pts:%lld index:%d msg:%s \n", written,
                         static_cast<long long>(pts), index, errorText(written).c_str());
            // A stop interrupts a write in progress, which then looks like a failed one; the run
            // ends without reporting a disconnect.
            if (quit_)
                return Next::End;
            outlet_->event(PublisherEvent::NetworkDisconnect, "Publishing network disconnect.");
            outlet_->log(2, "2005 Publish  network disconnect\n");
            return Next::Retry;
        }
        auto& statistics = outlet_->statistics;
        ++(video ? statistics.videoPacketsWritten : statistics.audioPacketsWritten);
        statistics.bytesWritten += size;
        // The pts is the moment the picture reached its encoder, so the delay covers encoding,
        // queueing and writing: stamped 1000 and written at 1045 gives 45 ms. It can be negative
        // when the stamp was pushed ahead of the clock to keep stamps rising, and is then left
        // out.
        if (const std::int64_t delay = sinceStart() - pts; video && pts != AV_NOPTS_VALUE && delay >= 0) {
            statistics.totalVideoDelayMs += delay;
            statistics.mostVideoDelayMs = std::max<std::int64_t>(statistics.mostVideoDelayMs, delay);
        }
        if (const int rate = switches_->throttleBytesPerSecond; rate > 0) {
            const auto now = std::chrono::steady_clock::now();
            // A packet of 5000 bytes at 100000 bytes per second adds 50 ms. Starting from `now` at
            // the earliest means that idle time is not saved up for a later burst. The `LL` keeps
            // the product, here 5000000000, from overflowing an `int`.
            throttledUntil_ = std::max(throttledUntil_, now) + std::chrono::microseconds(size * 1000000LL / rate);
            if (!sleepFor(throttledUntil_ - now))
                break;
        }
    }
    return Next::End;
}

// Called after each attempt, however far it got, so any member here may still be empty.
void RtmpPublisher::Run::cleanUp(bool published) {
    state_ = 0;
    // A feed already at work finishes first. One waiting for its mutex gets in after the clean-up,
    // sees that the state is no longer 3 and returns. Taking both mutexes in one step avoids a
    // deadlock over their order.
    std::scoped_lock feeds(videoMutex_, audioMutex_);
    // FFmpeg allows a trailer only after a header was written, hence the flag. The trailer needs
    // the output, so this comes before the reset.
    if (published) {
        sendQueue_.flush();
        if (output_)
            av_write_trailer(output_.get());
    }
    output_.reset();
    videoStream_ = audioStream_ = nullptr;
    audioFrame_.reset();
    audioCodec_.reset();
    audioFifo_.reset();
    resampler_.reset();
    denoiseState_.reset();
    captureFrame_.reset();
    encodeFrame_.reset();
    markedFrame_.reset();
    videoEncoder_.reset();
    waterMark_.reset();
    pictureEntries_.clear();
    audioEntries_.clear();
}

// ---- The feeds ----

void RtmpPublisher::Run::queuePacket(AVPacket* packet, AVStream* stream, EntryTimes& entries) {
    // Milliseconds since publishing began, at the moment the packet's input reached the encoder (now, when the
    // encoder lost its pts); a stream's stamps always rise, by one millisecond at least.
    std::atomic<std::int64_t>& last = stream == videoStream_ ? lastVideoStamp_ : lastAudioStamp_;
    // The packet's pts still counts pictures or samples here, the key under which the entry was
    // noted, so the lookup must come before the pts is overwritten. Two sound frames noted at 500
    // ms get the stamps 500 and 501.
    const std::int64_t stamp = std::max(entries.take(packet->pts).value_or(sinceStart()), last + 1);
    last = stamp;
    packet->pts = packet->dts = stamp;
    packet->duration = 0;
    packet->stream_index = stream->index;
    if (sendQueue_.put(packet) < 0)
        av_packet_unref(packet);
}

int RtmpPublisher::Run::encodeVideo(AVFrame* picture) {
    picture->pts = pictureCount_++;
    // Noted before sending, since the packet may come out in the loop right below. If the encoder
    // refuses the picture, its entry stays until a later packet's `take()` passes over it.
    pictureEntries_.note(picture->pts, pictureEnteredMs_);
    if (const int sent = videoEncoder_->send(*picture); sent < 0) {
        outlet_->log(2, "Error encoding video frame: %s\n", errorText(sent).c_str());
        return sent;
    }
    while (videoEncoder_->receive(videoPacket_.get()) > 0) {
        // The publish thread can leave state 3 while this feed still holds its mutex. Packets that
        // come out after that are dropped.
        if (state_ == 3)
            queuePacket(videoPacket_.get(), videoStream_, pictureEntries_);
        av_packet_unref(videoPacket_.get());
    }
    return 0;
}

int RtmpPublisher::Run::putVideoData(const std::uint8_t* bgra, int size) {
    std::lock_guard lock(videoMutex_);
    // Tested under the mutex: while it is held in state 3, the clean-up cannot free the encoder or
    // the frames.
    if (state_ != 3 || !settings_.videoEnable || !encodeFrame_)
        return -1;
    pictureEnteredMs_ = sinceStart();
    // Reported as success: the connection stays up and the picture is just left out. Unlike
    // `videoEnable`, which is fixed for the run, this switch can change at any time.
    if (!switches_->camEnable) {
        outlet_->log(1, "send video disable:%d\n", 0);
        return 0;
    }
    const int width = settings_.encodeWidth;
    const int height = settings_.encodeHeight;
    // Four bytes per pixel and no padding between rows are expected: 360 by 640 needs 921600
    // bytes. Larger buffers are accepted and the rest is ignored.
    if (!bgra || size < width * height * 4)
        return -1;
    // The encoder or the watermark step may still hold the previous picture's buffer. This gives
    // the frame a new buffer in that case, so that the old picture is not painted over.
    if (av_frame_make_writable(encodeFrame_.get()) < 0)
        return -1;
    // Pictures from camera 0 are not mirrored, whatever the switch says. When mirroring, the
    // conversion goes into `captureFrame_` and the mirrored copy into `encodeFrame_`, so both
    // paths end in the same frame.
    const bool mirror = switches_->camId != 0 && switches_->mirrorEnable;
    AVFrame* converted = mirror ? captureFrame_.get() : encodeFrame_.get();
    libyuv::ARGBToI420(bgra, width * 4, converted->data[0], converted->linesize[0], converted->data[1],
                       converted->linesize[1], converted->data[2], converted->linesize[2], width, height);
    if (mirror)
        libyuv::I420Mirror(converted->data[0], converted->linesize[0], converted->data[1], converted->linesize[1],
                           converted->data[2], converted->linesize[2], encodeFrame_->data[0], encodeFrame_->linesize[0],
                           encodeFrame_->data[1], encodeFrame_->linesize[1], encodeFrame_->data[2],
                           encodeFrame_->linesize[2], width, height);
    if (!waterMark_.isBuilt())
        return encodeVideo(encodeFrame_.get());

    // Stamped in the 1/fps unit the watermark was built with. `encodeVideo()` numbers the marked
    // picture again and moves the count on, so it is only read here.
    encodeFrame_->pts = pictureCount_;
    if (!waterMark_.push(encodeFrame_.get())) {
        outlet_->log(2, "Error while feeding the filtergraph\n");
        return 0;
    }
    while (waterMark_.pull(markedFrame_.get()) > 0) {
        encodeVideo(markedFrame_.get());
        av_frame_unref(markedFrame_.get());
    }
    return 0;
}

// `count` covers all channels together: 2048 values in stereo are 1024 samples per channel.
// Whatever does not fill a frame waits in the FIFO, so with frames of 1024 a mono block of 1500
// encodes one and leaves 476 for the next call.
int RtmpPublisher::Run::putAudioData(const std::int16_t* samples, int count) {
    std::lock_guard lock(audioMutex_);
    // No sound goes out before the first picture, but only where pictures are to come.
    if (state_ != 3 || !settings_.audioEnable || !audioCodec_ || (settings_.videoEnable && !sendQueue_.videoSent()))
        return -1;
    const int channels = settings_.audioChannels;
    void* input[] = {const_cast<std::int16_t*>(samples)};
    if (count <= 0 || av_audio_fifo_write(audioFifo_.get(), input, count / channels) < 0)
        return -1;
    const int frameSize = audioFrame_->nb_samples;
    while (av_audio_fifo_size(audioFifo_.get()) >= frameSize) {
        void* output[] = {audioSamples_.data()};
        av_audio_fifo_read(audioFifo_.get(), output, frameSize);
        // Muting sends silence in place of the samples, so the sound stream goes on without a gap.
        // Denoising works in place and only on mono, as the Speex state treats the block as a
        // single channel.
        if (!switches_->micEnable)
            std::fill(audioSamples_.begin(), audioSamples_.end(), 0);
        else if (switches_->denoiseEnable && denoiseState_ && channels == 1)
            speex_preprocess_run(denoiseState_.get(), audioSamples_.data());
        // The encoder may still refer to the frame of the previous round, whose buffer must then
        // not be overwritten.
        if (av_frame_make_writable(audioFrame_.get()) < 0)
            return -1;
        const std::uint8_t* in[] = {reinterpret_cast<const std::uint8_t*>(audioSamples_.data())};
        swr_convert(resampler_.get(), audioFrame_->data, frameSize, in, frameSize);
        audioFrame_->pts = samplesEncoded_;
        // The key is the sample count, matching the codec's time base of one sample. It has to be
        // noted before sending, as packets are fetched right after.
        audioEntries_.note(samplesEncoded_, sinceStart());
        samplesEncoded_ += frameSize;
        if (const int sent = avcodec_send_frame(audioCodec_.get(), audioFrame_.get()); sent < 0) {
            outlet_->log(2, "Could not encode audio frame. %d\n", sent);
            return sent;
        }
        // One frame in can mean no packet or several out; the loop ends when the encoder asks for
        // more input.
        while (avcodec_receive_packet(audioCodec_.get(), audioPacket_.get()) >= 0) {
            if (state_ == 3) {
                audioPacket_->flags |= AV_PKT_FLAG_KEY;
                queuePacket(audioPacket_.get(), audioStream_, audioEntries_);
            }
            av_packet_unref(audioPacket_.get());
        }
    }
    return 0;
}

// ---- The record ----

RtmpPublisher::RtmpPublisher() : outlet_(std::make_shared<Outlet>()) {}

// Does not wait for the thread, which may go on reporting through the shared outlet after this
// returns. An owner whose sinks refer to itself has to clear them with `setSinks()` before it
// goes.
RtmpPublisher::~RtmpPublisher() {
    stopPublish();
}

// Can be called any number of times and from several threads; the work is done once. With SIGPIPE
// ignored, writing to a connection the server has closed returns an error, which leads to a retry,
// instead of killing the process.
int RtmpPublisher::globalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::signal(SIGPIPE, SIG_IGN);
        ffmpeg_log::install();
        av_log_set_level(AV_LOG_WARNING);
        avformat_network_init();
    });
    return 0;
}

void RtmpPublisher::setSinks(LogSink onLog, EventSink onEvent) {
    std::lock_guard lock(outlet_->mutex);
    outlet_->onLog = std::move(onLog);
    outlet_->onEvent = std::move(onEvent);
}

// Returns a share of its own, so a feed can go on using the run after `stopPublish()` has dropped
// it, without holding `mutex_` while it encodes.
std::shared_ptr<RtmpPublisher::Run> RtmpPublisher::currentRun() const {
    std::lock_guard lock(mutex_);
    return run_;
}

int RtmpPublisher::startPublish(const std::string& url, const std::string& pageUrl, const std::string& swfUrl) {
    std::lock_guard lock(mutex_);
    if (run_ && !run_->hasEnded()) {
        run_->setAddresses(url, pageUrl, swfUrl);
        return -1;
    }
    // The ended run's thread may still be on its last steps, so it is handed over for joining
    // before the run is replaced.
    if (run_)
        ThreadReaper::shared().retire(run_->takeThread());
    run_ = std::make_shared<Run>(settings, outlet_, switches_);
    run_->start(url, pageUrl, swfUrl);
    return 0;
}

// Reaches a run in progress only, and takes effect at its next connection. With no run the address
// is not kept, and the result is still 0.
int RtmpPublisher::updateUrl(const std::string& url, const std::string& pageUrl, const std::string& swfUrl) {
    outlet_->log(2, "RtmpPublisher_updateUrl");
    if (const auto run = currentRun())
        run->setAddresses(url, pageUrl, swfUrl);
    return 0;
}

int RtmpPublisher::stopPublish() {
    std::shared_ptr<Run> run;
    {
        std::lock_guard lock(mutex_);
        // Taking the run out under the lock makes a second stop do nothing and lets a new one
        // start at once, even while the old thread winds down. From here on the feeds get -1 and
        // `state()` returns 0.
        run = std::move(run_);
    }
    if (!run)
        return 0;
    run->stop();
    // Nobody waits for the thread here: the reaper joins it once it has wound down.
    ThreadReaper::shared().retire(run->takeThread());
    return 0;
}

// Covers the threads already handed over; a run that was not stopped is not among them. It must
// not be called from an event sink, which runs on a publish thread and would be waiting for
// itself.
void RtmpPublisher::waitUntilStopped() {
    ThreadReaper::shared().joinAll();
}

int RtmpPublisher::putVideoData(const std::uint8_t* bgra, int size) {
    const auto run = currentRun();
    return run ? run->putVideoData(bgra, size) : -1;
}

int RtmpPublisher::putAudioData(const std::int16_t* samples, int count) {
    const auto run = currentRun();
    return run ? run->putAudioData(samples, count) : -1;
}

int RtmpPublisher::state() const {
    const auto run = currentRun();
    return run ? run->state() : 0;
}

// False as soon as `stopPublish()` has let go of the run, even though its 2004 event may still be
// to come.
bool RtmpPublisher::isRunning() const {
    const auto run = currentRun();
    return run && !run->hasEnded();
}

// The counters live in the outlet and not in the run, so they add up over runs, and the reference
// stays valid as long as this publisher exists.
const RtmpPublisher::Statistics& RtmpPublisher::statistics() const {
    return outlet_->statistics;
}
