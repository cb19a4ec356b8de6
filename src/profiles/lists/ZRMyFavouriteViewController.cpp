/*
 * Runs two paged lists of posts, the liked ones and the commented ones, on shared rules for
 * answering a page request. Each list asks the API for a page, and my_posts::answer or
 * my_posts::fail turns the outcome into rows, an empty state or a failure. What differs is the
 * function that makes a row and whether a short page ends the paging. Taps go from the model to
 * FeedItemActions, which works on the same model.
 */
#include "profiles/lists/ZRMyFavouriteViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "profiles/OwnProfile.h"
#include "shell/ZRLiveTool.h"
#include "social/FeedCard.h"

namespace my_posts {

PagedListModel::Policy policy(const QString& emptyText) {
    return {.emptyText = emptyText, .emptyImage = QStringLiteral("ZRNOFriendImage"), .emptyOnlyWhenSaid = true};
}

void answer(const PageRequest& request, PagedListModel& list, const ZRPostSizedPage& reply,
            const std::function<QVariantMap(const ZRLiveModel&)>& row, bool limit) {
    // Checked before the rows are built, because hideLoadMore below would otherwise let an
    // outdated reply end the paging of a newer load.
    if (!request.isCurrent())
        return;
    QVariantList rows;
    for (const ZRLiveModel& post : reply.list)
        rows << row(post);
    request.deliver(rows, reply.total);
    // The margin of 3 lets a page be slightly short without ending the list. With a limit of 20, a
    // count of 17 keeps paging and 16 stops it.
    if (limit && reply.count < reply.limit - 3)
        list.hideLoadMore();
}

void fail(const PageRequest& request, const ApiError& error) {
    // An empty list arrives as an error code and must return before the tip, or the member would
    // see an error text for a normal state.
    if (error.code == ApiError::EmptyList) {
        request.deliverEmpty();
        return;
    }
    const QString text = profiles::serverText(error);
    if (!text.isEmpty())
        ZRLiveTool::showTips(text);
    request.fail({});
}

} // namespace my_posts

ZRMyFavouriteViewController::ZRMyFavouriteViewController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Profiles", "MyFavouriteView.qml"), parent), api_(api),
      posts_(my_posts::policy(QStringLiteral("还没有赞过，快去观看主播吧")),
             [this](const PageRequest& request) {
                 api_.getMyFavourites(
                     request.page(), {.context = this,
                                      .success =
                                          [this, request](const ZRPostSizedPage& reply) {
                                              // With false for the limit, a short page never hides
                                              // the loading of more here; the list has just the
                                              // total given to deliver to go by.
                                              my_posts::answer(request, posts_, reply, feed_card::card, false);
                                          },
                                      .failure = [request](const ApiError& error) { my_posts::fail(request, error); }});
             }),
      actions_(api, &posts_) {
    setTitle(QStringLiteral("我赞过的"));
    connect(&posts_, &PagedListModel::pagedTableDidSelectedData, this,
            [this](const QVariant& record) { actions_.playerButtonTap(record.toMap()); });
    // Loading comes last: by now posts_, actions_ and the tap connection exist, and the loader's
    // callback refers to posts_ itself. The order of the members matters as well, since actions_
    // is given the address of posts_.
    posts_.loadInitialData();
}

ZRMyFavouriteViewController::~ZRMyFavouriteViewController() = default;

ZRMyCommentView::ZRMyCommentView(ZRLiveHttpClient& api, QObject* parent)
    : QObject(parent), api_(api),
      comments_(my_posts::policy(QStringLiteral("还没有消息啊")),
                [this](const PageRequest& request) {
                    api_.getMyComments(
                        request.page(),
                        {.context = this,
                         .success =
                             [this, request](const ZRPostSizedPage& reply) {
                                 // The static row() makes each record here, and true lets a short
                                 // page end the list.
                                 my_posts::answer(request, comments_, reply, row, true);
                             },
                         .failure = [request](const ApiError& error) { my_posts::fail(request, error); }});
                }),
      actions_(api, &comments_) {
    connect(&comments_, &PagedListModel::pagedTableDidSelectedData, this,
            [this](const QVariant& record) { actions_.playerButtonTap(record.toMap()); });
    comments_.loadInitialData();
}

ZRMyCommentView::~ZRMyCommentView() = default;

QVariantMap ZRMyCommentView::row(const ZRLiveModel& post) {
    // The row begins as a full feed card because a tap hands this same map to playerButtonTap. The
    // comment's keys are added on top, and any card value under the same key would be replaced.
    QVariantMap row = feed_card::card(post);
    row["comment"] = post.comment_content;
    row["commentTime"] = ZRLiveTool::convertTime(static_cast<double>(post.comment_time));
    row["thumbnail"] = post.covers.s;
    return row;
}

QUrl ZRMyCommentView::view() {
    return CKBaseViewController::viewIn("Chengyutai.Profiles", "MyCommentList.qml");
}
