/*
 * Runs the home page's followed and hot lists and settles which of them may reload. Each list has
 * a gate: refreshDataAttention and refreshDataHotView bring one into view and take the other out,
 * while covering the page or going to the background takes out both. Replies to the followed list
 * set that gate's expiry and arm it. Signals from the notification centre add, remove or refresh
 * posts made or changed elsewhere. An empty followed list leads to an offer of people to follow,
 * made once and only while the page is visible.
 */
#include "home/ZRHomePageController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "home/ZRUserSearchViewController.h"
#include "platform/SystemEvents.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRUmeng.h"
#include "social/FeedCard.h"
#include "ui_kit/navigation/Navigator.h"

namespace {

// A single function shared by the whole process and created at first use. It is empty until
// setUnreadCount fills it, and calling an empty std::function throws, hence the test in
// viewWillAppear.
std::function<int()>& unreadCount() {
    static std::function<int()> count;
    return count;
}

PagedListModel::Policy followedPolicy() {
    return {.emptyText = QStringLiteral("关注的人还没有发布内容")};
}

} // namespace

// The list callbacks are only set up here; the first load is started in the body, after both gates
// have been marked.
ZRHomePageController::ZRHomePageController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Home", "HomePageView.qml"), parent), api_(api),
      followed_(followedPolicy(), [this](const PageRequest& request) { getAttentionWithPage(request); }), hot_(api),
      actions_(api, &followed_), followedGate_(kFollowedRefreshKey, [this](bool) { followed_.refresh(); }) {
    setTitle(QStringLiteral("首页"));
    // The page buttons stand where the title would.
    setNavigationBarHidden(true);
    // The first appearance reloads neither page: both were just loaded.
    followedGate_.markReloaded();
    hot_.gate().markReloaded();
    followed_.loadInitialData();

    auto& events = SystemEvents::sharedInstance();
    connect(&events, &SystemEvents::didBecomeActive, this, [this] {
        // Only while the home page is what the user sees; a covered page must not reload over a live room.
        if (isVisible())
            refreshAllData();
    });
    connect(&events, &SystemEvents::didEnterBackground, this, &ZRHomePageController::appEnterBackground);
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::followedRecommendFriendDone, this,
            [this] { followed_.refresh(); });
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::homePostDeleted, this,
            [this](const QString& scid) { feed_card::removePost(*hot_.tiles(), scid); });
    // The signal's id is not used: the followed list is fetched again as a whole.
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::homePostEdited, this,
            [this] { followed_.refresh(); });
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::homePostCreated, this,
            &ZRHomePageController::addAttentionModel);
}

void ZRHomePageController::setUnreadCount(std::function<int()> count) {
    unreadCount() = std::move(count);
}

// Puts a new post on screen from the record it is given. A variant that cannot be read as a
// ZRLiveModel is ignored before anything moves.
void ZRHomePageController::addAttentionModel(const QVariant& post) {
    if (!post.canConvert<ZRLiveModel>())
        return;
    // The home tab at its root, the followed page in front, the new post first; no request, no timer change.
    ZRLiveAppEnvironment::sharedInstance().selectTabBarViewController(0, true, true);
    // The index is set directly because selectIndex would also refresh the list, and with it the
    // gates.
    if (selectedIndex_ != Followed) {
        selectedIndex_ = Followed;
        emit selectedIndexChanged();
    }
    followed_.insertAt(0, feed_card::card(post.value<ZRLiveModel>()));
    // Comes after the insertion, so the top scrolled to is already the new post.
    emit scrollToTop();
}

ZRHomePageController::~ZRHomePageController() = default;

// Loads a page of the followed list. The gate is stopped while the request runs; a failure arms it
// again, and a success does so only when the reply's expire is above 0.
void ZRHomePageController::getAttentionWithPage(const PageRequest& request) {
    followedGate_.stop();
    const auto user = ZRLiveLoginUser::loginUser();
    api_.getAttentionList(request.page(), user ? user->memberid : QString(),
                          {.context = this,
                           .success =
                               [this, request](const ZRLivePage& reply) {
                                   // Set before the gate is armed below, so that arming finds the
                                   // new expiry.
                                   followedGate_.setExpire(reply.expire);
                                   // Posts have arrived, so an offer still waiting for the page to
                                   // appear is withdrawn.
                                   if (!reply.list.isEmpty())
                                       friendsWanted_ = false;
                                   if (reply.expire > 0)
                                       followedGate_.arm();
                                   QVariantList rows;
                                   rows.reserve(reply.list.size());
                                   for (const ZRLiveModel& post : reply.list)
                                       rows << feed_card::card(post);
                                   // An empty later page ends the list, whatever count the server names.
                                   const bool first = request.page() == followed_.policy().basePageIndex;
                                   // With 40 rows held, an empty page 3 gives a total of 40, so no
                                   // further page is expected. An empty first page keeps the
                                   // server's count.
                                   const int total = rows.isEmpty() && !first ? followed_.rowCount() : reply.count;
                                   request.deliver(rows, total);
                               },
                           .failure =
                               [this, request](const ApiError& error) {
                                   followedGate_.arm();
                                   // A later page fails without a text, since the rows before it
                                   // are still on screen.
                                   if (request.page() != followed_.policy().basePageIndex) {
                                       request.fail({});
                                       return;
                                   }
                                   if (error.code == ApiError::EmptyList) {
                                       // Nobody followed yet: the list is truly empty, and people to follow are
                                       // offered.
                                       request.deliver({}, 0);
                                       offerPeopleToFollow();
                                       return;
                                   }
                                   // The rows of the last good reply stay; over an empty list the network text
                                   // shows.
                                   request.fail(QStringLiteral("哎呀，网络不给力，请稍候再试试吧"));
                               }});
}

// Opens the recommendations at most once for this controller. When the page is hidden the wish is
// only noted, and friendsOffered_ stays false so that viewDidAppear can carry it out.
void ZRHomePageController::offerPeopleToFollow() {
    if (friendsOffered_)
        return;
    // Only over the home page itself: a reply that comes while a room or another tab is in front waits for it.
    if (!isVisible()) {
        friendsWanted_ = true;
        return;
    }
    friendsOffered_ = true;
    friendsWanted_ = false;
    ZRLiveAppEnvironment::sharedInstance().open(route::FriendRecommend{});
}

void ZRHomePageController::viewDidAppear() {
    if (friendsWanted_)
        offerPeopleToFollow();
}

// Values other than the two pages are ignored. Choosing the page already in front emits no change
// but still goes through its refresh, so a repeated tap reaches the gate.
void ZRHomePageController::selectIndex(int page) {
    if (page != Followed && page != Hot)
        return;
    if (selectedIndex_ != page) {
        selectedIndex_ = page;
        emit selectedIndexChanged();
    }
    if (page == Followed) {
        if (ZRUmeng::hasSharedInstance())
            ZRUmeng::umengEvent(QStringLiteral("LodingHomeAttention"));
        refreshDataAttention();
    } else {
        refreshDataHotView();
    }
}

// The card's kind picks the screen. A live room and a replay are handed the post along with its
// id, a photo page the id alone, and a card of another kind opens nothing.
void ZRHomePageController::open(int row) {
    const QVariantMap card = followed_.getDataAt(row).toMap();
    const QString kind = card.value("kind").toString();
    const QString scid = card.value("scid").toString();
    auto& environment = ZRLiveAppEnvironment::sharedInstance();
    if (kind == u"live")
        environment.open(route::LiveRoom{scid, feed_card::postOf(card)});
    else if (kind == u"replay")
        environment.open(route::Replay{scid, feed_card::postOf(card)});
    else if (kind == u"photo")
        environment.open(route::PhotoDetail{scid});
}

void ZRHomePageController::userSearchBtn() {
    if (Navigator::hasSharedInstance())
        Navigator::sharedInstance().present(new ZRUserSearchViewController(api_));
}

void ZRHomePageController::refreshAllData() {
    if (selectedIndex_ == Followed)
        refreshDataAttention();
    else
        refreshDataHotView();
}

// The hot gate leaves before the followed one enters, so the two are not in view together;
// refreshDataHotView does the reverse.
void ZRHomePageController::refreshDataAttention() {
    hot_.gate().leaveView();
    followedGate_.comeIntoView();
}

void ZRHomePageController::refreshDataHotView() {
    followedGate_.leaveView();
    hot_.gate().comeIntoView();
}

void ZRHomePageController::appEnterBackground() {
    hot_.gate().leaveView();
    followedGate_.leaveView();
}

// Each appearance goes through the gate of the selected page, which is why the constructor marks
// both as just reloaded.
void ZRHomePageController::viewWillAppear() {
    refreshAllData();
    // The first call fetches the stored function and the second runs it. With none set the count
    // is 0, which turns the red dot off.
    const int unread = unreadCount() ? unreadCount()() : 0;
    emit ZRLiveNotificationCenter::sharedInstance().tabRedDot(unread > 0);
}

// A covered page is treated like one in the background. viewWillAppear later brings only the
// selected page's gate back.
void ZRHomePageController::viewWillDisappear() {
    appEnterBackground();
}
