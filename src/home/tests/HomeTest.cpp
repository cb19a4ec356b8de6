/*
 * Checks the home page with its hot and followed pages, the gate that times their reloads, the
 * banners and the topic page. Most tests run over the real backend: makeHome() builds the page in
 * a stack that is not shown, waits for both lists, and the test then shows, covers or switches
 * pages and reads what a recording navigation was asked to open. Reloads depend on the gate's
 * clock, which the tests move with advance(), and on whether the page is in view. Two smaller
 * fixtures do without the backend: one runs a bare gate, the other a hot page on a scripted
 * server.
 */
#include "home/Banners.h"
#include "home/ZRHomePageController.h"
#include "home/ZRLiveTopicDetailViewController.h"
#include "shell/JumpRouter.h"

#include "tests/support/BackendFixture.h"
#include "tests/support/RecordingNavigation.h"
#include "tests/support/ScriptedSettings.h"
#include "tests/support/TinyServer.h"
#include "ui_kit/navigation/NavigationStack.h"
#include <QSignalSpy>

namespace {

/// The home page over the real backend, with a navigation that records what it opens.
class Home : public BackendFixture {
public:
    // The router gets the same recorder as the environment, so what either of them opens ends up
    // in one list, in the order it was opened.
    Home() {
        environment->setNavigation(&navigation);
        router.emplace(QStringList{"chengyutai"});
        router->setNavigation(&navigation);
    }

    // The page goes first, while the recorder, the router and the fixture's client it was built on
    // still exist.
    ~Home() override { stack.reset(); }

protected:
    /// The home page as the root of a tab's stack that is not yet shown.
    void makeHome() {
        // The old stack goes before a new page is built, so two home pages do not answer the same
        // notices. A test may call this again to stand for a new start of the app. It returns void
        // because ASSERT_TRUE needs that; a failed assert leaves only this helper.
        stack.reset();
        home = new ZRHomePageController(*client);
        stack = std::make_unique<NavigationStack>(home);
        ASSERT_TRUE(waitUntil([&] { return settled(); }));
    }

    // Says that neither list is loading, not that rows came: a failed load settles too, which the
    // offline test relies on.
    bool settled() const { return !home->followed()->isRefreshing() && !home->hotView()->tiles()->isRefreshing(); }

    // Gives one entry per row, in row order, so that an index found here can be passed to open().
    // A kind that is not there gives -1.
    QStringList kinds(PagedListModel* model) const {
        QStringList kinds;
        for (const QVariant& row : model->rows())
            kinds << row.toMap().value("kind").toString();
        return kinds;
    }

    RecordingNavigation navigation;
    std::optional<JumpRouter> router;
    // The root page of the current stack. makeHome() replaces it, so a copy of the pointer taken
    // earlier must not be used afterwards.
    ZRHomePageController* home = nullptr;
    std::unique_ptr<NavigationStack> stack;
};

TEST_F(Home, OpensOnHotWithBannersAndTilesThatLeadToRoomsAndLinks) {
    signIn("13800000005");
    makeHome();
    EXPECT_EQ(home->selectedIndex(), ZRHomePageController::Hot);
    ZRLiveHotView& hot = *home->hotView();
    ASSERT_GT(hot.tiles()->rowCount(), 0);
    EXPECT_TRUE(hot.hasBanners());
    // A tap hands over only an index, so covers and sliders have to match one to one.
    EXPECT_EQ(hot.bannerCovers().size(), hot.sliders().size());
    const QStringList tileKinds = kinds(hot.tiles());
    EXPECT_TRUE(tileKinds.contains("live"));
    EXPECT_TRUE(tileKinds.contains("replay"));

    hot.open(static_cast<int>(tileKinds.indexOf("live")));
    hot.open(static_cast<int>(tileKinds.indexOf("replay")));
    // A row of -1, which indexOf() gives for a missing kind, has to open nothing. The list below
    // has no entry for it.
    hot.open(-1);
    // The demo's banners: going live on a topic, a photo, the photo ranking.
    hot.clickImgAtIndex(1);
    hot.clickImgAtIndex(2);
    // Two entries come from the tiles and two from the banners at index 1 and 2; the photo and the
    // photo ranking are both recorded as "photo".
    EXPECT_EQ(navigation.opened, (QStringList{"live", "replay", "photo", "photo"}));

    // The followed feed was loaded once too, with a card for every kind of post.
    const QStringList cardKinds = kinds(home->followed());
    EXPECT_TRUE(cardKinds.contains("live"));
    EXPECT_TRUE(cardKinds.contains("photo"));
    // Cleared so that the next comparison holds the taps on the followed feed alone.
    navigation.opened.clear();
    home->open(static_cast<int>(cardKinds.indexOf("photo")));
    home->open(static_cast<int>(cardKinds.indexOf("live")));
    EXPECT_EQ(navigation.opened, (QStringList{"photo", "live"}));
}

TEST_F(Home, ABannerWithoutAPictureLeavesTheStripAndTheTapsOfTheOthersWithIt) {
    const auto page = [](const QString& cover, const QString& address) {
        return ZRSliderModel{.cover = cover, .linkData = address};
    };
    const QList<ZRSliderModel> shown = banners::withPictures(
        {page("http://p/a.jpg", "https://a/"), page("", "https://b/"), page("http://p/c.jpg", "https://c/")});
    EXPECT_EQ(banners::covers(shown), (QStringList{"http://p/a.jpg", "http://p/c.jpg"}));
    for (const ZRSliderModel& banner : shown)
        banners::open(banner);
    QStringList opened;
    // Takes the address out of each recorded banner page and passes over routes of other kinds.
    for (const Route& route : navigation.routes)
        if (const auto* page = std::get_if<route::BannerPage>(&route))
            opened << page->banner->linkData;
    EXPECT_EQ(opened, (QStringList{"https://a/", "https://c/"}))
        << "the second picture opens the third banner's page, not the one without a picture";
}

TEST_F(Home, ReloadsOnComingIntoViewAtMostEveryThirtySecondsAndOnTheTimerOnlyInView) {
    signIn("13800000005");
    makeHome();
    stack->setShown(true);
    ASSERT_TRUE(home->isVisible());
    EXPECT_FALSE(home->hotView()->tiles()->isRefreshing()) << "the first appearance reloads neither page";
    EXPECT_TRUE(home->hotView()->gate().isArmed()) << "but the hot page's timer runs";

    // The switch hands the timer over: the gate of the page left behind is disarmed and that of
    // the page now in front is armed, without a reload since its list is still fresh.
    home->selectIndex(ZRHomePageController::Followed);
    EXPECT_FALSE(home->followed()->isRefreshing()) << "within 30 s of its load";
    EXPECT_FALSE(home->hotView()->gate().isArmed());
    EXPECT_TRUE(home->followedGate().isArmed());

    // The server's expire (60 s) passes while the followed page is in front: it reloads, the hot page does not.
    advance(std::chrono::seconds(60));
    EXPECT_TRUE(home->followed()->isRefreshing());
    EXPECT_FALSE(home->hotView()->tiles()->isRefreshing());
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_TRUE(home->followedGate().isArmed()) << "each reply re-arms it";

    // Covered by another screen: no timer runs, and becoming active does not reload a covered page.
    stack->push(new CKBaseViewController(QUrl()), false);
    ASSERT_FALSE(home->isVisible());
    EXPECT_FALSE(home->followedGate().isArmed());
    // 120 s is beyond both the 60 s expire and the 30 s limit. Being covered is then the one thing
    // that holds back the timer and the reload on becoming active.
    advance(std::chrono::seconds(120));
    platform.events.setInForeground(false);
    platform.events.setInForeground(true);
    EXPECT_FALSE(home->followed()->isRefreshing());
    EXPECT_FALSE(home->hotView()->tiles()->isRefreshing());

    // Back in front after more than 30 s: the page in front reloads at once.
    stack->pop(false);
    ASSERT_TRUE(home->isVisible());
    EXPECT_TRUE(home->followed()->isRefreshing());
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    // The hot page last loaded during set-up, and the clock has since moved 60 + 120 = 180 s, so
    // coming to the front reloads it at once.
    home->selectIndex(ZRHomePageController::Hot);
    EXPECT_TRUE(home->hotView()->tiles()->isRefreshing());
}

// Needs the platform's clock but no backend and no page: the gate is given a plain counter as its
// reload.
class Gate : public PlatformTest {};

TEST_F(Gate, ANegativeExpireCountsAsNone) {
    int reloads = 0;
    RefreshGate gate("TestString", [&](bool) { ++reloads; });
    // Marks the list as just loaded. Without it, coming into view below could count as overdue and
    // reload at once.
    gate.markReloaded();
    gate.setExpire(-5);
    EXPECT_EQ(gate.expire(), 0);
    gate.comeIntoView();
    EXPECT_EQ(reloads, 0);
    // The -5 was stored as 0, and 0 falls back to 60 s: nothing at 59 s, one reload a second
    // later.
    advance(std::chrono::seconds(59));
    EXPECT_EQ(reloads, 0);
    advance(std::chrono::seconds(1));
    EXPECT_EQ(reloads, 1) << "no expire means 60 s";
    gate.leaveView();
    // Arming out of view must start nothing. A reply re-arms the gate, and it can arrive after the
    // page was left.
    gate.arm();
    advance(std::chrono::seconds(120));
    EXPECT_EQ(reloads, 1) << "out of view it never fires";
}

TEST_F(Home, OfflineTheHotPageShowsTheCacheAndAFailedReloadKeepsBothLists) {
    signIn("13800000005");
    makeHome();
    // The counts are taken while the backend answers and must be above 0, since a kept list could
    // not be told from an emptied one otherwise.
    const int tiles = home->hotView()->tiles()->rowCount();
    const int cards = home->followed()->rowCount();
    ASSERT_GT(tiles, 0);
    ASSERT_GT(cards, 0);

    backend.stop();
    home->followed()->refresh();
    home->hotView()->tiles()->refresh();
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(home->followed()->rowCount(), cards) << "rows go only for a successful reply";
    EXPECT_EQ(home->hotView()->tiles()->rowCount(), tiles);

    // A new start without the backend: the hot page comes from the cache.
    makeHome();
    // Neither page has rows to carry over, as makeHome() built a new one. The same number of tiles
    // as before therefore has to come from what was stored by the earlier load.
    EXPECT_EQ(home->hotView()->tiles()->rowCount(), tiles);
    EXPECT_TRUE(home->hotView()->hasBanners());
}

TEST_F(Home, AMemberWhoFollowsNobodyIsOfferedPeopleToFollow) {
    // The demo's fourth anchor follows nobody.
    signIn("13800000004");
    makeHome();
    EXPECT_EQ(home->followed()->rowCount(), 0);
    EXPECT_TRUE(navigation.opened.isEmpty()) << "the home page does not show yet";
    // The empty answer came before the page was shown, so the offer was held back and is made on
    // this first appearance.
    stack->setShown(true);
    EXPECT_EQ(navigation.opened, QStringList{"friend"});

    // Later answers of the same kind offer nothing more, over a room or over the home page.
    stack->push(new CKBaseViewController(QUrl()), false);
    // The first refresh is answered while the page is covered, the second after it is back. Both
    // are empty again, and neither may repeat the offer.
    home->followed()->refresh();
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    stack->pop(false);
    home->followed()->refresh();
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(navigation.opened, QStringList{"friend"}) << "once";

    // Answered while a room covers the home page: offered when the home page shows again, not over the room.
    navigation.opened.clear();
    // A new page starts afresh, so it may offer once more although the earlier one already did.
    makeHome();
    stack->push(new CKBaseViewController(QUrl()), false);
    // The order matters: the other screen is pushed before the stack is shown, so the stack comes
    // into view with the home page still covered and the offer has to wait for the pop.
    stack->setShown(true);
    EXPECT_TRUE(navigation.opened.isEmpty());
    stack->pop(false);
    EXPECT_EQ(navigation.opened, QStringList{"friend"});
}

TEST_F(Home, ATopicPageByNameOrIdShowsItsTabsAndLeadsToGoingLiveUnderIt) {
    signIn("13800000005");
    ZRLiveTopicDetailViewController byName(*client, QStringLiteral("海边日落"));
    ASSERT_TRUE(waitUntil([&] { return byName.isLoaded() && !byName.hotLives()->isRefreshing(); }));
    EXPECT_EQ(byName.title(), "海边日落");
    ASSERT_GT(byName.hotLives()->rowCount(), 0);
    // The second tab is awaited on its own; the wait above covers just the topic and its hot tab.
    ASSERT_TRUE(waitUntil([&] { return !byName.newLives()->isRefreshing(); }));
    EXPECT_EQ(byName.newLives()->rowCount(), byName.hotLives()->rowCount()) << "the same lives, in another order";

    navigation.opened.clear();
    byName.open(ZRLiveTopicDetailViewController::Hot, 0);
    byName.joinTopicAction();
    ASSERT_EQ(navigation.opened.size(), 2);
    // The first row may be a running live or a replay, depending on the demo data, so both are
    // accepted.
    EXPECT_TRUE(navigation.opened.at(0) == "live" || navigation.opened.at(0) == "replay");
    EXPECT_EQ(navigation.opened.at(1), "going");

    // A topic known only by an id that does not exist stays empty and says nothing.
    ZRLiveTopicDetailViewController unknown(*client, QStringLiteral("987654"));
    // There is no state to wait for, since the page is expected to stay as it is. Up to 50 rounds
    // of events give the reply time to arrive, and the loop ends early should the page load after
    // all.
    for (int i = 0; i < 50 && !unknown.isLoaded(); ++i)
        drainEvents();
    EXPECT_FALSE(unknown.isLoaded());
}

} // namespace

namespace {

TEST_F(Home, ANewPostComesFirstOnTheFollowedPageAndEveryAppearancePublishesTheRedDot) {
    signIn("13800000005");
    makeHome();
    const int before = home->followed()->rowCount();
    ZRLiveModel post{.scid = "new-post", .desc = "刚发的", .type = 1};
    post.memberid = "me";
    QSignalSpy top(home, &ZRHomePageController::scrollToTop);
    // The notice is sent by hand, with no request behind it. By the time emit returns, the
    // followed page is selected, tab 0 is chosen and the post is in row 0.
    emit centre.homePostCreated(QVariant::fromValue(post));
    EXPECT_EQ(home->selectedIndex(), ZRHomePageController::Followed);
    EXPECT_EQ(navigation.selectedTabs, QList<int>{0});
    ASSERT_EQ(home->followed()->rowCount(), before + 1);
    EXPECT_EQ(home->followed()->getDataAt(0).toMap().value("scid").toString(), "new-post");
    EXPECT_EQ(top.count(), 1);
    // A number in place of a post: the page must look at what the variant holds before it inserts
    // a row.
    emit centre.homePostCreated(QVariant(42));
    EXPECT_EQ(home->followed()->rowCount(), before + 1) << "a notice without a post changes nothing";

    QSignalSpy dot(&centre, &ZRLiveNotificationCenter::tabRedDot);
    int unread = 3;
    // The counter is set for the class, not for one page, and is asked again on each appearance.
    // As the lambda refers to the local, changing unread is enough to change the next answer.
    ZRHomePageController::setUnreadCount([&] { return unread; });
    stack->setShown(true);
    unread = 0;
    stack->setShown(false);
    stack->setShown(true);
    // Taken back before the local it refers to goes out of scope; a later home page would
    // otherwise call into a dead variable.
    ZRHomePageController::setUnreadCount({});
    // Two appearances give two notices, 3 unread as true and 0 as false. Leaving the view in
    // between publishes nothing.
    ASSERT_EQ(dot.count(), 2);
    EXPECT_TRUE(dot.at(0).first().toBool());
    EXPECT_FALSE(dot.at(1).first().toBool());
}

} // namespace

namespace {

/// The hot page against a server whose ranked list carries no `expire`.
class HotWithoutExpire : public PlatformTest {
protected:
    HotWithoutExpire() {
        environment.emplace(scriptedSettings(server), "1.0.0");
        client.emplace(*environment, platform.paths.cachesPath() + "/api");
        // The same body answers whatever path is asked, so the hot page's other requests get it
        // too. That is why the requests are counted by path.
        server.setHandler([](const TinyServer::Request&) {
            return TinyServer::deflated(
                R"({"result":1,"data":{"page":1,"list":[{"scid":"a","type":0,"status":10,"nickname":"甲"}]}})");
        });
    }

    // Counts the requests for the ranked list since the server started, the one made on building
    // the page included.
    int rankRequests() const {
        return static_cast<int>(std::count_if(server.requests.begin(), server.requests.end(), [](const auto& request) {
            return request.path == "/live/api/get_rank_live_videos";
        }));
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // client goes before the environment it refers to, and both go before the server.
    TinyServer server;
    ZRLiveNotificationCenter centre;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> client;
};

// The view stands alone here, without a home page or a stack, so the test itself tells the gate
// when it comes into view and leaves it.
TEST_F(HotWithoutExpire, StillRefreshesEverySixtySecondsWhileInView) {
    ZRLiveHotView hot(*client);
    ASSERT_TRUE(waitUntil([&] { return !hot.tiles()->isRefreshing(); }));
    hot.gate().markReloaded();
    hot.gate().comeIntoView();
    // Round 1 was the load on building the view. In round 2 there is still one request after 59 s
    // and the second comes at 60 s; round 3 shows that the timer goes on after a reply.
    for (int round = 2; round <= 3; ++round) {
        ASSERT_TRUE(hot.gate().isArmed()) << "round " << round;
        advance(std::chrono::seconds(59));
        EXPECT_EQ(rankRequests(), round - 1);
        advance(std::chrono::seconds(1));
        // Waits for the reply as well as the request, because the next round begins by asking
        // whether the gate is armed again.
        ASSERT_TRUE(waitUntil([&] { return rankRequests() == round && !hot.tiles()->isRefreshing(); }));
    }
    hot.gate().leaveView();
    advance(std::chrono::seconds(120));
    EXPECT_EQ(rankRequests(), 3) << "out of view nothing refreshes";
}

} // namespace
