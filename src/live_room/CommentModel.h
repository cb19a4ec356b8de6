#pragma once

#include "room_channel/RoomEvents.h"

#include <QAbstractListModel>
#include <QQmlEngine>

#include <deque>

/// The room's comment list in arrival order. It keeps at most kLimit rows, dropping the oldest, so that an hour-old
/// room costs what a new one does.
class CommentModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a live visit")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    static constexpr int kLimit = 200;
    enum class Kind { Comment, System };
    Q_ENUM(Kind)
    enum Role {
        KindRole = Qt::UserRole + 1,
        MemberIdRole,
        NicknameRole,
        ContentRole,
        LevelRole,
        ControlRole,
        ColorRole,
        StyledLineRole
    };

    struct Row {
        Kind kind = Kind::Comment;
        QString memberId;
        QString nickname;
        QString content;
        int level = 0;
        bool isControl = false;
        QString color; ///< a system row's background, empty for the plain one
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void append(Row row);
    void appendComment(const RoomComment& comment);
    void appendSystem(const QString& text, const QString& color = {});
    void clear();
    const Row& at(int row) const { return rows_[std::size_t(row)]; }
    /// The row as one line of styled text: the sender's name in its colour, then the content.
    static QString styledLine(const Row& row);

signals:
    void countChanged();

private:
    std::deque<Row> rows_;
};
