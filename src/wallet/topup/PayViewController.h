#pragma once

#include "ui_kit/navigation/CKBaseViewController.h"
#include "wallet/topup/Order.h"

/// A payment test page that no screen opens: five buttons, among them one that builds, signs and pays a test order
/// through the payment service's sheet. The signing key is the setting's PEM file; without one nothing is paid.
class PayViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by tests")

public:
    /// The key file may be empty.
    explicit PayViewController(QString orderKeyFile, QObject* parent = nullptr);

    /// The test order as the last tap on "支付宝支付" signed it; empty before, or when it could not be signed.
    QString lastSignedOrder() const { return lastSignedOrder_; }
    QString generateTradeNO() { return tradeNumbers_.next(); }
    /// The test order, unsigned.
    Order testOrder();

    Q_INVOKABLE void weiXinPayBTh() {}
    Q_INVOKABLE void drawFromBTh();
    Q_INVOKABLE void alipayButtonBTh();
    Q_INVOKABLE void myIcomeBth();

private:
    const QString orderKeyFile_;
    TradeNumbers tradeNumbers_;
    QString lastSignedOrder_;
};
