#pragma once

#include "gifts/ZRGiftManager.h"
#include "live_room/RoomGiftContext.h"

#include <memory>

class LiveVisit;
class StarEntrance;

/// The gifts of one visit: the context they see and the manager that sells and shows them, tied to the visit's
/// pushes, its user card and its income, and to the room's star entrance. It goes before its visit does.
class VisitGifts {
public:
    VisitGifts(LiveVisit& visit, GiftRoomContext::Kind kind, StarEntrance& entrance);

    ZRGiftManager* manager() { return manager_.get(); }
    /// The item banners and animations are drawn in.
    void setOverlay(QQuickItem* overlay) { context_.setOverlay(overlay); }
    /// The room's controls slid aside, which hides received gifts, or came back.
    void setAside(bool aside) { context_.setAside(aside); }

private:
    // The manager goes before the context it serves.
    RoomGiftContext context_;
    std::unique_ptr<ZRGiftManager> manager_;
};
