/*
 * Plays 16-bit sound through a bounded ring that the writer fills and a player empties in real
 * time. The clocked speaker empties it from a thread of its own, one block per block time; the
 * device speaker lets the audio sink pull from it and passes all work on the sink to the thread it
 * lives on. A chosen speaker forwards to one of these once it has been prepared. Latency is worked
 * out from the bytes still held.
 */
#include "platform/media/Speaker.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sys/time.h>

namespace {

std::int64_t wallMillis() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return now.tv_sec * 1000LL + now.tv_usec / 1000;
}

/// Enough for a quarter second, and at least four blocks.
std::size_t ringCapacity(int sampleRate, int channels, int blockBytes) {
    // 48000 Hz stereo gives 48000 * 2 * 2 / 4 = 48000 bytes, which is 250 ms; four blocks of 3840
    // bytes are less, so the quarter second wins.
    return std::max<std::size_t>(static_cast<std::size_t>(sampleRate) * channels * 2 / 4,
                                 static_cast<std::size_t>(blockBytes) * 4);
}

/// Becomes a device speaker or a clocked one when prepared. The speaker it becomes is set once, before any stream
/// thread can reach it (the player hands a start over only after preparing), and never changed after.
class ChosenSpeaker : public Speaker {
public:
    explicit ChosenSpeaker(SpeakerChoice& choice) : choice_(choice) {}

    // A second call keeps the speaker already made. A DeviceSpeaker made here belongs to the
    // calling thread, where its sink will work.
    void prepare() override {
        if (chosen_)
            return;
        if (choice_.kind() == SpeakerChoice::Kind::Device)
            chosen_ = std::make_unique<DeviceSpeaker>();
        else
            chosen_ = std::make_unique<ClockedSpeaker>();
    }
    void start(int sampleRate, int channels, int blockBytes) override {
        if (chosen_)
            chosen_->start(sampleRate, channels, blockBytes);
    }
    void write(const std::uint8_t* bytes, std::size_t size) override {
        if (chosen_)
            chosen_->write(bytes, size);
    }
    void setPaused(bool paused) override {
        if (chosen_)
            chosen_->setPaused(paused);
    }
    void stop() override {
        if (chosen_)
            chosen_->stop();
    }
    std::chrono::milliseconds latency() const override {
        return chosen_ ? chosen_->latency() : std::chrono::milliseconds(0);
    }

private:
    SpeakerChoice& choice_;
    std::unique_ptr<Speaker> chosen_;
};

} // namespace

std::unique_ptr<Speaker> Speaker::create() {
    if (SpeakerChoice::askDesktop() == SpeakerChoice::Kind::Device)
        return std::make_unique<DeviceSpeaker>();
    return std::make_unique<ClockedSpeaker>();
}

SpeakerChoice::SpeakerChoice(std::function<Kind()> ask) : ask_(std::move(ask)), thread_(QThread::currentThread()) {}

SpeakerChoice::Kind SpeakerChoice::askDesktop() {
    const bool card =
        qEnvironmentVariable("CHENGYUTAI_SPEAKER") != "standin" && !QMediaDevices::audioOutputs().isEmpty();
    return card ? Kind::Device : Kind::StandIn;
}

SpeakerChoice::Kind SpeakerChoice::kind() {
    Q_ASSERT(QThread::currentThread() == thread_);
    if (!kind_)
        kind_ = ask_();
    return *kind_;
}

std::unique_ptr<Speaker> SpeakerChoice::create() {
    return std::make_unique<ChosenSpeaker>(*this);
}

void SampleRing::reset(std::size_t capacity) {
    std::lock_guard lock(mutex_);
    bytes_.assign(capacity, 0);
    start_ = 0;
    held_ = 0;
}

void SampleRing::write(const std::uint8_t* bytes, std::size_t size) {
    std::lock_guard lock(mutex_);
    // held_ never exceeds the capacity, so the subtraction cannot wrap. Before the first reset()
    // both are 0, size becomes 0 and the remainder by zero is not reached.
    size = std::min(size, bytes_.size() - held_);
    for (std::size_t i = 0; i < size;) {
        const std::size_t at = (start_ + held_) % bytes_.size();
        // A run stops at the buffer's end, so a write takes two copies at most: with capacity 8,
        // start_ 6 and held_ 1, three bytes go one to index 7 and two to index 0 onward.
        const std::size_t run = std::min(size - i, bytes_.size() - at);
        std::memcpy(bytes_.data() + at, bytes + i, run);
        held_ += run;
        i += run;
    }
}

std::size_t SampleRing::read(std::uint8_t* out, std::size_t size) {
    std::lock_guard lock(mutex_);
    size = std::min(size, held_);
    for (std::size_t i = 0; i < size;) {
        const std::size_t run = std::min(size - i, bytes_.size() - start_);
        std::memcpy(out + i, bytes_.data() + start_, run);
        start_ = (start_ + run) % bytes_.size();
        held_ -= run;
        i += run;
    }
    return size;
}

bool SampleRing::readBlock(std::uint8_t* out, std::size_t size) {
    {
        // The lock ends before read() takes the same mutex, which one thread cannot lock twice.
        // With a single reader and no reset() in between, the ring can only gain bytes, so the
        // block is still whole.
        std::lock_guard lock(mutex_);
        if (held_ < size || size == 0)
            return false;
    }
    return read(out, size) == size;
}

std::size_t SampleRing::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

ClockedSpeaker::~ClockedSpeaker() {
    stop();
}

void ClockedSpeaker::start(int sampleRate, int channels, int blockBytes) {
    // The old thread has to be gone before the format and the ring change, since run() reads the
    // block size without a lock.
    stop();
    sampleRate_ = sampleRate;
    channels_ = channels;
    blockBytes_ = static_cast<std::size_t>(std::max(blockBytes, 2 * channels));
    ring_.reset(ringCapacity(sampleRate, channels, blockBytes));
    {
        std::lock_guard lock(mutex_);
        paused_ = false;
    }
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

void ClockedSpeaker::write(const std::uint8_t* bytes, std::size_t size) {
    if (thread_.joinable())
        ring_.write(bytes, size);
}

void ClockedSpeaker::setPaused(bool paused) {
    {
        std::lock_guard lock(mutex_);
        paused_ = paused;
    }
    wake_.notify_all();
}

void ClockedSpeaker::stop() {
    if (!thread_.joinable())
        return;
    // The stop request ends either wait in run(); after join() nothing plays from the ring any
    // more.
    thread_.request_stop();
    wake_.notify_all();
    thread_.join();
    thread_ = {};
}

std::chrono::milliseconds ClockedSpeaker::latency() const {
    // 9600 bytes held at 48000 Hz stereo are 9600 * 1000 / 192000 = 50 ms. Before the first
    // start() the rate is 0 and so is the answer.
    const std::int64_t perSecond = static_cast<std::int64_t>(sampleRate_) * channels_ * 2;
    return std::chrono::milliseconds(perSecond > 0 ? static_cast<std::int64_t>(ring_.held()) * 1000 / perSecond : 0);
}

void ClockedSpeaker::setRecording(bool recording) {
    std::lock_guard lock(mutex_);
    recording_ = recording;
}

std::vector<ClockedSpeaker::Played> ClockedSpeaker::takeRecording() {
    std::lock_guard lock(mutex_);
    return std::exchange(recorded_, {});
}

std::int64_t ClockedSpeaker::bytesPlayed() const {
    std::lock_guard lock(mutex_);
    // Silence counts too, and start() does not set the count back.
    return bytesPlayed_;
}

void ClockedSpeaker::run(std::stop_token stop) {
    // 3840 bytes at 48000 Hz stereo last 3840 * 1,000,000 / 192000 = 20,000 microseconds. Rate and
    // channels must be above zero.
    const auto blockTime = std::chrono::microseconds(static_cast<std::int64_t>(blockBytes_) * 1'000'000 /
                                                     (static_cast<std::int64_t>(sampleRate_) * channels_ * 2));
    std::vector<std::uint8_t> block(blockBytes_);
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (paused_) {
            wake_.wait(lock, stop, [&] { return !paused_; });
            // The schedule starts anew after a pause; otherwise the deadlines missed meanwhile
            // would all be past and the blocks would rush out.
            next = std::chrono::steady_clock::now();
            continue;
        }
        lock.unlock();
        if (!ring_.readBlock(block.data(), block.size()))
            std::fill(block.begin(), block.end(), 0);
        const std::int64_t now = wallMillis();
        lock.lock();
        bytesPlayed_ += static_cast<std::int64_t>(block.size());
        if (recording_)
            recorded_.push_back({now, block});
        // Each deadline is counted from the last one and not from now, so a late wake-up does not
        // shift the blocks after it. A pause set during the wait takes effect at the next round.
        next += blockTime;
        wake_.wait_until(lock, stop, next, [] { return false; });
    }
}

/// Hands the sink what the ring holds, and silence for the rest, so the device never starves or stops.
class DeviceSpeaker::Source : public QIODevice {
public:
    Source(SampleRing& ring, std::function<void()> pulled) : ring_(ring), pulled_(std::move(pulled)) {}
    bool isSequential() const override { return true; }
    // Never zero, so the sink has a reason to pull while the ring is empty.
    qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 size) override {
        // Cut to a multiple of 4 bytes, which is one 16-bit stereo frame or two mono ones: 1023
        // becomes 1020.
        size &= ~qint64(3);
        const auto got = ring_.read(reinterpret_cast<std::uint8_t*>(data), static_cast<std::size_t>(size));
        std::memset(data + got, 0, static_cast<std::size_t>(size) - got);
        pulled_();
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    SampleRing& ring_;
    std::function<void()> pulled_;
};

DeviceSpeaker::DeviceSpeaker()
    : source_(std::make_unique<Source>(ring_, [this] {
          // The sink pulls on this object's thread, where it may be asked how much it still holds.
          if (sink_)
              deviceHeld_ = static_cast<int>(sink_->bufferSize() - sink_->bytesFree());
      })) {}

DeviceSpeaker::~DeviceSpeaker() {
    // source_ is declared after sink_ and is destroyed first, so the sink must have stopped
    // pulling by then.
    if (sink_)
        sink_->stop();
}

void DeviceSpeaker::start(int sampleRate, int channels, int blockBytes) {
    ring_.reset(ringCapacity(sampleRate, channels, blockBytes));
    bytesPerSecond_ = sampleRate * channels * 2;
    open_ = true;
    // Runs at once on this object's thread and is queued from any other; sound written meanwhile
    // waits in the ring.
    QMetaObject::invokeMethod(this, [this, sampleRate, channels] {
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(channels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (sink_)
            sink_->stop();
        sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
        source_->open(QIODevice::ReadOnly);
        sink_->start(source_.get());
    });
}

void DeviceSpeaker::write(const std::uint8_t* bytes, std::size_t size) {
    if (open_)
        ring_.write(bytes, size);
}

void DeviceSpeaker::setPaused(bool paused) {
    QMetaObject::invokeMethod(this, [this, paused] {
        if (sink_)
            paused ? sink_->suspend() : sink_->resume();
    });
}

void DeviceSpeaker::stop() {
    // Closed at once on the calling thread, so writes are dropped even before the queued work
    // runs.
    open_ = false;
    QMetaObject::invokeMethod(this, [this] {
        if (sink_)
            sink_->stop();
        sink_.reset();
        deviceHeld_ = 0;
        source_->close();
    });
}

std::chrono::milliseconds DeviceSpeaker::latency() const {
    const int perSecond = bytesPerSecond_;
    const auto held = static_cast<std::int64_t>(ring_.held()) + std::max(0, deviceHeld_.load());
    return std::chrono::milliseconds(perSecond > 0 ? held * 1000 / perSecond : 0);
}
