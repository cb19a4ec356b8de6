#include "backend/api/OutsideGrants.h"

#include "backend/api/Areas.h"
#include "backend/guard/RateLimiter.h"
#include "backend/http/Envelope.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace backend {

namespace {

const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS outside_grants (
    token TEXT PRIMARY KEY,
    prefix TEXT NOT NULL,
    account TEXT NOT NULL,
    expires INTEGER NOT NULL
);
)";

Refusal expired() {
    return Refusal{Result::OutsideToken, QStringLiteral("授权已失效")};
}

} // namespace

OutsideGrants::OutsideGrants(Database& db) : db_(db) {
    db_.exec(kSchema);
}

QString OutsideGrants::accountOf(const QString& prefix, const QString& deviceAccount) {
    return QString::fromLatin1(
        QCryptographicHash::hash((prefix + ':' + deviceAccount).toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

OutsideGrants::Grant OutsideGrants::issue(const QString& prefix, const QString& account, qint64 life) {
    QByteArray random(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    Grant grant{account, prefix + '-' + account + '-' + QString::fromLatin1(random.toHex()), nowSeconds() + life};
    db_.prepare("DELETE FROM outside_grants WHERE expires < ?1").bind(nowSeconds()).run();
    db_.prepare("INSERT INTO outside_grants (token, prefix, account, expires) VALUES (?1, ?2, ?3, ?4)")
        .bind(tokenHash(grant.token), prefix, account, grant.expires)
        .run();
    return grant;
}

QString OutsideGrants::check(const QString& token, const QString& prefix) {
    Statement query =
        db_.prepare("SELECT account FROM outside_grants WHERE token = ?1 AND prefix = ?2 AND expires >= ?3");
    if (!query.bind(tokenHash(token), prefix, nowSeconds()).next())
        throw expired();
    return query.text(0);
}

QString OutsideGrants::spend(const QString& token, const QString& prefix) {
    QString account = check(token, prefix);
    db_.prepare("DELETE FROM outside_grants WHERE token = ?1").bind(tokenHash(token)).run();
    return account;
}

} // namespace backend
