/*
 * Builds a Kind1 wrapper on its own sink when loaded, passing system events only if their shared
 * instance already exists.
 */
#include "media_kit/room/ZRLivePlayerViewController.h"

#include "platform/SystemEvents.h"

void ZRLivePlayerViewController::viewDidLoad() {
    SystemEvents* system = SystemEvents::hasSharedInstance() ? &SystemEvents::sharedInstance() : nullptr;
    player_ = std::make_unique<ZRLivePlayer>(&view_, kTestAddress, ZRLivePlayer::Kind1,
                                             ZRLivePlayer::Services{.system = system});
}
