#pragma once

#include "live_room/RoomMedia.h"
#include "media_kit/room/ZRLivePlayer.h"
#include "platform/ZRLiveTimer.h"

#include <memory>

/// A running live on the application's shared player. When the room was opened after a pre-play it takes over the
/// stream that already plays; on destruction it stops only the stream it owns.
class LivePlayback : public RoomMedia {
    Q_OBJECT

public:
    LivePlayback(ZRSharedLivePlayer& shared, const QString& url, bool hasPrePlayed, QVideoSink* sink,
                 QObject* parent = nullptr);
    ~LivePlayback() override;

    void setSink(QVideoSink* sink) override;
    QString url() const { return player_->url(); }
    qint64 lastStatus() const { return lastStatus_; }
    /// Asks for a stream that was missing once more, a moment from now.
    void askAgainLater();

private:
    void statusDidChange(qint64 status);

    std::unique_ptr<ZRLivePlayer> player_;
    ZRLiveTimer rejoin_;
    bool ready_ = false;
    qint64 lastStatus_ = ZRLivePlayer::Other;
};
