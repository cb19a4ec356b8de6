#pragma once

#include "media_kit/player/PlaybackPacer.h"
#include "media_kit/queues/BufferQueue.h"
#include "media_kit/queues/PacketQueue.h"
#include "media_kit/queues/Wakeup.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

/// Plays one live stream (RTMP or HTTP-FLV) from an address, on threads of its own: a media thread that connects,
/// reads and reconnects, and per attempt a decode and a render thread for each of audio and video. It knows nothing
/// of screens or sound cards; everything leaves through the sinks, called on its threads.
class RtmpPlayer {
public:
    /// Where a run stands. Every change wakes the player's threads; the render threads move between Empty,
    /// Buffering and Playing by the pacer's rule, the media thread does the rest, and stopPlay() turns any state to
    /// Stopped.
    ///
    /// | State                | Entered when                                | Left for                        |
    /// |----------------------|---------------------------------------------|---------------------------------|
    /// | `Stopped`            | made; stopPlay() began or joined the run    | `Started`                       |
    /// | `Started`            | startPlay() began a run, or the run gave up | `Connecting`, `Stopped`         |
    /// | `Connecting`         | an attempt opens the address                | `Opened`, `Ended`               |
    /// | `Opened`             | the address opened                          | `Empty`, `Ended`                |
    /// | `Empty`              | packets come, nothing is buffered to show   | `Buffering`, `Ended`            |
    /// | `Buffering`          | the span grows towards bufferTime           | `Playing`, `Ended`              |
    /// | `Playing`            | the span reached bufferTime; the clock runs | `Empty`, `Buffering`, `Ended`   |
    /// | `Ended`              | the attempt ended; `lastEnd()` says why     | `WaitingToReconnect`, `Started` |
    /// | `WaitingToReconnect` | the end asks for another attempt in 1 s     | `Connecting`, `Started`         |
    enum State {
        Stopped,
        Started,
        Connecting,
        Opened,
        Empty,
        Buffering,
        Playing,
        Ended,
        WaitingToReconnect,
    };

    /// Why the last attempt ended, each with what the run does next and the event it reports.
    enum class AttemptEnd {
        None,       ///< Running, or stopped by stopPlay(): no event.
        NoContext,  ///< No demuxer context could be made: the run gives up (NoMemory).
        OpenFailed, ///< The address did not open: tried again unless it is no network address (ConnectFailed).
        NotFound,   ///< Nothing is published there: not tried again, the room shows it (NotFound).
        ReadFailed, ///< The stream ended, broke or timed out twice in a row: tried again (NetworkError).
        NoVideoConfiguration, ///< H.264 came without its configuration (NetworkError, kNoVideoMetaInfo).
        TooManyDecodeErrors,  ///< kMaxVideoDecodeErrors pictures failed to decode: tried again (CannotPlay).
    };

    /// Called on the player's threads; none may block. No data sink of a kind is called after its stop sink.
    struct Sinks {
        /// Level 0 for failures, 2 for milestones, 3 for detail.
        std::function<void(int level, const std::string& line)> onLog;
        /// The text is valid only during the call.
        std::function<void(int code, const char* text)> onEvent;
        std::function<void(int width, int height, int pictureBytes)> onVideoStart;
        std::function<void(int sampleRate, int channels, int blockBytes)> onAudioStart;
        /// A decoded picture, lent for the call; take another reference to keep it.
        std::function<void(const AVFrame* picture)> onVideoData;
        /// Signed 16-bit interleaved samples.
        std::function<void(const std::uint8_t* bytes, std::size_t size)> onAudioData;
        std::function<void()> onVideoStop;
        std::function<void()> onAudioStop;
        /// Sound handed to the audio output that has not sounded yet; pictures wait as long, to stay in step.
        std::function<int()> audioLatencyMs;
    };

    /// Live input comes only over the network: anything else FFmpeg could open (files, pipes) is refused.
    /// "ffrtmphttp" is the tunnel beneath rtmpt and rtmpts.
    static constexpr const char* kProtocols = "rtmp,rtmpt,rtmps,rtmpts,ffrtmphttp,http,https,tcp,tls,httpproxy";
    /// The bounds of the decoded backlog, in buffers: about ten seconds of sound, five of pictures.
    static constexpr int kAudioBuffers = 512;
    static constexpr int kVideoPictures = 128;
    /// While playing with sound to keep time, pictures are decoded this far ahead of the oldest one waiting, and
    /// the rest of the backlog waits as packets (a picture decoded is some fifty times its packet). It is many times
    /// what a picture takes to decode, also on a busy machine.
    static constexpr int kPictureLookaheadMs = 400;
    /// Once fewer pictures than this are ahead, the decoder wakes and decodes up to the lookahead again: a few
    /// wake-ups a second rather than one for every picture.
    static constexpr int kPictureRefillMs = 200;
    /// While playing with at least kSoundBatchAheadMs of sound decoded, the sound decoder waits for
    /// kSoundBatchPackets packets, or kSoundBatchWait, before it decodes.
    static constexpr int kSoundBatchAheadMs = 300;
    static constexpr int kSoundBatchPackets = 4;
    static constexpr std::chrono::milliseconds kSoundBatchWait{100};
    static constexpr int kMaxVideoDecodeErrors = 10;
    /// Read time-outs in a row after which the connection counts as dead.
    static constexpr int kMaxReadTimeouts = 2;

    RtmpPlayer();
    ~RtmpPlayer();
    RtmpPlayer(const RtmpPlayer&) = delete;
    RtmpPlayer& operator=(const RtmpPlayer&) = delete;

    /// Before the first start; again is harmless.
    static void globalInit();
    /// Whether the address names a network protocol that the player opens.
    static bool isNetworkAddress(const std::string& url);

    /// Set before start(): the sinks and the settings below.
    Sinks sinks;
    /// Span to buffer before playing, in ms; also the RTMP buffer asked of the server.
    std::atomic<int> bufferTime = 600;
    /// Longest buffered span tolerated, in ms; also the time-out of one blocking network call.
    std::atomic<int> maxBufferTime = 3000;
    std::atomic<bool> audioEnabled = true;
    std::atomic<bool> videoEnabled = true;

    /// Stops an earlier run first (waiting for it), then starts the media thread; returns 0.
    int startPlay(const std::string& url, const std::string& pageUrl = {}, const std::string& swfUrl = {});
    /// Blocks until every thread of the run has ended and the outputs' stop sinks have been called. Returns 0.
    int stopPlay();
    /// The next attempt (a reconnect) uses the new address.
    int setPlayUrl(const std::string& url, const std::string& pageUrl = {}, const std::string& swfUrl = {});
    /// The buffered span in ms while buffering or playing, else 0.
    int getBufferLength() const;
    /// Pictures decoded and waiting to show.
    int decodedPictures() const { return videoBufferQueue_.count(); }
    State state() const { return static_cast<State>(state_.load()); }
    AttemptEnd lastEnd() const { return lastEnd_; }

private:
    struct Addresses {
        std::string url, pageUrl, swfUrl;
    };

    void mediaThread();
    /// What looking for one kind of stream among those the input announced found.
    enum class StreamLookup {
        Opened,               ///< Its decoder is open; `index` is the stream's.
        NotYet,               ///< None of that kind yet: look again at the next packet.
        Unplayable,           ///< No decoder for it, or it would not open: that kind is switched off.
        NoVideoConfiguration, ///< H.264 without its configuration: the attempt ends.
    };
    struct FoundStream {
        StreamLookup lookup = StreamLookup::NotYet;
        int index = -1;
    };

    /// False when no demux context could be made, which ends the run.
    bool runAttempt();
    void readLoop(AVFormatContext* input);
    FoundStream openStream(AVFormatContext* input, AVMediaType type);
    /// Ends the attempt for the reason: the state turns Ended, and the media thread reports the reason.
    void endWith(AttemptEnd reason);
    void endAttempt();
    void audioDecodeThread();
    void videoDecodeThread();
    void audioRenderThread();
    void videoRenderThread();
    static int interrupt(void* opaque);

    void event(int code, const char* text);
    void log(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    Addresses addresses() const;
    /// Sleeps on one thread's wakeup until what it waits for changes, the deadline (wall-clock ms; 0 for none)
    /// passes or the attempt ends.
    void waitForChange(Wakeup& wakeup, std::uint64_t seen, std::int64_t untilMs = 0);
    /// Wakes every thread: a new state may change what each of them waits for.
    void setState(State state);
    /// After a put, wakes the render threads only when what they decide changed: while playing each sleeps until its
    /// buffer falls due, unless a backlog past the tolerated span or the first buffer of a kind arrives.
    void filled(const BufferQueue& queue);
    /// After a get, wakes the decoder that may wait for room (the picture decoder once its pictures ahead run low),
    /// and, once the sound runs dry, the picture side, for which that turns who leads.
    void drained(const BufferQueue& queue);
    /// After a push: while the queue spans more than the backlog tolerated, waits for the render threads to play
    /// the excess out. The rest waits as packets, so the bound holds however late those threads get to run.
    void waitForPlayOut(const BufferQueue& queue);
    PlaybackPacer::Phase phase() const;
    /// Whether the audio side moves the buffering states: while sound comes, it does; when only pictures come
    /// (a stream whose sound stopped), the video side takes over so that pictures never pile up.
    bool audioLeads() const;
    /// Whether the video decoder has pictures enough and waits: only with sound in the queue, while playing or while
    /// buffering that already holds the buffer time, so that buffering short of it, catching up and a stream whose
    /// sound stopped see every picture as soon as it arrives.
    bool picturesAhead() const;

    mutable std::mutex addressMutex_;
    Addresses addresses_;

    std::atomic<bool> mabort_ = false;
    std::atomic<bool> running_ = false;
    std::atomic<bool> needRetryConnect_ = false;
    std::atomic<int> state_ = Stopped;
    std::atomic<AttemptEnd> lastEnd_ = AttemptEnd::None;
    std::atomic<std::int64_t> lastCallStartMs_ = 0;
    std::atomic<bool> timedOut_ = false;
    std::atomic<int> videoDecodeErrors_ = 0;
    std::atomic<bool> audioStarted_ = false;
    std::atomic<bool> videoStarted_ = false;
    PlaybackPacer pacer_;

    /// One for each thread that sleeps on the player's state, so that a change wakes only those it concerns.
    Wakeup audioDecodeWakeup_;
    Wakeup videoDecodeWakeup_;
    Wakeup audioRenderWakeup_;
    Wakeup videoRenderWakeup_;
    PacketQueue audioPacketQueue_;
    PacketQueue videoPacketQueue_;
    BufferQueue audioBufferQueue_;
    BufferQueue videoBufferQueue_;
    ffmpeg::CodecContextPtr audioCodec_;
    ffmpeg::CodecContextPtr videoCodec_;
    AVRational audioTimeBase_{1, 1000};
    AVRational videoTimeBase_{1, 1000};
    /// Serialises the buffering transitions of the two render threads.
    std::mutex stateMutex_;

    std::mutex mutex_;
    std::condition_variable cond_;
    bool runStarted_ = false;
    std::jthread mediaThread_;
    std::jthread audioDecodeThread_;
    std::jthread videoDecodeThread_;
    std::jthread audioRenderThread_;
    std::jthread videoRenderThread_;
};
