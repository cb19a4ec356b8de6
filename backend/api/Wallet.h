#pragma once

#include "backend/api/Areas.h"
#include "backend/http/ApiServer.h"
#include "backend/store/Database.h"

#include <QJsonArray>

namespace backend {

/// Coins, the gift catalogues, purchases and red envelopes: wallet.sqlite.
///
/// Every move of coins is one transaction whose debit only happens while the balance covers it, so no balance goes
/// below zero however calls interleave; a packet of an envelope is taken by at most one member, and a member takes
/// at most one packet of an envelope.
class Wallet {
public:
    Wallet(const QString& folder, Areas& areas);

    void addRoutes(ApiServer& server);

    /// Makes the member's wallet, empty, unless it exists.
    void open(qint64 memberId);
    qint64 goldcoin(qint64 memberId);
    /// Coins the member has given away in gifts.
    qint64 given(qint64 memberId);
    /// Coins given to the member.
    qint64 received(qint64 memberId);
    void credit(qint64 memberId, qint64 coins);
    /// The wallet as its owner sees it.
    QJsonObject summary(qint64 memberId) { return walletInfo(memberId); }
    /// Rows of those who gave the member the most, most first, with `goldcoin` given.
    QJsonArray guards(qint64 memberId, qint64 limit, qint64 offset = 0, std::optional<qint64> viewer = {});

    /// A gift (or, for the bullet price, a bullet with the text) from the buyer to the receiver, in the live when
    /// `scid` names one, and its push to the live's room; answers the buyer's balance. Refuses as buy_gift does. A
    /// bullet is always one, whatever is asked.
    qint64 give(qint64 buyer, qint64 receiver, qint64 giftId, qint64 asked, QString scid, const QString& text = {});

    /// The live ended: what nobody took of its envelopes goes back to their senders, once.
    void returnUnclaimed(const QString& scid);
    /// Returns what envelopes of lives that ended while the process was down still hold; when the process starts.
    void settleEnvelopes();

    /// A catalogue entry; `catalogue` is "room" or "private". The item's fields are as the client reads them.
    void addGift(const QString& catalogue, const QJsonObject& item);
    bool hasGifts();
    /// A room catalogue's gift as its push carries it, without the sender; nothing for an unknown gift.
    std::optional<QJsonObject> giftPush(qint64 giftId);

    /// The demo pair's private key for signing payment orders, made at first start and readable by its owner alone.
    static QString orderKeyIn(const QString& folder) { return folder + "/alipay-private.pem"; }
    /// Its public half, beside it.
    static QString orderPublicKeyIn(const QString& folder) { return folder + "/alipay-public.pem"; }
    /// Members' coins, diamonds and cash in a wallet store checked against the records that moved them, and receipts
    /// against their orders: empty when all agree, else one line for each that does not. With `drained`, a receipt
    /// that was signed but never credited counts too.
    static QStringList audit(Database& db, bool drained);

private:
    /// The store, top-ups, exchanges and withdrawals (Payments.cpp).
    void openPayments();
    void addPaymentRoutes(ApiServer& server);
    QJsonObject signReceipt(const Call& call);
    QJsonObject receiveReceipt(const Call& call);
    QJsonObject exchangeGoldcoin(const Call& call);
    QJsonObject createOutpourOrder(const Call& call);
    QJsonObject exchangeHistory(const Call& call);
    /// Refuses a money call whose nonce was seen before or whose time lies outside the window (4009), and marks it
    /// seen otherwise; a captured body is thereby charged once.
    void once(const Call& call, qint64 member);
    /// Adds coins or diamonds, refusing (4001) a balance that would pass the ceiling. Only inside a transaction.
    void add(qint64 memberId, const char* column, qint64 amount);
    qint64 withdrawnToday(qint64 memberId);

    struct Gift {
        QJsonObject item;
        qint64 price = 0;
        int type = 0;
        int animationType = 0;
        int status = 0;
        qint64 packets = 0;
    };
    std::optional<Gift> gift(qint64 giftId);
    QJsonObject withUrls(QJsonObject item) const;
    QJsonArray catalogue(const QString& catalogue, bool shown);
    /// Takes the coins from the member's balance, or refuses (4008) when it does not cover them. Only inside a
    /// transaction.
    void debit(qint64 memberId, qint64 coins);
    qint64 ownMember(const Call& call, const char* field);
    QJsonObject walletInfo(qint64 memberId);

    QJsonObject buyGift(const Call& call);
    QJsonObject buyEnvelope(const Call& call);
    QJsonObject openEnvelope(const Call& call);
    /// A taxi coupon for a member who found an envelope emptied (Coupons.cpp).
    QJsonObject issueCoupon(const Call& call);

    Areas& areas_;
    const QString folder_;
    Database db_;
    QByteArray storeKey_;
};

} // namespace backend
