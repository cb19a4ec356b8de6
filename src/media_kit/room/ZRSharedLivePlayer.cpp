#include "media_kit/room/ZRSharedLivePlayer.h"

#include "media_kit/player/PlayerEvents.h"
#include "platform/ZRLiveTimer.h"
#include "platform/media/Signals.h"

#include <QVideoFrame>

namespace {
constexpr auto kReadyAtLatest = std::chrono::milliseconds(500);
} // namespace

ZRSharedLivePlayer::ZRSharedLivePlayer(SharedLivePlayer& kit) : kit_(kit) {
    // Every picture reaches the feed; it is copied for a host only when no view of ours draws it.
    kit_.getLivePlayer().videoOutput().setFeed(&feed_);
    kit_.getLivePlayer().videoOutput().setCopying(false);
    connect(&kit_.getLivePlayer(), &LivePlayer::eventCallback, this, &ZRSharedLivePlayer::onEventCallback);
}

QVideoSink& ZRSharedLivePlayer::theView() {
    if (theView_)
        return *theView_;
    theView_ = std::make_unique<QVideoSink>();
    kit_.getLivePlayer().setVideoSink(theView_.get());
    // Pictures come on the player's render thread; the frame is shared, not copied, on its way to the host.
    media_signals::connectFrames(
        theView_.get(), this,
        [this](const QVideoFrame& frame) {
            std::lock_guard lock(hostMutex_);
            if (QVideoSink* host = host_.data())
                host->setVideoFrame(frame);
        },
        Qt::DirectConnection);
    return *theView_;
}

ZRSharedLivePlayer::~ZRSharedLivePlayer() {
    kit_.getLivePlayer().setVideoSink(nullptr);
    kit_.getLivePlayer().videoOutput().setFeed(nullptr);
    if (direct_)
        direct_->setFeed(nullptr);
}

int ZRSharedLivePlayer::startPlay(const QString& url) {
    readyBlockCalled_ = false;
    thisTimeReady_ = false;
    currentPlayUrl_ = url;
    ++start_;
    theView();
    return kit_.startPlay(url);
}

void ZRSharedLivePlayer::prePlayUrl(const QString& url, QObject* listener, std::function<void(int)> ready) {
    startPlay(url);
    theReadyBlock_ = std::move(ready);
    readyListener_ = listener;
    hasListener_ = listener != nullptr;
    const quint64 start = start_;
    ZRLiveTimer::after(kReadyAtLatest, this, [this, start] {
        if (start == start_)
            fireReady(0);
    });
}

void ZRSharedLivePlayer::fireReady(int code) {
    if (readyBlockCalled_ || !theReadyBlock_)
        return;
    // Taken out before the call: the callback runs once, even when it starts another stream.
    std::function<void(int)> ready = std::exchange(theReadyBlock_, {});
    const bool listenerGone = hasListener_ && readyListener_.isNull();
    readyListener_.clear();
    hasListener_ = false;
    readyBlockCalled_ = true;
    if (!listenerGone)
        ready(code);
}

int ZRSharedLivePlayer::stopPlay() {
    readyBlockCalled_ = false;
    thisTimeReady_ = false;
    theReadyBlock_ = {};
    readyListener_.clear();
    hasListener_ = false;
    ++start_;
    return kit_.stopPlay();
}

int ZRSharedLivePlayer::cleanPlayer() {
    std::lock_guard lock(hostMutex_);
    if (QVideoSink* host = host_.data())
        host->setVideoFrame(QVideoFrame());
    return kit_.getLivePlayer().cleanPlayer();
}

int ZRSharedLivePlayer::setUIView(QVideoSink* host, int) {
    LiveVideo* direct = LiveVideo::standingFor(host);
    std::lock_guard lock(hostMutex_);
    if (host_ && host_ != host)
        host_->setVideoFrame(QVideoFrame());
    if (direct_ && direct_ != direct)
        direct_->setFeed(nullptr);
    host_ = host;
    direct_ = direct;
    kit_.getLivePlayer().videoOutput().setCopying(host && !direct);
    if (direct) {
        // The view shows the last picture at once; the sink beneath it shows nothing of what it held before.
        host->setVideoFrame(QVideoFrame());
        direct->setFeed(&feed_);
    } else if (host) {
        const PictureFeed::Picture last = feed_.current();
        host->setVideoFrame(last ? VideoOutput::toVideoFrame(last.get()) : QVideoFrame());
    }
    return 1;
}

void ZRSharedLivePlayer::onEventCallback(int code, const QString& msg, bool ofCurrentRun) {
    // What a stopped run still says (its 1004 above all) would only mislead the room that listens now.
    if (!ofCurrentRun)
        return;
    if (delegate_)
        delegate_->onEventCallback(code, msg);
    if (code == PlayerEvent::VideoBufferFull) {
        fireReady(code);
        thisTimeReady_ = true;
    }
}
