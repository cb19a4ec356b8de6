#pragma once

#include "api/BaseHttpClient.h"
#include "api/WalletRecords.h"
#include "platform/Service.h"
#include "platform/Store.h"

#include <QObject>

class ZRLiveHttpClient;

/// The one observer of the store's transactions, made at start-up before any screen: every purchased transaction,
/// whoever started it, becomes a receipt upload that makes the server credit the coins. A transaction is finished
/// once the server has answered its upload, and when it failed, was cancelled or restored; one whose upload failed
/// stays in the queue and is uploaded again at the next start. Outcomes go to the user as tips, to analytics as
/// "AppleCharge", and to the screens as the notification centre's purchaseEnded.
class PurchaseObserver : public QObject, public Service<PurchaseObserver> {
    Q_OBJECT

public:
    PurchaseObserver(ZRLiveHttpClient& api, Store& store);

    /// Uploads the transaction's receipt for its order; nothing is sent for one without a product identifier.
    static void uploadReceipt(ZRLiveHttpClient& api, const Store::Transaction& transaction,
                              const Callbacks<ReceiptReply>& callbacks);
    /// The store's checkout at the payment base, whose server takes a confirmed payment and answers its receipt; a
    /// call that gets no answer leaves the payment to be asked for again.
    static Store::Checkout checkoutAt(ZRLiveHttpClient& api, QObject* context);
    /// The analytics and tip of a receipt the server answered, as both the observer and the top-up screen report it;
    /// `fallbackPrice` and `fallbackCoins` stand in for a reply without figures, when given.
    static void reportAnswered(const Store::Transaction& transaction, const ReceiptReply& reply,
                               std::optional<double> fallbackPrice = {}, std::optional<double> fallbackCoins = {});

private:
    void updated(const QList<Store::Transaction>& transactions);
    void completeTransaction(const Store::Transaction& transaction);
    void failedTransaction(const Store::Transaction& transaction);
    void restoreTransaction(const Store::Transaction& transaction);

    ZRLiveHttpClient& api_;
    Store& store_;
};
