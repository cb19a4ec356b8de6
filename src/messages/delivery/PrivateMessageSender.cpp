/*
 * Follows each outgoing private message from its stored row to the server's answer. A message is
 * stored first, because its reference is built from the row id, then handed to the channel and
 * kept in pending_ until an answer or its timer takes it out. When the timer runs out, the message
 * is noted in timedOut_, from where the next resendUnanswered sends it again. An accepting answer
 * that matches nothing in pending_ is checked against the stored row instead. Both collections
 * live in memory only, so after a restart the rows that the store reports as unanswered take their
 * place.
 */
#include "messages/delivery/PrivateMessageSender.h"

#include "api/ZRLiveLoginUser.h"
#include "messages/delivery/PrivateMessageJson.h"

#include <QJsonDocument>
#include <QJsonObject>

PrivateMessageSender::PrivateMessageSender(PrivateMessageWriter& writer,
                                           std::function<bool(const QString& json)> sendChat, QObject* parent)
    : QObject(parent), writer_(writer), sendChat_(std::move(sendChat)) {}

std::optional<CLMessage> PrivateMessageSender::send(CLMessage message, const CLUser& partner, qint64 partnerRelation) {
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    if (!user || partner.userID.isEmpty())
        return std::nullopt;
    if (message.from.userID.isEmpty()) {
        message.from.userID = user->memberid;
        message.from.nikename = user->nickname;
        message.from.avatarURL = user->avatar;
        message.from.vType = user->ytypevt;
        message.from.level = user->level;
    }
    const auto where = writer_.storeSent(message, user->memberid, partner, partnerRelation);
    if (!where)
        return std::nullopt;
    // storeSent has set the date and the row id by now, and the reference needs both.
    const QString ackId = private_message_json::ackIdOf(message.date(), where->roomRowId);
    if (!dispatch(*where, ackId, private_message_json::write(message, *user, ackId))) {
        // The caller sees the failure in the returned message, so no sendStateChanged goes out
        // here.
        message.sendState = CLMessage::Failed;
        writer_.markSendState(*where, CLMessage::Failed);
    }
    return message;
}

void PrivateMessageSender::resendUnanswered() {
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    if (!user)
        return;
    // What waits for an answer went out on the former connection; the server may have lost it with that connection.
    // It goes again under its reference, which the server answers once, and waits as long again.
    for (const auto& [key, waiting] : pending_) {
        // The entries of one queue share a reference, so one copy goes out for all of them and
        // each timer starts afresh. When the channel does not take it, the old timers simply run
        // on.
        if (waiting.empty() || waiting.front()->where.login != user->memberid || !sendChat_ ||
            !sendChat_(waiting.front()->json))
            continue;
        for (const std::shared_ptr<Pending>& pending : waiting)
            arm(key, pending);
    }
    for (auto& [partner, message] : writer_.unansweredSent(user->memberid)) {
        const QString ackId = private_message_json::ackIdOf(message.date(), message.msgID);
        if (pending_.contains({partner, ackId}))
            continue;
        const PrivateMessageWriter::Stored where = writer_.sentAt(user->memberid, partner, message);
        // write takes the recipient from msgIdentifier.
        message.msgIdentifier = partner;
        if (!dispatch(where, ackId, private_message_json::write(message, *user, ackId)))
            settle(where, CLMessage::Failed);
    }
    // Runs last, so that a message dispatched by the loop above is found in pending_ and does not
    // go out twice.
    resendTimedOut(*user);
}

void PrivateMessageSender::resendTimedOut(const ZRLiveLoginUser& user) {
    for (auto entry = timedOut_.begin(); entry != timedOut_.end();) {
        const auto& [login, partner, rowId] = *entry;
        if (login != user.memberid) {
            // Another member's entries wait until that member signs in.
            ++entry;
            continue;
        }
        std::optional<CLMessage> message = writer_.messageAt(login, partner, rowId);
        // Gone, or settled since by a late answer.
        if (!message || message->ownerTyper != CLMessage::Sent || !message->customIdentifier.isEmpty() ||
            message->sendState != CLMessage::Failed) {
            entry = timedOut_.erase(entry);
            continue;
        }
        const QString ackId = private_message_json::ackIdOf(message->date(), rowId);
        // The entry stays in timedOut_ whether or not the channel takes the text; an answer, or a
        // row found settled, removes it.
        if (!pending_.contains({partner, ackId})) {
            message->msgIdentifier = partner;
            (void)dispatch(writer_.sentAt(login, partner, *message), ackId,
                           private_message_json::write(*message, user, ackId), true);
        }
        ++entry;
    }
}

bool PrivateMessageSender::dispatch(const PrivateMessageWriter::Stored& where, const QString& ackId,
                                    const QString& json, bool failedBefore) {
    // Recorded only after the channel has taken the text, so a refused one leaves no timer behind.
    if (!sendChat_ || !sendChat_(json))
        return false;
    auto pending = std::make_shared<Pending>();
    pending->where = where;
    pending->json = json;
    pending->failedBefore = failedBefore;
    const auto key = std::pair(where.partner, ackId);
    pending_[key].push_back(pending);
    arm(key, pending);
    return true;
}

void PrivateMessageSender::arm(const std::pair<QString, QString>& key, const std::shared_ptr<Pending>& pending) {
    // The timer sits inside Pending, so a shared pointer in its callback would form a cycle that
    // keeps both alive. The copy locked in the callback keeps the Pending, and with it the running
    // timer, alive past the erase.
    pending->timeout.startOnce(kAnswerTimeout, [this, key, weak = std::weak_ptr(pending)] {
        const auto found = pending_.find(key);
        const auto pendingNow = weak.lock();
        if (found == pending_.end() || !pendingNow)
            return;
        std::erase(found->second, pendingNow);
        if (found->second.empty())
            pending_.erase(found);
        // It went out and may have arrived: the next sign-in sends it again.
        timedOut_.insert({pendingNow->where.login, pendingNow->where.partner, pendingNow->where.roomRowId});
        // A message sent again after a time-out is still marked failed, so there is no change to
        // store or signal.
        if (!pendingNow->failedBefore)
            settle(pendingNow->where, CLMessage::Failed);
    });
}

void PrivateMessageSender::answered(const QString& json, bool accepted) {
    const QJsonObject answer = QJsonDocument::fromJson(json.toUtf8()).object();
    const QJsonValue to = answer["to"];
    // The partner's id may arrive as a number or as a text; 10023 and "10023" must give the same
    // key.
    const QString partner = to.isDouble() ? QString::number(qint64(to.toDouble())) : to.toString();
    const QString ackId = answer["ackId"].toString();
    const auto found = pending_.find({partner, ackId});
    if (found == pending_.end()) {
        if (accepted)
            settleLate(partner, ackId, answer["msgid"].toString());
        return;
    }
    // A queue is erased as soon as it is empty, so a found one has a front.
    const std::shared_ptr<Pending> pending = found->second.front();
    found->second.pop_front();
    if (found->second.empty())
        pending_.erase(found);
    pending->timeout.invalidate();
    // A refusal also ends the wait: the timed-out pass will not send this message again.
    timedOut_.erase({pending->where.login, pending->where.partner, pending->where.roomRowId});
    if (accepted) {
        writer_.setServerId(pending->where, answer["msgid"].toString());
        // The row still says failed from the earlier time-out, so the acceptance has to turn it
        // back.
        if (pending->failedBefore)
            settle(pending->where, CLMessage::Normal);
        return;
    }
    if (!pending->failedBefore)
        settle(pending->where, CLMessage::Failed);
}

void PrivateMessageSender::settleLate(const QString& partner, const QString& ackId, const QString& serverId) {
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    const std::optional<qint64> rowId = private_message_json::rowIdOf(ackId);
    if (!user || !rowId || serverId.isEmpty())
        return;
    // The answer also reaches the member's other devices, whose rows of that id are other messages.
    const std::optional<CLMessage> message = writer_.messageAt(user->memberid, partner, *rowId);
    // Row 42 may exist here with another date. Its own reference is then, say, "1700000500-42",
    // which differs from the answer's "1700000000-42", and the row is left alone.
    if (!message || message->ownerTyper != CLMessage::Sent || !message->customIdentifier.isEmpty() ||
        private_message_json::ackIdOf(message->date(), *rowId) != ackId)
        return;
    const PrivateMessageWriter::Stored where = writer_.sentAt(user->memberid, partner, *message);
    writer_.setServerId(where, serverId);
    timedOut_.erase({where.login, where.partner, where.roomRowId});
    if (message->sendState != CLMessage::Normal)
        settle(where, CLMessage::Normal);
}

std::size_t PrivateMessageSender::waiting() const {
    std::size_t count = 0;
    for (const auto& [key, queue] : pending_)
        count += queue.size();
    return count;
}

// Stores before it signals, so that a listener reading the store finds the new state.
void PrivateMessageSender::settle(const PrivateMessageWriter::Stored& where, quint64 sendState) {
    writer_.markSendState(where, sendState);
    emit sendStateChanged(where.partner, where.roomRowId, sendState);
}
