/*
 * Runs a payment queue that outlives the process. A payment is queued and saved, waits its turn in
 * `asking_` for the sheet, and once confirmed goes through `checkOut`, whose answer `update` saves
 * and announces. It stays in the queue until `finishTransaction` removes it, so `deliverQueue` can
 * announce it again or resume its checkout. `run_` ties callbacks to the queue they started with,
 * and `reload` raises it to cut them off.
 */
#include "platform/Store.h"

#include "platform/Files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUuid>

Q_LOGGING_CATEGORY(lcStore, "chengyutai.store")

namespace {

/// Finished purchases kept for restoring; older ones are forgotten.
constexpr qsizetype kFinishedKept = 100;

QJsonObject toJson(const Store::Transaction& transaction) {
    return {{"identifier", transaction.identifier},
            {"product", transaction.payment.productIdentifier},
            {"username", transaction.payment.applicationUsername},
            {"state", static_cast<int>(transaction.state)},
            {"error", transaction.errorCode},
            {"receipt", transaction.receipt},
            {"confirmed", transaction.confirmed}};
}

std::optional<Store::Transaction> fromJson(const QJsonObject& json) {
    const int state = json.value("state").toInt(-1);
    // A missing state reads as -1 and is refused along with numbers above Deferred, which must
    // therefore stay the highest state. States are stored as numbers, so reordering the enum would
    // change what existing files mean.
    if (json.value("identifier").toString().isEmpty() || state < 0 || state > static_cast<int>(Store::State::Deferred))
        return std::nullopt;
    return Store::Transaction{.identifier = json.value("identifier").toString(),
                              .payment = {json.value("product").toString(), json.value("username").toString()},
                              .state = static_cast<Store::State>(state),
                              .errorCode = json.value("error").toInt(),
                              .receipt = json.value("receipt").toString(),
                              .confirmed = json.value("confirmed").toBool()};
}

} // namespace

Store::Store(QString queueFile) : queueFile_(std::move(queueFile)) {
    load();
}

QList<Store::Product> Store::standInCatalogue() {
    QList<Product> products;
    // The pair 60 and 6 gives chengyutai.coins.60, titled 60金币, at ¥6.00.
    for (const auto& [coins, yuan] : {std::pair{60, 6}, {300, 30}, {980, 98}, {2980, 298}, {5180, 518}, {15980, 1598}})
        products.append({QStringLiteral("chengyutai.coins.%1").arg(coins), QStringLiteral("%1金币").arg(coins),
                         QStringLiteral("¥%1.00").arg(yuan)});
    return products;
}

void Store::requestProducts(const QStringList& identifiers, QObject* context,
                            std::function<void(const QList<Product>&)> reply) {
    QList<Product> found;
    // Walking the catalogue gives its order, lists a product asked for twice once, and leaves out
    // unknown identifiers.
    for (const Product& product : catalogue_)
        if (identifiers.contains(product.identifier))
            found.append(product);
    QMetaObject::invokeMethod(
        context, [reply = std::move(reply), found] { reply(found); }, Qt::QueuedConnection);
}

void Store::addPayment(const Payment& payment) {
    Transaction transaction{.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces), .payment = payment};
    queue_.append(transaction);
    save();
    asking_.append(transaction.identifier);
    // Sheets are shown one at a time. A second payment only joins the line, and `answerSheet`
    // signals when it reaches the front.
    if (asking_.size() == 1)
        emit askingChanged();
}

// The pointer leads into `queue_` and may dangle once an entry is added or removed, so code that
// runs later keeps the identifier and looks it up again. Null when the transaction has gone.
Store::Transaction* Store::find(const QString& identifier) {
    for (Transaction& transaction : queue_)
        if (transaction.identifier == identifier)
            return &transaction;
    return nullptr;
}

bool Store::isAsking() const {
    return !asking_.isEmpty();
}

QString Store::productTitle() const {
    if (asking_.isEmpty())
        return {};
    // `asking_` holds only identifiers, so the product is reached through the queue entry. The
    // title stays empty if the catalogue lacks the product.
    const auto it = std::find_if(queue_.cbegin(), queue_.cend(), [&](const Transaction& transaction) {
        return transaction.identifier == asking_.first();
    });
    for (const Product& product : catalogue_)
        if (it != queue_.cend() && product.identifier == it->payment.productIdentifier)
            return product.title;
    return {};
}

QString Store::productPrice() const {
    if (asking_.isEmpty())
        return {};
    const auto it = std::find_if(queue_.cbegin(), queue_.cend(), [&](const Transaction& transaction) {
        return transaction.identifier == asking_.first();
    });
    for (const Product& product : catalogue_)
        if (it != queue_.cend() && product.identifier == it->payment.productIdentifier)
            return product.price;
    return {};
}

void Store::confirm() {
    answerSheet(true);
}

void Store::cancel() {
    answerSheet(false);
}

void Store::answerSheet(bool confirmed) {
    if (asking_.isEmpty())
        return;
    // Taken off before the signal, so listeners already read the next sheet or none. The
    // transaction is looked up after it, as a listener may have changed the queue.
    const QString identifier = asking_.takeFirst();
    emit askingChanged();
    Transaction* transaction = find(identifier);
    if (!transaction)
        return;
    if (!confirmed) {
        transaction->state = State::Failed;
        transaction->errorCode = kPaymentCancelled;
        update(*transaction);
        return;
    }
    // The flag serves one confirmation only. The payment then rests as Deferred, with no checkout,
    // until `approveDeferred` names it.
    if (deferNext_) {
        deferNext_ = false;
        transaction->state = State::Deferred;
        update(*transaction);
        return;
    }
    // Kept before the payment is taken: a kill from here on finds the payment again and asks for its receipt.
    transaction->confirmed = true;
    save();
    checkOut(identifier);
}

void Store::approveDeferred(const QString& identifier) {
    Transaction* transaction = find(identifier);
    if (!transaction || transaction->state != State::Deferred)
        return;
    // Back to Purchasing before the checkout, because the answer is ignored for a transaction in
    // another state.
    transaction->state = State::Purchasing;
    transaction->confirmed = true;
    save();
    checkOut(identifier);
}

void Store::checkOut(const QString& identifier) {
    const Transaction* transaction = find(identifier);
    if (!transaction)
        return;
    // The payment stays queued as confirmed and Purchasing, so a later `deliverQueue` tries it
    // again.
    if (!checkout_) {
        qCWarning(lcStore) << "no checkout: the payment waits";
        return;
    }
    checkout_(*transaction, [this, identifier, run = run_](const Checked& checked) {
        Transaction* paid = find(identifier);
        // The answer may come late. It is dropped if `reload` has run since, if the transaction
        // has gone, or if it has already been settled, so a second answer changes nothing.
        if (run != run_ || !paid || paid->state != State::Purchasing)
            return;
        if (!checked.answered) {
            // The payment may have been taken: it is asked for again, never given up as refused.
            ZRLiveTimer::after(kCheckoutRetry, this, [this, identifier, run] {
                // `reload` may also run during the wait. With 3 captured and `run_` now 4, this
                // retry ends here.
                if (run == run_)
                    checkOut(identifier);
            });
            return;
        }
        if (checked.receipt) {
            paid->state = State::Purchased;
            paid->receipt = *checked.receipt;
        } else {
            paid->state = State::Failed;
            paid->errorCode = kUnknownError;
        }
        update(*paid);
    });
}

void Store::update(const Transaction& transaction) {
    // Saved before it is announced, so a kill while listeners work does not lose the outcome. The
    // signal carries a copy, which lets a listener finish the transaction meanwhile.
    save();
    emit transactionsUpdated({transaction});
}

void Store::finishTransaction(const QString& identifier) {
    const auto it = std::find_if(queue_.begin(), queue_.end(),
                                 [&](const Transaction& transaction) { return transaction.identifier == identifier; });
    // A transaction that is still being paid for cannot be finished.
    if (it == queue_.end() || it->state == State::Purchasing)
        return;
    // Only purchases enter the history. A Restored transaction came from there, and adding it
    // again would double it at the next restore. The 101st purchase pushes out the oldest.
    if (it->state == State::Purchased) {
        finished_.append(*it);
        if (finished_.size() > kFinishedKept)
            finished_.removeFirst();
    }
    queue_.erase(it);
    save();
}

void Store::deliverQueue() {
    QList<Transaction> told;
    QStringList paying;
    // Both lists are filled before anything is emitted or checked out, since listeners and
    // checkouts may change `queue_`, which would upset this loop. An unconfirmed payment still
    // waits for its sheet and goes into neither.
    for (const Transaction& transaction : queue_) {
        if (transaction.state != State::Purchasing)
            told.append(transaction);
        else if (transaction.confirmed)
            paying.append(transaction.identifier);
    }
    if (!told.isEmpty())
        emit transactionsUpdated(told);
    for (const QString& identifier : paying)
        checkOut(identifier);
}

void Store::restoreCompletedTransactions() {
    QList<Transaction> restored;
    for (const Transaction& purchase : finished_) {
        Transaction transaction = purchase;
        // A new identifier makes each restored purchase a queue entry of its own, to be finished
        // separately. The history is left as it was, so restoring can be repeated.
        transaction.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
        transaction.state = State::Restored;
        queue_.append(transaction);
        restored.append(transaction);
    }
    save();
    if (!restored.isEmpty())
        emit transactionsUpdated(restored);
}

void Store::reload() {
    // Raised first, so that answers and retries begun before the reload no longer match and cannot
    // touch the entries loaded below.
    ++run_;
    queue_.clear();
    finished_.clear();
    const bool wasAsking = !asking_.isEmpty();
    asking_.clear();
    deferNext_ = false;
    load();
    if (wasAsking)
        emit askingChanged();
}

void Store::save() const {
    QJsonArray queue;
    for (const Transaction& transaction : queue_)
        queue.append(toJson(transaction));
    QJsonArray finished;
    for (const Transaction& transaction : finished_)
        finished.append(toJson(transaction));
    const QByteArray text =
        QJsonDocument(QJsonObject{{"queue", queue}, {"finished", finished}}).toJson(QJsonDocument::Compact);
    if (!files::write(queueFile_, text, files::Access::OwnerOnly))
        qCWarning(lcStore) << "cannot keep the payment queue in" << queueFile_;
}

void Store::load() {
    const std::optional<QByteArray> stored = files::read(queueFile_);
    if (!stored)
        return;
    // Text that is not valid JSON yields an empty object, and both lists gain nothing. Entries are
    // appended, so `reload` has to clear the lists beforehand.
    const QJsonObject json = QJsonDocument::fromJson(*stored).object();
    for (const auto& [list, into] : {std::pair{"queue", &queue_}, std::pair{"finished", &finished_}})
        for (const auto& item : json.value(list).toArray())
            if (auto transaction = fromJson(item.toObject()))
                into->append(*transaction);
    // A sheet that a kill closed was never answered: the payment was not made.
    bool changed = false;
    // Confirmed payments keep Purchasing, since the money may have been taken, and `deliverQueue`
    // resumes them. The ones failed here are not announced yet; `deliverQueue` does that too.
    for (Transaction& transaction : queue_) {
        if (transaction.state == State::Purchasing && !transaction.confirmed) {
            transaction.state = State::Failed;
            transaction.errorCode = kPaymentCancelled;
            changed = true;
        }
    }
    if (changed)
        save();
}
