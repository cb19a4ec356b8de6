/*
 * Keeps members' coins and diamonds in wallet.sqlite and answers the requests that show them,
 * spend them on gifts or share them out in red envelopes. A request first settles whose wallet it
 * uses and opens it, then the gift or envelope is checked against the stored catalogue, and a
 * single database transaction moves the coins and records why. The room and the live's event list
 * are told after that transaction, so viewers hear of what has been paid. Checks that fail leave
 * by a thrown Refusal. Envelope coins wait in packet rows until a member takes them or the live's
 * unclaimed rest goes back to the sender.
 */
#include "backend/api/Wallet.h"

#include "backend/api/Accounts.h"
#include "backend/api/Comments.h"
#include "backend/api/Lives.h"
#include "backend/api/Social.h"
#include "backend/room/RoomServer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace backend {

namespace {

// Upper bound on the amount in one gift purchase; a bullet never reaches it, as its amount is
// forced to 1.
constexpr qint64 kMaxAmount = 9999;

// Compared with the `type` number inside the stored catalogue items, so changing a value here
// changes the meaning of items already in the database.
enum GiftType { Ordinary = 0, BulletPrice = 1, AnchorEnvelope = 2 };
// An Ordinary item with this `animationtype` is an envelope for viewers to send: give() refuses it
// and buyEnvelope() requires it, so it cannot be paid for without packets being made.
constexpr int kEnvelopeAnimation = 6;
// Items with this status fill a catalogue's `list`; those with any other status count as hidden.
constexpr int kOnSale = 1;
// The status an anchor's envelope must have. As it differs from kOnSale, such an item reaches
// clients through `nodisplay`.
constexpr int kNotShown = 2;

// The CHECKs stop a balance from going below zero even if a caller forgets to test it.
// `envelopes.returned` stays NULL until the envelope is settled, and 0 means settled with nothing
// left. UNIQUE (envelope, taker) allows a member one packet per envelope, while SQLite treats
// NULLs as distinct, so any number of packets can still be without a taker.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS wallets (
    member INTEGER PRIMARY KEY,
    goldcoin INTEGER NOT NULL DEFAULT 0 CHECK (goldcoin >= 0),
    diamond INTEGER NOT NULL DEFAULT 0 CHECK (diamond >= 0),
    given INTEGER NOT NULL DEFAULT 0,
    received INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS gifts (
    giftid INTEGER PRIMARY KEY,
    catalogue TEXT NOT NULL,
    item TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS purchases (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    member INTEGER NOT NULL,
    receiver INTEGER NOT NULL,
    scid TEXT NOT NULL,
    giftid INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    coins INTEGER NOT NULL,
    message TEXT NOT NULL,
    time INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS envelopes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sender INTEGER NOT NULL,
    scid TEXT NOT NULL,
    giftid INTEGER NOT NULL,
    coins INTEGER NOT NULL,
    packets INTEGER NOT NULL,
    time INTEGER NOT NULL,
    returned INTEGER
);
CREATE TABLE IF NOT EXISTS orders (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    member INTEGER NOT NULL,
    productid TEXT NOT NULL,
    goldcoin INTEGER NOT NULL,
    price INTEGER NOT NULL,
    paid INTEGER NOT NULL DEFAULT 0,
    transaction_id TEXT,
    time INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS withdrawals (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    member INTEGER NOT NULL,
    money INTEGER NOT NULL,
    diamond INTEGER NOT NULL,
    account TEXT NOT NULL,
    time INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS packets (
    envelope INTEGER NOT NULL REFERENCES envelopes(id),
    seq INTEGER NOT NULL,
    coins INTEGER NOT NULL CHECK (coins > 0),
    taker INTEGER,
    taken INTEGER,
    PRIMARY KEY (envelope, seq),
    UNIQUE (envelope, taker)
);
)";

/// Splits the coins into packets of at least one coin each, at random, as red envelopes do.
QList<qint64> split(qint64 coins, qint64 packets) {
    // Needs 1 <= packets <= coins, which buyEnvelope() ensures by clamping. For 10 coins in 3
    // packets the first draw is 1 to min(8, 6) = 6; if it gives 4, the second is 1 to min(5, 6) =
    // 5; if that gives 5, the last packet gets the remaining 1.
    QList<qint64> parts;
    qint64 left = coins;
    for (qint64 i = packets; i > 1; --i) {
        // Up to twice the mean of what is left, keeping one coin for each packet after this one.
        const qint64 most = std::max<qint64>(1, std::min(left - (i - 1), 2 * left / i));
        // bounded() excludes its upper limit, so the added 1 turns 0..most-1 into 1..most and no
        // packet is empty.
        const qint64 part = 1 + static_cast<qint64>(QRandomGenerator::global()->bounded(static_cast<quint64>(most)));
        // Taking at most left - (i - 1) keeps at least as many coins as there are packets to come,
        // which each later pass relies on.
        parts.append(std::min(part, left - (i - 1)));
        left -= parts.last();
    }
    // The last packet takes the remainder instead of a draw, so the parts add up to exactly the
    // coins paid.
    parts.append(left);
    return parts;
}

/// A catalogue's version: it changes whenever an item does, so that clients holding the old one fetch it again. The
/// file addresses are left out, as they carry this run's port.
qint64 catalogueVersion(const QJsonObject& data) {
    // The digest depends on the order of the items, so the version is stable only because
    // catalogue() sorts them by giftid. A reply without `nodisplay` is hashed as if that list were
    // empty.
    QJsonObject items = data;
    for (const char* list : {"list", "nodisplay"}) {
        QJsonArray kept;
        for (const auto& item : data.value(list).toArray()) {
            QJsonObject fields = item.toObject();
            fields.remove("cover");
            fields.remove("fileurl");
            kept.append(fields);
        }
        items.insert(list, kept);
    }
    const QByteArray digest =
        QCryptographicHash::hash(QJsonDocument(items).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256);
    // The bytes go through quint8 because char may be signed and would smear its sign over the
    // higher bits. The mask clears the top bit so that the version fits a signed 32-bit integer:
    // bytes ff 00 00 01 give 0x7f000001.
    const quint32 bits = (static_cast<quint32>(static_cast<quint8>(digest[0])) << 24 |
                          static_cast<quint32>(static_cast<quint8>(digest[1])) << 16 |
                          static_cast<quint32>(static_cast<quint8>(digest[2])) << 8 | static_cast<quint8>(digest[3])) &
                         0x7fffffff;
    // Zero is replaced, so a version always lies between 1 and 2147483647.
    return bits == 0 ? 1 : bits;
}

} // namespace

Wallet::Wallet(const QString& folder, Areas& areas) : areas_(areas), folder_(folder), db_(folder + "/wallet.sqlite") {
    // IF NOT EXISTS leaves an older envelopes table as it is, so a new column needs its own step
    // after this. In a fresh file the column is already there, and adding it again would be an
    // error.
    db_.exec(kSchema);
    // Stores made before unclaimed coins went back to the sender gain the column, with nothing returned yet.
    if (db_.number("SELECT count(*) FROM pragma_table_info('envelopes') WHERE name = 'returned'") == 0)
        db_.exec("ALTER TABLE envelopes ADD COLUMN returned INTEGER");
    openPayments();
}

// Gives the sender of each unsettled envelope in the live the coins nobody took. If packets of 4,
// 5 and 1 were made and the 4 was taken, he gets 6 back and `given` drops by 6, leaving the 4 that
// really went to others. The packets keep their empty taker; it is the envelope's `returned` that
// stops openEnvelope() from handing them out.
void Wallet::returnUnclaimed(const QString& scid) {
    QList<std::pair<qint64, qint64>> returned;
    db_.transaction([&] {
        Statement pending = db_.prepare("SELECT id, sender FROM envelopes WHERE scid = ?1 AND returned IS NULL");
        pending.bind(scid);
        // The rows are collected first because the loop below updates the same table the query
        // reads.
        QList<std::pair<qint64, qint64>> envelopes;
        while (pending.next())
            envelopes.append({pending.integer(0), pending.integer(1)});
        for (const auto& [envelope, sender] : envelopes) {
            // sum() over no rows is NULL, so a fully taken envelope needs the coalesce to count as
            // 0. It is still marked as returned, which keeps it out of later searches.
            const qint64 left = db_.number(
                "SELECT coalesce(sum(coins), 0) FROM packets WHERE envelope = ?1 AND taker IS NULL", envelope);
            // Marked in the same transaction as the credit, so that a second call (or one after a restart) finds
            // nothing left to return.
            db_.prepare("UPDATE envelopes SET returned = ?2 WHERE id = ?1").bind(envelope, left).run();
            db_.prepare("UPDATE wallets SET goldcoin = goldcoin + ?2, given = given - ?2 WHERE member = ?1")
                .bind(sender, left)
                .run();
            if (left > 0)
                returned.append({sender, left});
        }
    });
    // Told once the coins are back, as the return itself happens once.
    if (areas_.comments)
        for (const auto& [sender, coins] : returned)
            areas_.comments->notify(sender, "refund",
                                    QStringLiteral("你发的红包还有%1金币没有被领取，已退回你的账户。").arg(coins),
                                    QStringLiteral(R"({"t":5,"d":"%1"})").arg(scid));
}

// Settles envelopes left over from lives that are not running; without a lives area, every live
// counts as ended. The ids are read to the end before any refund, since returnUnclaimed() writes
// to the table being queried.
void Wallet::settleEnvelopes() {
    Statement query = db_.prepare("SELECT DISTINCT scid FROM envelopes WHERE returned IS NULL");
    QStringList scids;
    while (query.next())
        scids.append(query.text(0));
    for (const QString& scid : scids)
        if (!areas_.lives || !areas_.lives->isRunning(scid))
            returnUnclaimed(scid);
}

// Can be repeated freely: an existing wallet keeps its balances. It has to come before the UPDATEs
// on wallets, which would match no row and change nothing for a member without one.
void Wallet::open(qint64 memberId) {
    db_.prepare("INSERT OR IGNORE INTO wallets (member) VALUES (?1)").bind(memberId).run();
}

qint64 Wallet::goldcoin(qint64 memberId) {
    return db_.number("SELECT goldcoin FROM wallets WHERE member = ?1", memberId);
}

qint64 Wallet::given(qint64 memberId) {
    return db_.number("SELECT given FROM wallets WHERE member = ?1", memberId);
}

qint64 Wallet::received(qint64 memberId) {
    return db_.number("SELECT received FROM wallets WHERE member = ?1", memberId);
}

// The wallet row, the coins and the record in grants are written in one transaction, so that
// balance and record stay in step.
void Wallet::credit(qint64 memberId, qint64 coins) {
    db_.transaction([&] {
        open(memberId);
        add(memberId, "goldcoin", coins);
        db_.prepare("INSERT INTO grants (member, goldcoin, time) VALUES (?1, ?2, ?3)")
            .bind(memberId, coins, nowSeconds())
            .run();
    });
}

// An item with a known giftid replaces the old one, even if that was in another catalogue. The
// giftid must be a JSON number: toInteger() yields 0 for a string, and such items would overwrite
// one another under id 0.
void Wallet::addGift(const QString& catalogue, const QJsonObject& item) {
    db_.prepare("INSERT OR REPLACE INTO gifts (giftid, catalogue, item) VALUES (?1, ?2, ?3)")
        .bind(item.value("giftid").toInteger(), catalogue,
              QString::fromUtf8(QJsonDocument(item).toJson(QJsonDocument::Compact)))
        .run();
}

bool Wallet::hasGifts() {
    return db_.prepare("SELECT 1 FROM gifts LIMIT 1").next();
}

// Price, type and status live inside the stored JSON, not in columns. A missing field reads as 0,
// which makes an item Ordinary and not on sale, so an incomplete item is not sold by accident.
std::optional<Wallet::Gift> Wallet::gift(qint64 giftId) {
    Statement query = db_.prepare("SELECT item FROM gifts WHERE giftid = ?1");
    if (!query.bind(giftId).next())
        return std::nullopt;
    Gift gift;
    gift.item = QJsonDocument::fromJson(query.text(0).toUtf8()).object();
    gift.price = gift.item.value("goldcoin").toInteger();
    gift.type = gift.item.value("type").toInt();
    gift.animationType = gift.item.value("animationtype").toInt();
    gift.status = gift.item.value("status").toInt();
    // An item that names no count makes an envelope of a single packet.
    gift.packets = gift.item.value("count").toInteger(1);
    return gift;
}

// Has the same shape as the event give() sends for a purchase, with giftid as a string, but
// without a sender. An unknown id gives nullopt.
std::optional<QJsonObject> Wallet::giftPush(qint64 giftId) {
    const std::optional<Gift> found = gift(giftId);
    if (!found)
        return std::nullopt;
    QJsonObject push = withUrls(found->item);
    push.insert("giftid", QString::number(giftId));
    push.insert("amount", 1);
    return push;
}

// Works on its own copy and is applied when an item is sent, never before it is stored: full
// addresses hold the port of the current run and would be stale after a restart.
QJsonObject Wallet::withUrls(QJsonObject item) const {
    // A pack that the demo media has not written (yet) is left out rather than promised.
    const QString pack = item.value("fileurl").toString();
    // mid(6) keeps the second slash, so "/files/a.zip" becomes filesFolder + "/a.zip".
    if (pack.startsWith("/files/") && !QFile::exists(areas_.filesFolder + pack.mid(6)))
        item.remove("fileurl");
    for (const char* key : {"cover", "fileurl"})
        if (item.contains(key))
            item.insert(key, areas_.url(item.value(key).toString()));
    return item;
}

// With `shown` false this returns items of every status other than kOnSale, not just kNotShown.
// The fixed order matters to catalogueVersion().
QJsonArray Wallet::catalogue(const QString& catalogue, bool shown) {
    Statement query = db_.prepare("SELECT item FROM gifts WHERE catalogue = ?1 ORDER BY giftid");
    query.bind(catalogue);
    QJsonArray items;
    while (query.next()) {
        const QJsonObject item = QJsonDocument::fromJson(query.text(0).toUtf8()).object();
        if ((item.value("status").toInt() == kOnSale) == shown)
            items.append(withUrls(item));
    }
    return items;
}

// Moves coins out of a wallet and counts them as given, or throws. Inside the transactions here it
// is called first, so a refusal comes before any other write.
void Wallet::debit(qint64 memberId, qint64 coins) {
    // A negative amount would pass the balance test below and add coins.
    if (coins < 0)
        throw Refusal{Result::BadField, QStringLiteral("金额不正确")};
    // Balance test and subtraction are one statement, so nothing can spend the coins in between.
    // With 50 coins and a price of 80 no row matches, changes() is 0 and the purchase is refused;
    // a missing wallet ends the same way.
    db_.prepare("UPDATE wallets SET goldcoin = goldcoin - ?2, given = given + ?2 WHERE member = ?1 AND goldcoin >= ?2")
        .bind(memberId, coins)
        .run();
    if (db_.changes() == 0)
        throw Refusal{Result::NotEnoughCoins, QStringLiteral("余额不足,请充值!")};
}

// The member always comes from the session; the field in the request may be absent, but if present
// it must name the same member. Opening the wallet here is what lets the handlers update it
// without checking that it exists.
qint64 Wallet::ownMember(const Call& call, const char* field) {
    const qint64 member = call.memberId();
    if (call.has(field) && call.integer(field, 0) != member)
        throw Refusal{Result::Session, QStringLiteral("登录已失效，请重新登录")};
    open(member);
    return member;
}

// Ranks givers by the coins of all their purchases for this member. Envelopes do not count, as
// they are not written to purchases. Equal sums are ordered by member id, so that a giver does not
// jump between pages.
QJsonArray Wallet::guards(qint64 memberId, qint64 limit, qint64 offset, std::optional<qint64> viewer) {
    Statement query = db_.prepare("SELECT member, sum(coins) AS given FROM purchases WHERE receiver = ?1 "
                                  "GROUP BY member ORDER BY given DESC, member LIMIT ?2 OFFSET ?3");
    query.bind(memberId, limit, offset);
    QList<std::pair<qint64, qint64>> givers;
    while (query.next())
        givers.append({query.integer(0), query.integer(1)});
    QJsonArray rows;
    for (const auto& [giver, coins] : givers) {
        QJsonObject row = areas_.social->row(giver, viewer);
        row.insert("goldcoin", coins);
        rows.append(row);
    }
    return rows;
}

// The handlers capture `this`, so the wallet must live as long as the server can call them.
void Wallet::addRoutes(ApiServer& server) {
    server.route("/wallet/api/get_simple_wallet", Seal::Pay,
                 [this](const Call& call) { return success(walletInfo(ownMember(call, "memberid"))); });
    // A replay's badge shows its anchor's coins to every viewer, as the guard list does: any signed-in member may
    // ask for any member's, and the reply holds nothing else of his wallet.
    server.route("/wallet/api/get_replay_wallet", Seal::Pay, [this](const Call& call) {
        call.memberId();
        return success(QJsonObject{{"giftgetgoldcoin", received(call.memberNamed("memberid"))}});
    });
    // Builds a handler for one catalogue. The inner lambda copies its captures, as it outlives
    // this local one, but `name` is copied as a pointer and so must be a string literal. The
    // version is computed before it is inserted, and thus covers the lists alone.
    const auto catalogueReply = [this](const char* name, bool withHidden) {
        return [this, name, withHidden](const Call&) {
            QJsonObject data{{"list", catalogue(name, true)}};
            if (withHidden)
                data.insert("nodisplay", catalogue(name, false));
            data.insert("giftVersion", catalogueVersion(data));
            return success(data);
        };
    };
    // The room also gets the hidden items, among them the envelopes that only an anchor can send.
    server.route("/gift/api/get_gift_list", Seal::Pay, catalogueReply("room", true));
    server.route("/gift/api/get_gift_list_privately", Seal::Pay, catalogueReply("private", false));
    server.route("/gift/api/buy_gift", Seal::Pay, [this](const Call& call) { return buyGift(call); });
    server.route("/redPacket/api/buy", Seal::Pay, [this](const Call& call) { return buyEnvelope(call); });
    server.route("/redPacket/api/open", Seal::RedPacket, [this](const Call& call) { return openEnvelope(call); });
    server.route("/redPacket/api/get_coupon", Seal::Pay, [this](const Call& call) { return issueCoupon(call); });
    addPaymentRoutes(server);
    server.route("/member/api/get_rank_members", Seal::None, [this](const Call& call) {
        const qint64 page = call.page();
        const qint64 limit = call.pageSize("limit", 30);
        const qint64 total = db_.number("SELECT count(*) FROM wallets WHERE received > 0");
        if (total == 0)
            throw Refusal{Result::EmptyList, QStringLiteral("暂无排行")};
        Statement query = db_.prepare("SELECT member, received FROM wallets WHERE received > 0 "
                                      "ORDER BY received DESC, member LIMIT ?1 OFFSET ?2");
        // Pages count from 1: with a limit of 30, page 2 skips the first 30 rows.
        query.bind(limit, (page - 1) * limit);
        QList<std::pair<qint64, qint64>> ranked;
        while (query.next())
            ranked.append({query.integer(0), query.integer(1)});
        QJsonArray rows;
        for (const auto& [member, coins] : ranked) {
            QJsonObject row = areas_.social->row(member, call.member);
            areas_.social->describe(row, member, call.member);
            areas_.lives->addShowcase(row, member);
            row.insert("goldcoins", coins);
            rows.append(row);
        }
        return success(pagedList(rows, page, total, {{"limit", limit}}));
    });
    // The guards of a member are those who gave them the most.
    server.route("/member/api/get_watch_members", Seal::None, [this](const Call& call) {
        constexpr qint64 kLimit = 20;
        const qint64 member = call.memberNamed("memberid");
        const qint64 page = call.page();
        Statement sums = db_.prepare("SELECT count(DISTINCT member), coalesce(sum(coins), 0) FROM purchases "
                                     "WHERE receiver = ?1");
        // An aggregate without GROUP BY yields one row even when nothing matches, so the result of
        // next() needs no test; the count of 0 is handled below.
        sums.bind(member).next();
        const qint64 total = sums.integer(0);
        if (total == 0)
            throw Refusal{Result::EmptyList, QStringLiteral("还没有守护")};
        const QJsonArray rows = guards(member, kLimit, (page - 1) * kLimit, call.member);
        // `allgoldcoin` is the sum over all givers, not just those on this page.
        return success(pagedList(rows, page, total, {{"allgoldcoin", sums.integer(1)}}));
    });
}

// Answers with the coins the buyer has left; `status` is set both in the data and on the reply
// itself.
QJsonObject Wallet::buyGift(const Call& call) {
    const qint64 buyer = ownMember(call, "fromid");
    once(call, buyer);
    const qint64 left = give(buyer, call.integer("toid", 0), call.integer("giftid", 0), call.integer("amount", 1),
                             call.text("scid"), call.text("message"));
    QJsonObject reply = success(QJsonObject{{"goldcoin", left}, {"status", 1}});
    reply.insert("status", 1);
    return reply;
}

// Sells an ordinary gift or a bullet and returns the buyer's new balance. All checks come before
// any coins move. `scid` is taken by value because it is normalised below.
qint64 Wallet::give(qint64 buyer, qint64 receiver, qint64 giftId, qint64 asked, QString scid, const QString& text) {
    open(buyer);
    const std::optional<Gift> gift = this->gift(giftId);
    const QString message = text.trimmed().left(100);
    // A bullet is a paid message, so it needs text, has no amount of its own and is sold whatever
    // its status.
    const bool isBullet = gift && gift->type == BulletPrice;
    // Apart from bullets, this lets through ordinary items on sale that are not envelopes. Anchor
    // envelopes fail on their type and viewers' envelopes on their animation.
    if (!gift ||
        !(isBullet || (gift->type == Ordinary && gift->status == kOnSale && gift->animationType != kEnvelopeAnimation)))
        throw Refusal{Result::NotFound, QStringLiteral("礼物不存在")};
    if (isBullet && message.isEmpty())
        throw Refusal{Result::BadField, QStringLiteral("弹幕内容不能为空")};
    // Without the first test a member could raise his own diamonds and his place in the ranking by
    // giving to himself.
    if (receiver == buyer || !areas_.accounts->exists(receiver))
        throw Refusal{Result::NoSuchMember, QStringLiteral("用户不存在")};
    const qint64 amount = isBullet ? 1 : asked;
    if (amount < 1 || amount > kMaxAmount)
        throw Refusal{Result::BadField, QStringLiteral("参数amount不正确")};
    // A room gift goes to the live's anchor; a private-chat gift carries no live ("0" or nothing).
    if (scid == "0")
        scid.clear();
    // An unknown live is refused here too, since an empty optional differs from every receiver.
    if (!scid.isEmpty() && areas_.lives->anchorOf(scid) != receiver)
        throw Refusal{Result::BadField, QStringLiteral("直播不存在")};

    qint64 coins = 0;
    // The builtin returns true when the product does not fit in 64 bits, so a wrapped total is
    // never charged. A price of 100 and an amount of 3 give 300 coins.
    if (gift->price < 0 || __builtin_mul_overflow(gift->price, amount, &coins))
        throw Refusal{Result::BadField, QStringLiteral("参数amount不正确")};
    // The receiver gets one diamond for each coin: a gift of 300 coins takes 300 from the buyer
    // and adds 300 to both `diamond` and `received`.
    db_.transaction([&] {
        debit(buyer, coins);
        open(receiver);
        add(receiver, "diamond", coins);
        // `received` is the running total behind the ranking and the replay badge, kept apart from
        // the diamond balance.
        db_.prepare("UPDATE wallets SET received = received + ?2 WHERE member = ?1").bind(receiver, coins).run();
        db_.prepare("INSERT INTO purchases (member, receiver, scid, giftid, amount, coins, message, time) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
            .bind(buyer, receiver, scid, gift->item.value("giftid").toInteger(), amount, coins, message, nowSeconds())
            .run();
    });

    // A private-chat gift ends here, with no live to tell. For the others the income returned by
    // addIncome() goes out with the push.
    if (!scid.isEmpty()) {
        const qint64 income = areas_.lives->addIncome(scid, buyer, coins);
        const QJsonObject sender = areas_.accounts->row(buyer);
        if (isBullet) {
            areas_.room->pushBullet(scid, buyer, message, income);
            areas_.lives->addEvent(scid, "bullet",
                                   QJsonObject{{"memberid", sender.value("memberid")},
                                               {"nickname", sender.value("nickname")},
                                               {"avatar", areas_.url(sender.value("avatar").toString())},
                                               {"content", message}});
        } else {
            QJsonObject event = withUrls(gift->item);
            for (const char* key : {"memberid", "nickname", "level", "ytypevt"})
                event.insert(key, sender.value(key));
            event.insert("avatar", areas_.url(sender.value("avatar").toString()));
            event.insert("amount", amount);
            event.insert("message", message);
            // Replaces the numeric giftid of the stored item with a string, as in the other
            // pushes.
            event.insert("giftid", QString::number(gift->item.value("giftid").toInteger()));
            areas_.room->pushGift(scid, event, income);
            areas_.lives->addEvent(scid, "gift", event);
        }
    }
    return goldcoin(buyer);
}

// Takes the whole price from the sender at once and stores the shares as packets, to be handed out
// by openEnvelope().
QJsonObject Wallet::buyEnvelope(const Call& call) {
    const qint64 sender = ownMember(call, "fromid");
    once(call, sender);
    const QString scid = call.required("scid");
    const std::optional<Gift> gift = this->gift(call.integer("giftid", 0));
    const bool byAnchor = call.integer("anchor", 0) == 1;
    // The two kinds do not overlap: with `anchor` set to 1 the item must be a hidden anchor
    // envelope, otherwise an ordinary item on sale with the envelope animation.
    const bool isEnvelope = gift && (byAnchor ? gift->type == AnchorEnvelope && gift->status == kNotShown
                                              : gift->type == Ordinary && gift->status == kOnSale &&
                                                    gift->animationType == kEnvelopeAnimation);
    if (!isEnvelope)
        throw Refusal{Result::NotFound, QStringLiteral("红包不存在")};
    const std::optional<qint64> anchor = areas_.lives->anchorOf(scid);
    if (!anchor || !areas_.lives->isRunning(scid))
        throw Refusal{Result::BadField, QStringLiteral("直播已结束")};
    // Refuses both mismatches: a viewer asking for the anchor's kind, and the anchor asking for
    // the viewers' kind in his own live.
    if (byAnchor != (*anchor == sender))
        throw Refusal{Result::BadField, QStringLiteral("只有主播可以发这个红包")};
    const qint64 coins = gift->price;
    // An envelope without coins has nothing to share out.
    if (coins < 1)
        throw Refusal{Result::NotFound, QStringLiteral("红包不存在")};
    // There cannot be more packets than coins, as each holds at least one: a count of 20 with 5
    // coins makes 5 packets. A count below 1 becomes 1. The check above keeps the clamp's upper
    // bound from falling under its lower one.
    const qint64 packets = std::clamp<qint64>(gift->packets, 1, coins);

    const qint64 envelope = db_.transaction([&] {
        debit(sender, coins);
        db_.prepare(
               "INSERT INTO envelopes (sender, scid, giftid, coins, packets, time) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
            .bind(sender, scid, gift->item.value("giftid").toInteger(), coins, packets, nowSeconds())
            .run();
        // Must be read before the packets are inserted, as each of those inserts changes the last
        // row id.
        const qint64 id = db_.lastInsertId();
        qint64 seq = 0;
        for (const qint64 part : split(coins, packets))
            db_.prepare("INSERT INTO packets (envelope, seq, coins) VALUES (?1, ?2, ?3)").bind(id, ++seq, part).run();
        return id;
    });

    // Zero coins are passed because an envelope's coins go to those who open it, not to the
    // anchor.
    const qint64 income = areas_.lives->addIncome(scid, sender, 0);
    const QJsonObject from = areas_.accounts->row(sender);
    QJsonObject push = withUrls(gift->item);
    push.insert("giftid", QString::number(gift->item.value("giftid").toInteger()));
    push.insert("memberid", from.value("memberid"));
    push.insert("nickname", from.value("nickname"));
    push.insert("avatar", areas_.url(from.value("avatar").toString()));
    push.insert("ytypevt", from.value("ytypevt"));
    push.insert("level", from.value("level"));
    // Despite its name, `timestamp` carries the envelope's id; the client sends it back under the
    // same name and openEnvelope() looks it up.
    push.insert("timestamp", QString::number(envelope));
    // Overrides the catalogue's count with the number of packets really made, which may be
    // smaller.
    push.insert("count", packets);
    push.insert("packetGoldCoin", coins);
    areas_.room->pushEnvelope(scid, push, income);
    areas_.lives->addEvent(scid, "envelope", push);

    QJsonObject reply =
        success(QJsonObject{{"walletinfo", walletInfo(sender)}, {"timestamp", QString::number(envelope)}});
    reply.insert("status", 1);
    return reply;
}

// Hands out packets in the order they were made; the chance lies in how split() sized them. A
// balance of 0 in the reply means the member got nothing because the packets are gone or were
// returned.
QJsonObject Wallet::openEnvelope(const Call& call) {
    const qint64 member = ownMember(call, "memberid");
    if (call.has("toid") && call.integer("toid", 0) != member)
        throw Refusal{Result::Session, QStringLiteral("登录已失效，请重新登录")};
    const qint64 envelope = call.integer("timestamp", 0);
    Statement found = db_.prepare("SELECT sender, scid FROM envelopes WHERE id = ?1");
    // The row must have been found before its sender can be read, so the order of these tests
    // matters.
    if (!found.bind(envelope).next() || (call.has("fromid") && call.integer("fromid", 0) != found.integer(0)))
        throw Refusal{Result::NotFound, QStringLiteral("红包不存在")};

    // A member's second open changes nothing and answers what the first one got.
    const qint64 balance = db_.transaction([&] {
        Statement mine = db_.prepare("SELECT coins FROM packets WHERE envelope = ?1 AND taker = ?2");
        // Looked up in the same transaction that takes a packet, so repeated requests cannot take
        // two; UNIQUE (envelope, taker) backs this up.
        if (mine.bind(envelope, member).next())
            return mine.integer(0);
        // What was returned to the sender is no longer there to take.
        Statement next = db_.prepare("SELECT seq, coins FROM packets WHERE envelope = ?1 AND taker IS NULL "
                                     "AND (SELECT returned FROM envelopes WHERE id = ?1) IS NULL ORDER BY seq LIMIT 1");
        if (!next.bind(envelope).next())
            return qint64{0};
        const qint64 seq = next.integer(0);
        const qint64 coins = next.integer(1);
        db_.prepare("UPDATE packets SET taker = ?3, taken = ?4 WHERE envelope = ?1 AND seq = ?2")
            .bind(envelope, seq, member, nowSeconds())
            .run();
        // ownMember() has opened this wallet, so the row exists. `received` is left alone: coins
        // from envelopes do not lift a member in the ranking.
        db_.prepare("UPDATE wallets SET goldcoin = goldcoin + ?2 WHERE member = ?1").bind(member, coins).run();
        return coins;
    });

    // Uses the same condition as the taking above, so a settled envelope reports 0 left even
    // though its packets still have no taker.
    const qint64 leftCount = db_.number("SELECT count(*) FROM packets WHERE envelope = ?1 AND taker IS NULL "
                                        "AND (SELECT returned FROM envelopes WHERE id = ?1) IS NULL",
                                        envelope);
    // The lucky list comes best first.
    Statement takers = db_.prepare("SELECT taker, coins FROM packets WHERE envelope = ?1 AND taker IS NOT NULL "
                                   "ORDER BY coins DESC, taken, seq");
    // Equal shares are listed by the time they were taken, then by packet number, which decides
    // between takes in the same second.
    takers.bind(envelope);
    QJsonArray lucky;
    while (takers.next()) {
        const QJsonObject taker = areas_.accounts->row(takers.integer(0));
        lucky.append(QJsonObject{{"money", takers.integer(1)},
                                 {"info", QJsonObject{{"memberid", taker.value("memberid")},
                                                      {"avatar", areas_.url(taker.value("avatar").toString())},
                                                      {"nickname", taker.value("nickname")},
                                                      {"ytypevt", taker.value("ytypevt")}}}});
    }
    return success(QJsonObject{
        {"balance", balance}, {"leftcount", leftCount}, {"walletinfo", walletInfo(member)}, {"luckylist", lucky}});
}

} // namespace backend
