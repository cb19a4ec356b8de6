#pragma once

#include "media_kit/player/LivePlayer.h"
#include "media_kit/room/ZRSharedLivePlayer.h"

#include <memory>

/// The process-wide players that rooms share, created and destroyed in order by their one owner: the shared live
/// player and its pre-play front. It follows the system's foreground, lock and sound interruptions.
class RoomServices {
public:
    explicit RoomServices(std::unique_ptr<Speaker> speaker = Speaker::create());
    ~RoomServices();

    ZRSharedLivePlayer& player() { return player_; }
    SharedLivePlayer& kit() { return kit_; }

private:
    SharedLivePlayer kit_;
    ZRSharedLivePlayer player_;
};
