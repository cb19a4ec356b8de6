/*
 * Handles red envelopes, paid bullet comments, taxi coupons, replay events and styled system
 * messages of a room. The fromJson functions turn pushes and replies into records, and the client
 * methods send requests whose replies are read with them or field by field. Money requests go to
 * the payment server, and those that buy or issue something pass through accepted() before a
 * result is built. An envelope is known by its timestamp throughout: it arrives in the push or the
 * purchase reply and is sent back to open it or to claim its coupon.
 */
#include "api/ZRLiveHttpClient.h"

namespace {

// Keeps the server's order, which callers take as best luck first. Anything but a list gives no
// rows.
QList<ZRRedEnvelopModel::Lucky> luckyList(const JsonView& list) {
    QList<ZRRedEnvelopModel::Lucky> rows;
    if (!list.isList())
        return rows;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const JsonView entry = list[i];
        // The person's details lie one level down in info, while the money lies beside it in the
        // entry itself.
        const JsonView info = entry["info"];
        rows << ZRRedEnvelopModel::Lucky{.avatar = info["avatar"].text(),
                                         .nickname = info["nickname"].text(),
                                         .ytypevt = int(info["ytypevt"].integer()),
                                         .money = entry["money"].number()};
    }
    return rows;
}

/// Payment replies say yes with a `status` of 1 beside the data.
bool accepted(const Envelope& envelope) {
    // Falls back to a status inside the data only when there is none beside it. An outer 0 with an
    // inner 1 is therefore a refusal, an absent outer one with an inner 1 is a yes, and no status
    // at all is a refusal.
    const JsonView status = envelope.status.isAbsent() ? envelope.data["status"] : envelope.status;
    return !status.isAbsent() && status.integer() == 1;
}

} // namespace

// The gift fields lie flat in the same object as the envelope's own, so both are read from one
// json. The opened flag, the lucky list, the packets left and the balance keep their defaults,
// because a push knows nothing of this viewer's opening.
ZRRedEnvelopModel ZRRedEnvelopModel::fromJson(const JsonView& json) {
    ZRRedEnvelopModel record;
    record.gift = ZRGiftModel::fromJson(json);
    record.timestamp = json["timestamp"].text();
    record.count = json["count"].integer();
    record.packetGoldCoin = json["packetGoldCoin"].integer();
    return record;
}

RedEnvelopeOpening RedEnvelopeOpening::fromJson(const JsonView& data) {
    return {.balance = data["balance"].number(),
            .leftcount = data["leftcount"].integer(),
            .giftgetgoldcoin = data["walletinfo"]["giftgetgoldcoin"].integer(),
            .luckylist = luckyList(data["luckylist"])};
}

// Opens an envelope for the viewer, who goes out twice, as toid and as memberid; fromid is the
// member who sent it. The timestamp picks the envelope.
void ZRLiveHttpClient::rapRedEnvelop(const ZRRedEnvelopModel& envelope, const QString& scid, const QString& memberId,
                                     const Callbacks<RedEnvelopeOpening>& callbacks) {
    call(ApiRequest{.base = ApiRequest::Base::Pay,
                    .path = "/redPacket/api/open",
                    .fields = {{"toid", memberId},
                               {"memberid", memberId},
                               {"scid", scid},
                               {"giftid", envelope.gift.giftid},
                               {"fromid", envelope.gift.memberid},
                               {"timestamp", envelope.timestamp},
                               {"devicetype", "0"},
                               {"v", "2"}},
                    .seal = ApiRequest::Seal::RedPacket,
                    .withDeviceAddress = true},
         callbacks, [](const Envelope& reply) -> std::optional<RedEnvelopeOpening> {
             // Any object counts as an answer, and the status is not consulted. Coming too late is
             // thus a normal result with balance 0, not a failure.
             if (!reply.data.isObject())
                 return std::nullopt;
             return RedEnvelopeOpening::fromJson(reply.data);
         });
}

void ZRLiveHttpClient::buyRedEnvelop(const QString& giftId, const QString& fromId, const QString& scid, bool anchor,
                                     const Callbacks<RedEnvelopeBought>& callbacks) {
    // An empty gift id is sent as "0" so that the field is never blank. Unlike opening, buying
    // does not ask for the device address.
    call(ApiRequest{.base = ApiRequest::Base::Pay,
                    .path = "/redPacket/api/buy",
                    .fields = {{"giftid", giftId.isEmpty() ? QStringLiteral("0") : giftId},
                               {"fromid", fromId},
                               {"scid", scid},
                               {"anchor", anchor ? "1" : "0"}},
                    .seal = ApiRequest::Seal::Payment},
         callbacks, [](const Envelope& reply) -> std::optional<RedEnvelopeBought> {
             // A refusal that still says result 1 is no purchase.
             if (!accepted(reply))
                 return std::nullopt;
             return RedEnvelopeBought{.timestamp = reply.data["timestamp"].text(),
                                      .goldcoin = reply.data["walletinfo"]["goldcoin"].integer()};
         });
}

// A bullet comment is bought as a gift: one piece, with the text in the message field. The result
// is the buyer's new balance, which this path returns directly in the data, not under walletinfo
// as for envelopes.
void ZRLiveHttpClient::buyBullet(const QString& giftId, const QString& fromId, const QString& anchorId,
                                 const QString& scid, const QString& message, const Callbacks<qint64>& callbacks) {
    call(ApiRequest{.base = ApiRequest::Base::Pay,
                    .path = "/gift/api/buy_gift",
                    .fields = {{"toid", anchorId},
                               {"giftid", giftId},
                               {"fromid", fromId},
                               {"scid", scid},
                               {"amount", "1"},
                               {"message", message},
                               {"type", "1"},
                               {"devicetype", "0"}},
                    .seal = ApiRequest::Seal::Payment,
                    .withDeviceAddress = true},
         callbacks, [](const Envelope& reply) -> std::optional<qint64> {
             if (!accepted(reply))
                 return std::nullopt;
             return reply.data["goldcoin"].integer();
         });
}

// The position is sent as a whole number of milliseconds, so 90 seconds go out as "90000".
void ZRLiveHttpClient::getReplayInfoWithLiveID(const QString& scid, std::chrono::milliseconds ts,
                                               const Callbacks<QList<ReplayEvent>>& callbacks) {
    call(ApiRequest{.base = ApiRequest::Base::Playback,
                    .path = "/live/api/get_playback_event",
                    .fields = {{"scid", scid}, {"ts", QString::number(ts.count())}}},
         callbacks, [](const Envelope& reply) { return std::optional(reply.data["list"].listOf<ReplayEvent>()); });
}

void ZRLiveHttpClient::getCoupon(const QString& memberId, const QString& envelope, const QString& mobile,
                                 const Callbacks<CouponIssued>& callbacks) {
    call(ApiRequest{.base = ApiRequest::Base::Pay,
                    .path = "/redPacket/api/get_coupon",
                    .fields = {{"memberid", memberId}, {"timestamp", envelope}, {"mobile", mobile}},
                    .seal = ApiRequest::Seal::Payment},
         callbacks, [](const Envelope& reply) -> std::optional<CouponIssued> {
             // A yes without an expiry date is not taken as a coupon; amount and name may be
             // empty.
             if (!accepted(reply) || reply.data["expiry"].text().isEmpty())
                 return std::nullopt;
             return CouponIssued{.amount = reply.data["amount"].text(),
                                 .name = reply.data["name"].text(),
                                 .expiry = reply.data["expiry"].text()};
         });
}

// The initialisers must stay in the order in which the struct declares its members, or this does
// not compile.
StyledSystemMessage StyledSystemMessage::fromJson(const JsonView& json) {
    return {.preffix = json["preffix"].text(),
            .nickname = json["nickname"].text(),
            .message = json["message"].text(),
            .suffix = json["suffix"].text(),
            .bg_color = json["bg_color"].text(),
            .bg_alpha = json["bg_alpha"].text(),
            .message_color = json["message_color"].text(),
            .preffix_color = json["preffix_color"].text(),
            .sufifx_color = json["sufifx_color"].text(),
            .level = int(json["level"].integer())};
}
