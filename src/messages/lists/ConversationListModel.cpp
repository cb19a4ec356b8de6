/*
 * Serves conversation records to QML as a flat list. It keeps the raw records and builds a row's
 * display values through ZRLiveChatTableViewCell::updateData when a valid row is read, so nothing
 * derived has to be kept in step with rows_. Rows change through setRows and removeAt, which
 * announce the change to attached views.
 */
#include "messages/lists/ConversationListModel.h"

#include "messages/lists/ZRLiveChatTableViewCell.h"

int ConversationListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ConversationListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ZRLiveChatRelationViewModel& record = rows_[index.row()];
    const ZRLiveChatTableViewCell cell = ZRLiveChatTableViewCell::updateData(record);
    switch (role) {
    case NicknameRole:
        return cell.nickname;
    case AvatarRole:
        return cell.avatar;
    case VerifiedTypeRole:
        return int(cell.vtype);
    case TimeTextRole:
        return cell.timeText;
    case LastLineRole:
        return cell.lastLine;
    case UnreadDotRole:
        return cell.unreadDot;
    case FriendIdRole:
        // Goes out as text because a QML number holds integers exactly only up to 2^53, which a
        // 64-bit id can exceed.
        return QString::number(record.friendid);
    default:
        return {};
    }
}

QHash<int, QByteArray> ConversationListModel::roleNames() const {
    return {{NicknameRole, "nickname"}, {AvatarRole, "avatar"},     {VerifiedTypeRole, "verifiedType"},
            {TimeTextRole, "timeText"}, {LastLineRole, "lastLine"}, {UnreadDotRole, "unreadDot"},
            {FriendIdRole, "friendId"}};
}

void ConversationListModel::setRows(QList<ZRLiveChatRelationViewModel> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ConversationListModel::removeAt(int row) {
    // beginRemoveRows needs a range that exists, so a row number that is out of date ends here.
    if (row < 0 || row >= rows_.size())
        return;
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
}
