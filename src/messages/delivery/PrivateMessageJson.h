#pragma once

#include "messages/store/CLMessage.h"

#include <QString>

struct ZRLiveLoginUser;

/// The private-message text that travels over the room channel: one indented JSON object whose values are all texts,
/// absent values left out. The recipient receives the same object with what the server adds.
namespace private_message_json {

/// The sender's reference for the server's answer: the message's date to the millisecond, in the device's zone.
QString ackIdOf(const QDateTime& date);
/// The text of a message the signed-in member sends to `message.msgIdentifier`.
QString write(const CLMessage& message, const ZRLiveLoginUser& sender);

} // namespace private_message_json
