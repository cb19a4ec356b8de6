#include "platform/SecretStore.h"

#include "platform/Files.h"
#include "platform/media/Signals.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <qt6keychain/keychain.h>

namespace {

constexpr auto kKeyringService = "chengyutai";

/// Nothing when no keyring answers. This waits, so it runs only before the window opens.
std::optional<QByteArray> readKeyring(const QString& entry) {
    QKeychain::ReadPasswordJob job(kKeyringService);
    job.setAutoDelete(false);
    job.setKey(entry);
    QEventLoop loop;
    media_signals::connect(&job, "finished(QKeychain::Job*)", &loop, [&loop] { loop.quit(); });
    job.start();
    loop.exec();
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        return std::nullopt;
    return job.textData().toUtf8();
}

} // namespace

SecretStore::SecretStore(QString filePath, QString keyringEntry)
    : filePath_(std::move(filePath)), keyringEntry_(std::move(keyringEntry)) {
    // The file exists only when the last write went there, so it is the newer of the two.
    std::optional<QByteArray> stored = files::read(filePath_);
    if (!stored && !keyringEntry_.isEmpty()) {
        stored = readKeyring(keyringEntry_);
        if (!stored)
            keyringEntry_.clear();
    }
    secrets_ = QJsonDocument::fromJson(stored.value_or(QByteArray())).object();
}

bool SecretStore::setValue(const QString& key, const QString& value) {
    if (value == this->value(key))
        return true;
    if (value.isEmpty())
        secrets_.remove(key);
    else
        secrets_.insert(key, value);
    return save();
}

bool SecretStore::save() {
    // The keyring answers later. Until it has, the file holds the change, so that a kill cannot undo a sign-out.
    const bool saved = saveToFile();
    if (!keyringEntry_.isEmpty()) {
        auto* job = new QKeychain::WritePasswordJob(kKeyringService, &pendingJobs_);
        job->setKey(keyringEntry_);
        job->setTextData(QJsonDocument(secrets_).toJson(QJsonDocument::Compact));
        media_signals::connect(job, "finished(QKeychain::Job*)", &pendingJobs_, [this, job, written = secrets_] {
            if (job->error() == QKeychain::NoError && written == secrets_)
                QFile::remove(filePath_);
        });
        job->start();
    }
    return saved;
}

bool SecretStore::saveToFile() const {
    return files::write(filePath_, QJsonDocument(secrets_).toJson(QJsonDocument::Compact), files::Access::OwnerOnly);
}
