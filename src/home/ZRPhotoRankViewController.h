/*
 * Declares a controller that owns a photo list together with the card actions bound to it, and
 * exposes both to QML as constant pointers.
 */
#pragma once

#include "social/FeedItemActions.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// 热门图片: the most liked photos as feed cards, 20 a page, with the cards' own actions.
class ZRPhotoRankViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by its route")
    Q_PROPERTY(PagedListModel* photos READ photos CONSTANT)
    Q_PROPERTY(FeedItemActions* feedActions READ feedActions CONSTANT)

public:
    explicit ZRPhotoRankViewController(ZRLiveHttpClient& api, QObject* parent = nullptr);
    ~ZRPhotoRankViewController() override;

    PagedListModel* photos() { return &photos_; }
    FeedItemActions* feedActions() { return &actions_; }

private:
    void getPhotoDataPage(const PageRequest& request);

    ZRLiveHttpClient& api_;
    // Must stay declared before actions_, which receives its address; members are built in the
    // order of declaration.
    PagedListModel photos_;
    FeedItemActions actions_;
};
