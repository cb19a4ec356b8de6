/*
 * Turns the signals of the player it holds into this class's own reports and decides when that
 * player may run. Setting an address or a path opens an item, the ready report starts it, and a
 * timer sends progress until the item is closed. Two flags steer the rest: playing_ holds the wish
 * to play, which tells a stall from a pause, and isStopped_ bars playing until a new item is set
 * or markAsStopped(false) is called. Scrubbing pauses playback and remembers in
 * shouldPlayAfterScrubbing_ whether to go on.
 */
#include "media_kit/replay/BaseSmartVideoPlayer.h"

#include "platform/SystemEvents.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcReplay, "chengyutai.replay")

namespace {
// Whole-number division: 1000 / 60 gives 16 ms.
constexpr auto kProgressInterval = std::chrono::milliseconds(1000 / 60);
/// Loaded this far, the item has a picture to show: the view's background turns black behind it.
constexpr float kLoadedForBackground = 0.3F;
/// A view scrolled further above its window's top than this is out of sight.
constexpr qreal kHighestGoodY = -160;
} // namespace

BaseSmartVideoPlayer::BaseSmartVideoPlayer(QVideoSink* sink, std::unique_ptr<Speaker> speaker, QObject* parent)
    : QObject(parent), player_(std::move(speaker)) {
    player_.setVideoSink(sink);
    // The player does not read playableBufferLength_, so the starting value is handed over here:
    // 1.0 second becomes 1000 ms.
    player_.setResumeBuffer(std::chrono::milliseconds(std::lround(playableBufferLength_ * 1000)));
    if (SystemEvents::hasSharedInstance()) {
        SystemEvents& events = SystemEvents::sharedInstance();
        observers_ << connect(&events, &SystemEvents::willResignActive, this, [this] {
            forcePause();
            emit willResignActive();
        });
        observers_ << connect(&events, &SystemEvents::didBecomeActive, this, &BaseSmartVideoPlayer::didBecameActive);
    }
    connect(&player_, &ReplayPlayer::statusChanged, this, [this](ReplayPlayer::Status status) {
        if (status != ReplayPlayer::Status::ReadyToPlay)
            return;
        // Reported before play(), so a directly connected listener can still hold playback back
        // with markAsStopped(true).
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
    // pause() clears playing_ before it touches the player, so a rate of 0 seen while playing_ is
    // set is taken for a stall and not for a pause.
    connect(&player_, &ReplayPlayer::rateChanged, this, [this](double rate) {
        // Another rate than 0 or 1 is a choice of speed, which says nothing of loading.
        if (playing_ && rate == 0) {
            qCDebug(lcReplay) << "Start Loading When Rate is 0";
            setLoading(true);
        } else if (playing_ && rate == 1) {
            setLoading(false);
        }
        emit rateChange(static_cast<int>(rate));
    });
    connect(&player_, &ReplayPlayer::loadedRangeChanged, this, [this] {
        if (calcLoadedDuration() >= kLoadedForBackground)
            setBackgroundColor(Qt::black);
    });
    connect(&player_, &ReplayPlayer::loadingChanged, this, [this](bool loading) {
        if (playing_)
            setLoading(loading);
    });
    // The wish to play on outlives this: after a finished seek the next seekToTime() starts a
    // scrub again, finds playing_ already false and leaves shouldPlayAfterScrubbing_ as it was.
    connect(&player_, &ReplayPlayer::seekFinished, this, [this] { scrubbing_ = false; });
    connect(&player_, &ReplayPlayer::playedToEnd, this, [this] {
        playing_ = false;
        setLoading(false);
        // A last report at the end position, which the timer may not have caught, before listeners
        // hear of the end.
        reportProgress();
        emit didPlayToEnd();
    });
}

BaseSmartVideoPlayer::~BaseSmartVideoPlayer() {
    qCDebug(lcReplay) << "dealloc:"
                      << "BaseSmartVideoPlayer";
    removeObserverForPlayer();
    // The timer's callback uses this object and its player, so it is stopped before the player
    // closes.
    progress_.invalidate();
    player_.close();
}

void BaseSmartVideoPlayer::setVideoUrl(const QString& url) {
    // An item whose status is still Unknown was loading; its cancelling is reported before the new
    // one takes its place.
    if (player_.hasItem() && player_.status() == ReplayPlayer::Status::Unknown) {
        qCDebug(lcReplay) << "哎哟别播：" << url;
        emit cancelBeforeLoaded();
    }
    // Lifted before opening, because play() refuses while it is set and the ready report would
    // then start nothing.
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
    // Set before the player starts, so that a rate or loading change raised during the call
    // already counts.
    playing_ = true;
    player_.play();
    emit doPlayed();
}

void BaseSmartVideoPlayer::pause() {
    playing_ = false;
    player_.pause();
    emit doPaused();
    // With playing_ false the loadingChanged handler ignores the player, so a loading state still
    // shown has to be ended here.
    setLoading(false);
}

// isStopped_ stays untouched, unlike in stopCurrentPlayItem(): the item is kept and play() starts
// it from the beginning.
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

// Without an item the owner is asked for one through needReload(); an item still loading needs
// nothing, as the ready report plays it.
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
    // playing_ is tested before pause() clears it. A second call during the same scrub finds it
    // false and keeps the first answer.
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
        // Cleared first, so one scrub resumes playback once; a video that was paused before the
        // scrub stays paused.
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
        setBackgroundColor(Qt::transparent);
        // With a duration of 1, a listener that divides gets 0 rather than a division by zero.
        emit progressWithCurrent(0, 1);
        emit progress(0);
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
    // Changed before the signal, so a listener that asks isLoading() sees the new state.
    isLoading_ = loading;
    if (loading)
        emit startLoading();
    else
        emit stopLoading();
}

void BaseSmartVideoPlayer::reportProgress() {
    const double duration = durationSeconds();
    // Not-a-number compares false with 0 as well, so a missing or zero duration ends here and the
    // division below never meets it.
    if (player_.hasItem() && duration > 0) {
        emit progressWithCurrent(currentSeconds(), duration);
        emit progress(currentSeconds() / duration);
    }
}

void BaseSmartVideoPlayer::removeObserverForPlayer() {
    for (const auto& connection : observers_)
        disconnect(connection);
    observers_.clear();
}

void BaseSmartVideoPlayer::setPlayableBufferLength(float seconds) {
    // Negative lengths become 0, and so does not-a-number, since std::max keeps its first argument
    // when the comparison fails; 0.25 becomes 250 ms.
    playableBufferLength_ = std::max(0.0F, seconds);
    player_.setResumeBuffer(std::chrono::milliseconds(std::lround(playableBufferLength_ * 1000)));
}

float BaseSmartVideoPlayer::calcLoadedDuration() const {
    if (!player_.hasItem())
        return 0;
    return static_cast<float>(player_.loadedUntil().count()) / 1000;
}

void BaseSmartVideoPlayer::setViewItem(QQuickItem* item) {
    viewItem_ = item;
}

bool BaseSmartVideoPlayer::goodRectToPlay() const {
    // viewItem_ empties itself when the item is destroyed, and the answer is then false. The limit
    // is excluded: a top edge at -159 is good, one at -160 is not.
    QQuickWindow* window = viewItem_ ? viewItem_->window() : nullptr;
    if (window && window == QGuiApplication::focusWindow() &&
        viewItem_->mapToItem(window->contentItem(), QPointF(0, 0)).y() > kHighestGoodY)
        return true;
    qCDebug(lcReplay) << "see here!!!!! NO good to play";
    return false;
}

void BaseSmartVideoPlayer::setBackgroundColor(const QColor& color) {
    if (backgroundColor_ == color)
        return;
    backgroundColor_ = color;
    emit backgroundColorChanged();
}
