/*
 * Turns a stored conversation record into the texts and flags of one list row, taking the last
 * line and the unread dot from the JSON in lastdisplaytext.
 */
#include "messages/lists/ZRLiveChatTableViewCell.h"

#include "ui_kit/text/ZRRichTextView.h"

#include <QDateTime>

ZRLiveChatTableViewCell ZRLiveChatTableViewCell::updateData(const ZRLiveChatRelationViewModel& record) {
    ZRLiveChatTableViewCell cell{.avatar = record.avatar,
                                 .vtype = record.vtype,
                                 .nickname = record.nickname,
                                 .timeText = getDateStringWith(record.updatetime)};
    if (const auto line = ZRLiveChatLastDisplayNewModel::fromJson(record.lastdisplaytext)) {
        // Faces show as the bubbles draw them; anything else stays exactly as written.
        cell.lastLine = ZRRichTextView::shownText(line->lastdisplaytext);
        cell.unreadDot = line->readstatus == 0;
    }
    return cell;
}

QString ZRLiveChatTableViewCell::getDateStringWith(double secondsSince1970) {
    // The record counts seconds with a fraction, Qt whole milliseconds: 1.5 becomes 1500, and
    // anything finer is cut off.
    return QDateTime::fromMSecsSinceEpoch(qint64(secondsSince1970 * 1000))
        .toLocalTime()
        .toString(QStringLiteral("MM-dd HH:mm:ss"));
}
