/*
 * Shows the balance and the coin products and takes a tap through order, store lookup and payment,
 * each step started by the reply to the one before. busy_ is raised at the tap and stays up over
 * all these steps; an error lowers it at once, while an added payment leaves that to
 * purchaseEnded. A paid transaction at the head of the store's queue replaces the new purchase:
 * its receipt is uploaded from here, without the overlay. selected_, productID_ and orderid_ carry
 * the current attempt from step to step.
 */
#include "wallet/topup/ZRRechargeViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "platform/LinkOpener.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "shell/ZRUmeng.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "wallet/topup/PurchaseObserver.h"

using namespace std::chrono_literals;

namespace {

QString memberid() {
    const auto user = ZRLiveLoginUser::loginUser();
    return user ? user->memberid : QString();
}

QVariantMap rowOf(const ZRPayProductModel& product) {
    return {{"coins", QStringLiteral("%1金币").arg(walletNumberText(product.goldcoin))},
            {"sale", product.showsSale() ? product.saleinfo : QString()},
            {"price", QStringLiteral("￥%1元").arg(walletNumberText(product.price))}};
}

} // namespace

ZRRechargeViewController::ZRRechargeViewController(ZRLiveHttpClient& api, Store& store, bool isFromLive,
                                                   QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Wallet", "RechargeView.qml"), parent), api_(api), store_(store),
      isFromLive_(isFromLive),
      products_({.pullToRefresh = false, .loadMore = false, .emptyText = QString()},
                [this](const PageRequest& request) {
                    api_.getProductsList(memberid(), {.context = this,
                                                      .success =
                                                          [this, request](const ProductList& reply) {
                                                              balance_ = reply.goldcoin.isEmpty() ? QStringLiteral("0")
                                                                                                  : reply.goldcoin;
                                                              emit balanceChanged();
                                                              // Kept in the same order as the delivered rows,
                                                              // because didSelectRow() uses the view's row number
                                                              // as an index into this list.
                                                              rows_ = reply.list;
                                                              QVariantList rows;
                                                              for (const ZRPayProductModel& product : rows_)
                                                                  rows << rowOf(product);
                                                              request.deliver(rows, static_cast<int>(rows.size()));
                                                          },
                                                      .failure =
                                                          [request](const ApiError&) {
                                                              ZRLiveTool::showTips(QStringLiteral("网络异常"));
                                                              // The list is told of the failure with an empty
                                                              // text; the tip above carries the message.
                                                              request.fail(QString());
                                                          }});
                }) {
    setTitle(QStringLiteral("充值"));
    // The signal is application-wide, so it also arrives for purchases that this screen did not
    // start.
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::purchaseEnded, this,
            &ZRRechargeViewController::payIdentifierSuccess);
    // The load comes last because its reply writes rows_ and balance_, which are declared after
    // products_ and so are constructed after it.
    getData();
}

void ZRRechargeViewController::didSelectRow(int row) {
    // One purchase at a time: a tap while one is under way changes nothing.
    if (busy_ || row < 0 || row >= rows_.size())
        return;
    // A copy, so a reload that replaces rows_ cannot change the product in the middle of a
    // purchase.
    selected_ = rows_.at(row);
    productID_ = selected_->applepaymentid;

    // A purchase that is paid but not yet credited goes first: its receipt is sent again and no order is made.
    const QList<Store::Transaction> queue = store_.transactions();
    // Only the head of the queue is looked at. This path returns before startActive(), which
    // complete() relies on, as it never lowers the overlay.
    if (!queue.isEmpty() && queue.first().state == Store::State::Purchased) {
        ZRLiveTool::showTips(QStringLiteral("上一个订单正在处理"));
        complete(queue.first());
        return;
    }
    // Asked before the order is made, so the server gets no order that this device could not pay.
    if (!store_.canMakePayments())
        return;
    startActive();
    // Two ids for one product: applepaymentid is the store's name for it, productid the one the
    // order is made with.
    requestProductData(productID_, selected_->productid);
}

void ZRRechargeViewController::requestProductData(const QString& applepaymentid, const QString& productid) {
    api_.getApplePay(memberid(), productid,
                     {.context = this,
                      .success =
                          [this, applepaymentid](const QString& orderid) {
                              // Stored before the store is asked, because productsArrived() needs
                              // it for the payment.
                              orderid_ = orderid;
                              store_.requestProducts(
                                  {applepaymentid}, this,
                                  [this](const QList<Store::Product>& products) { productsArrived(products); });
                          },
                      .failure =
                          [this](const ApiError&) {
                              removeActive();
                              ZRLiveTool::showTips(QStringLiteral("网络不好,请重新购买"), 1500ms);
                          }});
}

void ZRRechargeViewController::productsArrived(const QList<Store::Product>& products) {
    // The product is looked up by identifier, so neither the order nor the number of products in
    // the answer matters. An empty order id ends the attempt in the same way as a missing product,
    // which keeps a payment without an order from being added.
    const auto product = std::find_if(products.cbegin(), products.cend(),
                                      [&](const Store::Product& offered) { return offered.identifier == productID_; });
    if (product == products.cend() || orderid_.isEmpty()) {
        appleBusy();
        return;
    }
    // The order id rides in applicationUsername, and uploadReceipt() reads it back from there:
    // order "A17" goes into the payment and returns to the server beside the receipt. The overlay
    // stays up until purchaseEnded.
    store_.addPayment({.productIdentifier = product->identifier, .applicationUsername = orderid_});
}

void ZRRechargeViewController::appleBusy() {
    // No payment was added, so no purchaseEnded will follow to lower the overlay.
    removeActive();
    ZRLiveTool::showTips(QStringLiteral("苹果服务器忙"), 1500ms);
}

void ZRRechargeViewController::complete(const Store::Transaction& transaction) {
    // Copied now, since busy_ is not set on this path and another tap may change selected_ before
    // the reply comes.
    const std::optional<ZRPayProductModel> selected = selected_;
    PurchaseObserver::uploadReceipt(
        api_, transaction,
        {.context = this,
         .success =
             [this, transaction, selected](const ReceiptReply& reply) {
                 PurchaseObserver::reportAnswered(transaction, reply, selected ? selected->price : std::nullopt,
                                                  selected ? selected->goldcoin : std::nullopt);
                 // Finished only after an answer, whatever its status; the reload then fetches the
                 // balance as the server now has it.
                 store_.finishTransaction(transaction.identifier);
                 getData();
             },
         .failure =
             [](const ApiError&) {
                 // The transaction stays in the queue, so a later tap that finds it first uploads
                 // it again.
                 ZRLiveTool::showTips(QStringLiteral("订单处理失败，请重试"));
                 ZRUmeng::umengEvent("AppleCharge", {{"type", QStringLiteral("订单处理失败")}});
             }});
}

void ZRRechargeViewController::payIdentifierSuccess(bool verified) {
    // All three must hold to go back to the room. A failed or deferred purchase, or a screen
    // opened elsewhere, stays open, drops the overlay and reloads.
    if (isFromLive_ && verified && navigationStack()) {
        navigationStack()->pop();
        return;
    }
    removeActive();
    getData();
}

void ZRRechargeViewController::cellBut() {
    LinkOpener::sharedInstance().open(QUrl(QStringLiteral("tel:") + kServiceNumber));
}

void ZRRechargeViewController::startActive() {
    if (busy_)
        return;
    busy_ = true;
    emit busyChanged();
}

// Does nothing when no purchase is under way, so a purchaseEnded from elsewhere causes no needless
// busyChanged.
void ZRRechargeViewController::removeActive() {
    if (!busy_)
        return;
    busy_ = false;
    emit busyChanged();
}
