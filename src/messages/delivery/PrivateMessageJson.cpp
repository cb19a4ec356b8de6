/*
 * Turns a stored message into the JSON text sent over the channel, and makes and reads the
 * reference that ties the server's answer to its row. The reference needs the row id, so it can
 * only be made once the message is stored.
 */
#include "messages/delivery/PrivateMessageJson.h"

#include "api/ZRLiveLoginUser.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace private_message_json {

QString ackIdOf(const QDateTime& date, qint64 rowId) {
    return QStringLiteral("%1-%2").arg(date.toSecsSinceEpoch()).arg(rowId);
}

// A message dated second 1700000000 in row 42 has the reference "1700000000-42", which reads back
// as 42. The seconds are not checked here, so a caller that must have the exact message compares
// the whole reference.
std::optional<qint64> rowIdOf(const QString& ackId) {
    const qsizetype dash = ackId.indexOf(u'-');
    if (dash <= 0)
        return std::nullopt;
    bool ok = false;
    const qint64 row = ackId.mid(dash + 1).toLongLong(&ok);
    return ok && row > 0 ? std::optional(row) : std::nullopt;
}

QString write(const CLMessage& message, const ZRLiveLoginUser& sender, const QString& ackId) {
    QJsonObject json;
    const auto put = [&](const char* key, const QString& value) {
        // Only a null text is left out; one that is empty but not null still goes out as "".
        if (!value.isNull())
            json[key] = value;
    };
    put("from", sender.memberid);
    put("to", message.msgIdentifier);
    put("ackId", ackId);
    put("isAck", QStringLiteral("0"));
    put("avatar", sender.avatar);
    put("nickname", sender.nickname);
    json["ytypevt"] = QString::number(sender.ytypevt);
    json["level"] = QString::number(sender.level);
    if (message.messageType() >= CLMessage::Text && message.messageType() <= CLMessage::Gift)
        json["type"] = QString::number(message.messageType());
    put("time", message.sysText);
    put("message", message.text());
    put("image_url", message.imageURL);
    put("imagePath", message.imagePath);
    // Without a picture both sizes go out as "0.000000".
    const QSizeF picture = message.image.isNull() ? QSizeF(0, 0) : QSizeF(message.image.size());
    json["pic_width"] = QString::asprintf("%f", picture.width());
    json["pic_height"] = QString::asprintf("%f", picture.height());
    json["recoder_time"] = QString::number(message.voiceSeconds);
    put("recoder_url", message.voiceUrl);
    put("giftID", message.giftID);
    put("giftName", message.giftName);
    put("giftUrl", message.giftUrl);
    QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Indented);
    // Indented output ends with a line break, which is not part of the message.
    if (text.endsWith('\n'))
        text.chop(1);
    return QString::fromUtf8(text);
}

} // namespace private_message_json
