#pragma once

#include "comments/table/CommentRow.h"

#include <QAbstractListModel>
#include <QQmlEngine>

#include <chrono>
#include <deque>

/// The room's chat lines, oldest first, in a queue with a fixed bound so that an hour-old room costs what a new one
/// does. While following, new rows go straight in; while the reader has scrolled up they are held back and the tip
/// counts them, and every return to following brings the held rows in first, in their order.
class ZRLiveCommentTable : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the room's comments")
    Q_PROPERTY(bool following READ following NOTIFY followingChanged)
    Q_PROPERTY(int heldCount READ heldCount NOTIFY heldChanged)
    Q_PROPERTY(QString tipText READ tipText NOTIFY heldChanged)

public:
    /// Appending past kMaxRows while following drops the oldest kTrimmedRows in one step.
    static constexpr int kMaxRows = 100;
    static constexpr int kTrimmedRows = 75;
    static constexpr int kMaxHeld = 99;
    /// How near the bottom counts as the bottom: while scrolling, and when a drag ends.
    static constexpr double kResumeDistance = 10;
    static constexpr double kDragEndDistance = 20;
    static constexpr std::chrono::milliseconds kRowTapInterval{500};

    enum Role {
        KindRole = Qt::UserRole + 1,
        NicknameRole,
        AvatarRole,
        MemberIdRole,
        CommentRole,
        StyledTextRole,
        BackgroundRole,
        LevelIconRole,
        BadgeRole,
        RoomControllerRole,
        SuffixImageRole,
        BlessRole,
    };
    Q_ENUM(Role)

    explicit ZRLiveCommentTable(QString ownMemberId = {}, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Nothing for a comment without text.
    void appendComment(const RoomPerson& writer, const QString& text);
    void appendSysInfo(const QString& text);
    void appendSysInfoWithDic(const StyledSystemMessage& message);
    void appendRedEnvelopInfo(std::shared_ptr<ZRRedEnvelopModel> envelope);
    void append(CommentRow row);

    /// Every row and every held row goes; following again.
    void clean();
    void setOwnMemberId(const QString& memberId) { ownMemberId_ = memberId; }

    bool following() const { return following_; }
    int heldCount() const { return int(held_.size()); }
    QString tipText() const;
    const CommentRow& row(int index) const { return rows_.at(size_t(index)); }

    // From the view.
    /// The list moved; `distanceFromBottom` in points.
    Q_INVOKABLE void scrolled(double distanceFromBottom, bool dragging);
    Q_INVOKABLE void dragEnded(double distanceFromBottom);
    /// The tip: brings the held rows in and goes to the bottom.
    Q_INVOKABLE void tableTipBtnOnClick();
    Q_INVOKABLE void avatarTapped(int index);
    Q_INVOKABLE void rowTapped(int index);

signals:
    void followingChanged();
    void heldChanged();
    /// The view should show the newest row.
    void scrollToBottom();
    void avatarSelected(const RoomPerson& writer);
    /// A red-envelope row was tapped (at most once per half second).
    void envelopeRowSelected(std::shared_ptr<ZRRedEnvelopModel> envelope);
    /// Any other row was tapped: the room takes it as a tap on its background.
    void rowSelected(int index);

private:
    void setFollowing(bool following);
    void flushHeld();

    QString ownMemberId_;
    std::deque<CommentRow> rows_;
    std::deque<CommentRow> held_;
    bool following_ = true;
    std::chrono::milliseconds lastEnvelopeTap_{-kRowTapInterval};
};
