/*
 * Tests screens of the home tab as they are drawn, in a real window of 375 x 667 points with data
 * from a test backend. A test makes a controller, waits for its lists to finish loading, shows its
 * QML view and then finds items by name to measure or click them. Where a tap leads is read from a
 * recording navigation object. Several expectations are exact positions, so the window size and
 * the theme's fonts are part of the test.
 */
#include "home/ZRDetailViewController.h"
#include "home/ZRFriendsRecommendViewController.h"
#include "home/ZRHomePageController.h"
#include "home/ZRLiveFoundViewController.h"
#include "home/ZRLiveTopicDetailViewController.h"

#include "tests/support/BackendFixture.h"
#include "tests/support/RecordingNavigation.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/text/ZRRichTextView.h"
#include "ui_kit/theme/Theme.h"

#include <QFontMetricsF>
#include <QQuickView>
#include <QTest>

namespace {

/// Screens of the home tab in a window of the phone's size, over the real backend.
class CardsView : public BackendFixture {
public:
    // The environment holds a plain pointer to a member of this class.
    CardsView() { environment->setNavigation(&navigation); }
    // Cleared here because the navigation member is destroyed before the base class, and the
    // environment would be left with a dangling pointer.
    ~CardsView() override { environment->setNavigation(nullptr); }

protected:
    /// The screen's view in a window of its own; the screen stays the test's.
    std::unique_ptr<QQuickView> show(CKBaseViewController& screen) {
        auto view = std::make_unique<QQuickView>();
        // The import path and the kit have to be in place before setSource(), which loads the QML.
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui_kit::install(*view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        // Initial properties count only for a root object that is still to be made, so they come
        // before setSource().
        view->setInitialProperties({{"controller", QVariant::fromValue(&screen)}});
        view->setSource(screen.view());
        view->resize(375, 667);
        view->show();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    // A null result is how the tests tell that an item is not shown.
    QQuickItem* item(QQuickView& view, const QString& name) { return window_items::find(&view, name); }

    RecordingNavigation navigation;
    ui_kit::Services kit{folder.path() + "/images"};
};

TEST_F(CardsView, ATopicWithAPictureHeadsItsPageAndOffersItsRewardPageOnlyWhenItHasOne) {
    const ZRLiveTopicModel rewarded{.topicid = "1",
                                    .topic = "海边日落",
                                    .desc = "晒出你看到的日落",
                                    .bgm = "http://127.0.0.1:9/topic.png",
                                    .share_link = "https://example.com/reward"};
    ZRLiveTopicDetailViewController page(*client, rewarded);
    auto view = show(page);
    QQuickItem* header = item(*view, "topicHeader");
    ASSERT_TRUE(header);
    // The picture keeps the ratio 375 to 128, so on this width it is 128 points high, and the full
    // header must be more than 178.
    const double picture = std::round(375.0 * 128 / 375);
    EXPECT_GT(header->height(), picture + 50) << "the description and the link lie under the picture";
    ASSERT_TRUE(item(*view, "topicTitle"));
    ASSERT_TRUE(item(*view, "topicReward"));
    EXPECT_EQ(item(*view, "topicReward")->property("text").toString().left(4), "查看奖励");
    ASSERT_TRUE(window_items::click(view.get(), "topicReward"));
    EXPECT_EQ(navigation.names, QStringList{"web https://example.com/reward"});

    // Without a reward page the link is not offered; without a picture there is no header at all.
    ZRLiveTopicModel plain = rewarded;
    // Both texts go, so the header shrinks to the picture alone and its height can be compared
    // exactly.
    plain.share_link.clear();
    plain.desc.clear();
    ZRLiveTopicDetailViewController unrewarded(*client, plain);
    auto second = show(unrewarded);
    ASSERT_TRUE(item(*second, "topicHeader"));
    EXPECT_EQ(item(*second, "topicHeader")->height(), picture);
    EXPECT_FALSE(item(*second, "topicReward"));
    plain.bgm.clear();
    ZRLiveTopicDetailViewController bare(*client, plain);
    auto third = show(bare);
    EXPECT_FALSE(item(*third, "topicHeader"));
    // The tabs do not depend on the header and remain without it.
    EXPECT_TRUE(item(*third, "topicTab.0"));
}

// The comment row shows the send's state where the time goes, and its avatar leads to the commenter.
TEST_F(CardsView, ACommentRowShowsSendingThenItsTimeAndItsAvatarOpensTheCommenter) {
    signIn("13800000005");
    ZRDetailViewController detail(*client, QStringLiteral("10001"));
    // The comments have to be loaded before the send, so that a late first page cannot interfere
    // with the new row.
    ASSERT_TRUE(waitUntil([&] { return !detail.comments()->isRefreshing(); }));
    auto view = show(detail);
    // One delay of 300 ms holds the send open long enough for the sending state to be seen.
    ASSERT_TRUE(backend.setFaults(R"([{"path":"/comment/api/create_comment","action":"delay","ms":300,"times":1}])"));
    detail.setDraft("你好");
    detail.sendDraft();
    // The row is looked up anew on each call, since the list may replace its item when the comment
    // changes. A missing item gives an empty text, so the wait goes on.
    const auto shown = [&](const char* name) {
        QQuickItem* found = window_items::find(view.get(), name, item(*view, "comment.0"));
        return found ? found->property("text").toString() : QString();
    };
    ASSERT_TRUE(waitUntil([&] { return shown("commentTime") == "发送中"; }));
    ASSERT_TRUE(waitUntil([&] { return shown("commentTime") == "刚刚"; }));

    // The row's figures: the text from 65 points in, 5 under the 20-point nickname at 16, as wide as the time at
    // the right leaves it, and the row 49 points taller than the text.
    QQuickItem* row = item(*view, "comment.0");
    // Gives an item's rectangle in the row's own coordinates, whatever its parents are.
    const auto in = [&](const char* name) {
        QQuickItem* found = window_items::find(view.get(), name, row);
        return found ? found->mapRectToItem(row, QRectF(QPointF(), found->size())) : QRectF();
    };
    const double time = QFontMetricsF(Theme::font(12)).horizontalAdvance("刚刚");
    // What is left after the text's start at 65, a gap of 10, the time and a margin of 12. A time
    // 24 points wide would leave 264.
    const double width = 375 - 65 - 10 - time - 12;
    const int text = ZRRichTextView::getRichTextViewHeightWithText("你好", width, Theme::font(15));
    // The top of 41 is 16 + 20 + 5: the nickname's top, its height and the gap below it.
    EXPECT_EQ(in("commentText"), QRectF(65, 41, width, text + 3));
    EXPECT_EQ(in("commentTime").right(), 375 - 12);
    EXPECT_EQ(in("commentTime").width(), time + 2);
    // A text 18 points high gives a row of 67.
    EXPECT_EQ(row->height(), text + 49);
    ASSERT_TRUE(
        window_items::click(view.get(), window_items::find(view.get(), "commentAvatar", item(*view, "comment.0"))));
    EXPECT_EQ(navigation.opened, QStringList{"user"});
}

// A recommended member is ticked and unticked from the tick button alone; the rest of the row does nothing.
TEST_F(CardsView, ARecommendedMemberTicksFromItsButtonOnly) {
    signIn("13800000004");
    ZRFriendsRecommendViewController screen(*client);
    ASSERT_TRUE(waitUntil([&] { return !screen.members()->isRefreshing(); }));
    ASSERT_GE(screen.members()->rowCount(), 1);
    auto view = show(screen);
    const auto ticked = [&] { return screen.members()->getDataAt(0).toMap().value("ticked").toBool(); };
    // The tap on the row must change nothing, so the member has to be ticked both before and after
    // it; the two taps on the button then untick and tick it again.
    ASSERT_TRUE(window_items::click(view.get(), "recommend.0"));
    EXPECT_TRUE(ticked()) << "a tap on the row";
    QQuickItem* tick = window_items::find(view.get(), "recommendTick", item(*view, "recommend.0"));
    ASSERT_TRUE(window_items::click(view.get(), tick));
    EXPECT_FALSE(ticked());
    ASSERT_TRUE(window_items::click(view.get(), tick));
    EXPECT_TRUE(ticked());
}

} // namespace

namespace {

// A timed reload swaps every row of a page; the reader stays where they were, on either page.
TEST_F(CardsView, AReloadKeepsTheFollowedFeedAndTheHotGridWhereTheReaderWas) {
    // Runs the same steps on two views: scroll 300 points down, refresh the model, and compare the
    // distance from the top.
    signIn("13800000005");
    auto* home = new ZRHomePageController(*client);
    NavigationStack stack(home);
    // Both lists must be idle first, or the initial load could still move the content.
    ASSERT_TRUE(
        waitUntil([&] { return !home->followed()->isRefreshing() && !home->hotView()->tiles()->isRefreshing(); }));
    auto view = show(*home);
    const struct {
        const char* name;
        ZRHomePageController::Page page;
        PagedListModel* rows;
    } pages[] = {{"followedList", ZRHomePageController::Followed, home->followed()},
                 {"hotGrid", ZRHomePageController::Hot, home->hotView()->tiles()}};
    for (const auto& page : pages) {
        // The page is brought to the front first, as its list may not exist until then; the wait
        // below allows for that.
        home->selectIndex(page.page);
        ASSERT_TRUE(waitUntil([&] { return item(*view, page.name) != nullptr; })) << page.name;
        QQuickItem* list = item(*view, page.name);
        // There must be more than 300 points beyond the visible height, or the position set below
        // would lie past the end.
        ASSERT_TRUE(waitUntil([&] { return list->property("contentHeight").toDouble() > list->height() + 300; }))
            << page.name << " has too few rows to scroll";
        // A Qt list may move its origin when rows are replaced, so positions are measured from
        // originY and not from zero.
        const double top = list->property("originY").toDouble();
        list->setProperty("contentY", top + 300);
        // Lets the view settle at the new position before the reload begins.
        drainEvents();
        page.rows->refresh();
        ASSERT_TRUE(waitUntil([&] { return !page.rows->isRefreshing(); }));
        drainEvents();
        // Compares the distance from the origin as it is now, with one point of tolerance.
        EXPECT_NEAR(list->property("contentY").toDouble() - list->property("originY").toDouble(), 300, 1) << page.name;
    }
}

} // namespace

namespace {

// The header goes up with the lives until the tabs meet the bar drawn over the picture, where they stay; the bar
// darkens and takes the title on the way. Pulled down, the header comes down with the lives.
TEST_F(CardsView, ATopicsHeaderGoesUpWithItsLivesAndItsTabsStayUnderTheBar) {
    signIn("13800000005");
    ZRLiveTopicModel topic{
        .topicid = "1", .topic = "海边日落", .desc = "晒出你看到的日落", .bgm = "http://127.0.0.1:9/topic.png"};
    ZRLiveTopicDetailViewController page(*client, topic);
    NavigationStack stack(&page);
    EXPECT_TRUE(page.isNavigationBarHidden()) << "the picture has a bar of its own";
    // Rows are required as well as an idle list, because the header is moved by scrolling the
    // grid.
    ASSERT_TRUE(waitUntil([&] { return !page.hotLives()->isRefreshing() && page.hotLives()->rowCount() > 0; }));
    auto view = show(page);
    drainEvents();
    QQuickItem* header = item(*view, "topicHeader");
    QQuickItem* tabs = item(*view, "topicTab.0");
    QQuickItem* grid = item(*view, "topicGrid.0");
    QQuickItem* bar = item(*view, "topicBar");
    ASSERT_TRUE(header && tabs && grid && bar);
    // The distance from the top of the window, which goes negative once an item has left through
    // the top.
    const auto top = [](QQuickItem* it) { return it->mapToScene(QPointF(0, 0)).y(); };
    const double height = header->height();
    EXPECT_EQ(top(header), 0);
    EXPECT_EQ(top(tabs), height);
    EXPECT_EQ(item(*view, "topicBarTitle")->opacity(), 0);

    // Despite the name this sets an absolute offset from the grid's origin. Calls do not add up:
    // after scrollBy(30), scrollBy(height) stands at height and not at height + 30.
    const auto scrollBy = [&](double points) {
        grid->setProperty("contentY", grid->property("originY").toDouble() + points);
        drainEvents();
    };
    scrollBy(30);
    EXPECT_EQ(top(header), -30) << "the header goes up with the lives";
    // Scrolled by its full height the header is gone and the tabs would reach 0, but they stop at
    // 64, under the bar.
    scrollBy(height);
    EXPECT_EQ(top(tabs), 64) << "the tabs stay under the bar";
    EXPECT_EQ(item(*view, "topicBarTitle")->opacity(), 1);
    EXPECT_EQ(item(*view, "topicTitle")->opacity(), 0) << "the title has moved into the bar";

    // The other tab takes the header where it stands.
    page.setSelectedTab(ZRLiveTopicDetailViewController::Newest);
    ASSERT_TRUE(waitUntil([&] { return !page.newLives()->isRefreshing(); }));
    drainEvents();
    EXPECT_EQ(top(tabs), 64);

    page.setSelectedTab(ZRLiveTopicDetailViewController::Hot);
    // A negative offset is the pull past the top: the content starts 40 points lower and the
    // header with it.
    scrollBy(-40);
    EXPECT_EQ(top(header), 40) << "pulled down, the header comes along";
}

} // namespace

namespace {

// The hot grid and the found grid stand where their pages put them, to the point on a 375 x 667 screen.
TEST_F(CardsView, TheHotAndTheFoundGridsHaveTheirFigures) {
    signIn("13800000005");
    // Gives an item's rectangle within another item. A missing item gives an empty rectangle, so
    // the comparison fails instead of the test crashing.
    const auto rect = [](QQuickItem* it, QQuickItem* in) {
        return it ? it->mapRectToItem(in, QRectF(QPointF(), it->size())) : QRectF();
    };

    auto* home = new ZRHomePageController(*client);
    NavigationStack stack(home);
    // The banners are waited for too, because the first tile's position is measured from their
    // lower edge.
    ASSERT_TRUE(waitUntil([&] { return !home->hotView()->tiles()->isRefreshing() && home->hotView()->hasBanners(); }));
    auto view = show(*home);
    QQuickItem* hot = item(*view, "hotGrid");
    ASSERT_TRUE(waitUntil([&] { return item(*view, "hotTile.1") && item(*view, "hotBanners"); }));
    QQuickItem* page = hot->parentItem();
    // 375 x 157 / 621 is about 94.81; the exact fraction is kept, and with it the tiles' vertical
    // position.
    const double banner = 375.0 * 157 / 621;
    EXPECT_NEAR(item(*view, "hotBanners")->height(), banner, 1e-9) << "94.8, not rounded";
    const QRectF first = rect(item(*view, "hotTile.0"), page);
    const QRectF second = rect(item(*view, "hotTile.1"), page);
    EXPECT_EQ(first.size(), QSizeF(187, 240));
    EXPECT_EQ(second.size(), QSizeF(187, 240));
    // Two tiles of 187 and a gap of 2 make 376, one point more than the screen, shared between
    // both sides.
    EXPECT_EQ(first.x(), -0.5) << "the columns reach half a point past the edges";
    EXPECT_EQ(second.x() - first.right(), 2);
    EXPECT_NEAR(first.y() - rect(item(*view, "hotBanners"), page).bottom(), 2, 1e-9);

    ZRLiveFoundViewController found(*client);
    NavigationStack foundStack(&found);
    // Four lives are needed because the fourth, index 3, is the first of the second row.
    ASSERT_TRUE(waitUntil([&] { return !found.lives()->isRefreshing() && found.lives()->rowCount() >= 4; }));
    auto foundView = show(found);
    ASSERT_TRUE(waitUntil([&] { return item(*foundView, "foundLive.3") != nullptr; }));
    QQuickItem* grid = item(*foundView, "foundGrid");
    // Covers 0 and 1 give the gap across; 0 and 3 give the gap down and the left edge of the
    // second row.
    const QRectF covers[] = {
        rect(window_items::find(foundView.get(), "foundCover", item(*foundView, "foundLive.0")), grid),
        rect(window_items::find(foundView.get(), "foundCover", item(*foundView, "foundLive.1")), grid),
        rect(window_items::find(foundView.get(), "foundCover", item(*foundView, "foundLive.3")), grid)};
    // The parts add up to 124.33 + 140 + 44 + 35 + 60 + 63 = 466.33, so the first cover starts at
    // 467.83.
    const double header = 373.0 / 3 + 140 + 44 + 35 + 60 + 63;
    EXPECT_NEAR(covers[0].y(), header + 1.5, 1e-6) << "a gap under the header of 466.33 points";
    // Three covers of 124 and two gaps of 1.5 fill the 375 points exactly, which is why the row
    // starts at 0.
    EXPECT_EQ(covers[0].size(), QSizeF(124, 124));
    EXPECT_EQ(covers[1].x() - covers[0].right(), 1.5);
    EXPECT_EQ(covers[2].y() - covers[0].bottom(), 1.5);
    EXPECT_EQ(covers[2].x(), 0);
}

} // namespace
