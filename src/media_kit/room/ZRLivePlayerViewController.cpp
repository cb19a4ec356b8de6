#include "media_kit/room/ZRLivePlayerViewController.h"

void ZRLivePlayerViewController::viewDidLoad() {
    player_ = std::make_unique<ZRLivePlayer>(&view_, kTestAddress, ZRLivePlayer::Kind1);
}
