/*
 * Turns the store's transaction updates into receipt uploads, tips, analytics events and the
 * purchaseEnded signal that screens wait for. A purchased transaction goes through uploadReceipt()
 * and leaves the store's queue only when the server has answered; failed and restored ones leave
 * it at once. The static functions hold no state, so the top-up screen uses the same upload and
 * the same report for a receipt it sends itself. The queue belongs to the store, and
 * finishTransaction() is the one step here that closes an entry.
 */
#include "wallet/topup/PurchaseObserver.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "shell/ZRUmeng.h"

namespace {

void chargeEvent(const QString& type) {
    ZRUmeng::umengEvent("AppleCharge", {{"type", type}});
}

} // namespace

PurchaseObserver::PurchaseObserver(ZRLiveHttpClient& api, Store& store) : api_(api), store_(store) {
    // Connected before deliverQueue() runs: a signal emitted while no slot is connected is lost,
    // and the leftovers would go unheard.
    connect(&store_, &Store::transactionsUpdated, this, &PurchaseObserver::updated);
    // What an earlier run left unfinished comes again, as it would to a newly registered observer.
    store_.deliverQueue();
}

void PurchaseObserver::uploadReceipt(ZRLiveHttpClient& api, const Store::Transaction& transaction,
                                     const Callbacks<ReceiptReply>& callbacks) {
    if (transaction.payment.productIdentifier.isEmpty())
        return;
    // The member id is read at upload time, not taken from the transaction, and is empty without a
    // login. The order id travels in applicationUsername.
    const auto user = ZRLiveLoginUser::loginUser();
    api.getBuyIdenter(transaction.payment.productIdentifier, transaction.receipt,
                      transaction.payment.applicationUsername, user ? user->memberid : QString(), callbacks);
}

Store::Checkout PurchaseObserver::checkoutAt(ZRLiveHttpClient& api, QObject* context) {
    // The returned function keeps a reference to the client and a bare context pointer, so both
    // must outlive it.
    return [&api, context](const Store::Transaction& transaction,
                           const std::function<void(const Store::Checked&)>& done) {
        // The store always gets an answer through done(): the receipt on success, otherwise
        // answered = true for an error of kind Server and false for any other kind.
        api.payAtStore(
            transaction.payment.productIdentifier, transaction.payment.applicationUsername, transaction.identifier,
            {.context = context,
             .success = [done](const QString& receipt) { done({.receipt = receipt}); },
             .failure = [done](const ApiError& error) { done({.answered = error.kind == ApiError::Kind::Server}); }});
    };
}

void PurchaseObserver::reportAnswered(const Store::Transaction& transaction, const ReceiptReply& reply,
                                      std::optional<double> fallbackPrice, std::optional<double> fallbackCoins) {
    switch (reply.status) {
    case 1: {
        ZRLiveTool::showTips(QStringLiteral("购买成功"));
        const std::optional<double> price = reply.price ? reply.price : fallbackPrice;
        // Tests reply.price, not reply.goldcoin, so both figures come from one source. A reply
        // with price 6 and no coins reports no recharge, even when fallbackCoins is 60.
        const std::optional<double> coins = reply.price ? reply.goldcoin : fallbackCoins;
        if (price && coins)
            ZRUmeng::umengRecharge(*price, 1, *coins);
        chargeEvent(QStringLiteral("购买成功：") + transaction.payment.productIdentifier);
        break;
    }
    // Only a tip here: an order the server had already handled adds no second recharge figure.
    case 2:
        ZRLiveTool::showTips(QStringLiteral("订单已处理"));
        break;
    case 3:
        ZRLiveTool::showTips(QStringLiteral("无效订单"));
        chargeEvent(QStringLiteral("无效订单"));
        break;
    default:
        break;
    }
}

void PurchaseObserver::updated(const QList<Store::Transaction>& transactions) {
    for (const Store::Transaction& transaction : transactions) {
        switch (transaction.state) {
        case Store::State::Purchased:
            completeTransaction(transaction);
            break;
        case Store::State::Failed:
            failedTransaction(transaction);
            break;
        case Store::State::Restored:
            restoreTransaction(transaction);
            break;
        case Store::State::Deferred:
            // The payment waits for someone's approval: the screen that started it must not keep waiting.
            ZRLiveTool::showTips(QStringLiteral("购买等待确认"));
            // The transaction is not finished here, so it can still come back in a later state.
            emit ZRLiveNotificationCenter::sharedInstance().purchaseEnded(false);
            break;
        case Store::State::Purchasing:
            break;
        }
    }
}

void PurchaseObserver::completeTransaction(const Store::Transaction& transaction) {
    uploadReceipt(api_, transaction,
                  {.context = this,
                   .success =
                       [this, transaction](const ReceiptReply& reply) {
                           // True means that the server answered, not that it credited coins: a
                           // reply with status 3 comes this way too.
                           emit ZRLiveNotificationCenter::sharedInstance().purchaseEnded(true);
                           store_.finishTransaction(transaction.identifier);
                           reportAnswered(transaction, reply);
                       },
                   .failure =
                       [](const ApiError&) {
                           // finishTransaction() is left out on purpose of the queue: the entry
                           // stays, and with it the receipt for another upload.
                           emit ZRLiveNotificationCenter::sharedInstance().purchaseEnded(false);
                           ZRLiveTool::showTips(QStringLiteral("验证失败"));
                           chargeEvent(QStringLiteral("验证失败"));
                       }});
}

void PurchaseObserver::failedTransaction(const Store::Transaction& transaction) {
    // A cancellation also arrives as Failed; the error code only changes the tip and the event,
    // and both cases end the same way below.
    if (transaction.errorCode == Store::kPaymentCancelled) {
        ZRLiveTool::showTips(QStringLiteral("您已取消交易"));
        chargeEvent(QStringLiteral("取消交易"));
    } else {
        ZRLiveTool::showTips(QStringLiteral("交易失败,请重新购买"));
        chargeEvent(QStringLiteral("交易失败"));
    }
    emit ZRLiveNotificationCenter::sharedInstance().purchaseEnded(false);
    store_.finishTransaction(transaction.identifier);
}

// Nothing is uploaded for a restored transaction, so it credits no coins and reports false.
void PurchaseObserver::restoreTransaction(const Store::Transaction& transaction) {
    emit ZRLiveNotificationCenter::sharedInstance().purchaseEnded(false);
    store_.finishTransaction(transaction.identifier);
}
