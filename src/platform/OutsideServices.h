#pragma once

#include "platform/Service.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <set>

/// The outside services a phone reaches through their own applications: the microblog, WeChat, QQ and the sibling
/// application. Here each is a consent sheet that the user agrees to, cancels, or that fails; what an agreed
/// authorisation hands back is made up from the device's stand-in account, and the services' servers are stood in
/// for by the local backend.
class OutsideServices : public QObject, public Service<OutsideServices> {
    Q_OBJECT
    Q_PROPERTY(bool asking READ isAsking NOTIFY askingChanged)
    Q_PROPERTY(int service READ pendingService NOTIFY askingChanged)
    Q_PROPERTY(QString purpose READ pendingPurpose NOTIFY askingChanged)

public:
    enum class Kind { Weibo = 0, WeChat = 1, QQ = 2, Sibling = 3, Alipay = 4 };
    Q_ENUM(Kind)
    enum class Answer { Agreed = 0, Cancelled = 1, Failed = 2 };
    Q_ENUM(Answer)

    /// What an agreed authorisation gives: a token and the account's id (WeChat: a one-time code instead), its
    /// expiry, and the `state` the request carried, echoed.
    struct Grant {
        QString token;
        QString userId;
        QString code;
        double expiresAt = 0; ///< Seconds since 1970; 0 for none.
        QString state;
    };
    using Reply = std::function<void(Answer answer, const Grant& grant)>;

    /// `account` names the stand-in account the services know this device by.
    explicit OutsideServices(QString account = {});

    bool isInstalled(Kind kind) const { return !notInstalled_.contains(kind); }
    void setInstalled(Kind kind, bool installed);
    QString account() const { return account_; }
    void setAccount(const QString& account) { account_ = account; }

    /// Shows the consent sheet; the reply comes once, on the main thread, unless `context` has died. A request while
    /// another is open cancels the earlier one.
    void authorize(Kind kind, const QString& purpose, const QString& state, QObject* context, Reply reply);

    bool isAsking() const { return pending_.has_value(); }
    int pendingService() const { return pending_ ? static_cast<int>(pending_->kind) : -1; }
    QString pendingPurpose() const { return pending_ ? pending_->purpose : QString(); }
    /// The sheet's buttons.
    Q_INVOKABLE void answer(int answer);

    /// For tests: the next agreed grant carries this state instead of the request's.
    void forgeNextState(const QString& state) { forgedState_ = state; }

signals:
    void askingChanged();
    void installedChanged();

private:
    struct Pending {
        Kind kind;
        QString purpose;
        QString state;
        QPointer<QObject> context;
        Reply reply;
    };
    void finish(Answer answer);

    QString account_;
    std::set<Kind> notInstalled_;
    std::optional<Pending> pending_;
    std::optional<QString> forgedState_;
    int grants_ = 0;
};
