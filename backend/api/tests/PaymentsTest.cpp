/*
 * Drives a backend's money calls over HTTP and checks that balances move by exactly the expected
 * amount. Coins enter through an order, a store payment that yields a receipt, and the upload of
 * that receipt; gifts turn the viewer's coins into the anchor's diamonds, which are then exchanged
 * or withdrawn. The helpers follow that order, since an upload needs both the order id and its
 * receipt. Text message codes are picked out of the log by a message handler that shares two
 * globals with the fixture. Each test ends by auditing the wallet store.
 */
#include "backend/api/Wallet.h"
#include "backend/api/tests/BackendTest.h"
#include "backend/store/Database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

using backend::Seal;

namespace {

// Codes logged since code() last cleared the list, oldest first. Global because a Qt message
// handler is a plain function and cannot reach the fixture.
QStringList loggedCodes;
QtMessageHandler previousHandler = nullptr;

// Copies the digits of a message that ends in a code, then passes every message on so that normal
// logging continues. A message ending in "code 4821" adds "4821"; one with more text after the
// digits adds nothing, as the pattern is anchored at the end.
void keepCodes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    static const QRegularExpression code(QStringLiteral("code ([0-9]+)$"));
    if (const auto match = code.match(message); match.hasMatch())
        loggedCodes.append(match.captured(1));
    previousHandler(type, context, message);
}

// The text is the gift's id; its price is a separate number that happens to be equal, and the
// balance checks below count on it.
const QString kClap = "2"; // 2 coins

class PaymentsTest : public BackendTest {
public:
    // Without this the next fixture would get keepCodes back as the previous handler, and the
    // first message logged would make it call itself without end.
    ~PaymentsTest() override { qInstallMessageHandler(previousHandler); }

protected:
    PaymentsTest() {
        previousHandler = qInstallMessageHandler(keepCodes);
        anchor = signIn("13800000001");
        viewer = signIn("13800000005");
    }

    static QString id(const Session& session) { return QString::number(session.member); }

    QString order(const Session& buyer, const QString& product = "chengyutai.coins.60") {
        return dataOf(client->post("/inpour/api/create_inpour_order",
                                   {{"memberid", id(buyer)}, {"paytype", "3"}, {"productid", product}}, Seal::Pay,
                                   buyer))
            .value("orderid")
            .toString();
    }

    // Returns the whole reply rather than its data, so that a test can read the result code of a
    // refused payment.
    QJsonObject pay(const Session& buyer, const QString& orderid, const QString& transaction,
                    const QString& product = "chengyutai.coins.60") {
        return client->post("/store/api/pay",
                            {{"productid", product}, {"orderid", orderid}, {"transactionid", transaction}}, Seal::Pay,
                            buyer);
    }

    // Makes up a new transaction for every call. The store refuses a second transaction for a paid
    // order, so call this once per order and keep the receipt.
    QString receiptFor(const Session& buyer, const QString& orderid) {
        return dataOf(pay(buyer, orderid, QUuid::createUuid().toString(QUuid::WithoutBraces)))
            .value("receipt")
            .toString();
    }

    QJsonObject upload(const Session& uploader, const QString& orderid, const QString& receipt,
                       const QString& product = "chengyutai.coins.60") {
        wire::Fields fields{{"transaction", product}, {"receipt", receipt}, {"orderid", orderid}, {"paytype", "3"}};
        // A default Session has member 0 and sends no memberid, which is how a test uploads with
        // no one signed in.
        if (uploader.member)
            fields["memberid"] = id(uploader);
        return client->post("/third/api/receive", fields, Seal::Pay, uploader);
    }

    QJsonObject wallet(const Session& session) {
        return dataOf(client->post("/wallet/api/get_simple_wallet", {{"memberid", id(session)}}, Seal::Pay, session));
    }

    /// The anchor, with income from the viewer's gifts, a bound phone (the sign-in's) and a bound WeChat account.
    void earn(int claps) {
        // Each clap moves 2 coins from the viewer and gives the anchor 2 diamonds, so the viewer's
        // balance must cover twice the number of claps.
        dataOf(client->post("/gift/api/buy_gift",
                            {{"toid", id(anchor)},
                             {"giftid", kClap},
                             {"fromid", id(viewer)},
                             {"amount", QString::number(claps)},
                             {"devicetype", "0"}},
                            Seal::Pay, viewer));
    }

    // Asks for a new code for the anchor's phone and returns it from the log. Clearing first makes
    // value(0) the code of this request and not of an earlier one; if none was logged the result
    // is an empty string.
    QString code() {
        loggedCodes.clear();
        dataOf(client->post("/common/api/send_sms", {{"mobile", "13800000001"}, {"method", "2"}, {"country", "86"}}));
        return loggedCodes.value(0);
    }

    QJsonObject withdraw(const QString& outmoney, const QString& checkcode) {
        return client->post("/outpour/api/create_outpour_order",
                            {{"memberid", id(anchor)},
                             {"account", "alipay@example.com"},
                             {"openid", "0"},
                             {"outtype", "0"},
                             {"outmoney", outmoney},
                             {"realname", "王小明"},
                             {"mobile", "13800000001"},
                             {"checkcode", checkcode}},
                            Seal::Pay, anchor);
    }

    /// Balances against the records that moved them.
    void expectAudited(bool drained = true) {
        // Opens the wallet's file directly while the server has it too, so the audit judges what
        // is stored and not what a reply claims. The audit returns a list of findings, which a
        // failing check prints.
        backend::Database store(dataFolder() + "/wallet.sqlite");
        EXPECT_EQ(backend::Wallet::audit(store, drained), QStringList());
    }

    Session anchor;
    Session viewer;
};

TEST_F(PaymentsTest, AReceiptIsCreditedOnceToItsOrdersOwnerAndOnlyWhenTheStoreSignedItForThatOrder) {
    const qint64 before = balance(viewer);
    const QString first = order(viewer);
    const QString receipt = receiptFor(viewer, first);
    ASSERT_FALSE(receipt.isEmpty());

    // The store pays an order once: another transaction for it is refused, the same one answers the same receipt.
    EXPECT_EQ(pay(viewer, first, "another-transaction").value("result").toInt(), 4009);
    EXPECT_EQ(pay(anchor, first, "anchors-transaction").value("result").toInt(), 404) << "not the anchor's order";

    QString forged = receipt;
    // Swaps one character near the end for one sure to differ, keeping the length, so only the
    // content can give the forgery away.
    forged[forged.size() - 2] = forged.at(forged.size() - 2) == 'A' ? 'B' : 'A';
    const QString second = order(viewer);
    struct Refused {
        const char* what;
        Session uploader;
        QString orderid;
        QString receipt;
    };
    // Each case changes one thing about an upload that would otherwise be credited. None of them
    // may use up the receipt, because the same one is credited further down.
    for (const Refused& refused :
         {Refused{"a forged receipt", viewer, first, forged}, Refused{"no receipt", viewer, first, ""},
          Refused{"another member's upload", anchor, first, receipt},
          Refused{"the receipt on another order", viewer, second, receipt}}) {
        const QJsonObject reply = upload(refused.uploader, refused.orderid, refused.receipt);
        EXPECT_NE(reply.value("result").toInt(), 1) << refused.what;
    }
    EXPECT_EQ(balance(viewer), before);

    // Uploaded with no one signed in, it still goes to the order's owner; then never again.
    const QJsonObject credited = upload(Session{}, first, receipt);
    EXPECT_EQ(credited.value("status").toInt(), 1);
    EXPECT_EQ(dataOf(credited).value("goldcoin").toInt(), 60);
    EXPECT_EQ(upload(viewer, first, receipt).value("status").toInt(), 2);
    EXPECT_EQ(balance(viewer), before + 60);

    // A receipt for one product does not buy another: the order is invalid and nothing is credited.
    const QString bonus = order(viewer, "chengyutai.coins.2980");
    const QString bonusReceipt =
        dataOf(pay(viewer, bonus, "transaction-2980", "chengyutai.coins.2980")).value("receipt").toString();
    // Status 3 must leave the order open: the same receipt with the right product is credited
    // next. That adds 3080 coins for the 2980 product, so 100 of them are bonus.
    EXPECT_EQ(upload(viewer, bonus, bonusReceipt, "chengyutai.coins.60").value("status").toInt(), 3);
    EXPECT_EQ(balance(viewer), before + 60);
    EXPECT_EQ(upload(viewer, bonus, bonusReceipt, "chengyutai.coins.2980").value("status").toInt(), 1);
    EXPECT_EQ(balance(viewer), before + 60 + 3080) << "the product's bonus coins come with it";
    expectAudited();
}

TEST_F(PaymentsTest, APaymentWhoseUploadWasCutIsCreditedOnceAfterARestart) {
    const qint64 before = balance(viewer);
    const QString orderid = order(viewer);
    const QString receipt = receiptFor(viewer, orderid);
    // Here the order is paid but its receipt not yet credited, so the audit is told that the books
    // are not drained. After the upload the stricter default applies.
    expectAudited(false);
    restart();
    viewer = signIn("13800000005");
    EXPECT_EQ(upload(viewer, orderid, receipt).value("status").toInt(), 1);
    EXPECT_EQ(upload(viewer, orderid, receipt).value("status").toInt(), 2);
    EXPECT_EQ(balance(viewer), before + 60);
    expectAudited();
}

TEST_F(PaymentsTest, AMoneyCallIsTakenOncePerNonceAndOnlyWithinItsWindow) {
    const qint64 before = balance(viewer);
    // Nonce and paytime are fixed here so that both posts are the same call; the helpers leave
    // them out. The paytime is in seconds with a fraction, made from milliseconds.
    const wire::Fields gift{{"toid", id(anchor)},
                            {"giftid", kClap},
                            {"fromid", id(viewer)},
                            {"amount", "1"},
                            {"devicetype", "0"},
                            {"nonce", "00112233445566778899aabbccddeeff"},
                            {"paytime", QString::asprintf("%f", QDateTime::currentMSecsSinceEpoch() / 1000.0)}};
    EXPECT_EQ(client->post("/gift/api/buy_gift", gift, Seal::Pay, viewer).value("result").toInt(), 1);
    EXPECT_EQ(client->post("/gift/api/buy_gift", gift, Seal::Pay, viewer).value("result").toInt(), 4009)
        << "a captured body is charged once";
    EXPECT_EQ(balance(viewer), before - 2);

    // The nonce is new, so only the age of two days, 172800 seconds, can be the reason for the
    // refusal.
    wire::Fields stale = gift;
    stale["nonce"] = "ffeeddccbbaa99887766554433221100";
    stale["paytime"] = QString::asprintf("%f", QDateTime::currentSecsSinceEpoch() - 2 * 24 * 3600.0);
    EXPECT_EQ(client->post("/gift/api/buy_gift", stale, Seal::Pay, viewer).value("result").toInt(), 4009);
    wire::Fields bare = gift;
    bare["nonce"] = "";
    EXPECT_EQ(client->post("/gift/api/buy_gift", bare, Seal::Pay, viewer).value("result").toInt(), 4009);
    EXPECT_EQ(balance(viewer), before - 2);

    // 50 claps add 100 diamonds to the 2 from the single gift above, enough for an exchange that
    // costs 10. The repeated exchange must not take another 10.
    earn(50);
    const qint64 diamonds = wallet(anchor).value("diamond").toInteger();
    const wire::Fields exchange{{"memberid", id(anchor)},
                                {"exchangeid", "1"},
                                {"nonce", "0123456789abcdef0123456789abcdef"},
                                {"paytime", QString::asprintf("%f", QDateTime::currentMSecsSinceEpoch() / 1000.0)}};
    EXPECT_EQ(client->post("/exchange/api/exchange_goldcoin", exchange, Seal::Pay, anchor).value("status").toInt(), 1);
    EXPECT_EQ(client->post("/exchange/api/exchange_goldcoin", exchange, Seal::Pay, anchor).value("result").toInt(),
              4009);
    EXPECT_EQ(wallet(anchor).value("diamond").toInteger(), diamonds - 10);
    expectAudited();
}

TEST_F(PaymentsTest, AWithdrawalTakesWholeYuanWithinItsLimitsFromABoundAccountOnce) {
    earn(1500); // 3000 diamonds: 300 yuan
    EXPECT_EQ(wallet(anchor).value("isopen").toInt(), 0) << "no WeChat account is bound yet";
    // The address the code reader tells the member to open on a computer is the page with the code to scan.
    int status = 0;
    // The wallet gives a full address, but get() takes only the path on the server under test.
    const QByteArray page = client->get(QUrl(wallet(anchor).value("payurl").toString()).path(), &status);
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(page.contains("data-code=")) << page.left(200).toStdString();
    dataOf(
        client->post("/bind/api/member_bind", {{"memberid", id(anchor)}, {"openid", "wx-open-id"}}, Seal::Pay, anchor));
    const QJsonObject open = wallet(anchor);
    EXPECT_EQ(open.value("isopen").toInt(), 1);
    // 1500 claps at 2 diamonds make 3000, and 10 diamonds are worth one yuan.
    EXPECT_EQ(open.value("exchangeday").toInt(), 300);
    EXPECT_DOUBLE_EQ(open.value("totalcash").toDouble(), 300.0);

    // What the form would send for "1+999", "12.5", "-5", "", too little, too much, and the overflow that once
    // gave diamonds away: each refused as an amount (no status), and nothing moves.
    for (const char* outmoney :
         {"1+99900", "12.500", "-500", "00", "", "9900", "30100", "922337203685477581", "99999999999999999999"}) {
        // A new, correct code goes with every attempt, so the amount is the only thing left to
        // refuse.
        const QJsonObject reply = withdraw(outmoney, code());
        EXPECT_NE(reply.value("result").toInt(), 1) << outmoney;
        EXPECT_FALSE(reply.contains("status")) << outmoney << ": an amount refusal empties the amount";
    }
    EXPECT_EQ(wallet(anchor).value("diamond").toInt(), 3000);

    // Asking for a code first means a real one is pending, and the choice makes sure that the
    // wrong one never equals it.
    const QString wrong = code() == "0000" ? "1111" : "0000";
    EXPECT_EQ(withdraw("15000", wrong).value("status").toInt(), 1) << "a wrong code keeps the amount";
    const QJsonObject made = withdraw("15000", code());
    EXPECT_EQ(dataOf(made).value("diamond").toInt(), 1500);
    // The remaining 1500 diamonds would pay for this order and its code is new, so status 2 can
    // only come from the repetition.
    EXPECT_EQ(withdraw("15000", code()).value("status").toInt(), 2) << "the same order again is a duplicate";
    EXPECT_EQ(wallet(anchor).value("exchangeday").toInt(), 150);

    const QJsonArray records =
        dataOf(client->post("/outpour/api/get_exchange_history",
                            {{"memberid", id(anchor)}, {"page", "0"}, {"size", "100"}}, Seal::Pay, anchor))
            .value("list")
            .toArray();
    // A single record shows that the refused amounts, the wrong code and the duplicate left
    // nothing in the history.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0]["money"].toInt(), 150);
    EXPECT_EQ(records[0]["msg"].toString(), QStringLiteral("提现中"));
    EXPECT_FALSE(records[0]["date"].toString().isEmpty());
    expectAudited();
}

TEST_F(PaymentsTest, AmountsOutOfRangeAreRefusedBeforeAnyArithmetic) {
    const qint64 before = balance(viewer);
    // The last value is 2 to the power 62; at 2 coins a clap the price would be 2 to the power 63,
    // which a signed 64-bit number cannot hold. An unchanged balance shows that no such product
    // was ever charged.
    for (const char* amount : {"0", "-1", "10000", "922337203685477581", "4611686018427387904"}) {
        const QJsonObject reply = client->post(
            "/gift/api/buy_gift",
            {{"toid", id(anchor)}, {"giftid", kClap}, {"fromid", id(viewer)}, {"amount", amount}, {"devicetype", "0"}},
            Seal::Pay, viewer);
        EXPECT_NE(reply.value("result").toInt(), 1) << amount;
    }
    EXPECT_EQ(balance(viewer), before);
    EXPECT_EQ(client
                  ->post("/exchange/api/exchange_goldcoin", {{"memberid", id(anchor)}, {"exchangeid", "-1"}}, Seal::Pay,
                         anchor)
                  .value("result")
                  .toInt(),
              404);
    EXPECT_EQ(wallet(anchor).value("diamond").toInt(), 0);
    expectAudited();
}

} // namespace
