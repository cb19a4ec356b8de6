#include "live_room/BroadcastMedia.h"

#include "live_room/LiveRoomScreen.h"
#include "shell/ZRLiveTool.h"

BroadcastMedia::BroadcastMedia(const GoLiveHandOver& handOver, BroadcastRoom room)
    : broadcast_(handOver.live, handOver.usingBackCamera, BroadcastRoom::standard(std::move(room))) {
    connect(&broadcast_, &Broadcast::publishingStarted, this, [this] { setShowingVideo(true); });
    connect(&broadcast_, &Broadcast::failed, this, &RoomMedia::failed);
    connect(&broadcast_, &Broadcast::tip, this, [](const QString& text) { ZRLiveTool::showTips(text); });
    broadcast_.followSystemEvents();
    broadcast_.initSender();
}

BroadcastMedia::~BroadcastMedia() {
    broadcast_.preview()->setVideoSink(nullptr);
    broadcast_.cleanPublish();
}

LiveRoomScreen* BroadcastMedia::openRoom(const GoLiveHandOver& handOver, BroadcastRoom room) {
    auto* screen = new LiveRoomScreen(handOver.live, false, LiveRoomScreen::Kind::Performer);
    screen->setBroadcast(std::make_unique<BroadcastMedia>(handOver, std::move(room)));
    return screen;
}

void BroadcastMedia::setSink(QVideoSink* sink) {
    broadcast_.preview()->setVideoSink(sink);
}
