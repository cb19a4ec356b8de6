#pragma once

#include "home/RefreshGate.h"
#include "home/ZRLiveHotView.h"
#include "social/FeedItemActions.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// The home tab: the followed feed (关注) and the hot page (热门) side by side. It decides when each reloads: on
/// coming to the front at most once in 30 seconds, and on the server's `expire` timer while it is in front. Nothing
/// reloads while another tab or screen is in front or the application is in the background.
class ZRHomePageController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the tab bar")
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(PagedListModel* followed READ followed CONSTANT)
    Q_PROPERTY(ZRLiveHotView* hotView READ hotView CONSTANT)
    Q_PROPERTY(FeedItemActions* feedActions READ feedActions CONSTANT)

public:
    enum Page { Followed = 0, Hot = 1 };
    Q_ENUM(Page)
    static constexpr auto kFollowedRefreshKey = "AttenString";

    explicit ZRHomePageController(ZRLiveHttpClient& api, QObject* parent = nullptr);
    ~ZRHomePageController() override;

    int selectedIndex() const { return selectedIndex_; }
    PagedListModel* followed() { return &followed_; }
    ZRLiveHotView* hotView() { return &hot_; }
    FeedItemActions* feedActions() { return &actions_; }
    RefreshGate& followedGate() { return followedGate_; }

    /// A page button or a swipe that came to rest brings that page to the front.
    Q_INVOKABLE void selectIndex(int page);
    /// What a tap on a followed card's picture or comment button opens: the live room, the replay or the post.
    Q_INVOKABLE void open(int row);

    /// The search button: member search in a navigation of its own over the tabs.
    Q_INVOKABLE void userSearchBtn();

    /// The refresh rule of the page in front.
    void refreshAllData();
    /// Stops both pages' timers.
    void appEnterBackground();

    /// The unread private-chat count, which every appearance publishes for the tab bar's red dot; none counts 0.
    static void setUnreadCount(std::function<int()> count);

signals:
    void selectedIndexChanged();
    /// Both pages go back to their tops at once, as when a new post is placed first.
    void scrollToTop();

protected:
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

private:
    void getAttentionWithPage(const PageRequest& request);
    void refreshDataAttention();
    void refreshDataHotView();
    void addAttentionModel(const QVariant& post);
    /// People to follow, for a member who follows nobody: presented once, and only while the home page shows.
    void offerPeopleToFollow();

    ZRLiveHttpClient& api_;
    PagedListModel followed_;
    ZRLiveHotView hot_;
    FeedItemActions actions_;
    RefreshGate followedGate_;
    int selectedIndex_ = Hot;
    bool friendsOffered_ = false;
    bool friendsWanted_ = false; ///< Offered once the home page shows.
};
