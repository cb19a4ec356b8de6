#include "backend/api/Areas.h"
#include "backend/api/Wallet.h"
#include "backend/http/Call.h"
#include "backend/http/Envelope.h"

#include <QRegularExpression>

namespace backend {

namespace {

// Every member who finds an envelope emptied may claim one coupon for it, sent to a mobile number.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS coupons (
    envelope INTEGER NOT NULL,
    member INTEGER NOT NULL,
    mobile TEXT NOT NULL,
    time INTEGER NOT NULL,
    UNIQUE(envelope, member)
);
)";

} // namespace

QJsonObject Wallet::issueCoupon(const Call& call) {
    const qint64 member = ownMember(call, "memberid");
    const QString mobile = call.required("mobile");
    static const QRegularExpression pattern(QStringLiteral("^((13[0-9])|(147)|(15[0-35-9])|(18[05-9]))[0-9]{8}$"));
    if (!pattern.match(mobile).hasMatch())
        throw Refusal{Result::BadField, QStringLiteral("手机号不正确")};
    const qint64 envelope = call.integer("timestamp", 0);
    if (!db_.prepare("SELECT 1 FROM envelopes WHERE id = ?1").bind(envelope).next())
        throw Refusal{Result::NotFound, QStringLiteral("红包不存在")};
    if (db_.number("SELECT count(*) FROM packets WHERE envelope = ?1 AND taker IS NULL", envelope) > 0)
        throw Refusal{Result::BadField, QStringLiteral("红包还没有抢完")};
    if (db_.prepare("SELECT 1 FROM packets WHERE envelope = ?1 AND taker = ?2").bind(envelope, member).next())
        throw Refusal{Result::BadField, QStringLiteral("你已经抢到红包了")};
    db_.exec(kSchema);
    // One coupon for each member and envelope: a second claim is refused, not answered as if it were new.
    db_.prepare("INSERT OR IGNORE INTO coupons (envelope, member, mobile, time) VALUES (?1, ?2, ?3, ?4)")
        .bind(envelope, member, mobile, nowSeconds())
        .run();
    if (db_.changes() == 0)
        throw Refusal{Result::AlreadyDone, QStringLiteral("你已经领过优惠券了")};
    QJsonObject reply = success(QJsonObject{
        {"amount", QStringLiteral("6元")}, {"name", QStringLiteral("滴滴打车券")}, {"expiry", "2016-06-06"}});
    reply.insert("status", 1);
    return reply;
}

} // namespace backend
