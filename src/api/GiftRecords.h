#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class JsonView;

/// One entry of a gift catalogue: a gift of the panel, the bullet price or a hidden entry such as the anchor's red
/// envelope. Catalogues are kept as the server's item dictionaries and become records only when read.
struct ZRGiftTypeModel {
    enum Type { Gift = 0, BulletPrice = 1, AnchorEnvelope = 2 };
    enum Status { OnSale = 1, NotShown = 2 };
    /// `animationtype`: the presenter that shows the gift.
    enum Animation { Combo = 1, Large = 2, Floating = 3, Love = 4, Envelope = 6, StarEntrance = 999 };
    /// `childtype`, a code of its own beside `animationtype` (its numbers mean other things there): whether a large
    /// gift plays the frames of its pack. An entrance event repeats its animation code here.
    enum class Child { Banner = 0, PlaysPack = 1, StarEntrance = 999 };

    qint64 giftid = 0;
    QString name;
    qint64 goldcoin = 0; ///< price of one piece
    qint64 diamond = 0;
    qint64 experience = 0;
    qint64 popularity = 0;
    qint64 category = 0;
    qint64 type = Gift;
    qint64 isbursts = 0;
    QString cover;
    QString fileurl;
    qint64 status = 0;
    qint64 listorder = 0;
    qint64 updatetime = 0;
    qint64 createtime = 0;
    qint64 animationtype = 0;
    qint64 childtype = 0;
    qint64 isfold = 0;
    QString number; ///< the combo presets, four amounts joined by commas

    bool canCombo() const { return isbursts == 1; }
    bool playsPack() const { return childtype == static_cast<qint64>(Child::PlaysPack); }
    bool isEnvelope() const { return type == Gift && animationtype == Envelope; }

    /// From a stored item dictionary; nothing when it is no dictionary.
    static std::optional<ZRGiftTypeModel> fromItem(const QVariant& item);
    bool operator==(const ZRGiftTypeModel&) const = default;
};

/// A catalogue reply: the version and the item dictionaries as received, for the catalogue files.
struct GiftCatalogueReply {
    qint64 giftVersion = 0;
    QVariantList list;
    /// `nodisplay` as received: a list, or whatever the reply holds there.
    QVariant nodisplay;
};

/// What a purchase answers. Only `status` 1 is a purchase made.
struct GiftPurchaseReply {
    qint64 status = 0;
    std::optional<qint64> goldcoin; ///< the buyer's new balance, when the reply carries it
    QString msg;
};
