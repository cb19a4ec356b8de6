#pragma once

#include "api/ProfileRecords.h"
#include "profiles/user/HeaderBackdrop.h"
#include "profiles/user/ZRUserHeaderView.h"
#include "social/FeedItemActions.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// A member's page: his header over his lives, replays and photos, page by page. The same page serves the signed-in
/// member, with the edit button, a shorter header and his own empty text. The bar's picture fades in and the name
/// moves from the header into the bar as the page scrolls; pulled down, the backdrop stretches.
class ZRLiveUserViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by its route")
    Q_PROPERTY(bool isMySelf READ isMySelf CONSTANT)
    Q_PROPERTY(int headerHeight READ headerHeight CONSTANT)
    Q_PROPERTY(ZRUserHeaderView* header READ header CONSTANT)
    Q_PROPERTY(HeaderBackdrop* backdrop READ backdrop CONSTANT)
    Q_PROPERTY(PagedListModel* posts READ posts CONSTANT)
    Q_PROPERTY(FeedItemActions* feedActions READ feedActions CONSTANT)
    Q_PROPERTY(QString navigationTitle READ navigationTitle NOTIFY navigationTitleChanged)

public:
    static constexpr int kOwnHeaderHeight = 317;
    static constexpr int kHeaderHeight = 413;
    static inline const QString kFailedText = QStringLiteral("哎呀，网络不给力，请稍候再试试吧");
    static inline const QString kOwnEmptyText = QStringLiteral("还没有直播过呢，发布一个直播吧");
    static inline const QString kEmptyText = QStringLiteral("此用户还未发布过直播");

    /// `known` is what the opener knows of the member, shown until his profile arrives.
    ZRLiveUserViewController(ZRLiveHttpClient& api, const QString& memberid, const ZRLiveUser& known = {},
                             QObject* parent = nullptr);
    ~ZRLiveUserViewController() override;

    bool isMySelf() const { return isMySelf_; }
    int headerHeight() const { return isMySelf_ ? kOwnHeaderHeight : kHeaderHeight; }
    ZRUserHeaderView* header() { return &header_; }
    HeaderBackdrop* backdrop() { return &backdrop_; }
    PagedListModel* posts() { return &posts_; }
    FeedItemActions* feedActions() { return &actions_; }
    QString navigationTitle() const { return navigationTitle_; }
    const ZRMemberProfile& user() const { return user_; }

    /// The edit button of the own page: the profile editor.
    Q_INVOKABLE void settingButtonClick();
    /// The guard strip: the member's guards.
    Q_INVOKABLE void gotoGuardListView();
    /// The counts: whom the member follows, and his fans.
    Q_INVOKABLE void attentionTag();
    Q_INVOKABLE void fanButtonTag();
    /// The talent application button of the own page.
    Q_INVOKABLE void applyBtnTag();
    /// 私信: the chat with the member.
    Q_INVOKABLE void reportUser();

    /// Bar opacity and title fade for a scroll position, in points: what the view applies. Below 90 the name is the
    /// header's, from 90 to 100 it moves into the bar; the bar's picture shows from 64 points on and stays at 0.8
    /// once the header has gone.
    Q_INVOKABLE double barOpacityAt(double y) const { return barOpacity(y, headerHeight()); }
    Q_INVOKABLE double titleOpacityAt(double y) const { return titleOpacity(y); }
    static double barOpacity(double y, int headerHeight);
    static double titleOpacity(double y);

signals:
    void navigationTitleChanged();

private:
    void getUserInfo();
    void getUserInfoSuccess(const ZRMemberProfile& profile, bool cached);
    void getLiveDataPage(const PageRequest& request);
    void updateUserInfoWithUser();
    void updateUserInfo();
    void updateUserRelation(const QString& memberid, int isfocus);

    ZRLiveHttpClient& api_;
    const bool isMySelf_;
    ZRMemberProfile user_;
    ZRUserHeaderView header_;
    HeaderBackdrop backdrop_;
    PagedListModel posts_;
    FeedItemActions actions_;
    QString navigationTitle_;
};
