#pragma once

#include "comments/CommentsRoom.h"

/// Buys bullets and the anchor's envelope through the API client, at the catalogue's prices the room knows.
class HttpRoomPurchases : public RoomPurchases {
public:
    explicit HttpRoomPurchases(const CommentsRoom& room) : room_(room) {}

    void buyBullet(const QString& scid, const QString& anchorId, const QString& text, QObject* context,
                   Outcome done) override;
    void buyAnchorEnvelope(const QString& scid, QObject* context, Outcome done) override;

private:
    const CommentsRoom& room_;
};
