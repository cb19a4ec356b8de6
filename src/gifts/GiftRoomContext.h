#pragma once

#include "room_channel/RoomEvents.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>

/// What gifts need of the room (or the private chat) they serve. The room implements it and tells its changes
/// through the signals; the gift side answers with signals of its own and never holds the room.
class GiftRoomContext : public QObject {
    Q_OBJECT

public:
    enum class Kind { Performer, Audience, Replay, PrivateChat };

    using QObject::QObject;

    /// The live on show; empty in a private chat.
    virtual QString scid() const = 0;
    /// Who receives the gifts: the live's anchor, or the other side of a private chat.
    virtual QString anchorId() const = 0;
    virtual Kind kind() const = 0;
    /// The item that banners and animations are drawn in; null while the room has none.
    virtual QQuickItem* overlay() const = 0;
    /// Whether the room's controls are slid aside, which hides received gifts.
    virtual bool isOverlayAside() const { return false; }

signals:
    /// The overlay item came or changed.
    void overlayChanged();
    /// The room pages to another live: scid and anchor changed.
    void liveChanged();
    /// A gift push of the room channel for this room.
    void giftPushed(const RoomGift& gift);
};
