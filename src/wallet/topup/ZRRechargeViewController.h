#pragma once

#include "api/WalletRecords.h"
#include "platform/Store.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// 充值: the coin balance and the store's coin products; a tap buys one. It makes an order on the server, asks the
/// store for the product and adds a payment that carries the order id; the purchase observer uploads the receipt
/// and tells this screen through purchaseEnded, on which it reloads, or, opened from a room, goes back to it.
///
/// | state    | entered by                         | left by                                              |
/// |----------|------------------------------------|------------------------------------------------------|
/// | idle     | opening; the end of an attempt     | a tap on a product                                   |
/// | ordering | the tap (overlay up)               | the order's reply: asking, or idle with a tip        |
/// | asking   | the order id                       | the store's products: paying, or idle with a tip     |
/// | paying   | the payment added                  | purchaseEnded: idle, or closed back to the room      |
class ZRRechargeViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by its route")
    Q_PROPERTY(QString balance READ balance NOTIFY balanceChanged)
    Q_PROPERTY(PagedListModel* products READ products CONSTANT)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(QString serviceLead READ serviceLead CONSTANT)
    Q_PROPERTY(QString serviceNumber READ serviceNumber CONSTANT)

public:
    static constexpr auto kServiceNumber = "4006669988";

    ZRRechargeViewController(ZRLiveHttpClient& api, Store& store, bool isFromLive, QObject* parent = nullptr);

    QString balance() const { return balance_; }
    PagedListModel* products() { return &products_; }
    bool isBusy() const { return busy_; }
    bool isFromLive() const { return isFromLive_; }
    static QString serviceLead() { return QStringLiteral("充值如果有问题请联系客服电话:"); }
    static QString serviceNumber() { return QString::fromLatin1(kServiceNumber); }
    const std::optional<ZRPayProductModel>& selectedModel() const { return selected_; }
    QString productID() const { return productID_; }
    QString orderid() const { return orderid_; }

    /// Products and balance again.
    Q_INVOKABLE void getData() { products_.refresh(); }
    /// A tap on a product row.
    Q_INVOKABLE void didSelectRow(int row);
    /// The footer: offers to call customer service.
    Q_INVOKABLE void cellBut();

signals:
    void balanceChanged();
    void busyChanged();

private:
    void requestProductData(const QString& applepaymentid, const QString& productid);
    void productsArrived(const QList<Store::Product>& products);
    void complete(const Store::Transaction& transaction);
    void payIdentifierSuccess(bool verified);
    void startActive();
    void removeActive();
    void appleBusy();

    ZRLiveHttpClient& api_;
    Store& store_;
    const bool isFromLive_;
    PagedListModel products_;
    QList<ZRPayProductModel> rows_;
    std::optional<ZRPayProductModel> selected_;
    QString balance_;
    QString productID_;
    QString orderid_;
    bool busy_ = false;
};
