#pragma once

#include "api/LiveRecords.h"
#include "api/ZRLiveLoginUser.h"
#include "comments/CommentsRoom.h"
#include "comments/HttpRoomPurchases.h"
#include "gifts/catalogue/GiftCatalogue.h"

/// The room context the room's comment parts see: the live on show, the signed-in viewer and the catalogue's prices.
/// The room emits the visit's comments, gifts and system messages through it and sets each live it shows.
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
    /// The signed-in user as his record stands now: a level he gains shows on his next row.
    RoomPerson viewer() const override {
        const auto user = ZRLiveLoginUser::loginUser();
        if (!user || user->memberid != selfId_)
            return {.memberId = selfId_};
        return {.memberId = selfId_,
                .nickname = user->nickname,
                .avatar = user->avatar,
                .level = int(user->level),
                .ytypevt = user->ytypevt};
    }
    QString viewerId() const override { return selfId_; }
    bool followsAnchor() const override { return live_.isfocus == 1; }
    /// The prices come from the catalogue as it is stored now, so a newer catalogue counts at once.
    std::optional<ZRGiftModel> bulletPrice() const override {
        if (!GiftCatalogue::hasSharedInstance())
            return std::nullopt;
        const QList<ZRGiftTypeModel> prices = GiftCatalogue::sharedInstance().getDanmuTypeFromLocal();
        return prices.isEmpty() ? std::nullopt : std::optional(priced(prices.first()));
    }
    std::optional<ZRGiftModel> anchorEnvelope() const override {
        if (!GiftCatalogue::hasSharedInstance())
            return std::nullopt;
        const auto envelope = GiftCatalogue::sharedInstance().presenterRedEnvelopModel();
        return envelope ? std::optional(priced(*envelope)) : std::nullopt;
    }
    /// The room says whether the viewer may speak in the live on show.
    void setSpeechCheck(std::function<bool()> check) { speechCheck_ = std::move(check); }
    bool allowsSpeaking() const override { return !speechCheck_ || speechCheck_(); }
    ZRLiveHttpClient& api() const override { return http_; }
    RoomPurchases& purchases() const override { return purchases_; }

private:
    static ZRGiftModel priced(const ZRGiftTypeModel& type) {
        return {.giftid = QString::number(type.giftid),
                .name = type.name,
                .type = QString::number(type.type),
                .price = type.goldcoin,
                .isbursts = int(type.isbursts),
                .animationtype = int(type.animationtype),
                .childtype = int(type.childtype),
                .cover = type.cover};
    }

    ZRLiveModel live_;
    const QString selfId_;
    ZRLiveHttpClient& http_;
    mutable HttpRoomPurchases purchases_;
    std::function<bool()> speechCheck_;
};
