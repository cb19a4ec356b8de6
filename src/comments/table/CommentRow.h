#pragma once

#include "api/endpoints/CommentRecords.h"
#include "comments/CommentsRoom.h"

#include <QColor>
#include <QString>

#include <memory>

/// One line of the room's chat. Built once on arrival: what the cell shows is worked out here, never while drawing.
struct CommentRow {
    enum Kind { Comment = 0, SystemMessage = 3, SystemText = 4, RedEnvelope = 6 };

    Kind kind = Comment;
    RoomPerson writer;   ///< comment rows; the sender of an envelope row
    QString comment;     ///< as written: the view shows it as escaped runs
    QString styledText;  ///< system rows: escaped text in coloured runs
    QColor background;   ///< system rows
    QString levelIcon;   ///< "v%d", or empty for none
    QString badge;       ///< the verification badge's picture, or empty
    QString suffixImage; ///< a styled system message's picture address
    QString bless;       ///< envelope rows: "恭喜发财,大吉大利"
    std::shared_ptr<ZRRedEnvelopModel> envelope;

    static CommentRow userComment(const RoomPerson& writer, const QString& text);
    static CommentRow systemText(const QString& text);
    static CommentRow systemMessage(const StyledSystemMessage& message);
    static CommentRow redEnvelope(std::shared_ptr<ZRRedEnvelopModel> envelope);
};
