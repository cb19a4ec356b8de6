/*
 * Drives one player through install(), which the item setters use to open an item and fix what
 * happens at its end: stay, report or loop. play() and pause() keep the caller's wish in
 * wantsPlay_, so the wish survives loading. A timer started by install() sends progress, and
 * changes of the application's activity are followed after addPlayerObserver().
 */
#include "media_kit/replay/BaseVideoPlayer.h"

#include "platform/SystemEvents.h"

namespace {
constexpr auto kProgressInterval = std::chrono::milliseconds(10);
} // namespace

BaseVideoPlayer::BaseVideoPlayer(QVideoSink* sink, std::unique_ptr<Speaker> speaker, QObject* parent)
    : QObject(parent), player_(std::move(speaker)) {
    player_.setVideoSink(sink);
    connect(&player_, &ReplayPlayer::playedToEnd, this, [this] {
        // The final position goes out first, as the timer may miss it. With Stay nothing follows
        // it.
        updateProgress();
        if (atEnd_ == AtEnd::Report) {
            emit didPlayToEnd();
        } else if (atEnd_ == AtEnd::Loop) {
            player_.seek(std::chrono::milliseconds(0));
            // Each round passes through play(), so doPlayed() is emitted again and a rate set
            // meanwhile is taken up.
            play();
        }
    });
    // play() asked before the item was ready takes effect once it is.
    connect(&player_, &ReplayPlayer::statusChanged, this, [this](ReplayPlayer::Status status) {
        if (status == ReplayPlayer::Status::ReadyToPlay && wantsPlay_)
            player_.play();
    });
}

BaseVideoPlayer::~BaseVideoPlayer() {
    removeObserverForPlayer();
}

void BaseVideoPlayer::play() {
    wantsPlay_ = true;
    player_.setPlaybackRate(currentRate_);
    player_.play();
    emit doPlayed();
}

void BaseVideoPlayer::pause() {
    wantsPlay_ = false;
    player_.pause();
    emit doPaused();
}

void BaseVideoPlayer::stop() {
    pause();
    player_.seek(std::chrono::milliseconds(0));
}

void BaseVideoPlayer::install(const Item& item, AtEnd atEnd) {
    // Clears wantsPlay_, so a wish to play the old item cannot start the new one when it becomes
    // ready.
    pause();
    atEnd_ = atEnd;
    if (item.address.isEmpty()) {
        player_.close();
        return;
    }
    // Opening replaces the item at once, so a load that was under way can never install itself afterwards.
    item.local ? player_.openFile(item.address) : player_.openUrl(item.address);
    progress_.startRepeating(kProgressInterval, [this] { updateProgress(); });
}

void BaseVideoPlayer::setOncePlayWithPlayItem(const Item& item) {
    install(item, AtEnd::Report);
}

void BaseVideoPlayer::setPlayItemWithEffect(const Item& item) {
    install(item, AtEnd::Loop);
}

void BaseVideoPlayer::setVideoPlayItem(const Item& item) {
    install(item, AtEnd::Stay);
    // setMuteSound() stores its value without touching the player; this call is what applies it to
    // the new item.
    mute();
}

void BaseVideoPlayer::stopCurrentPlayItem() {
    if (isPlaying())
        pause();
    player_.close();
    progress_.invalidate();
    emit progressWithCurrent(0, 1);
    emit progress(0);
}

void BaseVideoPlayer::addPlayerObserver() {
    if (!SystemEvents::hasSharedInstance())
        return;
    SystemEvents& events = SystemEvents::sharedInstance();
    // Each call adds two connections, so a second call without removeObserverForPlayer() in
    // between would report each change twice.
    observers_ << connect(&events, &SystemEvents::willResignActive, this, [this] {
        pause();
        emit willResignActive();
    });
    observers_ << connect(&events, &SystemEvents::didBecomeActive, this, &BaseVideoPlayer::didBecameActive);
}

void BaseVideoPlayer::removeObserverForPlayer() {
    for (const auto& connection : observers_)
        disconnect(connection);
    observers_.clear();
    // Progress ends here as well, until the next install() starts the timer again.
    progress_.invalidate();
}

void BaseVideoPlayer::updateProgress() {
    const double duration = static_cast<double>(player_.duration().count()) / 1000;
    if (!player_.hasItem() || duration <= 0)
        return;
    const double current = static_cast<double>(player_.position().count()) / 1000;
    emit progressWithCurrent(current, duration);
    emit progress(current / duration);
}
