#pragma once

#include "platform/Service.h"

#include <QJsonObject>
#include <QString>

/// The profile's tokens. They are read once at start-up and kept in the system keyring, or in an owner-only file
/// where there is no keyring.
class SecretStore : public Service<SecretStore> {
public:
    /// With an empty keyring entry only the file is used.
    SecretStore(QString filePath, QString keyringEntry);

    /// Empty when there is no such secret.
    QString value(const QString& key) const { return secrets_.value(key).toString(); }

    /// An empty value removes the secret. False when it could not be stored.
    bool setValue(const QString& key, const QString& value);

private:
    bool save();
    bool saveToFile() const;

    const QString filePath_;
    QString keyringEntry_;
    QJsonObject secrets_;
    QObject pendingJobs_;
};
