#include "live_room/LivePlayback.h"

#include "media_kit/room/ZRSharedLivePlayer.h"

LivePlayback::LivePlayback(const QString& url, bool hasPrePlayed, QVideoSink* sink, QObject* parent)
    : RoomMedia(parent), player_(std::make_unique<ZRLivePlayer>(sink, url, ZRLivePlayer::Live, hasPrePlayed)) {
    connect(player_.get(), &ZRLivePlayer::statusDidChange, this,
            [this](ZRLivePlayer*, qint64 status) { statusDidChange(status); });
    // A pre-played stream that already shows pictures is revealed at once.
    const ZRSharedLivePlayer& shared = ZRSharedLivePlayer::getSharedInstance();
    if (hasPrePlayed && shared.isThisTimeReady()) {
        ready_ = true;
        setShowingVideo(true);
    }
}

LivePlayback::~LivePlayback() {
    player_->clean();
}

void LivePlayback::setSink(QVideoSink* sink) {
    if (ZRSharedLivePlayer* shared = player_->isBound() ? player_->shared() : nullptr)
        shared->setUIView(sink, 2);
}

void LivePlayback::statusDidChange(qint64 status) {
    lastStatus_ = status;
    switch (status) {
    case ZRLivePlayer::Ready:
        ready_ = true;
        break;
    case ZRLivePlayer::Playing:
        if (ready_)
            setShowingVideo(true);
        break;
    case ZRLivePlayer::NotFound:
        emit streamMissing();
        break;
    default:
        break;
    }
}
