/*
 * Checks the wallet's parts one by one: amount texts, the order text and its RSA signature, the
 * store's payment queue, the panels, the rules page's address and the screens of sample figures.
 * Tests of plain functions stand alone, while those that need a store, outside services, a folder
 * or a clock run on the platform fixture. Signatures are made with a fresh key and checked through
 * OpenSSL directly, so the signer is not judged by its own code. The store test is one long
 * sequence in which the counts and queue sizes add up from step to step.
 */
#include "platform/Files.h"
#include "tests/support/PlatformTest.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "wallet/WalletText.h"
#include "wallet/income/WalletPanels.h"
#include "wallet/topup/Order.h"
#include "wallet/topup/PayViewController.h"
#include "wallet/withdrawal/DrawScreens.h"

#include <QSet>
#include <QSignalSpy>
#include <QUrlQuery>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace {

using Pieces = PlatformTest;

// 16777217 is 2^24 + 1, the first whole number that a 32-bit float cannot hold; passed through
// one, it would print as 16,777,216.0.
TEST(WalletText, AmountsAreGroupedFromTheirOwnDigitsAndFormsTakeWholeYuanAlone) {
    // A balance past a 32-bit float's exact range keeps its last digit.
    EXPECT_EQ(wallet_text::cashText(16777217.0), "16,777,217.0");
    // One decimal is kept, so .54 becomes .5.
    EXPECT_EQ(wallet_text::cashText(1234567.54), "1,234,567.5");
    EXPECT_EQ(wallet_text::cashText(-3.0), "0");
    EXPECT_EQ(wallet_text::cashText(std::nullopt), "0");
    // Counts are rounded, not cut: cutting 2.6 would give "2".
    EXPECT_EQ(wallet_text::countText(2.6), "3");

    // Full-width digits are digits to Unicode and so to QChar::isDigit, but the form takes none of
    // them. 9999999999 is past the 2147483647 of a 32-bit int.
    for (const char* refused : {"1+999", "12.5", "-5", "", "0", "00", " 5", "5 ", "１２", "9999999999"})
        EXPECT_FALSE(wallet_text::wholeYuan(refused)) << refused;
    EXPECT_EQ(wallet_text::wholeYuan("150"), 150);
    // Leading zeros are let through as long as the value itself is not zero.
    EXPECT_EQ(wallet_text::wholeYuan("0150"), 150);
}

/// A fresh RSA key as PEM texts: the private half and the public one.
std::pair<QByteArray, QByteArray> makeKeys() {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr);
    // EVP_PKEY_keygen allocates the key into this null pointer; makeKeys owns it and frees it once
    // both texts are written.
    EVP_PKEY* key = nullptr;
    EVP_PKEY_keygen_init(context);
    EVP_PKEY_CTX_set_rsa_keygen_bits(context, 1024);
    EVP_PKEY_keygen(context, &key);
    EVP_PKEY_CTX_free(context);
    const auto pem = [key](bool isPrivate) {
        BIO* bio = BIO_new(BIO_s_mem());
        // Written without a cipher, so the private text can be read back without a passphrase.
        if (isPrivate)
            PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        else
            PEM_write_bio_PUBKEY(bio, key);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        // BIO_get_mem_data points into the BIO's own memory, so the bytes are copied before
        // BIO_free releases it.
        QByteArray text(data, static_cast<int>(size));
        BIO_free(bio);
        return text;
    };
    std::pair keys{pem(true), pem(false)};
    EVP_PKEY_free(key);
    return keys;
}

bool verifies(const QByteArray& publicPem, const QString& text, const QString& encodedSignature) {
    BIO* bio = BIO_new_mem_buf(publicPem.constData(), static_cast<int>(publicPem.size()));
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // The encoding is taken off from the outside in: percent signs first, then base64. In the
    // other order the "%" sequences would be read as part of the base64 text.
    const QByteArray signature = QByteArray::fromBase64(QByteArray::fromPercentEncoding(encodedSignature.toLatin1()));
    const QByteArray message = text.toUtf8();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // An unreadable PEM leaves key null and ends the chain at once with false. The OpenSSL calls
    // can also return 0 or a negative number, so success is compared with exactly 1.
    const bool ok = key && EVP_DigestVerifyInit(context, nullptr, EVP_sha1(), nullptr, key) == 1 &&
                    EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.constData()),
                                     static_cast<size_t>(signature.size()),
                                     reinterpret_cast<const unsigned char*>(message.constData()),
                                     static_cast<size_t>(message.size())) == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return ok;
}

TEST(Orders, TheOrderTextWritesEverySetFieldInItsOrderAndTheSignatureVerifies) {
    // Unset and empty are different: an unset partner is left out and the text then starts with
    // "&", while an empty one is written as partner="".
    EXPECT_EQ(Order{.tradeNO = "T1"}.description(), "&out_trade_no=\"T1\"");
    EXPECT_EQ((Order{.partner = "", .amount = "0.01"}.description()), "partner=\"\"&total_fee=\"0.01\"");
    EXPECT_EQ(Order{.productName = "a\"b"}.description(), "&subject=\"a\"b\"") << "written unchanged";
    Order extra{.service = "s"};
    // The extra parameters keep the order they were given in, z before a, and are not sorted.
    extra.extraParams = {{{"z", "1"}, {"a", "2"}}};
    EXPECT_EQ(extra.description(), "&service=\"s\"&z=\"1\"&a=\"2\"");

    const auto [privatePem, publicPem] = makeKeys();
    const QString text = Order{.partner = "p", .tradeNO = "T1"}.description();
    const std::optional<QString> signature = OrderSigner(privatePem).sign(text);
    ASSERT_TRUE(signature);
    // A 1024-bit key signs with 128 bytes, and 128 = 42 * 3 + 2, so the plain base64 ends in one
    // "=". The check therefore fails if the percent-encoding is left out.
    EXPECT_FALSE(signature->contains('+') || signature->contains('/') || signature->contains('='));
    EXPECT_TRUE(verifies(publicPem, text, *signature));
    // One added character must break the signature, which also shows that verifies can say no.
    EXPECT_FALSE(verifies(publicPem, text + "x", *signature));
    EXPECT_EQ(Order::signedText(text, "S"), text + "&sign=\"S\"&sign_type=\"RSA\"");
    EXPECT_FALSE(OrderSigner({}).sign(text)) << "no key, no signature";
    EXPECT_FALSE(OrderSigner("not a key").sign(text));

    // Numbers made in one second differ: the generator is the page's own, seeded once.
    TradeNumbers numbers;
    QSet<QString> made;
    for (int i = 0; i < 200; ++i) {
        const QString number = numbers.next();
        EXPECT_EQ(number.size(), 15);
        EXPECT_TRUE(QRegularExpression("^[0-9A-Z]{15}$").match(number).hasMatch());
        made.insert(number);
    }
    // A set keeps one of each, so a single repeat would leave fewer than 200.
    EXPECT_EQ(made.size(), 200);
}

TEST_F(Pieces, ThePaymentTestPageSignsWithTheSettingsKeyAndHandsTheOrderToTheSheet) {
    // An empty path stands for settings without a key file.
    PayViewController unsigned_({});
    unsigned_.alipayButtonBTh();
    EXPECT_TRUE(unsigned_.lastSignedOrder().isEmpty());
    EXPECT_FALSE(platform.outside.isAsking()) << "without a key nothing is paid";

    const auto [privatePem, publicPem] = makeKeys();
    ASSERT_TRUE(files::write(folder.filePath("order.pem"), privatePem));
    PayViewController page(folder.filePath("order.pem"));
    page.alipayButtonBTh();
    const QString order = page.lastSignedOrder();
    ASSERT_TRUE(order.startsWith("partner=\"\"&seller_id=\"\"&out_trade_no=\"")) << order.toStdString();
    EXPECT_TRUE(order.contains("&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\""
                               "&it_b_pay=\"30m\"&sign=\""));
    // The search includes the opening quote, so it cannot stop at "&sign_type".
    const qsizetype sign = order.indexOf("&sign=\"");
    // The marker is 7 characters long. With it at 100 and the closing quote at 279, the signature
    // starts at 107 and takes 279 - 100 - 7 = 172 characters.
    const QString signature = order.mid(sign + 7, order.indexOf('"', sign + 7) - sign - 7);
    // What was signed is the text up to the marker; the signature and its type were added
    // afterwards.
    EXPECT_TRUE(verifies(publicPem, order.left(sign), signature));
    EXPECT_TRUE(platform.outside.isAsking());
    EXPECT_EQ(platform.outside.pendingService(), static_cast<int>(OutsideServices::Kind::Alipay));
}

TEST_F(Pieces, AStorePaymentQueueOutlivesTheRunAndEveryStateIsReached) {
    QList<Store::Transaction> told;
    QObject::connect(&platform.store, &Store::transactionsUpdated,
                     [&](const QList<Store::Transaction>& transactions) { told << transactions; });
    int checkouts = 0;
    std::function<void(const Store::Checked&)> pending;
    // Keeps the callback instead of answering, so the test decides when and what the store's
    // server replies. Each checkout replaces pending, which therefore belongs to the latest one.
    platform.store.setCheckout([&](const Store::Transaction&, std::function<void(const Store::Checked&)> done) {
        ++checkouts;
        pending = std::move(done);
    });

    // Cancelled: failed with error 2.
    platform.store.addPayment({"chengyutai.coins.60", "11"});
    ASSERT_TRUE(platform.store.isAsking());
    EXPECT_EQ(platform.store.productPrice(), "¥6.00");
    platform.store.cancel();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.last().state, Store::State::Failed);
    EXPECT_EQ(told.last().errorCode, Store::kPaymentCancelled);
    // A failed transaction stays queued until it is finished; left there, it would make the queue
    // of two below a queue of three.
    platform.store.finishTransaction(told.last().identifier);

    // Confirmed, then the run ends before the store's server answers: the next run asks again.
    platform.store.addPayment({"chengyutai.coins.300", "12"});
    platform.store.confirm();
    EXPECT_EQ(checkouts, 1);
    // And one whose sheet the end of the run closed unanswered counts as cancelled.
    platform.store.addPayment({"chengyutai.coins.980", "13"});
    // Reading the queue from its file again plays the end of one run and the start of the next.
    platform.store.reload();
    ASSERT_EQ(platform.store.transactions().size(), 2);
    EXPECT_EQ(platform.store.transactions().at(1).state, Store::State::Failed);
    told.clear();
    platform.store.deliverQueue();
    // The one notice is for the failed order 13. Order 12 is still being purchased, so it brings a
    // new checkout and no notice.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().payment.applicationUsername, "13");
    EXPECT_EQ(checkouts, 2) << "the confirmed payment is taken again";
    pending({.receipt = QStringLiteral("receipt-12")});
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told.last().state, Store::State::Purchased);
    EXPECT_EQ(told.last().receipt, "receipt-12");
    EXPECT_EQ(told.last().payment.applicationUsername, "12") << "the order id rides on the payment";

    // Purchased stays until finished; finished, it may be restored.
    platform.store.reload();
    EXPECT_EQ(platform.store.transactions().size(), 2);
    for (const Store::Transaction& transaction : platform.store.transactions())
        platform.store.finishTransaction(transaction.identifier);
    EXPECT_TRUE(platform.store.transactions().isEmpty());
    told.clear();
    // Two transactions were finished but one comes back: the cancelled order 13 was not paid for,
    // so there is nothing to restore.
    platform.store.restoreCompletedTransactions();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().state, Store::State::Restored);

    // A refused payment fails; one that waits for approval is deferred until approved.
    platform.store.addPayment({"chengyutai.coins.60", "14"});
    platform.store.confirm();
    // A server that did not answer is asked again; only its refusal fails the payment.
    pending({.answered = false});
    EXPECT_EQ(platform.store.transactions().last().state, Store::State::Purchasing);
    advance(Store::kCheckoutRetry);
    // Two checkouts for order 12, one in each run, and two for order 14, the second after the
    // retry delay.
    EXPECT_EQ(checkouts, 4);
    pending({.receipt = std::nullopt});
    EXPECT_EQ(told.last().state, Store::State::Failed);
    EXPECT_EQ(told.last().errorCode, Store::kUnknownError);
    platform.store.deferNext();
    platform.store.addPayment({"chengyutai.coins.60", "15"});
    platform.store.confirm();
    EXPECT_EQ(told.last().state, Store::State::Deferred);
    // Approval starts the checkout, so pending now belongs to order 15 and no longer to the
    // refused order 14.
    platform.store.approveDeferred(told.last().identifier);
    pending({.receipt = QStringLiteral("receipt-15")});
    EXPECT_EQ(told.last().state, Store::State::Purchased);
}

TEST_F(Pieces, APanelAnswersOnceAndOnlyAfterItHasClosed) {
    ZRSystemWarnView confirm;
    QList<int> answers;
    confirm.setDismissMoreBlock([&](int value) { answers << value; });
    confirm.showAtView();
    EXPECT_TRUE(confirm.isShown());
    confirm.finishButtonTag(ZRSystemWarnView::kConfirm);
    confirm.finishButtonTag(ZRSystemWarnView::kCancel);
    EXPECT_FALSE(confirm.isShown());
    // The tap has hidden the panel, but the answer waits for the end of the fade.
    EXPECT_TRUE(answers.isEmpty());
    advance(WalletPanel::kFade);
    // 2 is the value of the first tap, kConfirm; the cancel that followed while the panel was
    // closing added nothing.
    EXPECT_EQ(answers, QList<int>{2});

    // Only a retry on a failed result answers, with 1. A retry on a success and a cancel both
    // close the panel without calling back.
    const struct {
        bool success;
        bool retry;
        QList<int> answered;
    } results[] = {{true, true, {}}, {false, true, {1}}, {false, false, {}}};
    for (const auto& c : results) {
        ZRPaySuccessOrFailView result("t", "m", c.success);
        QList<int> got;
        result.setDismissMoreBlock([&](int value) { got << value; });
        result.showAtView();
        if (c.retry)
            result.finishButtonTag(ZRPaySuccessOrFailView::kRetry);
        else
            result.cancelButtonTag();
        // Comes after the panel has begun to close, so it must not add an answer, not even after a
        // cancel.
        result.finishButtonTag(ZRPaySuccessOrFailView::kRetry);
        advance(WalletPanel::kFade);
        EXPECT_EQ(got, c.answered) << c.success << c.retry;
    }
    ZRSystemWarnView silent;
    silent.showAtView();
    silent.finishButtonTag(ZRSystemWarnView::kConfirm);
    // Connecting after the tap is early enough, because closed is sent at the end of the fade.
    QSignalSpy closed(&silent, &WalletPanel::closed);
    advance(WalletPanel::kFade);
    EXPECT_EQ(closed.count(), 1) << "a panel without a callback closes";
}

TEST_F(Pieces, TheRulesPageAddsSecdataOnlyToTheProductsParsedHosts) {
    const QStringList hosts{"m.chengyutai.example"};
    // Already percent-encoded, so it has to go into the address as it is; encoded once more it
    // would become a%252Bb.
    const QString secdata = "a%2Bb";
    // The parsed host decides: it must equal a listed one or end in it after a dot, as
    // cdn.m.chengyutai.example does. The same name in the query, in the path or at the front of a
    // longer host does not count, and such an address loads unchanged. Text that is no address and
    // the file scheme give an empty address.
    const struct {
        const char* address;
        const char* loaded;
    } cases[] = {
        {"https://m.chengyutai.example/rules", "https://m.chengyutai.example/rules?secdata=a%2Bb"},
        {"https://m.chengyutai.example/rules?x=1", "https://m.chengyutai.example/rules?x=1&secdata=a%2Bb"},
        {"https://cdn.m.chengyutai.example/r", "https://cdn.m.chengyutai.example/r?secdata=a%2Bb"},
        {"https://evil.example/?next=m.chengyutai.example", "https://evil.example/?next=m.chengyutai.example"},
        {"https://m.chengyutai.example.evil.example/r", "https://m.chengyutai.example.evil.example/r"},
        {"http://evil.example/m.chengyutai.example", "http://evil.example/m.chengyutai.example"},
        {"not an address", ""},
        {"file:///etc/passwd", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRDrawRuleViewController::pageAddress(c.address, hosts, secdata).toString(QUrl::FullyEncoded),
                  QString(c.loaded))
            << c.address;
    // Read back and decoded, the value is the original "a+b", which shows that it was encoded just
    // once.
    EXPECT_EQ(QUrlQuery(ZRDrawRuleViewController::pageAddress("https://m.chengyutai.example/r", hosts, secdata))
                  .queryItemValue("secdata", QUrl::FullyDecoded),
              "a+b");

    EXPECT_EQ(ZRDrawRuleViewController(1, "https://x.example", hosts).title(), "宝箱规则说明");
    EXPECT_EQ(ZRDrawRuleViewController(2, "https://x.example", hosts).title(), "常见问题");
    EXPECT_EQ(ZRDrawRuleViewController(3, "https://x.example", hosts).title(), "") << "no title for another type";
}

TEST_F(Pieces, TheScreensOfSampleFiguresShowTheirSamples) {
    ZRDrawRecordViewController records;
    // Lets queued events run before the rows are counted.
    drainEvents();
    EXPECT_EQ(records.records()->rowCount(), 6);
    EXPECT_EQ(records.balance(), "40000");
    records.records()->loadMore();
    EXPECT_EQ(records.records()->rowCount(), 6) << "nothing more to load";

    NavigationStack stack(new ZRPayDrawViewController());
    stack.push(new ZRDrawSuccessOrFailViewController(true), false);
    EXPECT_EQ(stack.top()->title(), "成功");
    qobject_cast<ZRDrawSuccessOrFailViewController*>(stack.top())->finishBth();
    // The finish button takes its screen off the stack and leaves the root.
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_EQ(ZRDrawSuccessOrFailViewController(false).title(), "失败");
    // Read by property name, so no cast from the type that root() returns is needed.
    EXPECT_EQ(stack.root()->property("currentDayDraw").toString(), "2000");
    EXPECT_EQ(stack.root()->property("bonusSubsidy").toString(), "1000");
}

} // namespace
