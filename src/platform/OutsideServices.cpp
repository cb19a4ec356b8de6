/*
 * Keeps at most one open request in pending_: authorize() fills it, and answer() or a newer
 * request passes it to finish(), which builds the grant and queues the reply for the context.
 */
#include "platform/OutsideServices.h"

#include "platform/Clock.h"

#include <QCryptographicHash>

OutsideServices::OutsideServices(QString account) : account_(std::move(account)) {}

void OutsideServices::setInstalled(Kind kind, bool installed) {
    if (installed)
        notInstalled_.erase(kind);
    else
        notInstalled_.insert(kind);
    emit installedChanged();
}

void OutsideServices::authorize(Kind kind, const QString& purpose, const QString& state, QObject* context,
                                Reply reply) {
    if (pending_)
        finish(Answer::Cancelled);
    pending_ = Pending{kind, purpose, state, context, std::move(reply)};
    emit askingChanged();
}

void OutsideServices::answer(int answer) {
    // A number outside the enum, or one that arrives with no request open, is ignored.
    if (pending_ && answer >= 0 && answer <= static_cast<int>(Answer::Failed))
        finish(static_cast<Answer>(answer));
}

void OutsideServices::finish(Answer answer) {
    // Moved out and cleared before the signal, so a listener sees nothing pending and may open a
    // new request that the rest of this function leaves alone.
    Pending pending = std::move(*pending_);
    pending_.reset();
    emit askingChanged();

    Grant grant;
    if (answer == Answer::Agreed) {
        // Indexed by the value of Kind, so the order must follow the enum.
        static const char* const prefixes[] = {"wb", "wx", "qq", "qrt", "ali"};
        const QString prefix = prefixes[static_cast<int>(pending.kind)];
        // The services know one account per device; its id is stable, its tokens fresh on every grant.
        grant.userId = QString::fromLatin1(
            QCryptographicHash::hash((prefix + ':' + account_).toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
        grant.token = prefix + '-' + grant.userId + '-' + QString::number(++grants_);
        if (pending.kind == Kind::WeChat)
            grant.code = grant.token;
        grant.expiresAt = Clock::sharedInstance().secondsSince1970() + 30 * 24 * 3600;
        // A forged state serves one agreed grant; a cancelled or failed answer leaves it waiting.
        grant.state = forgedState_.value_or(pending.state);
        forgedState_.reset();
    }
    if (!pending.context || !pending.reply)
        return;
    QMetaObject::invokeMethod(
        pending.context, [reply = std::move(pending.reply), answer, grant] { reply(answer, grant); },
        Qt::QueuedConnection);
}
