/*
 * Fetches the gift catalogue, buys gifts and envelopes, and reads wallet balances. The client
 * methods build their requests with payment(), so base, seal and device address are set in one
 * place. Purchase replies go through purchaseOf, which reports status and balance without judging
 * them; the caller decides whether the purchase went through. Catalogue items are returned raw and
 * become records one at a time through ZRGiftTypeModel::fromItem.
 */
#include "api/ZRLiveHttpClient.h"

namespace {

// Keeps "no number" apart from 0: a balance of 0 gives 0, while a missing or non-numeric one gives
// nothing. Without this, a reply that leaves out the balance would look like an empty wallet.
std::optional<qint64> integerOf(const JsonView& value) {
    if (value.isAbsent() || !value.optionalNumber())
        return std::nullopt;
    return value.integer();
}

/// Purchases that pass the transport answer this; `balance` says where the new balance lies in `data`.
GiftPurchaseReply purchaseOf(const Envelope& envelope, const JsonView& balance) {
    // The server puts `status` beside `data`, and some replies inside it.
    const JsonView status = envelope.status.isAbsent() ? envelope.data["status"] : envelope.status;
    // The status is passed on as a number, even for a refusal, together with the message. The
    // balance may be missing, in which case a displayed one should not be overwritten.
    return {.status = status.integer(), .goldcoin = integerOf(balance), .msg = envelope.msg};
}

// Takes the fields by value so that they can be moved into the request. The device address is on
// unless a caller turns it off.
ApiRequest payment(const QString& path, wire::Fields fields, bool withDeviceAddress = true) {
    return {.base = ApiRequest::Base::Pay,
            .path = path,
            .fields = std::move(fields),
            .seal = ApiRequest::Seal::Payment,
            .withDeviceAddress = withDeviceAddress};
}

} // namespace

std::optional<ZRGiftTypeModel> ZRGiftTypeModel::fromItem(const QVariant& item) {
    // Only a QVariantMap is an item; other entries give nothing, so one bad entry need not spoil a
    // whole catalogue.
    if (item.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const JsonView json(QJsonValue::fromVariant(item));
    return ZRGiftTypeModel{
        .giftid = json["giftid"].integer(),
        .name = json["name"].text(),
        .goldcoin = json["goldcoin"].integer(),
        .diamond = json["diamond"].integer(),
        .experience = json["experience"].integer(),
        .popularity = json["popularity"].integer(),
        .category = json["category"].integer(),
        .type = json["type"].integer(),
        .isbursts = json["isbursts"].integer(),
        .cover = json["cover"].text(),
        .fileurl = json["fileurl"].text(),
        .status = json["status"].integer(),
        .listorder = json["listorder"].integer(),
        .updatetime = json["updatetime"].integer(),
        .createtime = json["createtime"].integer(),
        .animationtype = json["animationtype"].integer(),
        .childtype = json["childtype"].integer(),
        .isfold = json["isfold"].integer(),
        .number = json["number"].text(),
    };
}

// The kind picks the path only: the room catalogue and the private one take the same version field
// and are read alike.
void ZRLiveHttpClient::getGiftlist_byVersion(qint32 version, GiftCatalogueKind kind,
                                             const Callbacks<GiftCatalogueReply>& callbacks) {
    const QString path =
        kind == GiftCatalogueKind::Room ? "/gift/api/get_gift_list" : "/gift/api/get_gift_list_privately";
    call(payment(path, {{"giftVersion", QString::number(version)}}), callbacks,
         [](const Envelope& envelope) -> std::optional<GiftCatalogueReply> {
             const JsonView data = envelope.data;
             // The list stays as plain variants, ready for fromItem; data without an array there
             // gives an empty list. The nodisplay value is kept in whatever shape it has.
             return GiftCatalogueReply{.giftVersion = data["giftVersion"].integer(),
                                       .list = data["list"].raw().toArray().toVariantList(),
                                       .nodisplay = data["nodisplay"].raw().toVariant()};
         });
}

void ZRLiveHttpClient::buyGift_toAnchorWithParams(const wire::Fields& fields,
                                                  const Callbacks<GiftPurchaseReply>& callbacks) {
    call(payment("/gift/api/buy_gift", fields), callbacks,
         [](const Envelope& envelope) { return std::optional(purchaseOf(envelope, envelope.data["goldcoin"])); });
}

// Buying in a private chat is the same request as in a room, so any change to
// buyGift_toAnchorWithParams reaches both.
void ZRLiveHttpClient::buy_privateChatGift_toAnchorWithParams(const wire::Fields& fields,
                                                              const Callbacks<GiftPurchaseReply>& callbacks) {
    buyGift_toAnchorWithParams(fields, callbacks);
}

void ZRLiveHttpClient::buyRedEnvelopWithParam(const wire::Fields& fields,
                                              const Callbacks<GiftPurchaseReply>& callbacks) {
    // Differs from a gift purchase in two ways: no device address is asked for, and the new
    // balance lies under walletinfo.
    call(payment("/redPacket/api/buy", fields, false), callbacks, [](const Envelope& envelope) {
        return std::optional(purchaseOf(envelope, envelope.data["walletinfo"]["goldcoin"]));
    });
}

// A reply without a numeric goldcoin gives no result instead of a balance of 0.
void ZRLiveHttpClient::getMySimpleWalletSuccess(const QString& memberid, const Callbacks<qint64>& callbacks) {
    call(payment("/wallet/api/get_simple_wallet", {{"memberid", memberid}}), callbacks,
         [](const Envelope& envelope) { return integerOf(envelope.data["goldcoin"]); });
}

// Reads giftgetgoldcoin, the gift income, and not the spendable goldcoin that
// getMySimpleWalletSuccess returns.
void ZRLiveHttpClient::getReplayMySimpleWalletSuccess(const QString& memberid, const Callbacks<qint64>& callbacks) {
    call(payment("/wallet/api/get_replay_wallet", {{"memberid", memberid}}), callbacks,
         [](const Envelope& envelope) { return integerOf(envelope.data["giftgetgoldcoin"]); });
}
