#pragma once

#include "api/Records.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>

class PagedListModel;

/// Rows of a member's posts, with a delete button behind each that a swipe uncovers, and rows of a running live.
/// What a row shows is a map (see `row` and `liveRow`); whether its delete button is uncovered is kept in the row's
/// own record ("isDeleteState"), so a row scrolled away and back keeps it.
class PostRows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that lists the posts")

public:
    static constexpr double kDeleteWidth = 80;

    explicit PostRows(PagedListModel& list, QObject* parent = nullptr);

    /// A post: its small cover, its title, when it was posted ("发布时间" until a time is known), its likes and
    /// comments.
    static QVariantMap row(const ZRLiveModel& post);
    /// A running live: its small cover, the count of its viewers and that it has just begun; no title of its own,
    /// no comments, no delete button.
    static QVariantMap liveRow(const ZRLiveModel& live);

    /// A swipe over a row: left uncovers its delete button, right covers it; a swipe that changes nothing tells
    /// nobody. A running live's row ignores swipes.
    Q_INVOKABLE void handleSwipes(int row, bool left);
    /// Uncovers or covers the row's delete button.
    Q_INVOKABLE void changeBacViewDelete(int row, bool open);
    /// The delete button: the post goes to whoever listens; the row itself stays until they remove it.
    Q_INVOKABLE void deleteTheCell(int row);

signals:
    /// The row whose delete button was just uncovered, or -1 when one was covered again.
    void hadDeleteStateCell(int row);
    void deleteCell(int row, const QVariantMap& live);

private:
    QPointer<PagedListModel> list_;
};
