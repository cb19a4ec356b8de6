#include "backend/room/PrivateMessageRelay.h"

#include "backend/room/RoomServer.h"
#include "platform/Clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPrivate, "chengyutai.backend.private")

namespace {

constexpr auto kSchema = R"(
CREATE TABLE IF NOT EXISTS private_messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sender INTEGER NOT NULL,
    recipient INTEGER NOT NULL,
    body TEXT NOT NULL,
    created INTEGER NOT NULL,
    delivered INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS private_waiting ON private_messages (recipient, delivered, id);
)";

/// Member ids come as texts in the message format, and as numbers from some clients.
std::optional<qint64> memberIdOf(const QJsonValue& value) {
    bool ok = false;
    const qint64 id = value.isDouble() ? static_cast<qint64>(value.toDouble()) : value.toString().toLongLong(&ok);
    if (value.isDouble())
        ok = value.toDouble() == static_cast<double>(id);
    return ok && id > 0 ? std::optional(id) : std::nullopt;
}

QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

PrivateMessageRelay::PrivateMessageRelay(const QString& path, Hooks hooks) : hooks_(std::move(hooks)), db_(path) {
    db_.exec(kSchema);
}

PrivateMessageRelay::Answer PrivateMessageRelay::take(qint64 sender, const QByteArray& json) {
    QJsonObject message = QJsonDocument::fromJson(json).object();
    // The sender's own reference, so that he can tell which of his messages an answer is about.
    const QJsonObject reference{{"ackId", message["ackId"].toString()}, {"to", message["to"]}};
    const auto refuse = [&](std::uint16_t code, const QString& reason) {
        QJsonObject body = reference;
        body["reason"] = reason;
        return Answer{code, compact(body)};
    };
    const std::optional<qint64> recipient = memberIdOf(message["to"]);
    if (message.isEmpty() || !recipient || *recipient == sender)
        return refuse(BadMessage, QStringLiteral("收信人不正确"));
    const std::optional<RoomMember> to = hooks_.lookupMember(*recipient);
    const std::optional<RoomMember> from = hooks_.lookupMember(sender);
    if (!to || !from)
        return refuse(BadMessage, QStringLiteral("收信人不存在"));
    if (hooks_.isBlacklisted && hooks_.isBlacklisted(*recipient, sender))
        return refuse(Blacklisted, QStringLiteral("对方已将你拉黑，无法发送私信"));

    // Who sent it and how he looks are the server's to say, never the text's.
    message["from"] = QString::number(sender);
    message["to"] = QString::number(*recipient);
    message["nickname"] = from->nickname;
    message["avatar"] = from->avatar;
    message["level"] = QString::number(from->level);
    message["ytypevt"] = QString::number(from->ytypevt);
    message["isAck"] = QStringLiteral("0");
    const qint64 created = Clock::sharedInstance().now().toSecsSinceEpoch();
    message["createtime"] = QString::number(created);
    message["isfocus"] = QString::number(hooks_.relation ? hooks_.relation(*recipient, sender) : 0);
    const QString body = QString::fromUtf8(compact(message));
    db_.prepare("INSERT INTO private_messages (sender, recipient, body, created) VALUES (?1, ?2, ?3, ?4)")
        .bind(sender, *recipient, body, created)
        .run();
    const qint64 id = db_.lastInsertId();
    if (push_)
        push_(*recipient, pushed(id, body));

    QJsonObject accepted = reference;
    accepted["msgid"] = QString::number(id);
    accepted["createtime"] = QString::number(created);
    return Answer{1, compact(accepted)};
}

void PrivateMessageRelay::acknowledge(qint64 member, const QByteArray& json) {
    const std::optional<qint64> id = memberIdOf(QJsonDocument::fromJson(json).object()["msgid"]);
    if (!id)
        return;
    // Only the recipient can confirm his own message.
    db_.prepare("UPDATE private_messages SET delivered = 1 WHERE id = ?1 AND recipient = ?2").bind(*id, member).run();
}

void PrivateMessageRelay::loggedIn(qint64 member) {
    if (!push_)
        return;
    backend::Statement waitingRows =
        db_.prepare("SELECT id, body FROM private_messages WHERE recipient = ?1 AND delivered = 0 ORDER BY id");
    waitingRows.bind(member);
    while (waitingRows.next())
        if (!push_(member, pushed(waitingRows.integer(0), waitingRows.text(1))))
            return;
}

qint64 PrivateMessageRelay::waiting(qint64 member) {
    return db_.number("SELECT count(*) FROM private_messages WHERE recipient = ?1 AND delivered = 0", member);
}

QByteArray PrivateMessageRelay::pushed(qint64 id, const QString& body) const {
    QJsonObject message = QJsonDocument::fromJson(body.toUtf8()).object();
    message["msgid"] = QString::number(id);
    return compact(message);
}
