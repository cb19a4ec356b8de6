#pragma once

#include "media_kit/publisher/PublishStatistics.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

/// What a publishing run is asked for. The facade fills it before it starts publishing.
struct PublishSettings {
    /// Size of the picture mirroring goes through, and of the picture the video encoder takes.
    int captureWidth = 0;
    int captureHeight = 0;
    int encodeWidth = 0;
    int encodeHeight = 0;
    int videoBitrate = 0;
    int avcProfile = 0; ///< 1 asks for the main profile; 0 leaves the encoder's default.
    int videoFps = 0;
    int videoGop = 0;
    bool useHardCodec = true;
    int dropFrameSeconds = 3;
    int rotation = 0;
    double systemVersion = 10;

    int audioSampleRate = 44100;
    int audioChannels = 1;
    int audioBitrate = 0;
    int audioFrameSize = 1024;
    /// Asked-for profile; the stream is always AAC-LC, since the encoder writes no decodable HE-AAC.
    int aacProfile = 0;

    bool audioEnable = false;
    bool videoEnable = false;

    std::string waterMarkPath;
    int waterMarkWidth = 0;
    int waterMarkHeight = 0;
    int waterMarkX = 0;
    int waterMarkY = 0;
};

/// What may change during a run.
struct PublishSwitches {
    std::atomic<bool> micEnable = true;    ///< False sends silence.
    std::atomic<bool> camEnable = true;    ///< False stops encoding pictures; the stream stays open.
    std::atomic<bool> mirrorEnable = true; ///< Mirrors front-camera pictures left to right.
    std::atomic<bool> denoiseEnable = false;
    std::atomic<int> camId = 1; ///< 0 back camera, else front.
    /// Bytes per second the output may write; 0 is no limit. Narrows the uplink on purpose, to exercise dropping.
    std::atomic<int> throttleBytesPerSecond = 0;
};

/// Turns raw camera pictures and microphone samples into an FLV stream of H.264 and AAC over RTMP. The feeds
/// encode on the caller's thread into a packet queue; one publish thread per run opens the connection, writes the
/// queue, drops when the network falls behind, retries a lost connection every 2 seconds and reports events.
/// One run at a time: starting while a run goes on hands that run the new address.
class RtmpPublisher {
public:
    /// Levels: 0 information, 1 warning, 2 error.
    using LogSink = std::function<void(int level, const std::string& line)>;
    /// On the publish thread; the text lives for the call.
    using EventSink = std::function<void(int code, const char* text)>;

    using Statistics = PublishStatistics;

    /// A stream goes out over RTMP alone, whatever address a server hands over: a file or a pipe is refused.
    static constexpr const char* kAddressProtocols = "rtmp,rtmps,rtmpt,rtmpts";
    /// What those may open beneath them ("ffrtmphttp" is the tunnel beneath rtmpt and rtmpts).
    static constexpr const char* kProtocols = "rtmp,rtmps,rtmpt,rtmpts,ffrtmphttp,tcp,tls,http,https,httpproxy";

    RtmpPublisher();
    ~RtmpPublisher();
    RtmpPublisher(const RtmpPublisher&) = delete;
    RtmpPublisher& operator=(const RtmpPublisher&) = delete;

    /// Process set-up, idempotent.
    static int globalInit();

    /// Set before startPublish(); a run takes a copy.
    PublishSettings settings;
    void setSinks(LogSink onLog, EventSink onEvent);

    /// Changed at any time; each picture or audio frame reads them.
    PublishSwitches& switches() { return *switches_; }

    /// 0, or -1 while a run goes on; that run then takes the new address for its next connection.
    int startPublish(const std::string& url, const std::string& pageUrl = {}, const std::string& swfUrl = {});
    /// The next connection attempt uses the new address.
    int updateUrl(const std::string& url, const std::string& pageUrl = {}, const std::string& swfUrl = {});
    /// Ends the run and returns at once, whatever it is doing: the run winds down on its own thread.
    int stopPublish();
    /// Blocks until every run has ended (tests and command-line tools).
    void waitUntilStopped();

    /// A BGRA picture of encodeWidth x encodeHeight, rows packed. 0, or a negative number when it was not taken.
    int putVideoData(const std::uint8_t* bgra, int size);
    /// Signed 16-bit mono samples; encodes at most one frame.
    int putAudioData(const std::int16_t* samples, int count);

    /// 0 idle, 1 opening, 2 writing the stream header, 3 publishing.
    int state() const;
    bool isRunning() const;
    /// Of every run so far.
    const Statistics& statistics() const;

private:
    struct Outlet;
    class Run;

    std::shared_ptr<Run> currentRun() const;

    std::shared_ptr<Outlet> outlet_;
    std::shared_ptr<PublishSwitches> switches_ = std::make_shared<PublishSwitches>();
    mutable std::mutex mutex_;
    std::shared_ptr<Run> run_;
};
