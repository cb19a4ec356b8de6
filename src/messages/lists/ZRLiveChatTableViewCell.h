#pragma once

#include "messages/store/ChatRecords.h"

#include <QString>

/// What one conversation row shows: the partner's avatar with its badge, nickname, the time of the last update, the
/// last line (its faces drawn, as plain text otherwise) and the unread dot.
struct ZRLiveChatTableViewCell {
    QString avatar;
    qint64 vtype = 0;
    QString nickname;
    QString timeText;
    QString lastLine;
    bool unreadDot = false;

    /// The row of a conversation. A last line that is no JSON object shows nothing and no dot, never what the row
    /// showed before.
    static ZRLiveChatTableViewCell updateData(const ZRLiveChatRelationViewModel& record);
    /// "MM-dd HH:mm:ss" in the device's zone.
    static QString getDateStringWith(double secondsSince1970);
};
