/*
 * Holds the rows of a conversation as a list model, turning each message into a cell kind and a
 * size before it joins. Stored rows come first and waiting uploads form one block at the end;
 * appending, finding the newest stored id and adding uploads all rely on that split. Uploads carry
 * negative keys in place of store ids, so `rowOf` serves both. Each change is bracketed by the
 * model's begin and end calls and followed by `countChanged`, while changes inside a row report
 * just the role affected.
 */
#include "messages/cells/ChatMessageList.h"

#include "ui_kit/text/ZRRichTextView.h"
#include "ui_kit/theme/Theme.h"

#include <QFile>
#include <QFontMetricsF>
#include <QUrl>

namespace {

constexpr double kAvatar = 40;
constexpr double kMargin = 10;
constexpr double kTimeRow = 34;
constexpr double kTextShare = 0.58;
constexpr double kGiftSentRow = 110;
constexpr double kGiftReceivedRow = 90;
constexpr int kTextPixels = 16;
constexpr std::chrono::seconds kPhotoLifetime = std::chrono::days(7);

ChatMessageList::Kind kindOf(const CLMessage& message) {
    using Kind = ChatMessageList::Kind;
    // Time rows are told by their owner, so this test must come before the message type is looked
    // at.
    if (message.ownerTyper == CLMessage::TimeRow)
        return Kind::Time;
    switch (message.messageType()) {
    case CLMessage::Image:
        return Kind::Image;
    case CLMessage::Voice:
        return Kind::Voice;
    case CLMessage::Gift:
        return message.ownerTyper == CLMessage::Sent ? Kind::GiftSent : Kind::GiftReceived;
    default:
        return Kind::Text;
    }
}

/// A picture fitted into the bubble's largest box, its shape kept.
QSizeF fitted(QSizeF own, double screenWidth) {
    const double widest = screenWidth * 0.4;
    const double tallest = screenWidth * 0.5;
    // With no known size the picture gets a square of the greatest width.
    if (own.isEmpty())
        return {widest, widest};
    // On a screen of 375 the box is 150 by 187.5, so 1000 x 500 is scaled by 0.15 to 150 x 75. The
    // 1.0 keeps small pictures from growing. A side under 40 is raised to 40 afterwards, so 2000 x
    // 100 ends as 150 x 40 and not 150 x 7.5.
    const double scale = std::min({1.0, widest / own.width(), tallest / own.height()});
    return {std::max(own.width() * scale, kAvatar), std::max(own.height() * scale, kAvatar)};
}

} // namespace

ChatMessageList::ChatMessageList(double screenWidth, QObject* parent)
    : QAbstractListModel(parent), screenWidth_(screenWidth) {}

// Exactly seven days already counts as expired. An invalid date does not, nor does one in the
// future, whose elapsed time is negative.
bool ChatMessageList::isTimeWeekWithOldDate(const QDateTime& date, const QDateTime& now) {
    // Real elapsed time: a count by calendar fields without the year would keep a December photo fresh all January.
    return date.isValid() && date.secsTo(now) >= kPhotoLifetime.count();
}

double ChatMessageList::voiceWidth(quint64 seconds, double screenWidth) {
    const double widest = screenWidth / 2;
    if (seconds >= 21)
        return widest;
    // This also keeps 0 from reaching `seconds - 1`, which would wrap round as the type is
    // unsigned.
    if (seconds < 2)
        return kAvatar;
    // Grows evenly from the avatar's width at 1 second to half the screen at 20. On a screen of
    // 375, 10 seconds give 147.5 * 9 / 19 + 40, about 110.
    return (widest - kAvatar) * double(seconds - 1) / 19 + kAvatar;
}

ChatMessageList::Row ChatMessageList::measure(const CLMessage& message, double screenWidth) {
    Row row{.message = message, .kind = kindOf(message)};
    switch (row.kind) {
    case Kind::Time:
        row.height = kTimeRow;
        break;
    case Kind::Text: {
        const QList<ZRRichTextRun> runs = ZRRichTextView::parse(message.text());
        row.styledText = ZRRichTextView::styledTextOf(runs);
        // Being static, the font is read once, when the first text is measured, and kept for the
        // process.
        static const QFontMetricsF metrics(Theme::font(kTextPixels));
        const QString shown = ZRRichTextView::shownText(message.text());
        const double widest = screenWidth * kTextShare;
        // Most messages fit one line, which needs no layout.
        const double advance = shown.contains(u'\n') ? widest + 1 : metrics.horizontalAdvance(shown);
        // The height of 1e7 leaves the wrapped text free to grow downwards; only the width is
        // limited.
        const QSizeF label = advance <= widest
                                 ? QSizeF(advance, metrics.height())
                                 : metrics.boundingRect(QRectF(0, 0, widest, 1e7), Qt::TextWordWrap, shown).size();
        row.picture = label;
        // A label 19 high gives 41, less than the 44 the avatar needs, so the row is 64; at 38 the
        // text decides and the row is 80.
        row.height = kMargin * 2 + std::max(label.height() + 22, kAvatar + 4);
        break;
    }
    case Kind::Image: {
        // The size sent with the message wins, as it is known before the picture has loaded; the
        // decoded picture is the fallback.
        QSizeF own = message.webImageSize;
        if (own.isEmpty() && !message.image.isNull())
            own = message.image.size();
        row.picture = fitted(own, screenWidth);
        row.height = kMargin * 2 + row.picture.height();
        break;
    }
    case Kind::Voice:
        row.height = kMargin * 2 + kAvatar + 4;
        break;
    case Kind::GiftSent:
        row.height = kGiftSentRow;
        break;
    case Kind::GiftReceived:
        row.height = kGiftReceivedRow;
        break;
    }
    return row;
}

int ChatMessageList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ChatMessageList::data(const QModelIndex& index, int role) const {
    // Rejects stale or foreign indexes before `at` is reached, which would throw for a row out of
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = rows_.at(std::size_t(index.row()));
    const CLMessage& m = row.message;
    const bool own = m.ownerTyper == CLMessage::Sent;
    switch (role) {
    case KindRole:
        return int(row.kind);
    case OwnRole:
        return own;
    case StyledTextRole:
        return row.styledText;
    case PlainTextRole:
        return row.kind == Kind::Text ? m.text() : QString();
    case TimeTextRole:
        return row.kind == Kind::Time ? m.sysText : QString();
    case FailedRole:
        return own && m.sendState == CLMessage::Failed;
    case AvatarRole:
        // The sender's picture named in the message comes before the one set for the whole
        // conversation.
        return own ? ownAvatar_ : (m.from.avatarURL.isEmpty() ? partnerAvatar_ : m.from.avatarURL);
    case ImageSourceRole: {
        if (row.kind != Kind::Image)
            return QString();
        const QString local = CLMessage::localImageFile(m.imagePath);
        // An own photo is shown from disk while its file still exists, and otherwise from its web
        // address.
        if (own && !local.isEmpty() && QFile::exists(local))
            return QUrl::fromLocalFile(local).toString();
        return m.imageURL;
    }
    case PictureWidthRole:
        return row.picture.width();
    case PictureHeightRole:
        return row.picture.height();
    case VoiceSecondsRole:
        return row.kind == Kind::Voice ? qint64(m.voiceSeconds) : 0;
    case VoiceWidthRole:
        return row.kind == Kind::Voice ? voiceWidth(m.voiceSeconds, screenWidth_) : 0.0;
    case GiftNameRole:
        return row.kind == Kind::GiftSent || row.kind == Kind::GiftReceived ? m.giftName : QString();
    case GiftUrlRole:
        return row.kind == Kind::GiftSent || row.kind == Kind::GiftReceived ? m.giftUrl : QString();
    case RowHeightRole:
        return row.height;
    case RowIdRole:
        return m.msgID;
    case UploadPercentRole:
        return row.uploadPercent;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatMessageList::roleNames() const {
    // A new role needs an entry here as well as a case in `data`, or QML can't reach it by name.
    return {{KindRole, "kind"},
            {OwnRole, "own"},
            {StyledTextRole, "styledText"},
            {PlainTextRole, "plainText"},
            {TimeTextRole, "timeText"},
            {FailedRole, "failed"},
            {AvatarRole, "avatar"},
            {ImageSourceRole, "imageSource"},
            {PictureWidthRole, "pictureWidth"},
            {PictureHeightRole, "pictureHeight"},
            {VoiceSecondsRole, "voiceSeconds"},
            {VoiceWidthRole, "voiceWidth"},
            {GiftNameRole, "giftName"},
            {GiftUrlRole, "giftUrl"},
            {RowHeightRole, "rowHeight"},
            {RowIdRole, "rowId"},
            {UploadPercentRole, "uploadPercent"}};
}

void ChatMessageList::setRows(const QList<CLMessage>& rows) {
    beginResetModel();
    // Waiting uploads are dropped too, so a later `removeUpload` for one of them returns false.
    rows_.clear();
    for (const CLMessage& message : rows)
        rows_.push_back(measure(message, screenWidth_));
    endResetModel();
    emit countChanged();
}

void ChatMessageList::prepend(const QList<CLMessage>& rows) {
    // An empty insertion would give `beginInsertRows` a last row before its first, which Qt
    // doesn't allow.
    if (rows.isEmpty())
        return;
    std::vector<Row> made;
    made.reserve(std::size_t(rows.size()));
    for (const CLMessage& message : rows)
        made.push_back(measure(message, screenWidth_));
    beginInsertRows({}, 0, int(made.size()) - 1);
    rows_.insert(rows_.begin(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    endInsertRows();
    emit countChanged();
}

void ChatMessageList::append(const QList<CLMessage>& rows) {
    if (rows.isEmpty())
        return;
    // New messages go above the waiting uploads: with 5 rows of which 2 are uploads, they start at
    // row 3.
    const int at = firstUpload();
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    auto where = rows_.begin() + at;
    // Inserting into a deque invalidates its iterators, so the position is taken anew from each
    // result. Stepping past it keeps the order of `rows`.
    for (const CLMessage& message : rows)
        where = std::next(rows_.insert(where, measure(message, screenWidth_)));
    endInsertRows();
    emit countChanged();
}

int ChatMessageList::firstUpload() const {
    int at = int(rows_.size());
    // Only uploads have a percentage of 0 or more, and they sit together at the end, so the first
    // row without one ends the search.
    while (at > 0 && rows_[std::size_t(at - 1)].uploadPercent >= 0)
        --at;
    return at;
}

qint64 ChatMessageList::lastRowId() const {
    const int stored = firstUpload();
    return stored == 0 ? 0 : rows_[std::size_t(stored - 1)].message.msgID;
}

qint64 ChatMessageList::addUpload(const CLMessage& message) {
    // Keys run -1, -2, -3 and are not restarted by `setRows`, so a late call for an old upload
    // can't hit a newer one.
    const qint64 key = nextUploadKey_--;
    Row row = measure(message, screenWidth_);
    row.message.msgID = key;
    row.uploadPercent = 0;
    beginInsertRows({}, int(rows_.size()), int(rows_.size()));
    rows_.push_back(std::move(row));
    endInsertRows();
    emit countChanged();
    return key;
}

void ChatMessageList::setUploadPercent(qint64 key, int percent) {
    const int row = rowOf(key);
    // The lower bound matters beyond display: a negative percentage would make `firstUpload` take
    // the row for a stored one.
    percent = std::clamp(percent, 0, 100);
    if (row < 0 || rows_[std::size_t(row)].uploadPercent == percent)
        return;
    rows_[std::size_t(row)].uploadPercent = percent;
    emit dataChanged(index(row), index(row), {UploadPercentRole});
}

bool ChatMessageList::removeUpload(qint64 key) {
    // An id of 0 or more is refused, so a stored row can't be removed this way; `removeAt` ignores
    // the -1.
    const int row = key < 0 ? rowOf(key) : -1;
    removeAt(row);
    return row >= 0;
}

void ChatMessageList::removeAt(int row) {
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    emit countChanged();
}

int ChatMessageList::rowOf(qint64 rowId) const {
    // Searches from the newest row backwards. The test comes before the decrement because an
    // unsigned index can't go below 0.
    for (std::size_t i = rows_.size(); i-- > 0;)
        if (rows_[i].message.msgID == rowId)
            return int(i);
    return -1;
}

void ChatMessageList::setSendState(int row, quint64 sendState) {
    if (row < 0 || row >= rowCount() || rows_[std::size_t(row)].message.sendState == sendState)
        return;
    rows_[std::size_t(row)].message.sendState = sendState;
    // `FailedRole` is the one role that depends on the send state.
    emit dataChanged(index(row), index(row), {FailedRole});
}
