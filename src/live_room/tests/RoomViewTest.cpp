#include "gifts/catalogue/GiftCatalogue.h"
#include "live_room/GuardListScreen.h"
#include "live_room/LiveRoomScreen.h"
#include "live_room/RoomControllers.h"
#include "live_room/tests/RoomFixture.h"
#include "media_kit/tests/StreamFeeds.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/images/ImageCache.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

/// The room's view in a real window of a phone's size.
class RoomView : public RoomFixture {
protected:
    ~RoomView() override {
        view.reset();
        stack.reset();
    }

    void show(CKBaseViewController* screen) {
        stack.emplace(new CKBaseViewController(QUrl()));
        stack->setShown(true);
        stack->push(screen, false);
        view.emplace();
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui_kit::install(*view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setInitialProperties({{"controller", QVariant::fromValue(screen)}});
        view->setSource(screen->view());
        view->resize(375, 667);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*view));
    }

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
        const QImage shot = view->grabWindow();
        const QString shots = QCoreApplication::applicationDirPath() + "/../screenshots";
        QDir().mkpath(shots);
        EXPECT_TRUE(shot.save(shots + "/room-" + name + ".png"));
        return shot;
    }

    ImageCache images{platform.paths.cachesPath() + "/images"};
    std::optional<NavigationStack> stack;
    std::optional<QQuickView> view;
};

/// Records the routes the room opens, where the application would push their screens.
struct RecordedRoutes : AppNavigation {
    void switchRootViewController(bool) override {}
    bool selectTabBarViewController(int, bool, bool) override { return false; }
    void dismissPresented() override {}
    void open(const Route& route) override { opened << routeName(route); }
    bool isReadyForLinks() const override { return true; }
    bool isLiveOpen() const override { return true; }
    bool openExternally(const QUrl&) override { return false; }
    QStringList opened;
};

} // namespace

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
    QSignalSpy arrived(screen->visit(), &LiveVisit::giftArrived);
    backend->areas().wallet->give(other->memberId, live.memberid.toLongLong(), combo->giftid, 3, live.scid);
    ASSERT_TRUE(waitUntil([&] { return !arrived.isEmpty(); }));
    for (int step = 0; step < 8; ++step)
        advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return window_items::find(&*view, "comboBanner") != nullptr; }))
        << "the banner is drawn in the room";
    QTest::qWait(700);
    screenshot("gift");

    const RoomAudienceMember star{
        .memberId = "77", .nickname = "星光小姐姐", .level = 30, .ytypename = "明星", .scid = live.scid};
    emit screen->feed().membersEntered({.members = {star}}, false);
    advance(100ms);
    ASSERT_TRUE(screen->starEntrance()->showing());
    QQuickItem* entrance = window_items::find(&*view, "starEntrance");
    ASSERT_TRUE(entrance) << "the entrance plays over the room";
    EXPECT_EQ(entrance->width(), view->width());
    // The beams and the star fields come in from 2.3 s.
    QTest::qWait(2900);
    screenshot("star-entrance");
    QQuickItem* line = window_items::find(&*view, "starEntranceLine");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->property("text").toString().contains("降临直播间"));
    advance(StarEntrance::kLife);
    EXPECT_FALSE(window_items::find(&*view, "starEntrance")) << "the entrance has gone";

    // The gift button opens the panel; a tap on the balance takes the way to top up.
    RecordedRoutes routes;
    environment->setNavigation(&routes);
    ASSERT_TRUE(window_items::click(&*view, "giftButton"));
    ASSERT_TRUE(waitUntil([&] { return screen->gifts()->isPanelShown(); }));
    QTest::qWait(600);
    screenshot("gift-panel");
    EXPECT_EQ(item("roomBottomBar")->opacity(), 0) << "the bar steps away under the panel";
    ASSERT_TRUE(window_items::click(&*view, "giftBalance"));
    ASSERT_TRUE(waitUntil([&] { return !routes.opened.isEmpty(); }));
    EXPECT_EQ(routes.opened, QStringList{"top up"});
    environment->setNavigation(nullptr);
}

TEST_F(RoomView, AFrameGiftPlaysFullScreenOverTheRoom) {
    signInAndStart();
    ASSERT_TRUE(fetchCatalogue());
    std::optional<ZRGiftTypeModel> frames;
    for (const ZRGiftTypeModel& gift : GiftCatalogue::sharedInstance().getGiftTypeFromLocal(GiftCatalogue::Kind::Room))
        if (gift.animationtype == ZRGiftTypeModel::Large && gift.childtype == ZRGiftTypeModel::kFrameAnimation)
            frames = gift;
    ASSERT_TRUE(frames);
    ASSERT_TRUE(
        waitUntil([&] { return rooms->packs()->haveLocalImageswithGiftID(QString::number(frames->giftid)); }, 30s));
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
    for (int frame = 0; frame < 12 && !player->property("hasFrame").toBool(); ++frame) {
        (void)waitUntil([&] { return decoder.ready() > 0; }, 2s);
        advance(GiftScheduler::kFrame);
    }
    ASSERT_TRUE(player->property("hasFrame").toBool());
    EXPECT_EQ(player->width(), view->width()) << "the pack fills the room";
    QTest::qWait(300);
    screenshot("frame-gift");
}

TEST_F(RoomView, ARoomThatPlaysShowsTheVideoUnderItsOverlay) {
    signInAndStart();
    const ZRLiveModel live = runningLive();
    auto* screen = new LiveRoomScreen(live, false);
    show(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->media() && screen->media()->showingVideo(); }, 30s));
    const auto other = login("13800000006");
    OtherMember window(other->memberId, other->token, roomHost());
    window.join(live.scid);
    ASSERT_TRUE(waitUntil([&] { return screen->visit()->audience()->contains(QString::number(other->memberId)); }));
    window.manager.sendComment(live.scid, other->memberId, "主播晚上好，今天唱什么？", 0);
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
    QTest::qWait(400);
    screenshot("playing");
    EXPECT_TRUE(item("anchorName")->isVisible());
    EXPECT_TRUE(item("commentList")->isVisible());

    screen->visit()->card()->openMember(QString::number(other->memberId), "小满", {});
    ASSERT_TRUE(waitUntil([&] { return !screen->visit()->card()->avatar().isEmpty(); }));
    QTest::qWait(600);
    screenshot("card");
    EXPECT_TRUE(item("cardNickname")->isVisible());
}

TEST_F(RoomView, AReplayHoldsItsVideoUnderItsControls) {
    signInAndStart();
    const ZRLiveModel replay = recordedReplay();
    auto* screen = new LiveRoomScreen(replay, false);
    show(screen);
    ASSERT_TRUE(waitUntil(
        [&] {
            advance(100ms);
            return screen->media() && screen->media()->showingVideo() && screen->comments()->table()->rowCount() > 0;
        },
        30s));
    QTest::qWait(300);
    const QImage shot = screenshot("replay");
    // The test picture is colourful: across its middle it is neither the black room nor a grey cover.
    int coloured = 0;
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
    publishers.back()->start(wide->playurl, {.width = 640, .height = 368});
    auto* screen = new LiveRoomScreen(*wide, false);
    show(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->media() && screen->media()->showingVideo(); }, 30s));
    // The picture's first frame of each second is white: wait for one, to see where the video lies.
    QImage shot;
    ASSERT_TRUE(waitUntil(
        [&] {
            shot = view->grabWindow();
            return shot.pixelColor(shot.width() / 2, 200).lightness() > 200;
        },
        20s));
    screenshot("landscape");
    // Below the header at the stream's own height: 118 to 334 points on a 375-point-wide room.
    EXPECT_LT(shot.pixelColor(shot.width() / 2, 100).lightness(), 60) << "above the picture";
    EXPECT_LT(shot.pixelColor(shot.width() / 2, 360).lightness(), 60) << "below the picture";
}

TEST_F(RoomView, TheGuardListAndTheControllersShowTheirRows) {
    signInAndStart("13800000001");
    auto* controllers = new RoomControllers(*http);
    show(controllers);
    controllers->search("小满");
    ASSERT_TRUE(waitUntil([&] { return controllers->results()->rowCount() > 0; }));
    QTest::qWait(300);
    screenshot("controllers");
    EXPECT_TRUE(item("controllerResults")->isVisible());
    ASSERT_TRUE(item("controllerButton.0"));

    auto* guards = new GuardListScreen(QString::number(self->memberId));
    stack->push(guards, false);
    ASSERT_TRUE(waitUntil([&] { return guards->list()->isEmpty(); }));
}
