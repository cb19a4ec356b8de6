/*
 * Puts a live or a replay behind one set of calls and room statuses, as the type given at
 * construction selects. A live registers as the shared player's delegate; its numbered events
 * arrive in onEventCallback, are mapped to a status and go out from the event loop. A replay owns
 * its player, whose signals become statuses directly. The shared player counts its starts, and
 * ownedStart_ holds the one this wrapper may stop, clear or restart.
 */
#include "media_kit/room/ZRLivePlayer.h"

#include "media_kit/player/PlayerEvents.h"
#include "platform/SystemEvents.h"
#include "platform/ZRLiveTimer.h"

#include <limits>

namespace {
constexpr auto kPlayingAfterReady = std::chrono::seconds(1);
} // namespace

ZRLivePlayer::ZRLivePlayer(QVideoSink* host, const QString& url, quint64 type, Services services, bool hasPrePlayed,
                           QObject* parent)
    : ZRSharedLivePlayerDelegate(parent), playerType_(type), playerView_(host), theURL_(url) {
    switch (type) {
    case Live: {
        Q_ASSERT(services.shared);
        // Without the assertion the wrapper stays unbound: isBound() is false and the live
        // operations do nothing.
        if (!services.shared)
            break;
        nmlPlayerMode_ = 1;
        ZRSharedLivePlayer& shared = *services.shared;
        shared_ = &shared;
        // Taking over needs the same address. With the shared count at 3, ownedStart_ becomes 3 at
        // once; otherwise it stays 0 until the queued start runs.
        if (hasPrePlayed && shared.currentPlayUrl() == url)
            ownedStart_ = shared.currentStart();
        else
            queueStart();
        // The queued start runs after this function returns, so its events find the delegate and
        // host already set.
        shared.setLivePlayerDelegate(this);
        shared.setUIView(host, 2);
        break;
    }
    case Replay:
        buildReplay(host);
        break;
    case Kind1:
    case Kind3:
        type == Kind1 ? buildKind1Player() : buildKind3Player();
        if (services.system) {
            connect(services.system, &SystemEvents::willEnterForeground, this, &ZRLivePlayer::restart);
            connect(services.system, &SystemEvents::didEnterBackground, this, &ZRLivePlayer::stop);
        }
        break;
    default:
        break;
    }
}

ZRLivePlayer::~ZRLivePlayer() {
    // Members are destroyed after this body, so a signal from the dying replay player would
    // otherwise reach a half-destroyed wrapper.
    if (replyPlayer_)
        replyPlayer_->disconnect(this);
}

void ZRLivePlayer::buildReplay(QVideoSink* host) {
    replyPlayer_ = std::make_unique<ZRReplayVideoPlayer>(host);
    ZRReplayVideoPlayer* replay = replyPlayer_.get();
    connect(replay, &BaseSmartVideoPlayer::readyToPlay, this, [this] {
        callbackStatus(Ready);
        ZRLiveTimer::after(kPlayingAfterReady, this, [this] { callbackStatus(Playing); });
    });
    connect(replay, &BaseSmartVideoPlayer::startLoading, this, [this] { callbackStatus(Loading); });
    // At the end the replay stops, which pauses it: the room hears that it ended, not that it paused.
    connect(replay, &BaseSmartVideoPlayer::rateChange, this, [this](int rate) {
        // Only a rate of 1 clears the flag. After the end, rate 0 keeps it true and nothing is
        // sent; the next rate 1 clears it and sends Playing.
        replayEnded_ = replayEnded_ && rate != 1;
        if (!replayEnded_)
            callbackStatus(rate == 1 ? Playing : Paused);
    });
    connect(replay, &BaseSmartVideoPlayer::doPaused, this, [this] {
        if (!replayEnded_)
            callbackStatus(Paused);
    });
    connect(replay, &BaseSmartVideoPlayer::failedWithError, this, [this] { callbackStatus(Failed); });
    connect(replay, &BaseSmartVideoPlayer::assetNotPlayable, this, [this] { callbackStatus(Failed); });
    connect(replay, &BaseSmartVideoPlayer::didPlayToEnd, this, [this] {
        // Set before stop(), whose pause must find it true to be kept from the room.
        replayEnded_ = true;
        callbackStatus(Ended);
        stop();
    });
    connect(replay, &BaseSmartVideoPlayer::progressWithCurrent, this, &ZRLivePlayer::playerProgressWithCurrent);
    replay->setVideoUrl(theURL_);
    replay->play();
}

void ZRLivePlayer::queueStart() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The room may have been left, or the shared player gone, since the start was queued.
            if (!isBound())
                return;
            shared_->startPlay(theURL_);
            // Read after startPlay, which raises the count: from 4 it goes to 5, and 5 is owned. A
            // start elsewhere makes it 6, and ownership is lost.
            ownedStart_ = shared_->currentStart();
        },
        Qt::QueuedConnection);
}

// The test against 0 matters while nothing has started: the shared count is then 0 too and would
// match.
bool ZRLivePlayer::ownsStream() const {
    return isBound() && ownedStart_ != 0 && shared_->currentStart() == ownedStart_;
}

void ZRLivePlayer::play() {
    if (playerType_ == Replay && replyPlayer_)
        replyPlayer_->forcePlay();
}

void ZRLivePlayer::pause() {
    if (playerType_ == Replay && replyPlayer_)
        replyPlayer_->forcePause();
}

void ZRLivePlayer::doPlayOrPause() {
    if (playerType_ == Replay && replyPlayer_)
        replyPlayer_->doPlayOrPause();
}

void ZRLivePlayer::replayFromStart() {
    if (playerType_ != Replay || !replyPlayer_)
        return;
    // Opened afresh rather than sought: it plays by itself once ready, as it did the first time.
    replayEnded_ = false;
    replyPlayer_->setVideoUrl(theURL_);
    replyPlayer_->play();
}

void ZRLivePlayer::seekToTime(std::chrono::milliseconds time) {
    if (playerType_ == Replay && replyPlayer_)
        replyPlayer_->seekToTime(time);
}

double ZRLivePlayer::getDurationSeconds() const {
    // Kinds without a player get the live's fixed value as well.
    if (playerType_ != Replay)
        return kLiveDuration;
    return replyPlayer_ ? replyPlayer_->durationSeconds() : std::numeric_limits<double>::quiet_NaN();
}

void ZRLivePlayer::stop() {
    // stopPlay raises the shared count, so ownership ends here and a second stop() does nothing.
    if (playerType_ == Live && ownsStream())
        shared_->stopPlay();
    else if (playerType_ == Replay && replyPlayer_)
        replyPlayer_->stop();
}

void ZRLivePlayer::clean() {
    if (playerType_ == Live && isBound()) {
        ZRSharedLivePlayer& shared = *shared_;
        // Tested once for both calls, since ownsStream() is already false after stopPlay.
        if (ownsStream()) {
            shared.stopPlay();
            shared.setUIView(nullptr, 2);
        }
        // Another room may have registered its own delegate by now, and clearing that would cut
        // off its events.
        if (shared.livePlayerDelegate() == this)
            shared.setLivePlayerDelegate(nullptr);
        // Unbinds the wrapper: a start still in the queue then returns without playing.
        nmlPlayerMode_ = 0;
    } else if (playerType_ == Replay && replyPlayer_) {
        replyPlayer_->stopCurrentPlayItem();
        // Disconnected before the reset, so nothing is heard from a player being destroyed.
        replyPlayer_->disconnect(this);
        replyPlayer_.reset();
    }
}

bool ZRLivePlayer::isClean() const {
    // A live also counts as clean once the shared player is gone, as the QPointer then reads null.
    if (playerType_ == Live)
        return !isBound();
    if (playerType_ == Replay)
        return !replyPlayer_;
    return false;
}

void ZRLivePlayer::clearDisplay() {
    if (playerType_ == Live && ownsStream())
        shared_->cleanPlayer();
}

void ZRLivePlayer::restart() {
    if (playerType_ == Live && isBound()) {
        // A wrapper whose stream another room has taken over does not take it back.
        if (ownedStart_ == 0 || ownsStream())
            queueStart();
    } else if (playerType_ == Kind3) {
        clean();
        buildKind3Player();
    } else if (playerType_ == Kind1) {
        clean();
    }
}

// A queued start reads theURL_ when it runs, so A then B set in one turn opens B both times. A
// replay only stores the address, for replayFromStart() to open.
void ZRLivePlayer::startNMLWithUrl(const QString& url) {
    theURL_ = url;
    if (playerType_ == Live && isBound() && (ownedStart_ == 0 || ownsStream()))
        queueStart();
}

qint64 ZRLivePlayer::getCurrentStatus() const {
    return shared_ ? getStatusWithEventID(static_cast<int>(shared_->getCurrentEventId())) : Other;
}

// Connection trouble maps to Loading; only NoMemory and CannotPlay give Failed. Unlisted codes
// become Other, which is still sent.
qint64 ZRLivePlayer::getStatusWithEventID(int code) {
    switch (code) {
    case PlayerEvent::Connecting:
        return Connecting;
    case PlayerEvent::Opened:
        return Ready;
    case PlayerEvent::ConnectFailed:
    case PlayerEvent::Reconnecting:
    case PlayerEvent::NetworkError:
    case PlayerEvent::BufferEmpty:
    case PlayerEvent::Buffering:
        return Loading;
    case PlayerEvent::AudioBufferFull:
        return AudioPlaying;
    case PlayerEvent::VideoBufferFull:
        return Playing;
    case PlayerEvent::Closed:
    case PlayerEvent::StreamEnd:
        return Ended;
    case PlayerEvent::NoMemory:
    case PlayerEvent::CannotPlay:
        return Failed;
    case PlayerEvent::NotFound:
        return NotFound;
    default:
        return Other;
    }
}

// Leaves theURL_ and ownedStart_ alone, so the wrapper does not own the stream started here.
void ZRLivePlayer::prePlayUrl(const QString& url) {
    if (shared_)
        shared_->startPlay(url);
}

// The queued call has this wrapper as its context, so Qt drops it if the wrapper is destroyed
// first.
void ZRLivePlayer::onEventCallback(int code, const QString&) {
    const qint64 status = getStatusWithEventID(code);
    // Queued, so that a room reacting to a status may clean or destroy this wrapper; the order stays.
    QMetaObject::invokeMethod(
        this, [this, status] { emit statusDidChange(this, status); }, Qt::QueuedConnection);
}
