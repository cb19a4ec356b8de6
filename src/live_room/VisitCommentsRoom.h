#pragma once

#include "api/LiveRecords.h"
#include "comments/CommentsRoom.h"
#include "comments/HttpRoomPurchases.h"

/// The room context the room's comment parts see: the live on show and the signed-in viewer. The room emits the
/// visit's comments, gifts and system messages through it and sets each live it shows.
class VisitCommentsRoom : public CommentsRoom {
public:
    VisitCommentsRoom(QString selfId, ZRLiveHttpClient& http, QObject* parent = nullptr)
        : CommentsRoom(parent), selfId_(std::move(selfId)), http_(http), purchases_(*this) {}

    /// The live now on show: what was shown of the last one goes.
    void setLive(const ZRLiveModel& live) {
        live_ = live;
        emit liveChanged();
    }

    QString scid() const override { return live_.scid; }
    QString anchorMemberId() const override { return live_.memberid; }
    RoomPerson viewer() const override { return {.memberId = selfId_}; }
    bool followsAnchor() const override { return false; }
    // The gift catalogue is not in the room yet: no bullet or envelope price is known.
    std::optional<ZRGiftModel> bulletPrice() const override { return std::nullopt; }
    std::optional<ZRGiftModel> anchorEnvelope() const override { return std::nullopt; }
    ZRLiveHttpClient& api() const override { return http_; }
    RoomPurchases& purchases() const override { return purchases_; }

private:
    ZRLiveModel live_;
    const QString selfId_;
    ZRLiveHttpClient& http_;
    mutable HttpRoomPurchases purchases_;
};
