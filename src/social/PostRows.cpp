/*
 * Builds the row maps for posts and running lives, and keeps the uncovered state of the delete
 * button inside those maps. A swipe reads the row from the list, announces the change, then writes
 * an altered copy back. Deleting only emits a signal with the row's map, and the list is left
 * untouched.
 */
#include "social/PostRows.h"

#include "shell/ZRLiveTool.h"
#include "ui_kit/lists/PagedListModel.h"

PostRows::PostRows(PagedListModel& list, QObject* parent) : QObject(parent), list_(&list) {}

QVariantMap PostRows::row(const ZRLiveModel& post) {
    const QString time = ZRLiveTool::convertTime(static_cast<double>(post.createtime));
    return {{"kind", QStringLiteral("post")},
            {"scid", post.scid},
            {"cover", post.covers.s},
            {"title", post.title.isEmpty() ? QStringLiteral("话题") : post.title},
            {"time", time.isEmpty() ? QStringLiteral("发布时间") : time},
            {"likes", QStringLiteral(" ") + ZRLiveTool::getNumWith(post.praise_count)},
            {"comments", QStringLiteral(" ") + ZRLiveTool::getNumWith(post.comment_count)},
            {"isDeleteState", false}};
}

QVariantMap PostRows::liveRow(const ZRLiveModel& live) {
    return {{"kind", QStringLiteral("running")},
            {"scid", live.scid},
            {"cover", live.covers.s},
            {"title", QStringLiteral("话题")},
            {"time", QStringLiteral("刚发起了一段直播")},
            {"likes", ZRLiveTool::getNumWith(live.looks) + QStringLiteral("人正在观看")},
            {"comments", QString()},
            {"isDeleteState", false}};
}

void PostRows::handleSwipes(int row, bool left) {
    if (!list_)
        return;
    const QVariantMap shown = list_->getDataAt(row).toMap();
    if (shown.value("kind").toString() != u"post")
        return;
    const bool open = shown.value("isDeleteState").toBool();
    // Left on an uncovered row (true, true) and right on a covered one (false, false) change
    // nothing and stop here.
    if (left == open)
        return;
    // Listeners hear of the swipe before the row changes: left on row 3 sends 3, right sends -1.
    // The next call reads the row afresh, so it builds on anything they changed.
    emit hadDeleteStateCell(left ? row : -1);
    changeBacViewDelete(row, left);
}

void PostRows::changeBacViewDelete(int row, bool open) {
    if (!list_)
        return;
    QVariantMap shown = list_->getDataAt(row).toMap();
    // A row without a map is left alone, and an unchanged state causes no needless replacement.
    if (shown.isEmpty() || shown.value("isDeleteState").toBool() == open)
        return;
    shown.insert("isDeleteState", open);
    list_->replaceAt(row, shown);
}

void PostRows::deleteTheCell(int row) {
    if (!list_)
        return;
    const QVariantMap shown = list_->getDataAt(row).toMap();
    // The kind is checked again because this can be called from a view directly, and a running
    // live must not be offered for deletion.
    if (shown.value("kind").toString() == u"post")
        emit deleteCell(row, shown);
}
