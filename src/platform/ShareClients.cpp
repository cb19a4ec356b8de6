/*
 * Holds at most one share at a time, from `send` until `finish` takes it away. A target with a
 * preset answer finishes at once; otherwise the sheet opens and `sendPending` or `cancelPending`
 * finishes it. The reply is queued, so it does not run inside the call that caused it.
 */
#include "platform/ShareClients.h"

void ShareClients::send(const Message& message, QObject* context, Reply reply) {
    // Finishing first gives the earlier sender its kRefused; overwriting `pending_` would lose
    // that reply.
    if (pending_)
        finish(kRefused);
    pending_ = Pending{message, context, std::move(reply)};
    if (const auto answer = answers_.find(message.target); answer != answers_.end()) {
        finish(answer->second);
        return;
    }
    pending_->shown = true;
    emit askingChanged();
}

QString ShareClients::pendingText() const {
    if (!pending_)
        return {};
    return pending_->message.text.isEmpty() ? pending_->message.description : pending_->message.text;
}

QImage ShareClients::pendingPicture() const {
    if (!pending_)
        return {};
    const Message& message = pending_->message;
    return QImage::fromData(message.object == Object::Image && !message.image.isEmpty() ? message.image
                                                                                        : message.thumbnail);
}

void ShareClients::sendPending() {
    if (pending_)
        finish(kSent);
}

void ShareClients::cancelPending() {
    if (pending_)
        finish(kRefused);
}

void ShareClients::setAnswer(Target target, std::optional<int> code) {
    if (code)
        answers_[target] = *code;
    else
        answers_.erase(target);
}

std::optional<ShareClients::Message> ShareClients::lastSent(Target target) const {
    const auto found = lastSent_.find(target);
    return found == lastSent_.end() ? std::nullopt : std::optional(found->second);
}

void ShareClients::finish(int code) {
    // Moved out and cleared before anything is emitted, so listeners already see no open share and
    // one that calls `send` starts afresh. A preset answer leaves `shown` false and emits nothing.
    Pending pending = std::move(*pending_);
    pending_.reset();
    if (pending.shown)
        emit askingChanged();
    if (code == kSent)
        lastSent_[pending.message.target] = pending.message;
    if (!pending.context || !pending.reply)
        return;
    QMetaObject::invokeMethod(
        pending.context, [reply = std::move(pending.reply), code] { reply(code); }, Qt::QueuedConnection);
}
