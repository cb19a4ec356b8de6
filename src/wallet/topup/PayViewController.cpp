/*
 * A test page whose payment button builds an order, signs it with the key from a file and hands it
 * to the Alipay sheet, while two other buttons lead to further screens. The signed text is kept,
 * so that a caller can look at what the last tap produced.
 */
#include "wallet/topup/PayViewController.h"

#include "platform/Files.h"
#include "platform/OutsideServices.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "wallet/income/ZRMyIncomeViewController.h"

namespace {

constexpr auto kNotifyUrl = "https://pay.chengyutai.example/notify";

} // namespace

PayViewController::PayViewController(QString orderKeyFile, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Wallet", "PayView.qml"), parent), orderKeyFile_(std::move(orderKeyFile)) {
    setTitle(QStringLiteral("支付"));
}

void PayViewController::drawFromBTh() {
    // Without a navigation stack there is nowhere to push to, and the tap does nothing.
    if (navigationStack())
        navigationStack()->push(new ZRMyIncomeViewController());
}

void PayViewController::myIcomeBth() {
    ZRLiveAppEnvironment::sharedInstance().open(route::MyFans{});
}

Order PayViewController::testOrder() {
    // Partner and seller are set but empty, so they are still written; subject, body and total_fee
    // are unset and left out of the text.
    return Order{.partner = QString(),
                 .seller = QString(),
                 .tradeNO = generateTradeNO(),
                 .notifyURL = QString::fromLatin1(kNotifyUrl),
                 .service = QStringLiteral("mobile.securitypay.pay"),
                 .paymentType = QStringLiteral("1"),
                 .inputCharset = QStringLiteral("utf-8"),
                 .itBPay = QStringLiteral("30m")};
}

void PayViewController::alipayButtonBTh() {
    // Built once and kept: each testOrder call draws a new trade number, so a second one would not
    // match the signature.
    const QString text = testOrder().description();
    // No path and an unreadable file both end as an empty key, for which sign returns nothing.
    const QByteArray pem = orderKeyFile_.isEmpty() ? QByteArray() : files::read(orderKeyFile_).value_or(QByteArray());
    const std::optional<QString> signature = OrderSigner(pem).sign(text);
    // Cleared before the check, so a failed tap does not leave the previous order behind.
    lastSignedOrder_.clear();
    if (!signature)
        return;
    lastSignedOrder_ = Order::signedText(text, *signature);
    // The service's sheet takes the signed order; its answer is not read.
    OutsideServices::sharedInstance().authorize(OutsideServices::Kind::Alipay, QStringLiteral("支付测试订单"),
                                                lastSignedOrder_, this, [](OutsideServices::Answer, const auto&) {});
}
