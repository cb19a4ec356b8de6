#pragma once

#include "messages/store/CLMessage.h"

#include <QString>

#include <optional>

struct ZRLiveLoginUser;

/// The private-message text that travels over the room channel: one indented JSON object whose values are all texts,
/// absent values left out. The recipient receives the same object with what the server adds.
namespace private_message_json {

/// The sender's reference for the server's answer, which also keys the message at the server, so that one sent
/// again is kept once: the second it was dated and its row in the conversation's table, both kept in the store, so
/// that a later run sends it again under the same reference.
QString ackIdOf(const QDateTime& date, qint64 rowId);
/// The conversation row that a reference made by `ackIdOf` names; nothing for another's.
std::optional<qint64> rowIdOf(const QString& ackId);
/// The text of a message the signed-in member sends to `message.msgIdentifier`.
QString write(const CLMessage& message, const ZRLiveLoginUser& sender, const QString& ackId);

} // namespace private_message_json
