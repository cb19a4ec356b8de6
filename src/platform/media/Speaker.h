#pragma once

#include <QObject>
#include <atomic>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QAudioSink;
class QThread;

/// Where decoded sound goes: signed 16-bit interleaved samples, written from any thread without blocking and
/// played in real time. What does not fit the speaker's small backlog is dropped; a gap plays as silence.
class Speaker {
public:
    virtual ~Speaker() = default;

    /// Readies what the first start() needs, on the thread that made the speaker, before a stream is handed to the
    /// thread that starts it. A speaker that has nothing to ready does nothing.
    virtual void prepare() {}
    /// Opens the output for one stream format; blockBytes is the size the writer hands over at a time.
    virtual void start(int sampleRate, int channels, int blockBytes) = 0;
    virtual void write(const std::uint8_t* bytes, std::size_t size) = 0;
    virtual void setPaused(bool paused) = 0;
    /// Closes the output; later writes are ignored until the next start().
    virtual void stop() = 0;
    /// Sound written but not yet played.
    virtual std::chrono::milliseconds latency() const = 0;

    /// The desktop's sound card where one exists, else a clocked stand-in. CHENGYUTAI_SPEAKER=standin forces it.
    static std::unique_ptr<Speaker> create();
};

/// Where the speakers made from it play: the desktop's sound card when it has an output, else the clocked stand-in
/// (CHENGYUTAI_SPEAKER=standin forces that). Asking the desktop starts Qt Multimedia's back end, which nothing needs
/// before sound first plays, so the question is asked once, when the first of its speakers is prepared, and only on
/// the thread that made the choice: a player's threads never ask it.
class SpeakerChoice {
public:
    enum class Kind { Device, StandIn };

    /// `ask` answers for the desktop; tests give their own.
    explicit SpeakerChoice(std::function<Kind()> ask = &SpeakerChoice::askDesktop);

    static Kind askDesktop();

    /// On the choice's thread; the first call asks the desktop.
    Kind kind();
    bool isMade() const { return kind_.has_value(); }
    /// A speaker that takes the chosen kind when it is prepared, on the choice's thread; until then it plays nothing.
    /// The choice must outlive it.
    std::unique_ptr<Speaker> create();

private:
    std::function<Kind()> ask_;
    QThread* thread_;
    std::optional<Kind> kind_;
};

/// A bounded byte ring between the writer and whatever plays.
class SampleRing {
public:
    void reset(std::size_t capacity);
    /// Appends what fits; the rest is dropped.
    void write(const std::uint8_t* bytes, std::size_t size);
    /// Takes exactly `size` bytes, or nothing when fewer are held.
    bool readBlock(std::uint8_t* out, std::size_t size);
    /// Takes up to `size` bytes.
    std::size_t read(std::uint8_t* out, std::size_t size);
    std::size_t held() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> bytes_;
    std::size_t start_ = 0;
    std::size_t held_ = 0;
};

/// A speaker without a sound card: a thread of its own takes one block each block's duration, as a card would, and
/// plays silence when no whole block is there. Tests can record what it played and when.
class ClockedSpeaker : public Speaker {
public:
    struct Played {
        std::int64_t wallMs; ///< When the block's first sample sounded (wall clock, milliseconds since 1970).
        std::vector<std::uint8_t> bytes;
    };

    ~ClockedSpeaker() override;

    void start(int sampleRate, int channels, int blockBytes) override;
    void write(const std::uint8_t* bytes, std::size_t size) override;
    void setPaused(bool paused) override;
    void stop() override;
    std::chrono::milliseconds latency() const override;

    /// Keeps every block played from now on (silence included) until recording is turned off.
    void setRecording(bool recording);
    std::vector<Played> takeRecording();
    int sampleRate() const { return sampleRate_.load(); }
    int channels() const { return channels_.load(); }
    std::int64_t bytesPlayed() const;

private:
    void run(std::stop_token stop);

    // Set by the player's decoding thread, read by whoever asks what is playing.
    std::atomic<int> sampleRate_ = 0;
    std::atomic<int> channels_ = 0;
    std::size_t blockBytes_ = 0;
    SampleRing ring_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    bool paused_ = false;
    bool recording_ = false;
    std::int64_t bytesPlayed_ = 0;
    std::vector<Played> recorded_;
    std::jthread thread_;
};

/// Qt Multimedia's audio sink, pulling from the ring. It is made and driven on the thread that created the speaker.
class DeviceSpeaker : public QObject, public Speaker {
    Q_OBJECT

public:
    DeviceSpeaker();
    ~DeviceSpeaker() override;

    void start(int sampleRate, int channels, int blockBytes) override;
    void write(const std::uint8_t* bytes, std::size_t size) override;
    void setPaused(bool paused) override;
    void stop() override;
    std::chrono::milliseconds latency() const override;

private:
    class Source;

    SampleRing ring_;
    std::atomic<int> bytesPerSecond_ = 0;
    /// What the device itself holds, as last seen when it pulled.
    std::atomic<int> deviceHeld_ = 0;
    std::atomic<bool> open_ = false;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<Source> source_;
};
