/*
 * Turns the replay player's status and progress callbacks into the position, flags and signals the
 * controls read, and turns taps and drags into player calls. A drag runs beginSeek, then seekTo as
 * the finger moves, then endSeek. Each jump sets staleReports_, by which progressed tells late
 * reports of the old position from real ones.
 */
#include "live_room/ReplayPlayback.h"

#include <cmath>

ReplayPlayback::ReplayPlayback(const QString& url, QVideoSink* sink, QObject* parent)
    : RoomMedia(parent),
      player_(std::make_unique<ZRLivePlayer>(sink, url, ZRLivePlayer::Replay, ZRLivePlayer::Services{})) {
    connect(player_.get(), &ZRLivePlayer::statusDidChange, this,
            [this](ZRLivePlayer*, qint64 status) { statusDidChange(status); });
    connect(player_.get(), &ZRLivePlayer::playerProgressWithCurrent, this, &ReplayPlayback::progressed);
}

ReplayPlayback::~ReplayPlayback() {
    player_->clean();
}

void ReplayPlayback::setSink(QVideoSink* sink) {
    if (ZRReplayVideoPlayer* replay = player_->replayPlayer())
        replay->setVideoSink(sink);
}

double ReplayPlayback::progress() const {
    // A length not known yet, or zero, gives no position rather than a division by it.
    return duration_ > 0 && std::isfinite(duration_) ? std::clamp(position_ / duration_, 0.0, 1.0) : 0.0;
}

QString ReplayPlayback::timeText(double current, double duration) {
    const auto parts = [](double seconds) {
        const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
        return std::array<qint64, 3>{whole / 3600, whole % 3600 / 60, whole % 60};
    };
    const auto [ch, cm, cs] = parts(current);
    const auto [dh, dm, ds] = parts(duration);
    const auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // The length alone picks the form, so both halves match: 65 s of 3700 s reads
    // "00:01:05/01:01:40", 65 s of 600 s reads "01:05/10:00".
    if (dh >= 1)
        return QStringLiteral("%1:%2:%3/%4:%5:%6").arg(two(ch), two(cm), two(cs), two(dh), two(dm), two(ds));
    return QStringLiteral("%1:%2/%3:%4").arg(two(cm), two(cs), two(dm), two(ds));
}

void ReplayPlayback::statusDidChange(qint64 status) {
    switch (status) {
    case ZRLivePlayer::Ready:
        ready_ = true;
        break;
    case ZRLivePlayer::AudioPlaying:
    case ZRLivePlayer::Playing:
        playing_ = true;
        ended_ = false;
        // A playing status that comes before Ready leaves the cover up; the next one after Ready
        // lifts it.
        if (ready_)
            setShowingVideo(true);
        emit stateChanged();
        break;
    case ZRLivePlayer::Paused:
        playing_ = false;
        emit stateChanged();
        break;
    case ZRLivePlayer::Ended:
        playing_ = false;
        ended_ = true;
        emit stateChanged();
        emit ended();
        break;
    default:
        break;
    }
}

// After a jump from 20 s to 100 s, a report of 20.1 s lies more than kNear away and is dropped,
// while 100.4 s ends the filter at once. After kStaleReports drops the next report is taken
// whatever it says, so a seek that landed elsewhere cannot freeze the position.
void ReplayPlayback::progressed(double current, double duration) {
    constexpr double kNear = 1.0;
    duration_ = duration;
    if (staleReports_ > 0) {
        if (std::abs(current - position_) > kNear) {
            --staleReports_;
            return;
        }
        staleReports_ = 0;
    }
    // During a drag the position follows the finger, not the player.
    if (!seeking_)
        position_ = current;
    emit progressChanged();
}

void ReplayPlayback::playOrPause() {
    // At its end the replay went back to its start: a tap plays it from there, the recorded moments with it.
    if (ended_) {
        // Reports still coming from the end are measured against this 0, so it has to be set
        // before the next one arrives.
        position_ = 0;
        staleReports_ = kStaleReports;
        emit progressChanged();
        emit jumped();
        player_->replayFromStart();
        return;
    }
    player_->doPlayOrPause();
}

void ReplayPlayback::beginSeek() {
    seeking_ = true;
    player_->pause();
    emit stateChanged();
}

void ReplayPlayback::seekTo(double fraction) {
    if (!(duration_ > 0) || !std::isfinite(duration_))
        return;
    // A share of 0.25 in a 200 s replay becomes 50 s, sent to the player as 50000 ms.
    position_ = std::clamp(fraction, 0.0, 1.0) * duration_;
    player_->seekToTime(std::chrono::milliseconds(qint64(position_ * 1000)));
    emit progressChanged();
}

void ReplayPlayback::endSeek() {
    seeking_ = false;
    staleReports_ = kStaleReports;
    emit stateChanged();
    emit jumped();
    player_->play();
}

void ReplayPlayback::jumpTo(double fraction) {
    // A tap during a drag moves nothing; endSeek starts the playing again.
    if (seeking_) {
        player_->pause();
        return;
    }
    player_->pause();
    seekTo(fraction);
    staleReports_ = kStaleReports;
    emit jumped();
    player_->play();
}
