#pragma once

#include "api/ZRLiveHttpClient.h"
#include "comments/CommentsRoom.h"
#include "comments/HttpRoomPurchases.h"

#include <optional>

/// A room as the live room would be to comments: one member watching one live.
class TestRoom : public CommentsRoom {
public:
    /// Every call of the room speaks for its viewer, as that identity when one is given.
    TestRoom(ZRLiveHttpClient& api, std::optional<ClientIdentity> identity, RoomPerson viewer, QString scid,
             QString anchor)
        : api_(api), identity_(std::move(identity)), viewer_(std::move(viewer)), scid_(std::move(scid)),
          anchor_(std::move(anchor)) {}

    QString scid() const override { return scid_; }
    QString anchorMemberId() const override { return anchor_; }
    RoomPerson viewer() const override { return viewer_; }
    bool followsAnchor() const override { return false; }
    std::optional<ZRGiftModel> bulletPrice() const override { return bullet; }
    std::optional<ZRGiftModel> anchorEnvelope() const override { return envelope; }
    ZRLiveHttpClient& api() const override {
        if (identity_)
            api_.transport().setIdentity(*identity_);
        return api_;
    }
    RoomPurchases& purchases() const override { return purchases_; }

    void page(QString scid) {
        scid_ = std::move(scid);
        emit liveChanged();
    }

    std::optional<ZRGiftModel> bullet;
    std::optional<ZRGiftModel> envelope;

private:
    ZRLiveHttpClient& api_;
    std::optional<ClientIdentity> identity_;
    RoomPerson viewer_;
    QString scid_;
    QString anchor_;
    mutable HttpRoomPurchases purchases_{*this};
};
