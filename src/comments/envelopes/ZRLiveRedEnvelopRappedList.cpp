/*
 * Presents the lucky list as rows, folding a long list behind a final row that opens it.
 * setEntries() decides whether to fold, showMoreAudienceCell() unfolds, and both reset the model
 * because the row count and the row styles hang on that one flag.
 */
#include "comments/envelopes/ZRLiveRedEnvelopRappedList.h"

int ZRLiveRedEnvelopRappedList::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // Six entries are all listed; seven give six rows, five entries and the more row.
    return showMoreCell_ ? kShownRows : int(entries_.size());
}

QVariant ZRLiveRedEnvelopRappedList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    // Row 0 is Top even in a folded list; only row 5 can be More, and it answers nothing but its
    // style.
    const Style style = row == 0 ? Top : (showMoreCell_ && row == kShownRows - 1 ? More : Normal);
    if (role == StyleRole)
        return int(style);
    if (style == More)
        return {};
    const ZRRedEnvelopModel::Lucky& entry = entries_.at(row);
    switch (role) {
    case AvatarRole:
        return entry.avatar;
    case NicknameRole:
        return entry.nickname.isEmpty() ? QStringLiteral(" ") : entry.nickname;
    case BadgeRole:
        return entry.ytypevt == 1   ? QStringLiteral("ZRLiveYellowVSmallWhiteBorder")
               : entry.ytypevt == 2 ? QStringLiteral("ZRLiveRedVSmallWhiteBorder")
                                    : QString();
    case MoneyRole:
        return QString::asprintf("%.0f", entry.money) + QStringLiteral("金币");
    default:
        return {};
    }
}

QHash<int, QByteArray> ZRLiveRedEnvelopRappedList::roleNames() const {
    return {{StyleRole, "rowStyle"},
            {AvatarRole, "avatar"},
            {NicknameRole, "nickname"},
            {BadgeRole, "badge"},
            {MoneyRole, "money"}};
}

void ZRLiveRedEnvelopRappedList::setEntries(QList<ZRRedEnvelopModel::Lucky> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    // Set inside the reset, since rowCount() reads the flag together with the entries.
    const bool more = entries_.size() > kShownRows;
    const bool changed = more != showMoreCell_;
    showMoreCell_ = more;
    endResetModel();
    if (changed)
        emit showMoreCellChanged();
}

void ZRLiveRedEnvelopRappedList::showMoreAudienceCell() {
    if (!showMoreCell_)
        return;
    beginResetModel();
    showMoreCell_ = false;
    endResetModel();
    emit showMoreCellChanged();
}
