/*
 * Turns API records into the maps that the cells draw, with text and picture heights measured in
 * advance from the screen's width. action() and system() compute these measures, while fan() gives
 * its rows a fixed height. actionRecord() goes the other way and rebuilds a record from an action
 * row by the same keys, so a key renamed in one must be renamed in the other.
 */
#include "messages/centre/MessageRows.h"

#include "platform/DeviceFacts.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/text/ZRRichTextView.h"
#include "ui_kit/theme/Theme.h"

namespace {

// DeviceFacts must exist before an action or system row is built, since its presence is not
// checked here.
int screenWidth() {
    return DeviceFacts::sharedInstance().screenSize.width();
}

// A time of 0 or less counts as unset and gives an empty string instead of a converted date.
QString timeText(qint64 seconds) {
    return seconds > 0 ? ZRLiveTool::convertTime(static_cast<double>(seconds)) : QString();
}

} // namespace

namespace message_rows {

QVariantMap action(MessageKind kind, const ZRMessageCommentModel& record) {
    const bool comment = kind == MessageKind::Comments;
    // A comment's text stands where the name would, between the avatar and the post's picture.
    const double width = screenWidth() - 60 - 10 - 50 - 15;
    const QString text = comment ? record.comment_content : QString();
    // On a screen 375 wide the text gets 240, and a text measured 36 high makes a row of 86. A
    // praise skips the measuring and takes kDefaultHeight, 67.
    const double height = comment ? ZRRichTextView::getRichTextViewHeightWithText(text, width, Theme::font(15)) : 0;
    const auto runs = ZRRichTextView::parse(text);
    return {{"kind", static_cast<int>(kind)},
            {"messageId", record.messageId},
            {"scid", record.scid},
            {"type", record.type},
            {"memberid", record.memberid},
            {"desc", record.desc},
            {"actorid", record.comment_memberid},
            {"avatar", record.action_avatar},
            {"ytypevt", record.ytypevt},
            {"nickname", record.action_nickname},
            {"time", timeText(record.createtime)},
            {"text", text},
            {"richText", ZRRichTextView::styledTextOf(runs)},
            {"thumbnail", record.covers.s},
            {"cover", record.covers.b},
            {"textWidth", comment ? width : 0.0},
            {"textHeight", height},
            {"height", comment ? height + 50 : double(kDefaultHeight)}};
}

// Only part of the record comes back: createtime survives in the row merely as display text, and
// ytypevt is not copied, so both keep what a new record holds. A key missing from the row reads as
// an empty string or 0.
ZRMessageCommentModel actionRecord(const QVariantMap& row) {
    ZRMessageCommentModel record;
    record.messageId = row.value("messageId").toString();
    record.scid = row.value("scid").toString();
    record.type = row.value("type").toInt();
    record.memberid = row.value("memberid").toString();
    record.desc = row.value("desc").toString();
    record.comment_memberid = row.value("actorid").toString();
    record.action_nickname = row.value("nickname").toString();
    record.action_avatar = row.value("avatar").toString();
    record.covers = {.s = row.value("thumbnail").toString(), .b = row.value("cover").toString()};
    record.comment_content = row.value("text").toString();
    return record;
}

QVariantMap system(const ZRMessageSystemModel& record) {
    const double width = screenWidth() - 80;
    const double textHeight = ZRLiveTool::heightWithFont(Theme::font(15), static_cast<int>(width), record.title);
    const bool picture = record.hasCover();
    // The cover keeps a 279 to 107 shape at the text's width: a screen 375 wide gives 295, hence a
    // cover about 113 high.
    const double coverHeight = picture ? width * 107 / 279 : 0;
    // The link text is passed on only when linkInfo() yields something, so a tap can take an empty
    // "link" as nothing to open.
    return {{"icon", record.avatvar},
            {"nickname", record.nickname},
            {"time", timeText(record.createtime)},
            {"title", record.title},
            {"cover", picture ? record.cover : QString()},
            {"textWidth", width},
            {"textHeight", textHeight},
            {"coverHeight", coverHeight},
            {"height", picture ? coverHeight + textHeight + 63 : textHeight + 60},
            {"link", record.linkInfo() ? record.linkurl : QString()}};
}

// Serves the paged fans and the new fans alike, so both lists have the same keys.
QVariantMap fan(const ZRDetailUserModel& record) {
    return {{"memberid", record.memberid},
            {"nickname", record.nickname},
            {"avatar", record.avatar},
            {"ytypevt", record.ytypevt},
            {"isfocus", record.isfocus},
            {"desc", record.desc},
            {"time", timeText(record.action_time)},
            {"height", 58}};
}

} // namespace message_rows
