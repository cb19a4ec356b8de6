#pragma once

#include "backend/store/Database.h"

#include <QString>

#include <optional>

namespace backend {

/// The tokens that the outside services' stand-ins hand out through their consent sheets, kept as hashes. A
/// token reads "<prefix>-<account>-<random>", and counts only while it is one that was handed out for that service
/// and has not expired; a one-time code is spent by its first use.
class OutsideGrants {
public:
    struct Grant {
        QString account; ///< the service's id of the account
        QString token;
        qint64 expires = 0; ///< seconds since 1970
    };

    /// Uses the accounts' store; the table is its own.
    explicit OutsideGrants(Database& db);

    /// The service's account of a device's stand-in account (what the service knows the device's user by).
    static QString accountOf(const QString& prefix, const QString& deviceAccount);
    /// A fresh token of the service for the account, valid for `life` seconds.
    Grant issue(const QString& prefix, const QString& account, qint64 life);
    /// The account a token of the service names, while it counts; a refusal (4011) otherwise.
    QString check(const QString& token, const QString& prefix);
    /// As check(), and the token counts no more.
    QString spend(const QString& token, const QString& prefix);

private:
    Database& db_;
};

} // namespace backend
