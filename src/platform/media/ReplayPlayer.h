#pragma once

#include "platform/media/Decoding.h"
#include "platform/media/Speaker.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QVideoSink;

/// Plays recorded video, a replay's address (HLS, MP4 over HTTP) or a local file, with play, pause, seeking both
/// ways and a report of the end. One thread of its own reads, decodes and paces both kinds on one clock; sound goes
/// to a speaker (a clocked stand-in where there is no sound card) and pictures to a video sink.
///
/// Signals arrive on the thread that made the player, in the order things happened.
class ReplayPlayer : public QObject {
    Q_OBJECT

public:
    enum class Status { Unknown, ReadyToPlay, Failed };
    Q_ENUM(Status)

    /// Protocols an address from outside may use; a local file is opened by its path with openFile().
    static constexpr const char* kProtocols = "http,https,tcp,tls,hls,crypto,httpproxy";

    explicit ReplayPlayer(std::unique_ptr<Speaker> speaker = Speaker::create(), QObject* parent = nullptr);
    ~ReplayPlayer() override;

    void setVideoSink(QVideoSink* sink) { video_.setSink(sink); }

    /// Starts loading; statusChanged(ReadyToPlay) or failed() follows. Playing starts with play().
    void openUrl(const QString& url);
    void openFile(const QString& path);
    /// Ends the item: nothing plays until the next open.
    void close();

    void play();
    void pause();
    /// Moves to the time (clamped to the item); a paused player shows the picture there and stays paused.
    void seek(std::chrono::milliseconds position);

    Status status() const { return status_; }
    bool hasItem() const { return hasItem_; }
    /// 1 while playing, 0 while paused, loading or at the end.
    double rate() const { return rate_; }
    std::chrono::milliseconds position() const { return std::chrono::milliseconds(position_.load()); }
    /// 0 until known; a live playlist has none.
    std::chrono::milliseconds duration() const { return std::chrono::milliseconds(duration_.load()); }
    bool isSeeking() const { return seeking_; }
    /// Sound is still decoded and paced, but not played.
    void setMuted(bool muted) { muted_ = muted; }
    bool isMuted() const { return muted_; }
    Speaker& speaker() { return *speaker_; }

signals:
    void statusChanged(ReplayPlayer::Status status);
    void failed(const QString& error);
    void rateChanged(double rate);
    /// Loading began (opening, seeking, waiting for data) or ended with a picture or sound played.
    void loadingChanged(bool loading);
    void seekFinished();
    void playedToEnd();

private:
    struct Commands {
        bool playing = false;
        std::optional<std::int64_t> seekTo;
        std::uint64_t item = 0;
    };

    void open(const std::string& address, bool local);
    void run(std::stop_token stop, std::string address, bool local, std::uint64_t item);
    /// Outputs the frame when it is due, waiting for it while commands allow; false when the item was left.
    /// `state` is the item thread's own playback record.
    bool present(std::stop_token& stop, std::uint64_t item, const AVFrame* frame, bool audio, std::int64_t ms,
                 void* state);
    /// Applies a pending seek; true when one was made.
    bool takeSeek(AVFormatContext* input, std::uint64_t item, std::int64_t startMs, void* state);
    void setRate(double rate);
    void setLoading(bool loading);
    template <typename Call>
    void toOwner(Call call);

    std::unique_ptr<Speaker> speaker_;
    VideoOutput video_;
    std::jthread thread_;
    /// Threads of closed items, told to stop and joined once they have ended.
    std::vector<std::jthread> retired_;

    std::mutex mutex_;
    std::condition_variable_any changed_;
    Commands commands_;

    std::atomic<Status> status_ = Status::Unknown;
    std::atomic<bool> hasItem_ = false;
    std::atomic<double> rate_ = 0;
    std::atomic<bool> loading_ = false;
    std::atomic<bool> seeking_ = false;
    std::atomic<bool> muted_ = false;
    std::atomic<std::int64_t> position_ = 0;
    std::atomic<std::int64_t> duration_ = 0;
};
