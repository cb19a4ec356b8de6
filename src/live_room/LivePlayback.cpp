#include "live_room/LivePlayback.h"

#include "media_kit/room/ZRSharedLivePlayer.h"

namespace {
// How long a live whose publisher went mid-play waits before it asks for the stream again.
constexpr auto kRejoinDelay = std::chrono::seconds(2);
} // namespace

LivePlayback::LivePlayback(ZRSharedLivePlayer& shared, const QString& url, bool hasPrePlayed, QVideoSink* sink,
                           QObject* parent)
    : RoomMedia(parent), player_(std::make_unique<ZRLivePlayer>(
                             sink, url, ZRLivePlayer::Live, ZRLivePlayer::Services{.shared = &shared}, hasPrePlayed)) {
    connect(player_.get(), &ZRLivePlayer::statusDidChange, this,
            [this](ZRLivePlayer*, qint64 status) { statusDidChange(status); });
    // A pre-played stream that already shows pictures is revealed at once.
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

void LivePlayback::askAgainLater() {
    rejoin_.startOnce(kRejoinDelay, [this] { player_->restart(); });
}

void LivePlayback::statusDidChange(qint64 status) {
    lastStatus_ = status;
    switch (status) {
    case ZRLivePlayer::Ready:
        ready_ = true;
        break;
    case ZRLivePlayer::Playing:
        rejoin_.invalidate();
        if (ready_)
            setShowingVideo(true);
        break;
    case ZRLivePlayer::NotFound:
        // A stream that played and went (its relay restarted, its anchor's network dropped) is asked for again
        // until it is back or the room closes; only one that never played is missing.
        if (showingVideo()) {
            askAgainLater();
            break;
        }
        emit streamMissing();
        break;
    default:
        break;
    }
}
