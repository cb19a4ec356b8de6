/*
 * Drives the live room's screens in a 375 by 667 window against the fixture's backend and checks
 * what is drawn, what takes a tap and what state follows. The RoomView fixture holds a navigation
 * stack, which carries the controllers, and a QQuickView, which draws one controller's view at a
 * time. A test signs in, builds a screen, shows it, waits for real work such as video or replies,
 * and moves the clocks by set amounts. It then looks items up by objectName, samples pixels and
 * saves pictures. The view hangs on a controller that the stack holds, so teardown drops the view
 * first.
 */
#include "api/ZRLiveLoginUser.h"
#include "gifts/catalogue/GiftCatalogue.h"
#include "going_live/publish/ZRPublishLiveViewController.h"
#include "live_room/BroadcastMedia.h"
#include "live_room/LiveEndScreen.h"
#include "live_room/LiveRoomScreen.h"
#include "live_room/RoomControllers.h"
#include "live_room/ZRGuardListViewController.h"
#include "live_room/tests/RoomFixture.h"
#include "media_kit/tests/StreamFeeds.h"
#include "platform/Clock.h"
#include "platform/ThreadReaper.h"
#include "platform/ZRUserDefaultTool.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/RecordingNavigation.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/images/ImageCache.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QInputMethodEvent>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

/// The room's view in a real window of a phone's size.
class RoomView : public RoomFixture {
public:
    /// The room that the stack releases to deleteLater goes here, while the rooms' services still stand, and the
    /// media threads it stops are joined before the process ends.
    ~RoomView() override {
        // The view's root object was given the controller as a property, so the window goes before
        // the stack that holds that controller. In the other order, live bindings could read a
        // controller that is being destroyed.
        view.reset();
        stack.reset();
        // A null receiver means that the deferred deletions of every object on this thread are
        // carried out here and now. The test body has returned, so no event loop is left to carry
        // them out while the base fixture still stands.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ThreadReaper::shared().joinAll();
    }

protected:
    // The picture is what these tests look at: the new viewer's guide was seen already.
    RoomView() {
        AnimationClock::animateOnMainThread();
        // The guide would lie over the room and take its taps. A test that wants it sets the key
        // back to false before it builds its LiveRoomScreen.
        ZRUserDefaultTool::setKeyOn(AudienceGuide::kSeenKey, true);
    }

    // Builds a new stack with a blank controller at its root, pushes the screen on top and draws
    // it. Calling it again replaces the stack, so a screen that is already on one goes to
    // display() instead. The ASSERT inside display() leaves only that helper: a window that never
    // appears is recorded as a failure, but the calling test runs on.
    void show(CKBaseViewController* screen) {
        stack.emplace(new CKBaseViewController(QUrl()));
        stack->setShown(true);
        stack->push(screen, false);
        display(screen);
    }

    /// Shows the screen's view alone in the window, whatever stack holds it.
    void display(CKBaseViewController* screen) {
        view.reset();
        view.emplace();
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui_kit::install(*view->engine());
        // The root item follows the window, so the views are laid out at 375 by 667 and the fixed
        // points and widths used by the tests hold.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        // The controller must be set before the source: setSource() builds the root object, and
        // initial properties given later would not reach it. The import path and the kit are in
        // place by then for the same reason.
        view->setInitialProperties({{"controller", QVariant::fromValue(screen)}});
        view->setSource(screen->view());
        view->resize(375, 667);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*view));
    }

    // Searches the visual tree depth first and returns the first item with that objectName,
    // looking at a child before what lies under it. Visibility plays no part, so a hidden item is
    // found too and callers check isVisible() themselves. Null means that no such item exists.
    // Passing `below` narrows the search to one subtree, as for the field inside the comment bar.
    QQuickItem* item(const QString& name, QQuickItem* below = nullptr) const {
        for (QQuickItem* child : (below ? below : view->contentItem())->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = item(name, child))
                return found;
        }
        return nullptr;
    }

    /// The share of pixels in the middle of the window that are neither the cover's nor black.
    QImage screenshot(const QString& name) {
        // Grabs the window as it is now and hands the image back even when saving fails, since the
        // EXPECT only records the failure. The name "gift" is saved as "room-gift.png", so two
        // calls with one name in a run write to the same file name.
        QImage shot = view->grabWindow();
        EXPECT_TRUE(saveScreenshot(shot, "room-" + name + ".png"));
        return shot;
    }

    /// Runs the views' motion for that long, then lets the pictures on show finish loading.
    void settle(std::chrono::milliseconds time) {
        // The time given is motion time for the views. The wait for pictures that follows has its
        // own limit, and missing it fails the test without stopping it.
        animations.run(time);
        EXPECT_TRUE(waitUntil([&] { return window_items::picturesSettled(&*view); }));
    }

    AnimationClock animations;
    // The path is read from the base fixture's platform, which is built before this member and
    // outlives it.
    ImageCache images{platform.paths.cachesPath() + "/images"};
    std::optional<NavigationStack> stack;
    std::optional<QQuickView> view;
};

} // namespace

// Covers three layers over one playing room: a combo gift from another member, a star's entrance
// and the gift panel. The order matters, because the entrance must be over before the panel is
// tapped.
TEST_F(RoomView, GiftsAndAStarsEntranceAreDrawnOverTheVideoAndThePanelTakesTheTopUpRoute) {
    signInAndStart();
    const std::optional<ZRGiftTypeModel> combo = catalogueGift(ZRGiftTypeModel::Combo);
    ASSERT_TRUE(combo);
    const ZRLiveModel live = runningLive();
    auto* screen = new LiveRoomScreen(live, false);
    show(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->media() && screen->media()->showingVideo(); }, 30s));
    ASSERT_TRUE(screen->gifts());

    const auto other = login("13800000006");
    ASSERT_TRUE(other);
    // The spy is in place before the gift is given, so an arrival cannot slip past between the two
    // lines.
    QSignalSpy arrived(screen->visit(), &LiveVisit::giftArrived);
    // The gift goes straight into the backend's wallet instead of through a second client's
    // screen: three of the combo gift, from the other member to the live's owner, in this room.
    // What the test watches is the room's side, from the arrival to the banner.
    backend->areas().wallet->give(other->memberId, live.memberid.toLongLong(), combo->giftid, 3, live.scid);
    ASSERT_TRUE(waitUntil([&] { return !arrived.isEmpty(); }));
    for (int step = 0; step < 8; ++step)
        advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return window_items::find(&*view, "comboBanner") != nullptr; }))
        << "the banner is drawn in the room";
    settle(700ms);
    screenshot("gift");

    const RoomAudienceMember star{
        .memberId = "77", .nickname = "星光小姐姐", .level = 30, .ytypename = "明星", .scid = live.scid};
    // The star is announced on the feed itself, so no account of that level has to exist on the
    // server. Everything after the feed runs as it would for a real entry.
    emit screen->feed().membersEntered({.members = {star}}, false);
    advance(100ms);
    ASSERT_TRUE(screen->starEntrance()->showing());
    QQuickItem* entrance = window_items::find(&*view, "starEntrance");
    ASSERT_TRUE(entrance) << "the entrance plays over the room";
    EXPECT_EQ(entrance->width(), view->width());
    // The beams and the star fields come in from 2.3 s.
    settle(2900ms);
    screenshot("star-entrance");
    QQuickItem* line = window_items::find(&*view, "starEntranceLine");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->property("text").toString().contains("降临直播间"));
    // The entrance has already run for at least 100 ms, so one further whole life takes it past
    // its end.
    advance(StarEntrance::kLife);
    EXPECT_FALSE(window_items::find(&*view, "starEntrance")) << "the entrance has gone";

    // The gift button opens the panel; a tap on the balance takes the way to top up.
    RecordingNavigation routes;
    // `routes` is a local object and the environment keeps a pointer to it, so that pointer is
    // cleared at the end of the test, before the object goes.
    routes.liveOpen = true;
    environment->setNavigation(&routes);
    ASSERT_TRUE(window_items::click(&*view, "giftButton"));
    ASSERT_TRUE(waitUntil([&] { return screen->gifts()->isPanelShown(); }));
    settle(600ms);
    screenshot("gift-panel");
    EXPECT_EQ(item("roomBottomBar")->opacity(), 0) << "the bar steps away under the panel";
    // The tap is aimed at the lock's own place, which the panel now covers. A screen that stays
    // uncleared shows that the panel took the tap and did not let it through.
    ASSERT_TRUE(window_items::click(&*view, item("lockButton")));
    EXPECT_FALSE(screen->cleared()) << "the lock lies under the panel";
    ASSERT_TRUE(window_items::click(&*view, "giftBalance"));
    ASSERT_TRUE(waitUntil([&] { return !routes.names.isEmpty(); }));
    // The whole list is compared, so a second route opened by the same tap would fail as well.
    EXPECT_EQ(routes.names, QStringList{"top up"});
    environment->setNavigation(nullptr);
}

TEST_F(RoomView, AFrameGiftPlaysFullScreenOverTheRoom) {
    signInAndStart();
    ASSERT_TRUE(fetchCatalogue());
    std::optional<ZRGiftTypeModel> frames;
    // There is no break, so the last large gift that plays a pack is the one used. If the
    // catalogue has none, the ASSERT below stops the test.
    for (const ZRGiftTypeModel& gift : GiftCatalogue::sharedInstance().getGiftTypeFromLocal(GiftCatalogue::Kind::Room))
        if (gift.animationtype == ZRGiftTypeModel::Large && gift.playsPack())
            frames = gift;
    ASSERT_TRUE(frames);
    // The pack has to be on disk before the gift is given, so that the player has frames to show
    // when the gift arrives. It is looked up by the gift's id as text.
    ASSERT_TRUE(
        waitUntil([&] { return rooms->packs()->haveLocalImagesWithGiftID(QString::number(frames->giftid)); }, 30s));
    const ZRLiveModel live = runningLive();
    auto* screen = new LiveRoomScreen(live, false);
    show(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->media() && screen->media()->showingVideo(); }, 30s));
    const auto other = login("13800000006");
    ASSERT_TRUE(other);
    QSignalSpy arrived(screen->visit(), &LiveVisit::giftArrived);
    backend->areas().wallet->give(other->memberId, live.memberid.toLongLong(), frames->giftid, 1, live.scid);
    ASSERT_TRUE(waitUntil([&] { return !arrived.isEmpty(); }));
    advance(100ms);
    QQuickItem* player = window_items::find(&*view, "framePlayer");
    ASSERT_TRUE(player);
    // Frames are decoded ahead on a worker and shown as the clock reaches them.
    FrameDecoder& decoder = *screen->gifts()->scheduler()->frameDecoder();
    // Decoding takes real time while playback follows the test's clock, so each turn waits for a
    // decoded frame and then moves the clock by one frame. The wait's result is dropped on
    // purpose: a slow turn is no failure in itself, and the check after the loop decides. With 12
    // turns of at most 2 s, the waiting ends after 24 s at the latest.
    for (int frame = 0; frame < 12 && !player->property("hasFrame").toBool(); ++frame) {
        (void)waitUntil([&] { return decoder.ready() > 0; }, 2s);
        advance(GiftScheduler::kFrame);
    }
    ASSERT_TRUE(player->property("hasFrame").toBool());
    EXPECT_EQ(player->width(), view->width()) << "the pack fills the room";
    settle(300ms);
    screenshot("frame-gift");
}

TEST_F(RoomView, ARoomThatPlaysShowsTheVideoUnderItsOverlay) {
    signInAndStart();
    const ZRLiveModel live = runningLive();
    auto* screen = new LiveRoomScreen(live, false);
    show(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->media() && screen->media()->showingVideo(); }, 30s));
    const auto other = login("13800000006");
    // A second client in the same room, with its own login. Its comments reach the screen through
    // the server, as another viewer's would.
    OtherMember window(other->memberId, other->token, roomHost());
    window.join(live.scid);
    // The other member has to be in the audience before he writes. Otherwise the row counts below
    // would depend on whether joining or commenting came first.
    ASSERT_TRUE(waitUntil([&] { return screen->visit()->audience()->contains(QString::number(other->memberId)); }));
    window.manager.sendComment(live.scid, other->memberId, "主播晚上好，今天唱什么？", 0);
    // A comment holding markup has to appear as typed. Only the row count is checked here; how the
    // text looks is left to the saved picture.
    window.manager.sendComment(live.scid, other->memberId, "<b>不是粗体</b>", 0);
    ASSERT_TRUE(waitUntil([&] { return screen->comments()->table()->rowCount() >= 2; }));
    for (int tap = 0; tap < 5; ++tap)
        screen->like();

    // The stream's first picture of every second is white, the rest black: wait for a black one behind the overlay.
    QImage shot;
    ASSERT_TRUE(waitUntil(
        [&] {
            shot = view->grabWindow();
            const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 2);
            return middle.lightness() < 40;
        },
        20s))
        << "the video covers the room";
    settle(400ms);
    screenshot("playing");
    EXPECT_TRUE(item("anchorName")->isVisible());
    EXPECT_TRUE(item("commentList")->isVisible());

    // A full chat stops under the entering banner.
    for (int line = 0; line < 6; ++line)
        window.manager.sendComment(live.scid, other->memberId, QStringLiteral("第%1条").arg(line), 0);
    // Two comments from before and six from the loop make the eight rows. More may be there, hence
    // "at least".
    ASSERT_TRUE(waitUntil([&] { return screen->comments()->table()->rowCount() >= 8; }));
    QQuickItem* table = item("commentTable");
    ASSERT_TRUE(waitUntil([&] { return table->height() >= 173; }));
    const QQuickItem* banner = item("entranceBanner");
    // Both points are mapped to the scene, where y grows downwards, because the two items may have
    // different parents. The table's top must be at or below the banner's bottom edge.
    EXPECT_GE(table->mapToScene({}).y(), banner->mapToScene({0, banner->height()}).y());
    screenshot("full-chat");

    // The card opens at once with the id and nickname it is given. The avatar is empty at first,
    // so its arrival shows that the member's details have been loaded.
    screen->visit()->card()->openMember(QString::number(other->memberId), "小满", {});
    ASSERT_TRUE(waitUntil([&] { return !screen->visit()->card()->avatar().isEmpty(); }));
    settle(600ms);
    screenshot("card");
    EXPECT_TRUE(item("cardNickname")->isVisible());
}

TEST_F(RoomView, TheCommentBarSwitchesToAPricedBulletThatIsChargedAndFliesInBothRooms) {
    signInAndStart();
    const auto user = ZRLiveLoginUser::fromJson(
        JsonView(QJsonObject{{"memberid", QString::number(self->memberId)}, {"nickname", "橘子汽水"}}));
    ASSERT_TRUE(user.archiver());
    ASSERT_TRUE(fetchCatalogue());
    // The bullet prices are read from the local catalogue, so fetchCatalogue() has to come first.
    // The first entry is the one whose price the switch shows and the wallet is charged.
    const QList<ZRGiftTypeModel> prices = GiftCatalogue::sharedInstance().getDanmuTypeFromLocal();
    ASSERT_FALSE(prices.isEmpty());
    const ZRLiveModel live = runningLive();
    auto* screen = new LiveRoomScreen(live, false);
    show(screen);
    EXPECT_FALSE(window_items::find(&*view, "giftPanel"))
        << "the hidden gift panel stays below the room at its first layout";
    const auto other = login("13800000006");
    OtherMember window(other->memberId, other->token, roomHost());
    window.join(live.scid);
    ASSERT_TRUE(waitUntil([&] { return screen->visit()->audience()->contains(QString::number(other->memberId)); }));

    ASSERT_TRUE(window_items::click(&*view, "commentButton"));
    QQuickItem* bar = item("commentInput");
    ASSERT_TRUE(bar && bar->isVisible());
    QQuickItem* field = item("commentField", bar);
    ASSERT_TRUE(window_items::click(&*view, item("bulletSwitch", bar)));
    EXPECT_TRUE(screen->comments()->input()->bulletOn());
    // The price is compared as text inside the placeholder, so the words around it may change.
    // Both sides become std::string because gmock's HasSubstr works on that type.
    EXPECT_THAT(field->property("placeholderText").toString().toStdString(),
                testing::HasSubstr(QString::number(prices.first().goldcoin).toStdString()))
        << "the switch shows the bullet's price";
    settle(400ms);
    screenshot("bullet-switch");

    field->forceActiveFocus();
    // The commit event delivers the whole Chinese text at once, as an input method does. Simulated
    // key presses stand for single keys and would not produce it.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("满屏弹幕"));
    QCoreApplication::sendEvent(field, &commit);
    // The wallet reports a running total of what the member has given, so the charge is measured
    // as a difference. With 50 before and a price of 10, the total must be 60 afterwards; charging
    // twice would give 70 and fail.
    const qint64 spentBefore = backend->areas().wallet->given(self->memberId);
    ASSERT_TRUE(window_items::click(&*view, item("sendComment", bar)));
    EXPECT_EQ(field->property("text").toString(), QString()) << "the bar empties once the bullet is away";
    ZRBulletQueue& bullets = *screen->comments()->bullets();
    // Tells whether one's own bullet is crossing the screen, by its text among the flights. A
    // bullet still waiting for its turn is not counted here but in pending().
    const auto ownFlies = [&] {
        for (int row = 0; row < bullets.flying(); ++row)
            if (bullets.flight(row).record.message == "满屏弹幕")
                return true;
        return false;
    };
    // No wait stands between the tap and this check, so the bullet must already be queued or
    // flying without an answer from the server.
    EXPECT_TRUE(ownFlies() || bullets.pending() > 0) << "one's own bullet waits for no reply";
    // Exactly one copy is wanted: a bullet that reached the other room twice would miss the
    // condition.
    ASSERT_TRUE(waitUntil([&] { return std::count(window.comments.begin(), window.comments.end(), "满屏弹幕") == 1; }))
        << "the other room receives it";
    EXPECT_EQ(backend->areas().wallet->given(self->memberId) - spentBefore, prices.first().goldcoin);
    // A queued bullet takes off when its turn comes. The loop gives it up to 20 steps of 500 ms,
    // 10 s in all, and stops as soon as it flies.
    for (int step = 0; step < 20 && !ownFlies(); ++step)
        advance(500ms);
    EXPECT_TRUE(ownFlies());
}

TEST_F(RoomView, ASwipeUpPagesToTheNextLiveAndASidewaysDragClearsTheScreen) {
    signInAndStart();
    const ZRLiveModel live = runningLive();
    auto* screen = new LiveRoomScreen(live, false);
    show(screen);
    // Paging needs a neighbour, so the test waits for a list of at least two lives and takes the
    // second as the one the swipe must reach. Its stream is published before the swipe, so that
    // there is video to show on arrival.
    ASSERT_TRUE(waitUntil([&] { return screen->navigator()->lives().size() >= 2; }));
    const ZRLiveModel next = screen->navigator()->lives().at(1);
    publish(next);
    ASSERT_TRUE(waitUntil([&] { return screen->media() && screen->media()->showingVideo(); }, 30s));
    const RoomMedia* before = screen->media();

    // Draws the pointer along a straight line in 12 moves with 16 ms before each, so the handlers
    // see a gradual drag and not a jump. The offset is multiplied before it is divided: from y 520
    // to 180, step 6 gives -340 * 6 / 12 = -170, which is y 350, and step 12 lands exactly on the
    // end point. Dividing first would round each step and stop short of it.
    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(&*view, Qt::LeftButton, {}, from);
        constexpr int kSteps = 12;
        for (int step = 1; step <= kSteps; ++step) {
            QTest::mouseMove(&*view, from + (to - from) * step / kSteps, 16);
        }
        QTest::mouseRelease(&*view, Qt::LeftButton, {}, to, 16);
    };
    drag({187, 520}, {187, 180});
    ASSERT_TRUE(waitUntil([&] { return screen->visit()->scid() == next.scid; }, 5s)) << "the swipe pages";
    EXPECT_NE(screen->media(), before);
    ASSERT_TRUE(waitUntil([&] { return screen->media() && screen->media()->showingVideo(); }, 30s))
        << "the next live plays";
    // The new room starts with an empty comment list, so nothing is carried over from the room
    // that was left.
    EXPECT_EQ(screen->comments()->table()->rowCount(), 0);

    // The drag goes 260 points to the right but also 10 down, like a real finger. It must still
    // count as sideways, so the room's id is checked again below.
    drag({60, 400}, {320, 410});
    ASSERT_TRUE(waitUntil([&] { return screen->cleared(); }, 5s)) << "a drag to the right clears the screen";
    settle(400ms);
    screenshot("cleared");
    EXPECT_EQ(screen->visit()->scid(), next.scid) << "a sideways drag does not page";
    drag({320, 400}, {60, 410});
    ASSERT_TRUE(waitUntil([&] { return !screen->cleared(); }, 5s)) << "and one to the left brings it back";
}

TEST_F(RoomView, AReplayHoldsItsVideoUnderItsControls) {
    signInAndStart();
    const ZRLiveModel replay = recordedReplay();
    auto* screen = new LiveRoomScreen(replay, false);
    show(screen);
    ASSERT_TRUE(waitUntil(
        [&] {
            // Each poll also moves the clock by 100 ms, so the wait drives the replay as well as
            // watching it. Video and comments must both be there in the same poll.
            advance(100ms);
            return screen->media() && screen->media()->showingVideo() && screen->comments()->table()->rowCount() > 0;
        },
        30s));
    settle(300ms);
    const QImage shot = screenshot("replay");
    // The test picture is colourful: across its middle it is neither the black room nor a grey cover.
    int coloured = 0;
    // Black, white and grey have a saturation of 0, so only truly coloured pixels count towards
    // the sum. In a shot 375 pixels wide, more than 187 of the middle row have to be coloured.
    for (int x = 0; x < shot.width(); ++x)
        coloured += shot.pixelColor(x, shot.height() / 2).hsvSaturation() > 100 ? 1 : 0;
    EXPECT_GT(coloured, shot.width() / 2) << "the replay's picture is on screen";
    EXPECT_TRUE(item("replayControls")->isVisible());
    EXPECT_FALSE(item("likeButton")->isVisible());
}

TEST_F(RoomView, ALandscapeLiveIsFittedBetweenItsOverlay) {
    signInAndStart();
    QList<ZRLiveModel> lives = runningLives();
    const auto wide =
        std::find_if(lives.begin(), lives.end(), [](const ZRLiveModel& live) { return live.width > live.height; });
    ASSERT_NE(wide, lives.end());
    publishers.push_back(std::make_unique<Publisher>());
    // The test publishes this stream itself because the checks below depend on its shape. Fitted
    // to a width of 375, a picture of 640 by 368 is 375 * 368 / 640, about 216 points high.
    publishers.back()->start(wide->playurl, {.width = 640, .height = 368, .colourful = true});
    auto* screen = new LiveRoomScreen(*wide, false);
    show(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->media() && screen->media()->showingVideo(); }, 30s));
    // The picture fades in over the cover: look once it is whole, where its colours lie.
    const auto colouredAcross = [](const QImage& shot, int y) {
        int coloured = 0;
        for (int x = 0; x < shot.width(); ++x)
            coloured += shot.pixelColor(x, y).hsvSaturation() > 100 ? 1 : 0;
        return coloured;
    };
    // While the picture fades in, its colours are mixed with the cover's, so sampling starts only
    // at full opacity.
    ASSERT_TRUE(waitUntil([&] { return item("roomVideo")->opacity() == 1.0; }));
    QImage shot;
    ASSERT_TRUE(waitUntil(
        [&] {
            // Each poll saves under the same name, so the file left behind is the very shot that
            // the checks below examine. Row 226 is the middle of the picture, halfway between 118
            // and 334.
            shot = screenshot("landscape");
            return colouredAcross(shot, 226) > shot.width() / 2;
        },
        20s))
        << "the picture is on screen";
    // Below the header at the stream's own height: 118 to 334 points on a 375-point-wide room.
    EXPECT_LT(shot.pixelColor(shot.width() / 2, 100).lightness(), 60) << "above the picture";
    // Rows 100 and 360 lie 18 points above and 26 below the picture and must be dark. Rows 122 and
    // 330 lie 4 points inside its edges and must be coloured. Together they pin both position and
    // height. The rows are counted in image pixels, which equal points at a pixel ratio of 1.
    EXPECT_LT(shot.pixelColor(shot.width() / 2, 360).lightness(), 60) << "below the picture";
    EXPECT_GT(colouredAcross(shot, 122), shot.width() / 2) << "the picture's top edge";
    EXPECT_GT(colouredAcross(shot, 330), shot.width() / 2) << "the picture's bottom edge";
}

TEST_F(RoomView, TheGuardListAndTheControllersShowTheirRows) {
    signInAndStart("13800000001");
    auto* controllers = new RoomControllers(*http);
    show(controllers);
    controllers->search("小满");
    // Checked straight after the search starts, with no wait in between, so that the answer cannot
    // yet have replaced the notice.
    EXPECT_TRUE(item("controllerSearching")->isVisible()) << "搜索中... until the answer comes";
    ASSERT_TRUE(waitUntil([&] { return controllers->results()->rowCount() > 0; }));
    EXPECT_FALSE(item("controllerSearching")->isVisible());
    settle(300ms);
    screenshot("controllers");
    EXPECT_TRUE(item("controllerResults")->isVisible());
    ASSERT_TRUE(item("controllerButton.0"));

    // The demo's anchors have guards of their own.
    auto* guards = new ZRGuardListViewController(QString::number(self->memberId));
    stack->push(guards, false);
    ASSERT_TRUE(waitUntil([&] { return guards->list()->rowCount() > 0; }));
    settle(300ms);
    screenshot("guards");
}

TEST_F(RoomView, TheLockThePromptTheAnchorsCardAndTheServersMessageLookRightAndAnswerTouches) {
    signInAndStart();
    QList<ZRLiveModel> lives = runningLives();
    // Looks for a live whose anchor is not followed, so that the follow button and the prompt have
    // a reason to appear. One's own live is passed over, as nobody is offered to follow himself.
    const auto unfollowed = std::find_if(lives.begin(), lives.end(), [&](const ZRLiveModel& live) {
        return live.isfocus != 1 && live.isfocus != 2 && live.memberid.toLongLong() != self->memberId;
    });
    ASSERT_NE(unfollowed, lives.end());
    publish(*unfollowed);
    // Undoes what the fixture's constructor stored, and does so before the screen is built, so
    // that this room opens with the guide.
    ZRUserDefaultTool::setKeyOn(AudienceGuide::kSeenKey, false);
    auto* screen = new LiveRoomScreen(*unfollowed, false);
    show(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->media() && screen->media()->showingVideo(); }, 30s));
    ASSERT_TRUE(waitUntil([&] { return screen->navigator()->canPage(); }));
    settle(300ms);
    screenshot("guide");
    ASSERT_TRUE(window_items::click(&*view, "audienceGuide"));
    EXPECT_FALSE(screen->guide()->shown());
    // A newly built guide stands for the next visit: it must stay hidden because the tap was
    // stored, not just because one object remembers it.
    EXPECT_FALSE(AudienceGuide().shown()) << "once per installation";
    settle(600ms);
    screenshot("overlay");
    EXPECT_TRUE(item("anchorFollow")->isVisible()) << "the capsule offers 关注";
    EXPECT_TRUE(item("lockButton")->isVisible());

    ASSERT_TRUE(window_items::click(&*view, "lockButton"));
    EXPECT_TRUE(screen->cleared());
    settle(400ms);
    screenshot("locked");
    ASSERT_TRUE(window_items::click(&*view, "lockButton"));
    EXPECT_FALSE(screen->cleared()) << "a second tap brings the overlay back";

    advance(30s);
    // The prompt has to come up by itself once the clock has moved on 30 s in the room; nothing
    // here opens it.
    ASSERT_TRUE(screen->visit()->followPrompt()->shown());
    settle(500ms);
    screenshot("follow-prompt");
    EXPECT_FALSE(item("closeRoom")->isEnabled()) << "the room is not closed away with the sheet";
    EXPECT_FALSE(item("lockButton")->isEnabled());
    ASSERT_TRUE(window_items::click(&*view, "followPromptMask"));
    EXPECT_FALSE(screen->visit()->followPrompt()->shown());
    EXPECT_TRUE(item("closeRoom")->isEnabled());

    ASSERT_TRUE(window_items::click(&*view, "anchorName"));
    UserCard& card = *screen->visit()->card();
    ASSERT_TRUE(card.isOpen());
    // The tap was on the anchor's name, so the card must be about the anchor and not about the
    // member who is signed in.
    EXPECT_EQ(card.memberId(), unfollowed->memberid);
    ASSERT_TRUE(waitUntil([&] { return !card.avatar().isEmpty(); }));
    settle(600ms);
    screenshot("anchor-card");
    EXPECT_TRUE(item("cardReport")->isVisible());
    EXPECT_TRUE(item("cardHomePage")->isVisible());
    EXPECT_TRUE(item("cardFollow")->isVisible());
    card.close();

    // The private chat's list slides up over the lower left: the lock lies beneath it and a tap there is the list's.
    settle(400ms); // the card has slid away
    ASSERT_TRUE(window_items::click(&*view, "privateChatButton"));
    ASSERT_TRUE(screen->privateChat()->listOpen());
    settle(500ms);
    screenshot("private-chat-list");
    EXPECT_FALSE(item("lockButton")->isEnabled());
    QQuickItem* lock = item("lockButton");
    // The click is sent to the lock's centre in window coordinates, so whatever lies on top there
    // receives it. The lock is disabled at this point, and the screen must stay as it is.
    QTest::mouseClick(&*view, Qt::LeftButton, {}, lock->mapToScene({lock->width() / 2, lock->height() / 2}).toPoint());
    EXPECT_FALSE(screen->cleared());
    screen->privateChat()->liveChatListBackViewDid(1, view->height());
    EXPECT_FALSE(screen->privateChat()->listOpen());
    EXPECT_TRUE(waitUntil([&] { return item("lockButton")->isEnabled(); }));

    QJsonObject record{{"type", RoomSystemMessage::Info},
                       {"message", "恭喜你获得本场直播的幸运观众称号，奖励已经放进你的钱包，快去看看吧！"},
                       {"button", "我知道了"}};
    // The message goes straight to the panel, without the server. In this call the button's
    // caption travels only inside the record, while type and text are given both there and in
    // their own fields.
    screen->systemInfo()->show(
        {.type = RoomSystemMessage::Info, .message = record["message"].toString(), .record = record});
    settle(500ms);
    screenshot("system-info");
    ASSERT_TRUE(window_items::click(&*view, "systemInfoButton"));
    EXPECT_FALSE(screen->systemInfo()->isUp());
}

TEST_F(RoomView, TheAnchorGoesLiveFromTheFormIntoHisRoomSeesHimselfAndEndsOnTheServersFigures) {
    signInAndStart("13800000005");
    // The form keeps the anchor's header picture as the cover.
    std::optional<ZRLiveLoginUser> member;
    http->getUserInfoWithId(QString::number(self->memberId),
                            {.context = &owner, .success = [&](const ZRLiveLoginUser& user) { member = user; }});
    ASSERT_TRUE(waitUntil([&] { return member.has_value(); }));
    auto user = *ZRLiveLoginUser::loginUser();
    // A member without a header picture falls back to his avatar. The form needs one of them as
    // its cover, so the test stops if both are empty.
    user.icon = !member->icon.isEmpty() ? member->icon : member->avatar;
    ASSERT_FALSE(user.icon.isEmpty());
    // A bound microblog: the form's switch starts on and the live is announced once it is on air.
    user.check_weibo = "1";
    user.weibo_token = "microblog-token";
    // The expiry is one hour ahead, 3600 s, and is counted from the application's Clock, not from
    // the system's time, so it stays in the future even where the two differ.
    user.weibo_expiretime = QString::number(qint64(Clock::sharedInstance().secondsSince1970()) + 3600);
    ASSERT_TRUE(user.archiver());
    // As the application opens it: the anchor's room, hosting his broadcast.
    ZRPublishLiveViewController::setRoomOpener(
        [](const GoLiveHandOver& handOver) -> CKBaseViewController* { return BroadcastMedia::openRoom(handOver); });
    auto* form = new ZRPublishLiveViewController(*http, "#海边日落#");
    // The form itself is the root of this stack, so show() with its blank root is not used, and
    // the form is never drawn.
    stack.emplace(form);
    stack->setShown(true);
    QSignalSpy statuses(&backend->room(), &RoomServer::liveStatusChanged);
    QStringList announced;
    QObject listening; // goes before the list it fills
    // Collects the finished announcement requests by their path. The list is used twice: to see
    // that the announcement went out, and at the very end to see that it went out only once.
    QObject::connect(&http->transport().network(), &QNetworkAccessManager::finished, &listening,
                     [&](QNetworkReply* reply) {
                         if (reply->url().path() == "/live/api/share_weibo_live_video")
                             announced << reply->url().path();
                     });
    EXPECT_TRUE(form->weiboOn());
    form->publishBtnTag();
    // The cast gives null for any other controller, so the wait ends only when a LiveRoomScreen
    // has reached the top of the stack.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<LiveRoomScreen*>(stack->top()) != nullptr; }, 20s));
    ZRPublishLiveViewController::setRoomOpener({});
    auto* room = qobject_cast<LiveRoomScreen*>(stack->top());
    EXPECT_EQ(room->kind(), LiveRoomScreen::Kind::Performer);
    EXPECT_EQ(room->visit()->scid(), form->liveModel()->scid);
    auto* media = qobject_cast<BroadcastMedia*>(room->media());
    ASSERT_TRUE(media);
    // The stack already holds the room, so only the window is switched to it. show() would replace
    // the stack that the form and the room live on.
    display(room);
    ASSERT_TRUE(waitUntil([&] { return media->showingVideo(); }, 30s)) << "publishing starts";
    // Without a camera of the desktop's, the room says once, quietly, that its pictures are drawn.
    ASSERT_TRUE(waitUntil([&] { return item("cameraNote") != nullptr; }));
    EXPECT_EQ(item("cameraNote")->property("text").toString(), "没有找到摄像头，正在播出示意画面");
    ASSERT_TRUE(waitUntil([&] { return !statuses.isEmpty(); })) << "the room hears the live is on";
    EXPECT_EQ(statuses.first().at(1).toInt(), RoomLiveInfo::Running);
    ASSERT_TRUE(waitUntil([&] { return !announced.isEmpty(); })) << "the live is announced on the microblog";

    // The stand-in camera's warm face fills the room where the cover stood.
    QImage shot;
    ASSERT_TRUE(waitUntil(
        [&] {
            shot = view->grabWindow();
            const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 2);
            // Warm means that red leads blue by more than 20, which black and grey cannot meet. A
            // skin tone such as (200, 150, 120) passes: 200 is above 140, and its lightness of 160
            // is above 60.
            return middle.red() > middle.blue() + 20 && middle.lightness() > 60;
        },
        20s))
        << "the anchor's own picture shows";
    settle(400ms);
    screenshot("anchor");
    ASSERT_TRUE(item("filterButton"));
    EXPECT_TRUE(item("filterButton")->isVisible());
    // The anchor's row along the bottom: every button stands clear of the others, each in the window, all on one
    // line.
    std::vector<std::pair<QString, QRectF>> row;
    // Buttons that are missing or hidden are skipped, so one of the seven names may be absent, as
    // the count of at least six allows. Each bottom edge is compared with that of the first button
    // kept.
    for (const char* name : {"lockButton", "envelopeButton", "privateChatButton", "cameraButton", "filterButton",
                             "shareButton", "captureButton"}) {
        const QQuickItem* button = item(name);
        if (!button || !button->isVisible())
            continue;
        row.emplace_back(name, button->mapRectToScene(QRectF(0, 0, button->width(), button->height())));
        EXPECT_TRUE(QRectF(0, 0, view->width(), view->height()).contains(row.back().second)) << name;
        EXPECT_DOUBLE_EQ(row.back().second.bottom(), row.front().second.bottom()) << name;
    }
    EXPECT_GE(row.size(), 6u) << "lock, chat, camera, beauty, share and capture at least";
    // Each pair is looked at once, since j starts after i: six buttons make 15 pairs. QRectF does
    // not count a shared edge as an intersection, so neighbours may touch but not overlap.
    for (std::size_t i = 0; i < row.size(); ++i)
        for (std::size_t j = i + 1; j < row.size(); ++j)
            EXPECT_FALSE(row[i].second.intersects(row[j].second))
                << row[i].first.toStdString() << " covers " << row[j].first.toStdString();
    media->broadcast()->ZRFilterPopViewSelectedAt(Broadcast::None);
    EXPECT_EQ(media->broadcast()->liveFilterType(), Broadcast::NoFilter);

    // Closing a running broadcast only asks for confirmation; endLive() is what ends it. From then
    // on room->media() is null, so the `media` pointer taken earlier is not used below this point.
    room->close();
    ASSERT_TRUE(room->confirmingEnd());
    room->endLive();
    EXPECT_EQ(room->media(), nullptr) << "nothing more is sent";
    auto* end = qobject_cast<LiveEndScreen*>(stack->top());
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->isSelf());
    // The end screen is on the stack before its numbers are there, so the figures are read only
    // once it has stopped waiting.
    ASSERT_TRUE(waitUntil([&] { return !end->waiting(); })) << "the server's figures arrive";
    EXPECT_EQ(end->figures().size(), 5);
    EXPECT_TRUE(end->statistics().hits.has_value());
    display(end);
    settle(400ms);
    screenshot("anchor-end");
    // Counted last, so that a second announcement at any moment of the broadcast or its end would
    // show.
    EXPECT_EQ(announced.size(), 1) << "once a live";
}

TEST_F(RoomView, TheAnchorsCaptureIsPreviewedAndSavedIntoThePhotoLibrary) {
    signInAndStart("13800000001");
    QStringList tips;
    QObject::connect(&centre, &ZRLiveNotificationCenter::tipRequested,
                     [&](const QString& text, std::chrono::milliseconds) { tips << text; });
    QList<ZRLiveModel> lives = runningLives();
    const auto own = std::find_if(lives.begin(), lives.end(), [&](const ZRLiveModel& live) {
        return live.memberid.toLongLong() == self->memberId;
    });
    ASSERT_NE(own, lives.end());
    // The anchor's own running live is opened as Performer, which gives the room his buttons. The
    // test starts no broadcast, since the capture takes the window as it is.
    auto* screen = new LiveRoomScreen(*own, false, LiveRoomScreen::Kind::Performer);
    show(screen);
    // The room's first layout gives the hidden sheets their height; none of them may sweep across the room then,
    // taking the taps meant for the bar.
    for (const char* sheet : {"followPrompt", "userCard", "systemInfoPanel"})
        EXPECT_FALSE(item(sheet)->isVisible()) << sheet;
    settle(300ms);
    EXPECT_EQ(item("lockButton")->width(), 30) << "the anchor's lock is the smaller one";
    EXPECT_FALSE(item("anchorFollow")->isVisible());

    ASSERT_TRUE(window_items::click(&*view, "captureButton"));
    RoomScreenshot& shot = *screen->screenshot();
    ASSERT_TRUE(shot.shown());
    // The capture is measured in device pixels: a window of 375 by 667 at a ratio of 2 gives a
    // picture of 750 by 1334.
    EXPECT_EQ(shot.picture().size(), view->size() * view->devicePixelRatio()) << "the whole window";
    settle(400ms);
    screenshot("capture");
    ASSERT_TRUE(window_items::click(&*view, "screenshotSave"));
    ASSERT_TRUE(waitUntil([&] { return !shot.shown(); }));
    EXPECT_TRUE(tips.contains("保存成功"));
    EXPECT_EQ(QDir(platform.paths.photoPath()).entryList({"*.png"}).size(), 1);

    // The second round refuses access to the photos after one save has succeeded. The preview must
    // close all the same, with the failure tip, and the folder must still hold just the first
    // picture.
    platform.permissions.setStatus(Permissions::Kind::Photos, Permissions::Status::Denied);
    ASSERT_TRUE(window_items::click(&*view, "captureButton"));
    shot.save();
    ASSERT_TRUE(waitUntil([&] { return !shot.shown(); })) << "a refused save still closes the preview";
    EXPECT_TRUE(tips.contains("保存失败"));
    EXPECT_EQ(QDir(platform.paths.photoPath()).entryList({"*.png"}).size(), 1);
}
