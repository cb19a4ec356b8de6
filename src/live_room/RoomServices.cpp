#include "live_room/RoomServices.h"

#include "platform/SystemEvents.h"

RoomServices::RoomServices(std::unique_ptr<Speaker> speaker) : kit_(std::move(speaker)), player_(kit_) {
    if (SystemEvents::hasSharedInstance())
        kit_.getLivePlayer().followSystem(SystemEvents::sharedInstance());
}

RoomServices::~RoomServices() {
    kit_.stopPlay();
}
