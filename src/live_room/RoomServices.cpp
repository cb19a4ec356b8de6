/*
 * Sets up the playing, entrance and gift services of a room, and stops playback when they go.
 */
#include "live_room/RoomServices.h"

#include "platform/QNTFilePath.h"
#include "platform/SystemEvents.h"

RoomServices::RoomServices(std::unique_ptr<Speaker> speaker, ZRLiveHttpClient* api)
    : kit_(std::move(speaker)), player_(kit_), entrances_(QNTFilePath::sharedInstance().cachesPath()) {
    if (SystemEvents::hasSharedInstance())
        kit_.getLivePlayer().followSystem(SystemEvents::sharedInstance());
    // The catalogue is given a pointer to the packs, so these are made first; without an api
    // neither exists.
    if (api) {
        packs_.emplace(QNTFilePath::sharedInstance().cachesPath() + "/gifts");
        catalogue_.emplace(*api, &*packs_);
    }
}

RoomServices::~RoomServices() {
    kit_.stopPlay();
}
