/*
 * Holds the comment rows of a room and serves them to the view. appendComment and appendSystem
 * each fill a Row and pass it to append, the one place that adds rows and keeps the limit. The
 * view reads them back through data, by the role names given in roleNames. Each change to the rows
 * stands between the matching begin and end calls, which Qt needs to keep attached views in step.
 */
#include "live_room/CommentModel.h"

QString CommentModel::styledLine(const Row& row) {
    // Members' texts are escaped: what they write shows as written, never as markup.
    if (row.kind == Kind::System)
        return row.content.toHtmlEscaped();
    const QString name = row.isControl ? QStringLiteral("%1（场控）").arg(row.nickname) : row.nickname;
    return QStringLiteral("<font color=\"#9fd8ff\">%1：</font>%2")
        .arg(name.toHtmlEscaped(), row.content.toHtmlEscaped());
}

int CommentModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant CommentModel::data(const QModelIndex& index, int role) const {
    // rowCount is 0 for a valid parent, because this is a flat list.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = at(index.row());
    switch (role) {
    case KindRole:
        return QVariant::fromValue(row.kind);
    case MemberIdRole:
        return row.memberId;
    case NicknameRole:
        return row.nickname;
    case ContentRole:
        return row.content;
    case LevelRole:
        return row.level;
    case ControlRole:
        return row.isControl;
    case ColorRole:
        return row.color;
    case StyledLineRole:
        return styledLine(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> CommentModel::roleNames() const {
    return {{KindRole, "kind"},       {MemberIdRole, "memberId"},    {NicknameRole, "nickname"},
            {ContentRole, "content"}, {LevelRole, "level"},          {ControlRole, "isControl"},
            {ColorRole, "rowColor"},  {StyledLineRole, "styledLine"}};
}

void CommentModel::append(Row row) {
    // The oldest row goes before the new one is inserted, as two separate changes: at 200 rows the
    // count falls to 199 and the new row enters at index 199. countChanged is emitted even then,
    // though the count ends where it began.
    if (rows_.size() >= std::size_t(kLimit)) {
        beginRemoveRows({}, 0, 0);
        rows_.pop_front();
        endRemoveRows();
    }
    const int at = rowCount();
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
    emit countChanged();
}

void CommentModel::appendComment(const RoomComment& comment) {
    append({.kind = Kind::Comment,
            .memberId = comment.memberId,
            .nickname = comment.nickname,
            .content = comment.content,
            .level = comment.level,
            .isControl = comment.isControl});
}

void CommentModel::appendSystem(const QString& text, const QString& color) {
    append({.kind = Kind::System, .content = text, .color = color});
}

void CommentModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
    emit countChanged();
}
