#pragma once

#include "api/LiveRecords.h"
#include "gifts/GiftRoomContext.h"

/// The room context the gifts of one visit see: its live, the room's kind and the item gifts are drawn in.
class RoomGiftContext : public GiftRoomContext {
public:
    RoomGiftContext(const ZRLiveModel& live, Kind kind, QObject* parent = nullptr)
        : GiftRoomContext(parent), live_(live), kind_(kind) {}

    QString scid() const override { return live_.scid; }
    QString anchorId() const override { return live_.memberid; }
    Kind kind() const override { return kind_; }
    QQuickItem* overlay() const override { return overlay_; }
    bool isOverlayAside() const override { return aside_; }

    /// The sideways drag cleared the room's controls away, or brought them back.
    void setAside(bool aside) { aside_ = aside; }

    void setOverlay(QQuickItem* overlay) {
        overlay_ = overlay;
        emit overlayChanged();
    }

private:
    const ZRLiveModel live_;
    const Kind kind_;
    QPointer<QQuickItem> overlay_;
    bool aside_ = false;
};
