#pragma once

#include "room_channel/RoomEvents.h"

#include <QAbstractListModel>
#include <QHash>
#include <QQmlEngine>

/// The audience strip: members in the room, highest score first, at most kLimit after each merge. The anchor is
/// never listed; one who leaves is erased, so that he is listed again when he comes back.
class AudienceModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a live visit")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    static constexpr int kLimit = 30;
    enum Role { MemberIdRole = Qt::UserRole + 1, NicknameRole, AvatarRole, LevelRole, ScoreRole };

    explicit AudienceModel(QString anchorId, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Adds the members not listed yet, sorts and trims.
    void merge(const std::vector<RoomAudienceMember>& members);
    void remove(const QString& memberId);
    /// Puts the member at the head for good: his score rises above any the server gives.
    void promote(const QString& memberId);
    void clear();
    bool contains(const QString& memberId) const { return index_.contains(memberId); }
    const RoomAudienceMember& at(int row) const { return rows_[std::size_t(row)]; }

signals:
    void countChanged();

private:
    void rebuildIndex();

    const QString anchorId_;
    std::vector<RoomAudienceMember> rows_;
    QHash<QString, int> index_;
};
