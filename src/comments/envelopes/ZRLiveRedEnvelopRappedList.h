#pragma once

#include "api/endpoints/CommentRecords.h"

#include <QAbstractListModel>
#include <QQmlEngine>

/// The lucky list of an opened envelope: best luck first (row 0, whatever its amount), and while the list is long
/// its first five rows and a row that lists them all.
class ZRLiveRedEnvelopRappedList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a red-envelope card")
    Q_PROPERTY(bool showMoreCell READ showMoreCell NOTIFY showMoreCellChanged)

public:
    /// A list of more rows than this shows kShownRows - 1 of them and the more row.
    static constexpr int kShownRows = 6;
    enum Style { Normal = 0, Top = 1, More = 2 };
    Q_ENUM(Style)
    enum Role { StyleRole = Qt::UserRole + 1, AvatarRole, NicknameRole, BadgeRole, MoneyRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEntries(QList<ZRRedEnvelopModel::Lucky> entries);
    const QList<ZRRedEnvelopModel::Lucky>& rappedAudiencesArray() const { return entries_; }
    bool showMoreCell() const { return showMoreCell_; }
    /// The more row: every entry is listed.
    Q_INVOKABLE void showMoreAudienceCell();

signals:
    void showMoreCellChanged();

private:
    QList<ZRRedEnvelopModel::Lucky> entries_;
    bool showMoreCell_ = false;
};
