#pragma once

#include "going_live/broadcast/Broadcast.h"
#include "going_live/publish/GoLiveHandOver.h"
#include "live_room/RoomMedia.h"

class LiveRoomScreen;

/// The anchor's own broadcast as the room shows it: the camera's picture as viewers will see it, shown once
/// publishing has started, when the live is also announced on the microblog if the anchor chose so. The broadcast
/// follows the background, the foreground and the network by itself, and stops sending when this goes.
class BroadcastMedia : public RoomMedia {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made for the anchor's room")
    Q_PROPERTY(Broadcast* broadcast READ broadcast CONSTANT)

public:
    explicit BroadcastMedia(const GoLiveHandOver& handOver, BroadcastRoom room = {});
    ~BroadcastMedia() override;

    /// The anchor's room for a live that the publish screen has made ready, broadcasting.
    static LiveRoomScreen* openRoom(const GoLiveHandOver& handOver, BroadcastRoom room = {});

    void setSink(QVideoSink* sink) override;
    Broadcast* broadcast() { return &broadcast_; }

private:
    /// Announces the live on the anchor's microblog.
    void announce();

    const GoLiveHandOver handOver_;
    bool announced_ = false;
    Broadcast broadcast_;
};
