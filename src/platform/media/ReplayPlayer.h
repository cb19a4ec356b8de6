#pragma once

#include "platform/media/Decoding.h"
#include "platform/media/Speaker.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <thread>

class QVideoSink;

/// Plays recorded video, a replay's address (HLS, MP4 over HTTP) or a local file, with play, pause, seeking both
/// ways, a playing rate with the pitch kept, and a report of the end. Each item has two threads of its own: one
/// reads ahead into a bounded backlog, whose end is reported as the loaded range, and one decodes and paces both
/// kinds on one clock. Sound goes to a speaker (a clocked stand-in where there is no sound card) and pictures to a
/// video sink. A backlog that runs dry while playing stalls the item until the resume buffer is loaded again.
///
/// Nothing here waits for that thread: closing an item, or the player, hands it to the reaper. Signals arrive on
/// the thread that made the player, in the order things happened, and only for the item now open.
class ReplayPlayer : public QObject {
    Q_OBJECT

public:
    enum class Status { Unknown, ReadyToPlay, Failed };
    Q_ENUM(Status)

    /// The read-ahead bounds: some 20 seconds of a small replay, and never more than this many bytes.
    static constexpr std::size_t kMaxBacklog = 2048;
    static constexpr std::int64_t kMaxBacklogBytes = 32 << 20;

    /// Protocols an address from outside may use; a local file is opened by its path with openFile().
    static constexpr const char* kProtocols = "http,https,tcp,tls,hls,crypto,httpproxy";

    explicit ReplayPlayer(std::unique_ptr<Speaker> speaker = Speaker::create(), QObject* parent = nullptr);
    ~ReplayPlayer() override;

    /// The sink must outlive its use here or be unset first.
    void setVideoSink(QVideoSink* sink);

    /// Starts loading; statusChanged(ReadyToPlay) or failed() follows. Playing starts with play().
    void openUrl(const QString& url);
    void openFile(const QString& path);
    /// Ends the item: nothing plays until the next open.
    void close();

    void play();
    void pause();
    /// Moves to the time (clamped to the item); a paused player shows the picture there and stays paused.
    void seek(std::chrono::milliseconds position);
    /// How fast playing goes, kept across items: sound keeps its pitch and pictures follow the sound.
    void setPlaybackRate(double rate);
    double playbackRate() const;
    /// After a stall, playing goes on once this much lies loaded beyond the current time, or the input has ended.
    void setResumeBuffer(std::chrono::milliseconds length);

    Status status() const;
    bool hasItem() const { return item_ != nullptr; }
    /// The playback rate while playing, 0 while paused, stalled, loading or at the end.
    double rate() const;
    std::chrono::milliseconds position() const;
    /// 0 until known; a live playlist has none.
    std::chrono::milliseconds duration() const;
    bool isSeeking() const;
    /// Media time up to which the input has been read, from the current place on.
    std::chrono::milliseconds loadedUntil() const;
    /// Sound is still decoded and paced, but not played.
    void setMuted(bool muted);
    bool isMuted() const;
    Speaker& speaker();

signals:
    void statusChanged(ReplayPlayer::Status status);
    void failed(const QString& error);
    void rateChanged(double rate);
    /// Loading began (opening, seeking) or ended with a picture or sound played.
    void loadingChanged(bool loading);
    void seekFinished();
    void playedToEnd();
    /// The loaded range grew or moved (reported in steps, not for every packet).
    void loadedRangeChanged(std::chrono::milliseconds until);

private:
    struct Outputs;
    struct Item;
    class Worker;

    void open(const std::string& address, bool local);

    std::shared_ptr<Outputs> outputs_;
    std::shared_ptr<Item> item_;
    double playbackRate_ = 1.0;
    std::chrono::milliseconds resumeBuffer_{1000};
    std::jthread thread_;
};
