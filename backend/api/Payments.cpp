/*
 * Moves money through a member's wallet: coin products are bought with signed receipts, diamonds
 * are exchanged for coins or withdrawn as cash, and the balances can be recomputed from the
 * records. A purchase takes three calls: an order is created, signReceipt() signs a receipt for
 * it, and receiveReceipt() checks that receipt and credits the coins. Both ends share storeKey_,
 * so openPayments() has to run before the routes are used. Exchanges and withdrawals pass once()
 * first, which turns away repeated calls. Each balance change is written in one transaction with
 * the row that explains it, and audit() relies on that pairing.
 */
#include "backend/api/Accounts.h"
#include "backend/api/Wallet.h"
#include "backend/http/Call.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace backend {

namespace {

// In receipts the primary key and the UNIQUE orderid together tie one transaction to one order;
// credited stays NULL until the coins are given. The paired key of nonces is what lets once()
// notice a repeat, and lets two members use the same nonce. Rows of grants are coins that audit()
// counts as given without an order.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS receipts (
    transaction_id TEXT PRIMARY KEY,
    orderid INTEGER NOT NULL UNIQUE,
    productid TEXT NOT NULL,
    signed INTEGER NOT NULL,
    credited INTEGER
);
CREATE TABLE IF NOT EXISTS exchanges (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    member INTEGER NOT NULL,
    item INTEGER NOT NULL,
    diamond INTEGER NOT NULL,
    goldcoin INTEGER NOT NULL,
    time INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS nonces (
    member INTEGER NOT NULL,
    nonce TEXT NOT NULL,
    time INTEGER NOT NULL,
    PRIMARY KEY (member, nonce)
);
CREATE TABLE IF NOT EXISTS grants (
    member INTEGER NOT NULL,
    goldcoin INTEGER NOT NULL,
    time INTEGER NOT NULL
);
)";

/// The coin products of the store: what each buys, with its bonus, and costs in yuan.
struct Product {
    // Matched exactly against the productid of a call, and repeated in the signed receipt.
    const char* id;
    qint64 goldcoin;
    qint64 price;
    // Bonus coins on top of goldcoin; an order stores the sum of both, so the 2980 product credits
    // 2980 + 100 = 3080.
    qint64 subsidy = 0;
    // UTF-8 text, so it has to be read with QString::fromUtf8().
    const char* sale = "";
};
// Coins and price are copied into the order when it is created and credited from there, so a
// change to this table reaches new orders but not those already made.
constexpr Product kProducts[] = {{"chengyutai.coins.60", 60, 6},
                                 {"chengyutai.coins.300", 300, 30},
                                 {"chengyutai.coins.980", 980, 98},
                                 {"chengyutai.coins.2980", 2980, 298, 100, "多送100金币"},
                                 {"chengyutai.coins.5180", 5180, 518, 300, "多送300金币"},
                                 {"chengyutai.coins.15980", 15980, 1598, 1200, "多送1200金币"}};

/// What diamonds (income) buy in coins.
struct Exchange {
    // The exchangeid that a call names, also written to the item column of exchanges; changing a
    // number changes what older rows seem to mean.
    int id;
    qint64 diamond;
    qint64 goldcoin;
};
// Larger items pay better: 100 diamonds give 100 coins, 1000 give 5% more and 10000 give 10% more.
constexpr Exchange kExchanges[] = {{1, 10, 10}, {2, 100, 100}, {3, 1000, 1050}, {4, 10000, 11000}};

/// Diamonds per yuan of cash: the cash account is the diamonds' worth.
constexpr qint64 kDiamondsPerYuan = 10;
// At 10 diamonds per yuan the smallest withdrawal takes 1000 diamonds.
constexpr qint64 kMinimumWithdrawalYuan = 100;
// Counted over the local calendar day, see withdrawnToday(), and not over the last 24 hours.
constexpr qint64 kDailyWithdrawalYuan = 2000;
/// No balance grows past this, so that sums of balances stay far from the 64-bit edge.
constexpr qint64 kBalanceCeiling = 1'000'000'000'000'000;
/// How long a money call's time stays acceptable, and its nonce remembered.
constexpr qint64 kNonceWindowSeconds = 24 * 3600;
/// The same withdrawal again within this is a duplicate.
constexpr qint64 kDuplicateWithdrawalSeconds = 60;

/// Refusal statuses of a withdrawal order: 0 (or none) says the amount was wrong, any other value that it was not.
enum WithdrawalRefusal { AmountRefused = 0, CodeRefused = 1, DuplicateRefused = 2, AccountRefused = 3 };

// Builds a failure reply instead of throwing, because a thrown Refusal carries a code and a
// message but no status. AmountRefused leaves the field out, which a reader takes as 0.
QJsonObject refusedOrder(Result code, const QString& msg, WithdrawalRefusal status) {
    QJsonObject reply = failure(code, msg);
    if (status != AmountRefused)
        reply.insert("status", status);
    return reply;
}

// Returns the key that receipts are signed with, making and saving a new one when the file cannot
// be opened or is not exactly 32 bytes long. Receipts signed under an earlier key no longer pass
// receiveReceipt() after that, so the file has to be kept along with the data.
QByteArray storeKey(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray key = file.readAll();
        if (key.size() == 32)
            return key;
    }
    // The bytes can start uninitialized because generate() fills the whole range from the system's
    // random source.
    QByteArray key(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(key.begin(), key.end());
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // does not leave a short key at the path. The permissions are narrowed to the owner before the
    // key's bytes go in.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        out.write(key) != key.size() || !out.commit())
        throw StoreError("cannot write the store's key at " + path.toStdString());
    return key;
}

/// The demo pair for signing payment orders: an RSA key of 2048 bits, private and public halves as PEM files. None
/// ships; each data folder makes its own.
void makeOrderKeys(const QString& privatePath, const QString& publicPath) {
    // The pair is kept only if both files exist. With one of them missing both are made anew,
    // since the halves have to belong together.
    if (QFile::exists(privatePath) && QFile::exists(publicPath))
        return;
    const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr), EVP_PKEY_CTX_free);
    // Filled by EVP_PKEY_keygen() as a bare pointer; the unique_ptr below takes ownership of it as
    // soon as the generation has succeeded.
    EVP_PKEY* made = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), 2048) <= 0 || EVP_PKEY_keygen(context.get(), &made) <= 0)
        throw StoreError("cannot make the order signing keys");
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(made, EVP_PKEY_free);
    // Renders one half as PEM text in memory. The private half is written without a cipher or
    // passphrase, so the permissions set on its file are what limits who can read it.
    const auto pem = [&](bool isPrivate) {
        const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
        const int written = isPrivate
                                ? PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr)
                                : PEM_write_bio_PUBKEY(bio.get(), key.get());
        if (written != 1)
            throw StoreError("cannot write the order signing keys");
        // BIO_get_mem_data() points into the BIO's own buffer, which is freed when the lambda
        // returns, so the bytes are copied into the QByteArray first.
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, static_cast<int>(size));
    };
    // The text is made before the file is opened, so a failure to encode leaves that path
    // untouched.
    for (const auto& [path, isPrivate] : {std::pair{privatePath, true}, std::pair{publicPath, false}}) {
        const QByteArray text = pem(isPrivate);
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            out.write(text) != text.size() || !out.commit())
            throw StoreError("cannot write " + path.toStdString());
    }
}

// The URL alphabet without padding never contains a dot, which is why a dot can separate the two
// parts of a receipt.
QByteArray base64(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Midnight local time on the first of the current month, so on 17 March it is 1 March 00:00.
qint64 monthStart() {
    const QDate today = QDate::currentDate();
    return QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)).toSecsSinceEpoch();
}

// Midnight local time today; the daily withdrawal limit starts over at this moment.
qint64 dayStart() {
    return QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch();
}

} // namespace

// Has to run before any payment route is served, and after the withdrawals table exists, because
// that table is altered here and not created. Running it again changes nothing that is already in
// place.
void Wallet::openPayments() {
    db_.exec(kSchema);
    // Withdrawals gain their kind, holder's name and state; older rows are in progress.
    for (const char* column : {"outtype INTEGER NOT NULL DEFAULT 0", "realname TEXT NOT NULL DEFAULT ''",
                               "status INTEGER NOT NULL DEFAULT 0"}) {
        // The first word of the definition is the column's name: "outtype INTEGER NOT NULL DEFAULT
        // 0" gives "outtype". SQLite demands a default other than NULL when a NOT NULL column is
        // added to a table.
        const QString name = QString::fromLatin1(column).section(' ', 0, 0);
        // ALTER TABLE in SQLite has no IF NOT EXISTS for columns, and adding one twice is an
        // error, so the table is asked first.
        Statement has = db_.prepare("SELECT count(*) FROM pragma_table_info('withdrawals') WHERE name = ?1");
        if (has.bind(name).next() && has.integer(0) == 0)
            db_.exec(QByteArray("ALTER TABLE withdrawals ADD COLUMN ") + column);
    }
    // The folder comes before the keys, since QSaveFile does not create missing directories and
    // both key steps throw when they cannot write.
    QDir().mkpath(folder_);
    storeKey_ = storeKey(folder_ + "/store.key");
    makeOrderKeys(orderKeyIn(folder_), orderPublicKeyIn(folder_));
}

// Lets a money call through the first time and throws AlreadyDone on a repeat. The callers run it
// before their own transaction, so the nonce counts as used even if the call is then refused, for
// instance for want of diamonds; a new try needs a new nonce.
void Wallet::once(const Call& call, qint64 member) {
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{16,64}$"));
    const QString nonce = call.text("nonce");
    bool isTime = false;
    const double time = call.text("paytime").toDouble(&isTime);
    const qint64 now = nowSeconds();
    // The nonce must be 16 to 64 lowercase hex digits and paytime a number of seconds. A paytime
    // of 86400 seconds ago still passes, one of 86401 seconds ago is refused.
    if (!form.match(nonce).hasMatch() || !isTime || time < static_cast<double>(now - kNonceWindowSeconds))
        throw Refusal{Result::AlreadyDone, QStringLiteral("请求已过期，请重试")};
    // Clears the old nonces of all members, not just this one's, which keeps the table small
    // without a separate job.
    db_.prepare("DELETE FROM nonces WHERE time < ?1").bind(now - kNonceWindowSeconds).run();
    db_.prepare("INSERT OR IGNORE INTO nonces (member, nonce, time) VALUES (?1, ?2, ?3)")
        .bind(member, nonce, now)
        .run();
    // OR IGNORE turns a repeated pair of member and nonce into an insert of no rows. changes()
    // speaks of the latest statement, so nothing may run between the insert and this test.
    if (db_.changes() == 0)
        throw Refusal{Result::AlreadyDone, QStringLiteral("请求已处理")};
}

// Raises one balance, reading it and then writing the sum, so it belongs inside a transaction,
// where both callers here have it. The column name is pasted into the SQL and must be a literal of
// the code, never text from a call.
void Wallet::add(qint64 memberId, const char* column, qint64 amount) {
    const QByteArray sql = QByteArray("SELECT ") + column + " FROM wallets WHERE member = ?1";
    Statement current = db_.prepare(sql.constData());
    // A member without a wallet row reads as 0, and the UPDATE below then matches nothing, so the
    // row has to exist beforehand.
    const qint64 now = current.bind(memberId).next() ? current.integer(0) : 0;
    qint64 sum = 0;
    // The overflow test comes before the ceiling test because sum means nothing after an overflow.
    // With 999'999'999'999'990 held, adding 10 reaches the ceiling exactly and passes, while
    // adding 11 is refused. Amounts to take away do not go through here; they use a conditional
    // UPDATE.
    if (amount < 0 || __builtin_add_overflow(now, amount, &sum) || sum > kBalanceCeiling)
        throw Refusal{Result::BadField, QStringLiteral("金额超出范围")};
    const QByteArray update = QByteArray("UPDATE wallets SET ") + column + " = ?2 WHERE member = ?1";
    db_.prepare(update.constData()).bind(memberId, sum).run();
}

// In yuan, whatever the status of the withdrawals; a member without any has 0.
qint64 Wallet::withdrawnToday(qint64 memberId) {
    return db_.number("SELECT coalesce(sum(money), 0) FROM withdrawals WHERE member = ?1 AND time >= ?2", memberId,
                      dayStart());
}

// Describes a wallet in the fields the replies use. A member without a row gets zeros instead of a
// refusal.
QJsonObject Wallet::walletInfo(qint64 memberId) {
    Statement query = db_.prepare("SELECT goldcoin, diamond, given, received FROM wallets WHERE member = ?1");
    const bool found = query.bind(memberId).next();
    // Reads from the row that query stands on, so query must not be stepped again before the last
    // use of value().
    const auto value = [&](int column) { return found ? query.integer(column) : 0; };
    const qint64 diamond = value(1);
    const qint64 month = db_.number("SELECT coalesce(sum(coins), 0) FROM purchases WHERE receiver = ?1 AND time >= ?2",
                                    memberId, monthStart());
    // In whole yuan, the smaller of what the diamonds cover and what is left of today's limit, and
    // never negative. With 25007 diamonds and 300 yuan already withdrawn today, min(2500, 1700)
    // gives 1700.
    const qint64 withdrawable =
        std::max<qint64>(0, std::min(diamond / kDiamondsPerYuan, kDailyWithdrawalYuan - withdrawnToday(memberId)));
    // Without an accounts area the wallet reads as not open.
    const bool open = areas_.accounts && !areas_.accounts->withdrawalOpenId(memberId).isEmpty();
    // The cash figures keep fractions, unlike exchangeday: 1005 diamonds are 100.5 yuan.
    // overallcash is worked out from received, which exchanges and withdrawals here leave alone,
    // so it does not fall when diamonds are spent.
    return {{"goldcoin", value(0)},
            {"diamond", diamond},
            {"givegoldcoin", value(2)},
            {"giftgetgoldcoin", value(3)},
            {"diamondmonth", month},
            {"totalcash", static_cast<double>(diamond) / kDiamondsPerYuan},
            {"overallcash", static_cast<double>(value(3)) / kDiamondsPerYuan},
            {"exchangeday", withdrawable},
            {"isopen", open ? 1 : 0},
            // The page that shows the code the phone scans to manage the account from a computer.
            {"payurl", areas_.apiBase + "/web/login"}};
}

// The handlers keep a pointer to this wallet, so it has to outlive the server's use of them. All
// of these routes are registered with Seal::Pay.
void Wallet::addPaymentRoutes(ApiServer& server) {
    server.route("/product/api/get_product_list", Seal::Pay, [this](const Call& call) {
        const qint64 member = ownMember(call, "memberid");
        QJsonArray products;
        for (const Product& product : kProducts)
            products.append(QJsonObject{{"productid", product.id},
                                        {"applepaymentid", product.id},
                                        {"goldcoin", product.goldcoin},
                                        {"price", product.price},
                                        {"subsidygoldcoin", product.subsidy},
                                        {"saleinfo", QString::fromUtf8(product.sale)},
                                        {"subsidydiamond", "0"}});
        return success(pagedList(products, 1, products.size(), {{"goldcoin", goldcoin(member)}}));
    });
    // The call names a product and nothing more; coins and price come from kProducts, so a client
    // cannot choose them.
    server.route("/inpour/api/create_inpour_order", Seal::Pay, [this](const Call& call) {
        const qint64 member = ownMember(call, "memberid");
        const QString id = call.required("productid");
        const auto* const product = std::find_if(std::begin(kProducts), std::end(kProducts),
                                                 [&](const Product& product) { return id == product.id; });
        if (product == std::end(kProducts))
            throw Refusal{Result::NotFound, QStringLiteral("商品不存在")};
        // The bonus is folded into the coins here, and receiveReceipt() later credits this stored
        // number.
        db_.prepare("INSERT INTO orders (member, productid, goldcoin, price, time) VALUES (?1, ?2, ?3, ?4, ?5)")
            .bind(member, id, product->goldcoin + product->subsidy, product->price, nowSeconds())
            .run();
        // The id is sent as text, and receiveReceipt() compares it as text. It must be read right
        // after the insert, before another insert replaces it.
        return success(QJsonObject{{"orderid", QString::number(db_.lastInsertId())}, {"productid", id}});
    });
    server.route("/store/api/pay", Seal::Pay, [this](const Call& call) { return signReceipt(call); });
    server.route("/third/api/receive", Seal::Pay, [this](const Call& call) { return receiveReceipt(call); });
    server.route("/exchange/api/get_exchange_list", Seal::Pay, [this](const Call& call) {
        const qint64 member = ownMember(call, "memberid");
        QJsonArray items;
        for (const Exchange& exchange : kExchanges)
            items.append(
                QJsonObject{{"id", exchange.id}, {"diamond", exchange.diamond}, {"goldcoin", exchange.goldcoin}});
        return success(pagedList(items, 1, items.size(), {{"diamondsum", walletInfo(member).value("diamond")}}));
    });
    server.route("/exchange/api/exchange_goldcoin", Seal::Pay,
                 [this](const Call& call) { return exchangeGoldcoin(call); });
    server.route("/outpour/api/create_outpour_order", Seal::Pay,
                 [this](const Call& call) { return createOutpourOrder(call); });
    server.route("/outpour/api/get_exchange_history", Seal::Pay,
                 [this](const Call& call) { return exchangeHistory(call); });
}

// The store's server: it takes the payment of an order (here, the confirm sheet's yes) and signs a receipt for it.
// One transaction pays one order; asked again for the same transaction it answers the same receipt.
QJsonObject Wallet::signReceipt(const Call& call) {
    const qint64 member = call.memberId();
    const qint64 order = call.integer("orderid", 0);
    const QString product = call.required("productid");
    const QString transaction = call.required("transactionid");
    static const QRegularExpression form(QStringLiteral("^[0-9A-Za-z-]{8,64}$"));
    if (!form.match(transaction).hasMatch())
        throw Refusal{Result::BadField, QStringLiteral("交易号不正确")};
    // An unknown order, another member's order and a different product all get the same answer, so
    // a caller does not learn which of them it was.
    Statement found = db_.prepare("SELECT productid FROM orders WHERE id = ?1 AND member = ?2");
    if (!found.bind(order, member).next() || found.text(0) != product)
        throw Refusal{Result::NotFound, QStringLiteral("订单不存在")};
    // Looking up and inserting happen in one transaction, so two payments of the same order cannot
    // both find it unpaid. An order paid by another transaction is refused; for the same one the
    // first signing time is returned, and the receipt comes out identical.
    const qint64 signedAt = db_.transaction([&] {
        Statement existing = db_.prepare("SELECT transaction_id, signed FROM receipts WHERE orderid = ?1");
        if (existing.bind(order).next()) {
            if (existing.text(0) != transaction)
                throw Refusal{Result::AlreadyDone, QStringLiteral("订单已支付")};
            return existing.integer(1);
        }
        const qint64 now = nowSeconds();
        db_.prepare("INSERT INTO receipts (transaction_id, orderid, productid, signed) VALUES (?1, ?2, ?3, ?4)")
            .bind(transaction, order, product, now)
            .run();
        return now;
    });
    // QJsonObject keeps its keys sorted, so the same facts give the same compact text and with it
    // the same signature.
    const QByteArray payload = base64(QJsonDocument(QJsonObject{{"transaction_id", transaction},
                                                                {"product_id", product},
                                                                {"order_id", QString::number(order)},
                                                                {"purchase_date", signedAt}})
                                          .toJson(QJsonDocument::Compact));
    // The signature covers the base64 text and not the JSON, so the other end can check it before
    // decoding anything.
    const QByteArray signature =
        base64(QMessageAuthenticationCode::hash(payload, storeKey_, QCryptographicHash::Sha256));
    return success(QJsonObject{{"receipt", QString::fromLatin1(payload + '.' + signature)}});
}

// A receipt is credited once, ever, to its order's owner: only one that the store signed, for the order named, and
// uploaded by that owner (or by nobody signed in, as after a sign-out).
QJsonObject Wallet::receiveReceipt(const Call& call) {
    const QByteArray receipt = call.required("receipt").toLatin1();
    const qsizetype dot = receipt.indexOf('.');
    const QByteArray payload = receipt.left(dot);
    // The signature is computed again from the payload and compared before the payload is parsed;
    // what follows can therefore read the facts without checking their form. A receipt with no
    // dot, or with nothing before it, is refused as well.
    const QByteArray expected =
        base64(QMessageAuthenticationCode::hash(payload, storeKey_, QCryptographicHash::Sha256));
    if (dot <= 0 || receipt.mid(dot + 1) != expected)
        throw Refusal{Result::BadField, QStringLiteral("收据无效")};
    const QJsonObject facts =
        QJsonDocument::fromJson(QByteArray::fromBase64(payload, QByteArray::Base64UrlEncoding)).object();
    const QString transaction = facts.value("transaction_id").toString();
    const qint64 order = facts.value("order_id").toString().toLongLong();
    if (call.text("orderid") != facts.value("order_id").toString())
        throw Refusal{Result::NotFound, QStringLiteral("订单不存在")};
    // The join asks for a stored receipt with this very transaction, so a valid signature alone is
    // not enough. Owner, coins and price are taken from the order and not from the call.
    Statement found = db_.prepare("SELECT o.member, o.goldcoin, o.price FROM orders o JOIN receipts r "
                                  "ON r.orderid = o.id WHERE o.id = ?1 AND r.transaction_id = ?2");
    if (!found.bind(order, transaction).next())
        throw Refusal{Result::NotFound, QStringLiteral("订单不存在")};
    const qint64 owner = found.integer(0);
    const qint64 coins = found.integer(1);
    const qint64 price = found.integer(2);
    if ((call.member && *call.member != owner) || (call.has("memberid") && call.integer("memberid", 0) != owner))
        throw Refusal{Result::NotFound, QStringLiteral("订单不存在")};

    QJsonObject reply;
    // The transaction field of the call holds a product id here, not a transaction id. If it
    // differs from the signed product the reply is a success with status 3, and nothing is
    // credited.
    if (call.text("transaction") != facts.value("product_id").toString()) {
        reply = success(QJsonObject{}, QStringLiteral("无效订单"));
        reply.insert("status", 3);
        return reply;
    }
    // The condition credited IS NULL lets one upload win: the first changes a row and goes on, and
    // a later one changes none and ends with status 2. The mark, the paid order and the coins
    // belong in the same transaction, or audit() would find them at odds.
    const bool credited = db_.transaction([&] {
        db_.prepare("UPDATE receipts SET credited = ?2 WHERE transaction_id = ?1 AND credited IS NULL")
            .bind(transaction, nowSeconds())
            .run();
        if (db_.changes() == 0)
            return false;
        db_.prepare("UPDATE orders SET paid = 1, transaction_id = ?2 WHERE id = ?1").bind(order, transaction).run();
        // Comes before add(), whose UPDATE can only change a wallet row that exists.
        open(owner);
        add(owner, "goldcoin", coins);
        return true;
    });
    reply = credited ? success(QJsonObject{{"goldcoin", coins}, {"price", price}})
                     : success(QJsonObject{}, QStringLiteral("订单已处理"));
    // 1 means credited now and 2 credited earlier; both are success replies, so a client that
    // uploads again after a lost answer does not see an error.
    reply.insert("status", credited ? 1 : 2);
    return reply;
}

QJsonObject Wallet::exchangeGoldcoin(const Call& call) {
    const qint64 member = ownMember(call, "memberid");
    const qint64 id = call.integer("exchangeid", 0);
    const auto* const exchange = std::find_if(std::begin(kExchanges), std::end(kExchanges),
                                              [&](const Exchange& exchange) { return exchange.id == id; });
    if (exchange == std::end(kExchanges))
        throw Refusal{Result::NotFound, QStringLiteral("兑换项不存在")};
    // Placed after the lookup, so an unknown item does not use up the nonce.
    once(call, member);
    const bool done = db_.transaction([&] {
        // Test and deduction are one statement, so the diamonds cannot go below zero. For item 3 a
        // wallet with 1000 diamonds drops to 0 and gains 1050 coins; with 999 no row changes and
        // the exchange is not made.
        db_.prepare("UPDATE wallets SET diamond = diamond - ?2 WHERE member = ?1 AND diamond >= ?2")
            .bind(member, exchange->diamond)
            .run();
        if (db_.changes() == 0)
            return false;
        add(member, "goldcoin", exchange->goldcoin);
        // Both sides are recorded, since audit() adds the coins and subtracts the diamonds of this
        // row.
        db_.prepare("INSERT INTO exchanges (member, item, diamond, goldcoin, time) VALUES (?1, ?2, ?3, ?4, ?5)")
            .bind(member, exchange->id, exchange->diamond, exchange->goldcoin, nowSeconds())
            .run();
        return true;
    });
    // Read after the transaction, so the reply shows the balances as they now stand, whether or
    // not the exchange was made.
    const QJsonObject wallet = walletInfo(member);
    QJsonObject reply = success(QJsonObject{
        {"diamond", wallet.value("diamond")},
        {"goldcoin", wallet.value("goldcoin")},
        {"notes", done ? QStringLiteral("兑换成功") : QStringLiteral("钻石不足")},
        {"msg", done ? QStringLiteral("已兑换%1金币").arg(exchange->goldcoin) : QStringLiteral("钻石不足，无法兑换")}});
    // Too few diamonds is still a success reply; status -1 and the texts tell the client that
    // nothing was exchanged.
    reply.insert("status", done ? 1 : -1);
    return reply;
}

// Checks run from the form of the request to the money: amount, payee, phone, code, duplicate,
// daily limit and at last the balance. Apart from the refusals thrown at the start, each failure
// is returned through refusedOrder() with its status. The nonce is used up first, so a corrected
// request needs a fresh one.
QJsonObject Wallet::createOutpourOrder(const Call& call) {
    const qint64 member = ownMember(call, "memberid");
    once(call, member);
    // The amount travels in fen as digits alone; it is read only once its length makes overflow impossible.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,12}$"));
    const QString outmoney = call.text("outmoney");
    // Only whole yuan pass: "10000" is 100 yuan, while "10050" is refused. Zero is tested by
    // itself because it also divides by 100.
    if (!digits.match(outmoney).hasMatch() || outmoney.toLongLong() % 100 != 0 || outmoney.toLongLong() == 0)
        return refusedOrder(Result::BadField, QStringLiteral("请输入正确的提现金额"), AmountRefused);
    const qint64 yuan = outmoney.toLongLong() / 100;
    if (yuan < kMinimumWithdrawalYuan)
        return refusedOrder(Result::BadField, QStringLiteral("最少提现%1元").arg(kMinimumWithdrawalYuan),
                            AmountRefused);
    const qint64 outtype = call.integer("outtype", 0);
    const QString account = call.text("account").trimmed();
    const QString realname = call.text("realname").trimmed();
    QString payee = account;
    // Type 1 pays to the open id bound to the member, and the call must name that same id. Type 0
    // pays to the account typed in, which needs a holder's name; other types are refused. The
    // payee chosen here is what the duplicate check and the stored row use.
    if (outtype == 1) {
        payee = areas_.accounts->withdrawalOpenId(member);
        if (payee.isEmpty() || call.text("openid") != payee)
            return refusedOrder(Result::BadField, QStringLiteral("请先绑定微信"), AccountRefused);
    } else if (outtype != 0 || account.isEmpty() || account.size() > 100 || realname.isEmpty() ||
               realname.size() > 50) {
        return refusedOrder(Result::BadField, QStringLiteral("提现信息不完整"), AccountRefused);
    }
    const QString mobile = areas_.accounts->mobileOf(member);
    if (mobile.isEmpty() || call.text("mobile") != mobile)
        return refusedOrder(Result::BadField, QStringLiteral("请先绑定手机"), AccountRefused);
    // The code is taken after the checks of form, so a mistyped amount or account does not cost
    // the member a code. The refusal is caught to add the status that says the code was at fault
    // and not the amount.
    try {
        areas_.accounts->takeCode(mobile, 2, call.text("checkcode"));
    } catch (const Refusal& refusal) {
        return refusedOrder(refusal.code, refusal.msg, CodeRefused);
    }
    const qint64 now = nowSeconds();
    // A duplicate has the same member, amount and payee within the last 60 seconds; another amount
    // or payee goes through.
    if (db_.prepare("SELECT 1 FROM withdrawals WHERE member = ?1 AND money = ?2 AND account = ?3 AND time >= ?4")
            .bind(member, yuan, payee, now - kDuplicateWithdrawalSeconds)
            .next())
        return refusedOrder(Result::AlreadyDone, QStringLiteral("提现申请已提交，请勿重复提交"), DuplicateRefused);
    // With 1900 yuan withdrawn today another 100 still fits, while 200 is refused.
    if (yuan > kDailyWithdrawalYuan - withdrawnToday(member))
        return refusedOrder(Result::NotEnoughCoins, QStringLiteral("超出今日可提现金额"), AmountRefused);
    const qint64 diamonds = yuan * kDiamondsPerYuan;
    // The diamonds leave the wallet when the request is made, not when it is paid out, so they
    // cannot be spent meanwhile. The withdrawal row is written along with the deduction, which
    // uses the same conditional UPDATE as an exchange.
    const bool done = db_.transaction([&] {
        db_.prepare("UPDATE wallets SET diamond = diamond - ?2 WHERE member = ?1 AND diamond >= ?2")
            .bind(member, diamonds)
            .run();
        if (db_.changes() == 0)
            return false;
        db_.prepare("INSERT INTO withdrawals (member, money, diamond, account, time, outtype, realname, status) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0)")
            .bind(member, yuan, diamonds, payee, now, outtype, realname)
            .run();
        return true;
    });
    if (!done)
        return refusedOrder(Result::NotEnoughCoins, QStringLiteral("可提现金额不足"), AmountRefused);
    QJsonObject data = walletInfo(member);
    data.insert("msg", QStringLiteral("提现申请已提交，预计24小时内到账"));
    return success(data);
}

// Lists withdrawals, newest first, and not the coin exchanges. Page 3 at 20 rows skips 40; a page
// past the end has no rows but still carries the total.
QJsonObject Wallet::exchangeHistory(const Call& call) {
    const qint64 member = ownMember(call, "memberid");
    const qint64 page = call.page();
    const qint64 size = call.pageSize("size", 20);
    const qint64 total = db_.number("SELECT count(*) FROM withdrawals WHERE member = ?1", member);
    Statement query = db_.prepare("SELECT money, diamond, time, status FROM withdrawals WHERE member = ?1 "
                                  "ORDER BY id DESC LIMIT ?2 OFFSET ?3");
    query.bind(member, size, (page - 1) * size);
    QJsonArray rows;
    while (query.next()) {
        const qint64 status = query.integer(3);
        // Status 1 reads as paid out, any other as in progress. The date is formatted in the
        // server's local time.
        rows.append(QJsonObject{{"money", query.integer(0)},
                                {"diamond", query.integer(1)},
                                {"time", query.integer(2)},
                                {"date", QDateTime::fromSecsSinceEpoch(query.integer(2)).toString("yyyy-MM-dd HH:mm")},
                                {"status", status},
                                {"msg", status == 1 ? QStringLiteral("已到账") : QStringLiteral("提现中")}});
    }
    return success(pagedList(rows, page, total));
}

// Recomputes the wallets from the records and returns one line of text for each finding; an empty
// list means they agree. It changes nothing, and it looks only at members who have a wallet row.
QStringList Wallet::audit(Database& db, bool drained) {
    QStringList findings;
    Statement members = db.prepare("SELECT member, goldcoin, diamond, received FROM wallets");
    while (members.next()) {
        const qint64 member = members.integer(0);
        const auto sum = [&](const char* sql) { return db.number(sql, member); };
        // An envelope costs its sender what was not returned. Grants of 100, a paid order of 3080
        // and an exchange worth 1050, less purchases of 230 and an envelope of 50 with 20
        // returned, plus a packet of 5, make 3975 coins.
        const qint64 coins =
            sum("SELECT coalesce(sum(goldcoin), 0) FROM grants WHERE member = ?1") +
            sum("SELECT coalesce(sum(goldcoin), 0) FROM orders WHERE member = ?1 AND paid = 1") +
            sum("SELECT coalesce(sum(goldcoin), 0) FROM exchanges WHERE member = ?1") -
            sum("SELECT coalesce(sum(coins), 0) FROM purchases WHERE member = ?1") -
            sum("SELECT coalesce(sum(coins - coalesce(returned, 0)), 0) FROM envelopes WHERE sender = ?1") +
            sum("SELECT coalesce(sum(coins), 0) FROM packets WHERE taker = ?1");
        // Coins spent on a receiver count as that member's diamonds one for one. With 1200
        // received, 100 exchanged and 1000 withdrawn, 100 must remain.
        const qint64 diamonds = sum("SELECT coalesce(sum(coins), 0) FROM purchases WHERE receiver = ?1") -
                                sum("SELECT coalesce(sum(diamond), 0) FROM exchanges WHERE member = ?1") -
                                sum("SELECT coalesce(sum(diamond), 0) FROM withdrawals WHERE member = ?1");
        if (coins != members.integer(1) || diamonds != members.integer(2))
            findings << QStringLiteral("member %1: %2 coins and %3 diamonds, the records say %4 and %5")
                            .arg(member)
                            .arg(members.integer(1))
                            .arg(members.integer(2))
                            .arg(coins)
                            .arg(diamonds);
    }
    // A receipt must be credited exactly when its order is paid; this counts the pairs where one
    // holds without the other.
    const qint64 disagree = db.number("SELECT count(*) FROM receipts r JOIN orders o ON o.id = r.orderid "
                                      "WHERE (r.credited IS NULL) != (o.paid = 0)");
    if (disagree > 0)
        findings << QStringLiteral("%1 receipts disagree with their orders").arg(disagree);
    // A signed receipt that is not yet credited is normal while its upload may still come, so it
    // is a finding only when the caller says the work is drained.
    if (const qint64 paidOnly = db.number("SELECT count(*) FROM receipts WHERE credited IS NULL"); drained && paidOnly)
        findings << QStringLiteral("%1 paid orders were never credited").arg(paidOnly);
    return findings;
}

} // namespace backend
