#include "media_kit/replay/BaseSmartVideoPlayer.h"

#include <QLoggingCategory>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcReplay, "chengyutai.replay")

namespace {
constexpr auto kProgressInterval = std::chrono::milliseconds(1000 / 60);
} // namespace

BaseSmartVideoPlayer::BaseSmartVideoPlayer(QVideoSink* sink, std::unique_ptr<Speaker> speaker, QObject* parent)
    : QObject(parent), player_(std::move(speaker)) {
    player_.setVideoSink(sink);
    connect(&player_, &ReplayPlayer::statusChanged, this, [this](ReplayPlayer::Status status) {
        if (status != ReplayPlayer::Status::ReadyToPlay)
            return;
        emit readyToPlay();
        play();
    });
    connect(&player_, &ReplayPlayer::failed, this, [this](const QString& error) {
        setLoading(false);
        if (error == "not playable")
            emit assetNotPlayable();
        else
            emit failedWithError(error);
    });
    connect(&player_, &ReplayPlayer::rateChanged, this, [this](double rate) {
        if (playing_)
            setLoading(rate == 0);
        emit rateChange(static_cast<int>(rate));
    });
    connect(&player_, &ReplayPlayer::loadingChanged, this, [this](bool loading) {
        if (playing_)
            setLoading(loading);
    });
    connect(&player_, &ReplayPlayer::seekFinished, this, [this] { scrubbing_ = false; });
    connect(&player_, &ReplayPlayer::playedToEnd, this, [this] {
        playing_ = false;
        setLoading(false);
        reportProgress();
        emit didPlayToEnd();
    });
}

BaseSmartVideoPlayer::~BaseSmartVideoPlayer() {
    progress_.invalidate();
    player_.close();
}

void BaseSmartVideoPlayer::setVideoUrl(const QString& url) {
    if (player_.hasItem() && player_.status() == ReplayPlayer::Status::Unknown) {
        qCDebug(lcReplay) << "哎哟别播：" << url;
        emit cancelBeforeLoaded();
    }
    isStopped_ = false;
    player_.openUrl(url);
    progress_.startRepeating(kProgressInterval, [this] { reportProgress(); });
}

void BaseSmartVideoPlayer::setVideoPath(const QString& path) {
    if (player_.hasItem() && player_.status() == ReplayPlayer::Status::Unknown)
        emit cancelBeforeLoaded();
    isStopped_ = false;
    player_.openFile(path);
    progress_.startRepeating(kProgressInterval, [this] { reportProgress(); });
}

void BaseSmartVideoPlayer::play() {
    // An item still loading is not there yet: it plays by itself once ready.
    if (!player_.hasItem() || isStopped_ || player_.status() != ReplayPlayer::Status::ReadyToPlay)
        return;
    playing_ = true;
    player_.play();
    emit doPlayed();
}

void BaseSmartVideoPlayer::pause() {
    playing_ = false;
    player_.pause();
    emit doPaused();
    setLoading(false);
}

void BaseSmartVideoPlayer::stop() {
    pause();
    player_.seek(std::chrono::milliseconds(0));
}

void BaseSmartVideoPlayer::restart() {
    setLoading(true);
    player_.seek(std::chrono::milliseconds(0));
    if (playing_)
        play();
}

void BaseSmartVideoPlayer::forcePlay() {
    if (isStopped_)
        return;
    if (!player_.hasItem())
        emit needReload();
    else if (!isPlaying() && player_.status() == ReplayPlayer::Status::ReadyToPlay)
        play();
}

void BaseSmartVideoPlayer::forcePause() {
    if (player_.status() == ReplayPlayer::Status::ReadyToPlay) {
        pause();
    } else if (!player_.hasItem()) {
        playing_ = false;
        emit needStop();
    }
    setLoading(false);
}

void BaseSmartVideoPlayer::doPlayOrPause() {
    if (isPlaying())
        pause();
    else
        play();
}

void BaseSmartVideoPlayer::seekToTime(std::chrono::milliseconds time) {
    if (!player_.hasItem())
        return;
    if (!scrubbing_)
        startScrubbing();
    scrub(time);
}

void BaseSmartVideoPlayer::startScrubbing() {
    scrubbing_ = true;
    setLoading(false);
    if (playing_) {
        shouldPlayAfterScrubbing_ = true;
        pause();
    }
}

void BaseSmartVideoPlayer::scrub(std::chrono::milliseconds time) {
    if (player_.status() != ReplayPlayer::Status::ReadyToPlay || time.count() < 0)
        return;
    player_.seek(time);
}

void BaseSmartVideoPlayer::stopScrubbing() {
    if (shouldPlayAfterScrubbing_) {
        shouldPlayAfterScrubbing_ = false;
        play();
    }
    scrubbing_ = false;
}

void BaseSmartVideoPlayer::stopSeeking() {
    setLoading(true);
    stopScrubbing();
}

void BaseSmartVideoPlayer::playerTapped() {
    if (!isPlaying()) {
        if (!player_.hasItem())
            emit needReload();
        else
            play();
    } else {
        pause();
    }
    emit singleTapped();
}

void BaseSmartVideoPlayer::stopCurrentPlayItem() {
    if (player_.hasItem() && player_.status() == ReplayPlayer::Status::Unknown)
        qCDebug(lcReplay) << "stopped啦别播";
    if (player_.hasItem()) {
        player_.close();
        progress_.invalidate();
        playing_ = false;
        scrubbing_ = false;
        shouldPlayAfterScrubbing_ = false;
        setLoading(false);
        emit progressWithCurrent(0, 1);
    }
    isStopped_ = true;
}

double BaseSmartVideoPlayer::durationSeconds() const {
    if (!player_.hasItem())
        return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(player_.duration().count()) / 1000;
}

double BaseSmartVideoPlayer::currentSeconds() const {
    return static_cast<double>(player_.position().count()) / 1000;
}

void BaseSmartVideoPlayer::setLoading(bool loading) {
    if (isLoading_ == loading)
        return;
    isLoading_ = loading;
    if (loading)
        emit startLoading();
    else
        emit stopLoading();
}

void BaseSmartVideoPlayer::reportProgress() {
    const double duration = durationSeconds();
    if (player_.hasItem() && duration > 0)
        emit progressWithCurrent(currentSeconds(), duration);
}
