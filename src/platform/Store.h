#pragma once

#include "platform/Service.h"
#include "platform/ZRLiveTimer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

/// The phone's in-app purchase: the products it sells, the confirm sheet, a payment queue kept across restarts and a
/// receipt for each payment made. The sheet is drawn by the application; the store's server, which takes the payment
/// and signs its receipt, is reached through the checkout that the owner sets (the local backend stands in for it).
///
/// A transaction's states:
///
/// | state      | reached by                                             | left by                          |
/// |------------|--------------------------------------------------------|----------------------------------|
/// | Purchasing | addPayment(); a restart finds it unanswered or paying   | the sheet's answer, the checkout |
/// | Purchased  | the checkout's receipt                                  | finishTransaction()              |
/// | Failed     | a cancel (error 2), a checkout that refused (error 0)   | finishTransaction()              |
/// | Restored   | restoreCompletedTransactions() of a finished purchase   | finishTransaction()              |
/// | Deferred   | a payment that waits for someone else's approval        | approveDeferred(): Purchasing    |
class Store : public QObject, public Service<Store> {
    Q_OBJECT
    Q_PROPERTY(bool asking READ isAsking NOTIFY askingChanged)
    Q_PROPERTY(QString productTitle READ productTitle NOTIFY askingChanged)
    Q_PROPERTY(QString productPrice READ productPrice NOTIFY askingChanged)

public:
    enum class State { Purchasing = 0, Purchased = 1, Failed = 2, Restored = 3, Deferred = 4 };
    Q_ENUM(State)
    /// The error code of a payment that the user cancelled.
    static constexpr int kPaymentCancelled = 2;
    static constexpr int kUnknownError = 0;

    struct Product {
        QString identifier;
        QString title;
        QString price; ///< as the sheet shows it
    };
    struct Payment {
        QString productIdentifier;
        QString applicationUsername; ///< the order it pays, carried through to the transaction
    };
    struct Transaction {
        QString identifier;
        Payment payment;
        State state = State::Purchasing;
        int errorCode = kUnknownError; ///< for a failed one
        QString receipt;               ///< for a purchased one
        bool confirmed = false;        ///< the user said yes; the payment may have been taken
    };
    /// What the store's server said of a payment: its receipt, a refusal, or nothing at all (it could not be
    /// reached, or its answer was lost), after which the payment is asked for again.
    struct Checked {
        std::optional<QString> receipt;
        bool answered = true;
    };
    /// Takes the payment at the store's server and answers once.
    using Checkout = std::function<void(const Transaction&, std::function<void(const Checked&)>)>;
    /// How long a payment whose server did not answer waits before it is asked for again.
    static constexpr std::chrono::seconds kCheckoutRetry{5};

    /// The queue lives in `queueFile`; what it holds is read at once.
    explicit Store(QString queueFile);

    /// The products on sale, as the store is configured; the stand-in's list serves when none is given.
    static QList<Product> standInCatalogue();
    void setCatalogue(QList<Product> products) { catalogue_ = std::move(products); }
    void setCheckout(Checkout checkout) { checkout_ = std::move(checkout); }

    bool canMakePayments() const { return canMakePayments_; }
    void setCanMakePayments(bool can) { canMakePayments_ = can; }

    /// The products of the catalogue with those identifiers, on the main thread, unless `context` has gone.
    void requestProducts(const QStringList& identifiers, QObject* context,
                         std::function<void(const QList<Product>&)> reply);
    /// Queues the payment and asks the user on the sheet.
    void addPayment(const Payment& payment);
    void finishTransaction(const QString& identifier);
    QList<Transaction> transactions() const { return queue_; }
    /// Tells the observers of every transaction in the queue again, as a store does for an observer that registers.
    void deliverQueue();
    /// Restored transactions for the purchases already finished.
    void restoreCompletedTransactions();

    bool isAsking() const;
    QString productTitle() const;
    QString productPrice() const;
    /// The sheet's buttons.
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

    /// Forgets what this run holds and reads the queue file again, as the next run of the application does.
    void reload();
    /// For tests: the next confirmed payment waits for approval instead of being taken.
    void deferNext() { deferNext_ = true; }
    /// Takes the deferred payment after all.
    void approveDeferred(const QString& identifier);

signals:
    void askingChanged();
    /// Transactions that changed, in order; every state but Purchasing.
    void transactionsUpdated(const QList<Store::Transaction>& transactions);

private:
    Transaction* find(const QString& identifier);
    void answerSheet(bool confirmed);
    void checkOut(const QString& identifier);
    void update(const Transaction& transaction);
    void save() const;
    void load();

    const QString queueFile_;
    /// Counts the runs that reload() stands for; what an earlier run asked for is not taken when it comes back.
    quint64 run_ = 0;
    QList<Product> catalogue_ = standInCatalogue();
    Checkout checkout_;
    bool canMakePayments_ = true;
    bool deferNext_ = false;
    QList<Transaction> queue_;
    QList<Transaction> finished_;
    QStringList asking_; ///< transactions waiting for the sheet, first shown
};
