/*
 * Connects an anchor's broadcast to the live room: it passes on failures and tips, attaches the
 * preview picture and shares the live on Weibo if asked. Construction wires the signals and then
 * starts the sender; destruction detaches the preview and ends publishing.
 */
#include "live_room/BroadcastMedia.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "live_room/LiveRoomScreen.h"
#include "shell/ZRLiveTool.h"

BroadcastMedia::BroadcastMedia(const GoLiveHandOver& handOver, BroadcastRoom room)
    : handOver_(handOver),
      broadcast_(handOver.live, handOver.usingBackCamera, BroadcastRoom::standard(std::move(room))) {
    connect(&broadcast_, &Broadcast::publishingStarted, this, [this] {
        // Asked before the flag is set below, so a repeated start while video shows does not
        // announce again.
        if (!showingVideo())
            announce();
        setShowingVideo(true);
    });
    connect(&broadcast_, &Broadcast::failed, this, &RoomMedia::failed);
    connect(&broadcast_, &Broadcast::tip, this, [](const QString& text) { ZRLiveTool::showTips(text); });
    // Started after the connections, so that early signals are not lost.
    broadcast_.followSystemEvents();
    broadcast_.initSender();
}

void BroadcastMedia::announce() {
    // Once a live, when the anchor asked for it and his microblog is still bound.
    if (announced_ || !handOver_.isSynchronousToWeiBo || handOver_.weiBoToken.isEmpty())
        return;
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    if (!user || user->check_weibo != u"1" || !ZRLiveHttpClient::hasSharedInstance())
        return;
    // Set once all conditions hold, so an attempt stopped above can be made again at a later
    // start.
    announced_ = true;
    ZRLiveHttpClient::sharedInstance().shareWeiboLiveVideo(handOver_.live.scid, handOver_.positionSwitch,
                                                           {.context = this});
}

BroadcastMedia::~BroadcastMedia() {
    // The sink comes from outside through setSink, so it is detached before publishing is cleaned
    // up.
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
