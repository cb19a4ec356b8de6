#pragma once

#include "gifts/catalogue/GiftCatalogue.h"
#include "gifts/packs/PackStore.h"
#include "live_room/ZRLiveAudienceInFilter.h"
#include "media_kit/player/LivePlayer.h"
#include "media_kit/room/ZRSharedLivePlayer.h"

#include <memory>
#include <optional>

class ZRLiveHttpClient;

/// The process-wide services that rooms share, created and destroyed in order by their one owner: the shared live
/// player and its pre-play front, which follow the system's foreground, lock and sound interruptions; and, given
/// the API client, the gift catalogue with its animation packs and the record of entrances shown.
class RoomServices {
public:
    explicit RoomServices(std::unique_ptr<Speaker> speaker = Speaker::create(), ZRLiveHttpClient* api = nullptr);
    ~RoomServices();

    ZRSharedLivePlayer& player() { return player_; }
    SharedLivePlayer& kit() { return kit_; }
    /// Null when made without the API client.
    GiftCatalogue* catalogue() { return catalogue_ ? &*catalogue_ : nullptr; }
    PackStore* packs() { return packs_ ? &*packs_ : nullptr; }

private:
    SharedLivePlayer kit_;
    ZRSharedLivePlayer player_;
    ZRLiveAudienceInFilter entrances_;
    std::optional<PackStore> packs_;
    std::optional<GiftCatalogue> catalogue_;
};
