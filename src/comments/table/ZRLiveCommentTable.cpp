/*
 * Keeps the chat's rows for the view in two queues: the shown ones, which are the model, and the
 * held ones, which only the tip counts. All four kinds of row meet in append, which picks the
 * queue by whether the list is following. Scrolling, the end of a drag, the tip and a clean all
 * change that state through setFollowing, which empties the held queue into the model before it
 * reports a change.
 */
#include "comments/table/ZRLiveCommentTable.h"

#include "platform/Clock.h"

ZRLiveCommentTable::ZRLiveCommentTable(QString ownMemberId, QObject* parent)
    : QAbstractListModel(parent), ownMemberId_(std::move(ownMemberId)) {}

int ZRLiveCommentTable::rowCount(const QModelIndex& parent) const {
    // A flat list: a row has no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ZRLiveCommentTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CommentRow& r = rows_[size_t(index.row())];
    switch (role) {
    case KindRole:
        return int(r.kind);
    case NicknameRole:
        return r.writer.nickname;
    case AvatarRole:
        return r.writer.avatar;
    case MemberIdRole:
        return r.writer.memberId;
    case CommentRole:
        return r.comment;
    case StyledTextRole:
        return r.styledText;
    case BackgroundRole:
        return r.background;
    case LevelIconRole:
        return r.levelIcon;
    case BadgeRole:
        return r.badge;
    case RoomControllerRole:
        return r.writer.roomController;
    case SuffixImageRole:
        return r.suffixImage;
    case BlessRole:
        return r.bless;
    default:
        return {};
    }
}

QHash<int, QByteArray> ZRLiveCommentTable::roleNames() const {
    return {{KindRole, "kind"},
            {NicknameRole, "nickname"},
            {AvatarRole, "avatar"},
            {MemberIdRole, "memberId"},
            {CommentRole, "comment"},
            {StyledTextRole, "styledText"},
            {BackgroundRole, "panel"},
            {LevelIconRole, "levelIcon"},
            {BadgeRole, "badge"},
            {RoomControllerRole, "roomController"},
            {SuffixImageRole, "suffixImage"},
            {BlessRole, "bless"}};
}

void ZRLiveCommentTable::appendComment(const RoomPerson& writer, const QString& text) {
    if (text.isNull())
        return;
    append(CommentRow::userComment(writer, text));
}

void ZRLiveCommentTable::appendSysInfo(const QString& text) {
    if (text.isNull())
        return;
    append(CommentRow::systemText(text));
}

void ZRLiveCommentTable::appendSysInfoWithDic(const StyledSystemMessage& message) {
    append(CommentRow::systemMessage(message));
}

void ZRLiveCommentTable::appendRedEnvelopInfo(std::shared_ptr<ZRRedEnvelopModel> envelope) {
    if (envelope)
        append(CommentRow::redEnvelope(std::move(envelope)));
}

void ZRLiveCommentTable::append(CommentRow row) {
    if (!following_) {
        // Worked out before the row is moved away. Without a known own id no comment counts as
        // one's own, even if its writer's id is empty as well.
        const bool own =
            row.kind == CommentRow::Comment && !ownMemberId_.isEmpty() && row.writer.memberId == ownMemberId_;
        held_.push_back(std::move(row));
        // The hundredth held row pushes out the oldest held one, which then never reaches the
        // list.
        if (held_.size() > size_t(kMaxHeld))
            held_.pop_front();
        emit heldChanged();
        // One's own comment always brings the reader back to the bottom.
        if (own)
            tableTipBtnOnClick();
        return;
    }
    // With 100 rows, the oldest 75 go and 25 stay, so the new row becomes the 26th.
    if (rows_.size() >= size_t(kMaxRows)) {
        // Trimmed in blocks, so that the list is rebuilt once per block rather than on every row.
        beginRemoveRows({}, 0, kTrimmedRows - 1);
        rows_.erase(rows_.begin(), rows_.begin() + kTrimmedRows);
        endRemoveRows();
    }
    beginInsertRows({}, rowCount(), rowCount());
    rows_.push_back(std::move(row));
    endInsertRows();
    emit scrollToBottom();
}

void ZRLiveCommentTable::clean() {
    beginResetModel();
    rows_.clear();
    // Emptied before following resumes, or setFollowing would bring the held rows into the cleaned
    // list.
    held_.clear();
    endResetModel();
    emit heldChanged();
    setFollowing(true);
}

QString ZRLiveCommentTable::tipText() const {
    // At 98 the number is shown; 99 is the cap, where rows may already have been dropped, so the
    // text turns to "99+".
    return held_.size() < size_t(kMaxHeld) ? QStringLiteral("%1条新消息").arg(held_.size())
                                           : QStringLiteral("99+条新消息");
}

void ZRLiveCommentTable::scrolled(double distanceFromBottom, bool dragging) {
    // Moves that are not drags, such as the list's own scrolling to a new row, cannot end
    // following; once it has ended, any move near enough to the bottom resumes it.
    if (following_ && !dragging)
        return;
    setFollowing(distanceFromBottom <= kResumeDistance);
}

void ZRLiveCommentTable::dragEnded(double distanceFromBottom) {
    // More generous than during the drag: let go at 15, the list follows again, though scrolling
    // at 15 had stopped it.
    setFollowing(distanceFromBottom <= kDragEndDistance);
}

void ZRLiveCommentTable::tableTipBtnOnClick() {
    setFollowing(true);
    emit scrollToBottom();
}

void ZRLiveCommentTable::setFollowing(bool following) {
    // Every resume brings the held rows in first, whichever way it came, so newer rows never overtake them.
    if (following)
        flushHeld();
    if (following_ == following)
        return;
    following_ = following;
    emit followingChanged();
}

void ZRLiveCommentTable::flushHeld() {
    if (held_.empty())
        return;
    // The range is announced before the rows go in: 3 held rows after 10 shown ones take places 10
    // to 12. Nothing is trimmed here; that waits for the next append.
    beginInsertRows({}, rowCount(), rowCount() + int(held_.size()) - 1);
    for (CommentRow& row : held_)
        rows_.push_back(std::move(row));
    endInsertRows();
    held_.clear();
    emit heldChanged();
}

void ZRLiveCommentTable::avatarTapped(int index) {
    if (index >= 0 && index < rowCount() && rows_[size_t(index)].kind == CommentRow::Comment)
        emit avatarSelected(rows_[size_t(index)].writer);
}

void ZRLiveCommentTable::rowTapped(int index) {
    if (index < 0 || index >= rowCount())
        return;
    const CommentRow& r = rows_[size_t(index)];
    if (r.kind != CommentRow::RedEnvelope) {
        emit rowSelected(index);
        return;
    }
    const auto now = Clock::sharedInstance().uptime();
    // Measured from the last tap let through, as ignored taps do not move the mark. The mark
    // starts at minus one interval, so even a tap at uptime zero passes.
    if (now - lastEnvelopeTap_ < kRowTapInterval)
        return;
    lastEnvelopeTap_ = now;
    emit envelopeRowSelected(r.envelope);
}
