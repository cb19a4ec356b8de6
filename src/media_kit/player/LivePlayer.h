#pragma once

#include "media_kit/player/RtmpPlayer.h"
#include "platform/Service.h"
#include "platform/media/Decoding.h"
#include "platform/media/Speaker.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QVideoSink;
class SystemEvents;

/// The object face of the live player core: it feeds the speaker and a video sink from the core's threads, applies
/// the buffer times at each start, follows the foreground, the lock and sound interruptions, and reports the core's
/// numbered events on the main thread in the order they happened.
///
/// Starting and stopping never wait on the calling thread: runs are started and stopped, one after the other, by a
/// control thread of the player's own, and a stopped run's pictures and sound are dropped at once.
class LivePlayer : public QObject {
    Q_OBJECT

public:
    explicit LivePlayer(std::unique_ptr<Speaker> speaker = Speaker::create(), QObject* parent = nullptr);
    ~LivePlayer() override;

    /// Pictures go to the sink from the next picture on; without one, a run plays sound only. The sink must outlive
    /// its binding or be unbound first (a destroyed sink unbinds itself).
    int setVideoSink(QVideoSink* sink);
    QVideoSink* videoSink() const { return sink_; }

    int startPlay(const QString& url) { return startPlayRtmpUrl(url, {}, {}); }
    int startPlayRtmpUrl(const QString& url, const QString& pageUrl, const QString& swfUrl);
    /// The next reconnect uses this address.
    int updatePlayUrl(const QString& url);
    /// Returns at once. Events of the stopped run still arrive, up to its 1004.
    int stopPlay();
    /// Shows no picture until the next one.
    int cleanPlayer();
    int getBufferLength() const { return core_.getBufferLength(); }
    qint64 getCurrentEventId() const { return currentEventId_; }

    int bufferTime() const { return bufferTime_; }
    int maxBufferTime() const { return maxBufferTime_; }
    void setBufferTime(int milliseconds) { bufferTime_ = milliseconds; }
    void setMaxBufferTime(int milliseconds) { maxBufferTime_ = milliseconds; }

    /// Where the core's log lines go (level 0 failures, 2 milestones, 3 detail); set before the first start.
    void setLogSink(std::function<void(int level, const std::string& line)> sink) { logSink_ = std::move(sink); }

    /// Pictures stop in the background and while locked, sound pauses while another application holds it.
    void followSystem(SystemEvents& events);
    void enterForeground();
    void enterBackground();

    Speaker& speaker() { return *speaker_; }
    VideoOutput& videoOutput() { return video_; }
    /// The core's state, and why its last attempt ended; read on any thread.
    RtmpPlayer::State coreState() const { return core_.state(); }
    RtmpPlayer::AttemptEnd coreLastEnd() const { return core_.lastEnd(); }
    int decodedPictures() const { return core_.decodedPictures(); }

signals:
    /// On the main thread, in order. Events of a run that was stopped or replaced since arrive with
    /// `ofCurrentRun` false.
    void eventCallback(int code, const QString& msg, bool ofCurrentRun);

private:
    struct Command {
        enum Kind { Start, Stop } kind;
        std::string url, pageUrl, swfUrl;
        int bufferTime = 0, maxBufferTime = 0;
        bool video = false;
    };

    void installSinks();
    void post(Command command);
    void control(std::stop_token stop);
    void report(std::uint64_t run, int code, const char* text);
    bool current(std::uint64_t run) const { return run == run_; }

    std::unique_ptr<Speaker> speaker_;
    std::function<void(int, const std::string&)> logSink_;
    VideoOutput video_;
    QVideoSink* sink_ = nullptr;
    QMetaObject::Connection sinkGone_;
    int bufferTime_ = 0;
    int maxBufferTime_ = 0;
    bool videoAllowed_ = true;
    std::atomic<qint64> currentEventId_ = 0;
    /// Counts starts and stops; the sinks drop what a run that is no longer current hands them.
    std::atomic<std::uint64_t> run_ = 0;
    std::atomic<std::uint64_t> coreRun_ = 0;

    RtmpPlayer core_;
    std::mutex commandMutex_;
    std::condition_variable_any commandReady_;
    /// At most a stop and a start: a new request replaces whatever had not begun.
    std::deque<Command> commands_;
    std::jthread controlThread_;
};

/// The one live player of the application, kept for the process by its owner. Before each start it stops the
/// previous run, and after each stop it clears the picture.
class SharedLivePlayer : public Service<SharedLivePlayer> {
public:
    explicit SharedLivePlayer(std::unique_ptr<Speaker> speaker = Speaker::create());

    static SharedLivePlayer& getSharedInstance() { return sharedInstance(); }
    LivePlayer& getLivePlayer() { return player_; }

    int startPlay(const QString& url) { return startPlayRtmpUrl(url, {}, {}); }
    int startPlayRtmpUrl(const QString& url, const QString& pageUrl, const QString& swfUrl);
    int stopPlay();

    bool autoClean = true;

private:
    LivePlayer player_;
};
