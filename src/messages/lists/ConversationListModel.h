#pragma once

#include "messages/store/ChatRecords.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

/// The rows of a conversation list, one per conversation as the member store returns them.
class ConversationListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation list")

public:
    enum Role {
        NicknameRole = Qt::UserRole + 1,
        AvatarRole,
        VerifiedTypeRole,
        TimeTextRole,
        LastLineRole,
        UnreadDotRole,
        FriendIdRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// What a row's view asks for; the list that owns the rows acts.
    Q_INVOKABLE void openRow(int row) { emit openRequested(row); }
    Q_INVOKABLE void deleteRow(int row) { emit deleteRequested(row); }

    void setRows(QList<ZRLiveChatRelationViewModel> rows);
    const QList<ZRLiveChatRelationViewModel>& rows() const { return rows_; }
    void removeAt(int row);

signals:
    void openRequested(int row);
    void deleteRequested(int row);

private:
    QList<ZRLiveChatRelationViewModel> rows_;
};
