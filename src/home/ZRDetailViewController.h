#pragma once

#include "api/Records.h"
#include "social/FeedItemActions.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QSet>
#include <QStringList>
#include <QVariantMap>

class ZRLiveHttpClient;

/// The detail page of a photo post: the post, its comments a page at a time, and sending, answering, re-sending and
/// deleting comments. A comment on its way shows "发送中" and, when the send fails, "发送失败"; a re-send counts
/// once. Every reply finds its comment by identity, whatever happened to the list meanwhile.
class ZRDetailViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by its route")
    Q_PROPERTY(QVariantMap post READ post NOTIFY postChanged)
    Q_PROPERTY(qint64 commentCount READ commentCount NOTIFY postChanged)
    Q_PROPERTY(PagedListModel* comments READ comments CONSTANT)
    Q_PROPERTY(FeedItemActions* feedActions READ feedActions CONSTANT)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY draftChanged)
    Q_PROPERTY(bool ownPost READ isOwnPost NOTIFY postChanged)

public:
    ZRDetailViewController(ZRLiveHttpClient& api, const QString& scid, QObject* parent = nullptr);
    ~ZRDetailViewController() override;

    QVariantMap post() const;
    /// The post's card at the top: a tap on its picture likes, its share button shares or opens the more menu.
    FeedItemActions* feedActions() { return &actions_; }
    qint64 commentCount() const { return post_.comment_count; }
    PagedListModel* comments() { return &comments_; }
    QString draft() const { return draft_; }
    void setDraft(const QString& text);
    /// The draft holds more than blanks.
    bool canSend() const { return !draft_.trimmed().isEmpty(); }

    bool isOwnPost() const;
    /// Deletes one's own post: every list drops it at once, and this page closes.
    Q_INVOKABLE void deletePost();

    /// Sends the draft, as a new comment or as the answer that was set up.
    Q_INVOKABLE void sendDraft();
    /// A tap on a commenter's avatar: that member's page.
    Q_INVOKABLE void clickIcon(int row);
    /// What may be done with a comment: "重新发送", "删除评论", "回复评论", in that order of offer.
    Q_INVOKABLE QStringList actionsFor(int row) const;
    Q_INVOKABLE void choose(int row, const QString& action);
    /// The sheet of a comment's actions: each {"title", "danger"}, then "取消"; none for no such comment.
    Q_INVOKABLE QVariantList sheetFor(int row) const;
    /// Answering a comment: the draft starts with "回复@name :" and the next send carries its id, once.
    void replayCommentWithComment(int row);
    /// The same for a comment named by whoever opened the page, which need not be among the rows shown.
    void setReplayModel(const ZRCommentModel& comment);
    void resend(int row);
    void deleteComment(int row);

signals:
    void postChanged();
    void draftChanged();

private:
    void loadPost();
    void getComments(const PageRequest& request);
    void publish(const QString& content, const QString& answering, const QString& key, bool again);
    QVariantMap rowFor(const ZRCommentModel& comment) const;
    /// The row of a sent comment: the server's record, completed from its echo.
    QVariantMap sentRow(const QVariantMap& echo, const ZRCommentModel& reply) const;
    int rowOf(const QString& key) const;
    void insertRow(int at, const QVariantMap& row);

    ZRLiveHttpClient& api_;
    ZRLiveModel post_;
    PagedListModel comments_;
    FeedItemActions actions_;
    QString draft_;
    QString answering_; ///< The comment the next send answers; used once.
    QSet<QString> deletedWhileSending_;
    int localSerial_ = 0;
};
