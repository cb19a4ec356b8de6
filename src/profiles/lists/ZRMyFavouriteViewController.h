#pragma once

#include "api/BaseHttpClient.h"
#include "api/ProfileRecords.h"
#include "social/FeedItemActions.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// The lists of the signed-in member's own doings on posts, which share their rules: the server's "empty" answer
/// shows the empty state, an empty page shows none, and any other failure keeps the rows and says the server's text.
/// A tapped row opens its post: a photo's page, a running live as audience, or a replay.
namespace my_posts {

/// The paged list's policy for the lists' empty state.
PagedListModel::Policy policy(const QString& emptyText);
/// Answers a page request from a reply or a failure; `limit` true ends paging on a page well short of the server's
/// page size.
void answer(const PageRequest& request, PagedListModel& list, const ZRPostSizedPage& reply,
            const std::function<QVariantMap(const ZRLiveModel&)>& row, bool limit);
void fail(const PageRequest& request, const ApiError& error);

} // namespace my_posts

/// 我赞过的: the lives, replays and photos the signed-in member liked, 30 a page, as feed cards.
class ZRMyFavouriteViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from the me tab or settings")
    Q_PROPERTY(PagedListModel* posts READ posts CONSTANT)
    Q_PROPERTY(FeedItemActions* feedActions READ feedActions CONSTANT)

public:
    explicit ZRMyFavouriteViewController(ZRLiveHttpClient& api, QObject* parent = nullptr);
    ~ZRMyFavouriteViewController() override;

    PagedListModel* posts() { return &posts_; }
    FeedItemActions* feedActions() { return &actions_; }

private:
    ZRLiveHttpClient& api_;
    PagedListModel posts_;
    FeedItemActions actions_;
};

/// 我发出的: the posts the signed-in member commented on, each with his comment and when he wrote it, 20 a page. It
/// is a list for a page of another screen, not a screen: its host shows it, and it loads as soon as it is made.
class ZRMyCommentView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that shows it")
    Q_PROPERTY(PagedListModel* comments READ comments CONSTANT)

public:
    explicit ZRMyCommentView(ZRLiveHttpClient& api, QObject* parent = nullptr);
    ~ZRMyCommentView() override;

    PagedListModel* comments() { return &comments_; }
    /// A comment row: the post's card with "comment", "commentTime" and "thumbnail".
    static QVariantMap row(const ZRLiveModel& post);
    /// Where the view lives; a view without a file of its own is shown through it.
    static QUrl view();

private:
    ZRLiveHttpClient& api_;
    PagedListModel comments_;
    FeedItemActions actions_;
};
