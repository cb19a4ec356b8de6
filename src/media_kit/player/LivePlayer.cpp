/*
 * Turns start and stop requests into commands that one control thread carries out on the core, so
 * the caller does not wait. Each request raises run_, and the control thread copies the number to
 * coreRun_ as a start begins; picture and sound data are dropped while the two differ. Events
 * travel the other way, queued to this object's thread with a flag telling whether their run is
 * still current. SharedLivePlayer wraps one such player and can stop and clear around each run.
 */
#include "media_kit/player/LivePlayer.h"

#include "media_kit/player/PlayerEvents.h"
#include "platform/SystemEvents.h"

#include <QVideoSink>

#include <algorithm>

namespace {
constexpr int kLeastBufferTime = 100;
} // namespace

LivePlayer::LivePlayer(std::unique_ptr<Speaker> speaker, QObject* parent)
    : QObject(parent), speaker_(std::move(speaker)) {
    // These values last until the first start, whose command brings its own times.
    core_.bufferTime = 600;
    core_.maxBufferTime = 3000;
    installSinks();
    // Started last, because the thread uses the core and its sinks right away.
    controlThread_ = std::jthread([this](std::stop_token stop) { control(stop); });
}

LivePlayer::~LivePlayer() {
    stopPlay();
    controlThread_.request_stop();
    commandReady_.notify_all();
    // The queued stop is still carried out before the thread ends. Speaker and video output may be
    // taken down only after the join, since the core's sinks use them until then.
    controlThread_.join();
    speaker_->stop();
    video_.setSink(nullptr);
}

void LivePlayer::installSinks() {
    // Each sink checks that the run it serves is still the current one, so a stopped run goes quiet at once.
    core_.sinks.onLog = [this](int level, const std::string& line) {
        if (logSink_)
            logSink_(level, line);
    };
    // Events pass without the check, so a stopped run can still tell how it ended; report marks
    // them instead.
    core_.sinks.onEvent = [this](int code, const char* text) { report(coreRun_, code, text); };
    core_.sinks.onVideoStart = [this](int width, int height, int) {
        if (current(coreRun_))
            video_.start(width, height);
    };
    core_.sinks.onVideoData = [this](const AVFrame* picture) {
        if (current(coreRun_))
            video_.put(picture);
    };
    core_.sinks.onVideoStop = [this] { video_.stop(); };
    core_.sinks.onAudioStart = [this](int sampleRate, int channels, int blockBytes) {
        speaker_->start(sampleRate, channels, blockBytes);
    };
    core_.sinks.onAudioData = [this](const std::uint8_t* bytes, std::size_t size) {
        if (current(coreRun_))
            speaker_->write(bytes, size);
    };
    core_.sinks.onAudioStop = [this] { speaker_->stop(); };
    core_.sinks.audioLatencyMs = [this] { return static_cast<int>(speaker_->latency().count()); };
}

void LivePlayer::report(std::uint64_t run, int code, const char* text) {
    currentEventId_ = code;
    // The text is copied before the call returns, so the core's pointer need not live on. The
    // comparison with run_ happens at delivery, so an event queued just before a stop arrives
    // marked as not current.
    QMetaObject::invokeMethod(
        this, [this, run, code, message = QString::fromUtf8(text)] { emit eventCallback(code, message, run == run_); },
        Qt::QueuedConnection);
}

int LivePlayer::setVideoSink(QVideoSink* sink) {
    // Without this, the later destruction of the previous sink would unbind the new one.
    disconnect(sinkGone_);
    sink_ = sink;
    video_.setSink(sink);
    if (sink) {
        // A direct connection unbinds the sink within its destructor; a queued one would leave
        // video_ with a dangling pointer for a while.
        sinkGone_ = connect(
            sink, &QObject::destroyed, this,
            [this] {
                sink_ = nullptr;
                video_.setSink(nullptr);
            },
            Qt::DirectConnection);
        core_.videoEnabled = videoAllowed_;
    }
    return 0;
}

int LivePlayer::startPlayRtmpUrl(const QString& url, const QString& pageUrl, const QString& swfUrl) {
    // Here, on the thread that made the speaker, before the control thread may start the run that feeds it.
    speaker_->prepare();
    // Both times are 0 until set, so a start without settings runs with 100 and 100.
    bufferTime_ = std::max(bufferTime_, kLeastBufferTime);
    maxBufferTime_ = std::max(maxBufferTime_, kLeastBufferTime);
    if (bufferTime_ > maxBufferTime_)
        report(run_ + 1, PlayerEvent::BufferTimesExchanged, PlayerEvent::kBufferTimesExchanged);
    // Uses run_ + 1 above because post has yet to raise the counter, and the event should count
    // for the run about to start. Exchanged times are put in order for the command only: 5000 and
    // 3000 are sent as 3000 and 5000, while the members keep their values.
    Command command{Command::Start,
                    url.toStdString(),
                    pageUrl.toStdString(),
                    swfUrl.toStdString(),
                    std::min(bufferTime_, maxBufferTime_),
                    std::max(bufferTime_, maxBufferTime_),
                    sink_ != nullptr && videoAllowed_};
    post(std::move(command));
    return 0;
}

int LivePlayer::updatePlayUrl(const QString& url) {
    return core_.setPlayUrl(url.toStdString());
}

int LivePlayer::stopPlay() {
    post(Command{Command::Stop, {}, {}, {}});
    return 0;
}

int LivePlayer::cleanPlayer() {
    video_.clear();
    return 0;
}

void LivePlayer::post(Command command) {
    {
        std::lock_guard lock(commandMutex_);
        // Raising the counter makes the running stream's data stale at once, before the control
        // thread gets to the stop.
        ++run_;
        // A request replaces whatever had not begun; a start always follows a stop of the run before it.
        commands_.clear();
        const bool start = command.kind == Command::Start;
        // If three starts arrive before the control thread wakes, it finds one stop and the last
        // start.
        commands_.push_back(Command{Command::Stop, {}, {}, {}});
        if (start)
            commands_.push_back(std::move(command));
    }
    commandReady_.notify_all();
}

void LivePlayer::control(std::stop_token stop) {
    for (;;) {
        Command command;
        std::uint64_t run = 0;
        {
            std::unique_lock lock(commandMutex_);
            // Wakes for a command or a stop request. The queue decides whether to leave, so
            // commands posted before shutdown are still handled.
            commandReady_.wait(lock, stop, [this] { return !commands_.empty(); });
            if (commands_.empty())
                break;
            command = std::move(commands_.front());
            commands_.pop_front();
            // Read under the lock that post holds while changing both counter and queue, so the
            // number belongs to this command.
            run = run_;
        }
        if (command.kind == Command::Stop) {
            core_.stopPlay();
            continue;
        }
        // Set before the core starts, since its sinks may fire immediately. If a newer request
        // came in meanwhile, the numbers differ, the data is dropped and the queued stop ends this
        // run.
        coreRun_ = run;
        core_.bufferTime = command.bufferTime;
        core_.maxBufferTime = command.maxBufferTime;
        core_.audioEnabled = true;
        core_.videoEnabled = command.video;
        core_.startPlay(command.url, command.pageUrl, command.swfUrl);
    }
    core_.stopPlay();
}

void LivePlayer::followSystem(SystemEvents& events) {
    connect(&events, &SystemEvents::willEnterForeground, this, &LivePlayer::enterForeground);
    connect(&events, &SystemEvents::didEnterBackground, this, &LivePlayer::enterBackground);
    connect(&events, &SystemEvents::lockStateChanged, this, [this](bool locked) {
        // Pictures stay off until the next return to the foreground, as after the background.
        if (locked) {
            videoAllowed_ = false;
            core_.videoEnabled = false;
            video_.setProcessing(false);
        }
    });
    connect(&events, &SystemEvents::audioInterrupted, this, [this](bool began) { speaker_->setPaused(began); });
}

void LivePlayer::enterForeground() {
    videoAllowed_ = true;
    // Returning to the foreground does not turn pictures on for a player without a sink.
    core_.videoEnabled = sink_ != nullptr;
    video_.setProcessing(true);
}

void LivePlayer::enterBackground() {
    videoAllowed_ = false;
    core_.videoEnabled = false;
    video_.setProcessing(false);
}

SharedLivePlayer::SharedLivePlayer(std::unique_ptr<Speaker> speaker) : player_(std::move(speaker)) {
    player_.setBufferTime(600);
    player_.setMaxBufferTime(6000);
}

int SharedLivePlayer::startPlayRtmpUrl(const QString& url, const QString& pageUrl, const QString& swfUrl) {
    // The start replaces this stop if it is still queued and brings one of its own, so what the
    // extra call mainly adds is the cleared picture.
    if (autoClean)
        stopPlay();
    return player_.startPlayRtmpUrl(url, pageUrl, swfUrl);
}

int SharedLivePlayer::stopPlay() {
    // Stopping first makes the run stale; clearing first would let its next picture reappear.
    const int result = player_.stopPlay();
    if (autoClean)
        player_.cleanPlayer();
    return result;
}
