#pragma once

#include "social/FeedCard.h"
#include "social/ZRPhotoMoreView.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>

class PagedListModel;
class ZRLiveHttpClient;

/// What the controls of a feed card do, for every card of one list: the author's page, the room, the replay or
/// the post, a like (a photo likes at every tap on its picture, with a flying heart), the share panel, and for the
/// viewer's own posts the more menu with delete and edit. Each action takes the card as it was at the tap, so a
/// card reused for another post meanwhile never redirects it.
class FeedItemActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a screen's controller")
    Q_PROPERTY(ZRPhotoMoreView* moreMenu READ moreMenu NOTIFY moreMenuChanged)

public:
    /// The top bar of a photo card: a tap there is no like.
    static constexpr double kTopBarHeight = feed_card::kTopBarHeight;

    /// Likes update the card's row in `list`, when given, and a post deleted anywhere leaves it.
    FeedItemActions(ZRLiveHttpClient& api, PagedListModel* list, QObject* parent = nullptr);
    ~FeedItemActions() override;

    Q_INVOKABLE void iconButtonTag(const QVariantMap& card);
    /// A link of the card's rich text was tapped: a topic opens its page.
    Q_INVOKABLE void topicTapped(const QVariantMap& card, const QString& link);
    /// The picture: the live room, the replay room, or for a photo the post (the comment button's target).
    Q_INVOKABLE void playerButtonTap(const QVariantMap& card);
    Q_INVOKABLE void commentButtonTag(const QVariantMap& card);
    /// One like request, whatever the post's state; success counts it on the card.
    Q_INVOKABLE void likeButtonTap(const QVariantMap& card);
    /// A tap on a photo's picture at height `y` within the card: false in the top bar; otherwise the event is
    /// reported, a like goes out, and true tells the view to fly a heart (`flies` false when there is no list
    /// to fly it over: then no like goes out either).
    Q_INVOKABLE bool likeTap(const QVariantMap& card, double y, bool flies = true);
    /// The share panel, or for one's own post the more menu.
    Q_INVOKABLE void shareButtonTag(const QVariantMap& card);
    /// A choice of the more menu: 1 share, 2 delete, 3 edit, anything else nothing.
    Q_INVOKABLE void doMoreBlock(int item, const QVariantMap& card);

    /// The menu open now, or nothing.
    ZRPhotoMoreView* moreMenu() const { return menu_; }

    /// On a post's own detail page: the comment button stays put, and taps are counted there.
    void setDetailSubview(bool detail) { isDetailSubview_ = detail; }
    /// Taps on the picture counted on a detail page.
    int likeNum() const { return likeNum_; }

    /// A like's new count, as a card shows it.
    static QVariantMap withLike(QVariantMap card);

signals:
    void moreMenuChanged();
    /// The server took a like of the post.
    void liked(const QString& scid);

private:
    void deletePost(const QVariantMap& card);
    /// The reply counts on whichever row shows the post now, found by its id, never by the row tapped.
    void countLike(const QString& scid);

    ZRLiveHttpClient& api_;
    QPointer<PagedListModel> list_;
    QPointer<ZRPhotoMoreView> menu_;
    bool isDetailSubview_ = false;
    int likeNum_ = 0;
};
