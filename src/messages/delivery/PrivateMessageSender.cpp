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
    const QString json = private_message_json::write(message, *user);
    if (!sendChat_ || !sendChat_(json)) {
        message.sendState = CLMessage::Failed;
        writer_.markSendState(*where, CLMessage::Failed);
        return message;
    }
    auto pending = std::make_shared<Pending>();
    pending->where = *where;
    const auto key = std::pair(partner.userID, private_message_json::ackIdOf(message.date()));
    pending_[key].push_back(pending);
    pending->timeout.startOnce(kAnswerTimeout, [this, key, weak = std::weak_ptr(pending)] {
        const auto found = pending_.find(key);
        const auto pendingNow = weak.lock();
        if (found == pending_.end() || !pendingNow)
            return;
        std::erase(found->second, pendingNow);
        if (found->second.empty())
            pending_.erase(found);
        settle(pendingNow, CLMessage::Failed);
    });
    return message;
}

void PrivateMessageSender::answered(const QString& json, bool accepted) {
    const QJsonObject answer = QJsonDocument::fromJson(json.toUtf8()).object();
    const QJsonValue to = answer["to"];
    const QString partner = to.isDouble() ? QString::number(qint64(to.toDouble())) : to.toString();
    const auto found = pending_.find({partner, answer["ackId"].toString()});
    if (found == pending_.end())
        return;
    const std::shared_ptr<Pending> pending = found->second.front();
    found->second.pop_front();
    if (found->second.empty())
        pending_.erase(found);
    pending->timeout.invalidate();
    if (accepted) {
        writer_.setServerId(pending->where, answer["msgid"].toString());
        return;
    }
    settle(pending, CLMessage::Failed);
}

std::size_t PrivateMessageSender::waiting() const {
    std::size_t count = 0;
    for (const auto& [key, queue] : pending_)
        count += queue.size();
    return count;
}

void PrivateMessageSender::settle(const std::shared_ptr<Pending>& pending, quint64 sendState) {
    writer_.markSendState(pending->where, sendState);
    emit sendStateChanged(pending->where.partner, pending->where.roomRowId, sendState);
}
