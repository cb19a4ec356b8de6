/*
 * Keeps the audience rows sorted and free of repeats, and tells the views about changes. The rows
 * live in rows_, while index_ maps a member id to its row for quick lookup. Both must agree
 * whenever a change is announced as finished, so methods that add, remove or move rows bring
 * index_ up to date before the matching end call.
 */
#include "live_room/AudienceModel.h"

#include <algorithm>
#include <limits>

AudienceModel::AudienceModel(QString anchorId, QObject* parent)
    : QAbstractListModel(parent), anchorId_(std::move(anchorId)) {}

int AudienceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant AudienceModel::data(const QModelIndex& index, int role) const {
    // at() does not check its range, so a row past the end is turned away here.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const RoomAudienceMember& member = at(index.row());
    switch (role) {
    case MemberIdRole:
        return member.memberId;
    case NicknameRole:
        return member.nickname;
    case AvatarRole:
        return member.avatar;
    case LevelRole:
        return member.level;
    case ScoreRole:
        return member.score;
    default:
        return {};
    }
}

QHash<int, QByteArray> AudienceModel::roleNames() const {
    return {{MemberIdRole, "memberId"},
            {NicknameRole, "nickname"},
            {AvatarRole, "avatar"},
            {LevelRole, "level"},
            {ScoreRole, "score"}};
}

// Works on a copy, so nothing is announced when no one is new. A member already listed keeps his
// old row data, even if a different score comes in.
void AudienceModel::merge(const std::vector<RoomAudienceMember>& members) {
    std::vector<RoomAudienceMember> rows = rows_;
    bool added = false;
    for (const RoomAudienceMember& member : members) {
        // The anchor is compared by number, so "007" and "7" are the same.
        if (member.memberId.toLongLong() == anchorId_.toLongLong() || member.memberId.isEmpty())
            continue;
        // index_ knows the listed rows but not those appended in this call; the scan covers just
        // that tail to catch repeats within members.
        if (index_.contains(member.memberId) ||
            std::any_of(rows.begin() + qsizetype(rows_.size()), rows.end(),
                        [&](const RoomAudienceMember& row) { return row.memberId == member.memberId; }))
            continue;
        rows.push_back(member);
        added = true;
    }
    if (!added)
        return;
    // Stable, so on equal scores those listed earlier stay ahead.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RoomAudienceMember& a, const RoomAudienceMember& b) { return a.score > b.score; });
    if (rows.size() > std::size_t(kLimit))
        rows.resize(kLimit);
    beginResetModel();
    rows_ = std::move(rows);
    rebuildIndex();
    endResetModel();
    emit countChanged();
}

void AudienceModel::remove(const QString& memberId) {
    const auto found = index_.find(memberId);
    if (found == index_.end())
        return;
    const int row = found.value();
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    rebuildIndex();
    endRemoveRows();
    emit countChanged();
}

void AudienceModel::promote(const QString& memberId) {
    const auto found = index_.find(memberId);
    if (found == index_.end())
        return;
    const int row = found.value();
    // The highest possible score keeps him at the head through later sorts.
    rows_[std::size_t(row)].score = std::numeric_limits<qint64>::max();
    if (row > 0) {
        // Row 0 is skipped because Qt refuses a move onto itself. For a, b, c and row 2 the
        // rotation gives c, a, b.
        beginMoveRows({}, row, row, {}, 0);
        std::rotate(rows_.begin(), rows_.begin() + row, rows_.begin() + row + 1);
        rebuildIndex();
        endMoveRows();
    }
    const QModelIndex head = index(0);
    emit dataChanged(head, head, {ScoreRole});
}

void AudienceModel::clear() {
    beginResetModel();
    rows_.clear();
    index_.clear();
    endResetModel();
    emit countChanged();
}

void AudienceModel::rebuildIndex() {
    index_.clear();
    for (std::size_t row = 0; row < rows_.size(); ++row)
        index_.insert(rows_[row].memberId, int(row));
}
