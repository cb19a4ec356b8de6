#pragma once

#include "api/MessageRecords.h"

#include <QVariantMap>

/// The rows the message centre's cells draw, made from its records with their measures. Every row of a kind holds
/// every key of that kind, empty where the record had nothing, so that a reused cell never keeps what the row
/// before it showed.
namespace message_rows {

/// A praise or a comment: "kind", "messageId", "scid", "memberid", "avatar", "ytypevt", "nickname", "time",
/// "text", "richText", "thumbnail", "textWidth", "textHeight", "height" and "actorid".
QVariantMap action(MessageKind kind, const ZRMessageCommentModel& record);
/// A system message: "icon", "nickname", "time", "title", "cover", "textWidth", "textHeight", "coverHeight",
/// "height" and "link" (the link's JSON text, empty when it has none).
QVariantMap system(const ZRMessageSystemModel& record);
/// A fan: "memberid", "nickname", "avatar", "ytypevt", "isfocus", "desc", "time", "height".
QVariantMap fan(const ZRDetailUserModel& record);

/// What a row was made from, read back for its actions.
ZRMessageCommentModel actionRecord(const QVariantMap& row);

/// The height of a row that was given none.
inline constexpr int kDefaultHeight = 67;

} // namespace message_rows
