/*
 * Builds the finished rows of the chat, one factory for each kind, with colours, icons and markup
 * settled before a row is stored. A styled system message goes through the longest path: its parts
 * are joined into one text, a colour is kept for each UTF-16 unit, the parts are painted over one
 * another, and the result is cut into runs of equal colour. That works only while the colour list
 * is exactly as long as the text.
 */
#include "comments/table/CommentRow.h"

#include "shell/QNTColor.h"

#include <vector>

namespace {

const QColor kDefaultText = QNTColor::ZRColorWithHexCode("#181615");

QString badgeFor(int ytypevt) {
    switch (ytypevt) {
    case 1:
        return QStringLiteral("ZRLiveYellowVSmallWhiteBorder");
    case 2:
        return QStringLiteral("ZRLiveRedVSmallWhiteBorder");
    default:
        return {};
    }
}

// A code that gives no valid colour falls back, so a bad code never leaves a part without one.
QColor colourOr(const QString& code, const QColor& fallback) {
    const QColor colour = QNTColor::ZRColorWithHexCode(code);
    return colour.isValid() ? colour : fallback;
}

/// Paints the first place where `part` occurs; later paints win.
void paint(std::vector<QColor>& colours, const QString& text, const QString& part, const QColor& colour) {
    if (part.isEmpty())
        return;
    const qsizetype at = text.indexOf(part);
    if (at < 0)
        return;
    for (qsizetype i = at; i < at + part.size(); ++i)
        colours[size_t(i)] = colour;
}

/// Escaped runs of one colour each; nothing of the text is read as markup.
QString styled(const QString& text, const std::vector<QColor>& colours) {
    QString out;
    qsizetype start = 0;
    // The loop runs one step past the last unit to close the final run. With colours A, A, B over
    // "abc", step 2 writes "ab" and step 3 writes "c"; an empty text gives an empty result.
    for (qsizetype i = 1; i <= text.size(); ++i) {
        if (i < text.size() && colours[size_t(i)] == colours[size_t(start)])
            continue;
        // Both values go in by one call, so a "%1" or "%2" inside the chat text is not filled in.
        out += QStringLiteral("<font color=\"%1\">%2</font>")
                   .arg(colours[size_t(start)].name(QColor::HexArgb), text.mid(start, i - start).toHtmlEscaped());
        start = i;
    }
    return out;
}

/// The "bg_alpha" text is read as a whole number, so "0.0" and "0.5" both clear the panel.
QColor panelOf(const StyledSystemMessage& message) {
    const bool alphaGiven = !message.bg_alpha.isEmpty();
    // Text that is no number reads as 0 and clears the panel too.
    const int alpha = int(message.bg_alpha.toDouble());
    if (!message.bg_color.isEmpty())
        return alphaGiven && alpha == 0 ? QColor(Qt::transparent) : colourOr(message.bg_color, Qt::white);
    if (!alphaGiven)
        return QNTColor::ZRRGBAColor(255, 255, 255, 0.8);
    return alpha == 0 ? QColor(Qt::transparent) : QNTColor::ZRRGBAColor(255, 255, 255, std::min(alpha, 1));
}

} // namespace

CommentRow CommentRow::userComment(const RoomPerson& writer, const QString& text) {
    CommentRow row;
    row.kind = Comment;
    row.writer = writer;
    row.comment = text;
    // Levels below 1 still show "v1" here, while a system message of such a level has no icon.
    row.levelIcon = QStringLiteral("v%1").arg(std::max(1, writer.level));
    row.badge = writer.roomController ? QString() : badgeFor(writer.ytypevt);
    return row;
}

CommentRow CommentRow::systemText(const QString& text) {
    CommentRow row;
    row.kind = SystemText;
    row.styledText = styled(text, std::vector<QColor>(size_t(text.size()), kDefaultText));
    row.background = QNTColor::ZRRGBAColor(255, 255, 255, 0.8);
    return row;
}

CommentRow CommentRow::systemMessage(const StyledSystemMessage& message) {
    CommentRow row;
    row.kind = SystemMessage;
    const QString lead = !message.preffix.isEmpty() ? message.preffix : message.nickname;
    QString text = message.message;
    // A message "Bo joined" that already holds the lead "Bo" is left alone, so the name is not
    // doubled.
    if (!text.isEmpty() && !lead.isEmpty() && !text.contains(lead))
        text = lead + text;
    if (message.suffix.startsWith("http://"))
        row.suffixImage = message.suffix;
    else
        text += message.suffix;

    std::vector<QColor> colours(size_t(text.size()), kDefaultText);
    if (message.level < 1)
        paint(colours, text, message.preffix, colourOr(message.preffix_color, kDefaultText));
    paint(colours, text, message.message, colourOr(message.message_color, kDefaultText));
    // Painted after the message, so that a nickname inside it keeps its own colour.
    paint(colours, text, message.nickname, colourOr(message.preffix_color, Qt::white));
    if (row.suffixImage.isEmpty())
        paint(colours, text, message.suffix, colourOr(message.sufifx_color, kDefaultText));
    row.styledText = styled(text, colours);
    row.background = panelOf(message);
    row.levelIcon = message.level >= 1 ? QStringLiteral("v%1").arg(message.level) : QString();
    row.writer.nickname = message.nickname;
    return row;
}

// The envelope must not be null: it is read at once, and moved into the row only after its last
// use.
CommentRow CommentRow::redEnvelope(std::shared_ptr<ZRRedEnvelopModel> envelope) {
    CommentRow row;
    row.kind = RedEnvelope;
    row.writer.nickname = envelope->gift.nickname;
    row.writer.memberId = envelope->gift.memberid;
    row.bless = QStringLiteral("恭喜发财,大吉大利");
    row.envelope = std::move(envelope);
    return row;
}
