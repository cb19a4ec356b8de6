#include "live_room/GuardListScreen.h"
#include "live_room/LiveRoomScreen.h"
#include "live_room/RoomControllers.h"
#include "live_room/tests/RoomFixture.h"
#include "media_kit/tests/StreamFeeds.h"
#include "platform/ZRUserDefaultTool.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/images/ImageCache.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QQuickItem>
#include <QQuickView>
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

    // The picture is what these tests look at: the new viewer's guide was seen already.
    RoomView() { ZRUserDefaultTool::setKeyOn(AudienceGuide::kSeenKey, true); }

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

} // namespace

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

TEST_F(RoomView, TheLockThePromptTheAnchorsCardAndTheServersMessageLookRightAndAnswerTouches) {
    signInAndStart();
    QList<ZRLiveModel> lives = runningLives();
    const auto unfollowed = std::find_if(lives.begin(), lives.end(), [&](const ZRLiveModel& live) {
        return live.isfocus != 1 && live.isfocus != 2 && live.memberid.toLongLong() != self->memberId;
    });
    ASSERT_NE(unfollowed, lives.end());
    publish(*unfollowed);
    ZRUserDefaultTool::setKeyOn(AudienceGuide::kSeenKey, false);
    auto* screen = new LiveRoomScreen(*unfollowed, false);
    show(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->media() && screen->media()->showingVideo(); }, 30s));
    ASSERT_TRUE(waitUntil([&] { return screen->navigator()->canPage(); }));
    QTest::qWait(300);
    screenshot("guide");
    ASSERT_TRUE(window_items::click(&*view, "audienceGuide"));
    EXPECT_FALSE(screen->guide()->shown());
    EXPECT_FALSE(AudienceGuide().shown()) << "once per installation";
    QTest::qWait(600);
    screenshot("overlay");
    EXPECT_TRUE(item("anchorFollow")->isVisible()) << "the capsule offers 关注";
    EXPECT_TRUE(item("lockButton")->isVisible());

    ASSERT_TRUE(window_items::click(&*view, "lockButton"));
    EXPECT_TRUE(screen->cleared());
    QTest::qWait(400);
    screenshot("locked");
    ASSERT_TRUE(window_items::click(&*view, "lockButton"));
    EXPECT_FALSE(screen->cleared()) << "a second tap brings the overlay back";

    advance(30s);
    ASSERT_TRUE(screen->visit()->followPrompt()->shown());
    QTest::qWait(500);
    screenshot("follow-prompt");
    EXPECT_FALSE(item("closeRoom")->isEnabled()) << "the room is not closed away with the sheet";
    EXPECT_FALSE(item("lockButton")->isEnabled());
    ASSERT_TRUE(window_items::click(&*view, "followPromptMask"));
    EXPECT_FALSE(screen->visit()->followPrompt()->shown());
    EXPECT_TRUE(item("closeRoom")->isEnabled());

    ASSERT_TRUE(window_items::click(&*view, "anchorName"));
    UserCard& card = *screen->visit()->card();
    ASSERT_TRUE(card.isOpen());
    EXPECT_EQ(card.memberId(), unfollowed->memberid);
    ASSERT_TRUE(waitUntil([&] { return !card.avatar().isEmpty(); }));
    QTest::qWait(600);
    screenshot("anchor-card");
    EXPECT_TRUE(item("cardReport")->isVisible());
    EXPECT_TRUE(item("cardHomePage")->isVisible());
    EXPECT_TRUE(item("cardFollow")->isVisible());
    card.close();

    QJsonObject record{{"type", RoomSystemMessage::Info},
                       {"message", "恭喜你获得本场直播的幸运观众称号，奖励已经放进你的钱包，快去看看吧！"},
                       {"button", "我知道了"}};
    screen->systemInfo()->show(
        {.type = RoomSystemMessage::Info, .message = record["message"].toString(), .record = record});
    QTest::qWait(500);
    screenshot("system-info");
    ASSERT_TRUE(window_items::click(&*view, "systemInfoButton"));
    EXPECT_FALSE(screen->systemInfo()->isUp());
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
    auto* screen = new LiveRoomScreen(*own, false, LiveRoomScreen::Kind::Performer);
    show(screen);
    QTest::qWait(300);
    EXPECT_EQ(item("lockButton")->width(), 30) << "the anchor's lock is the smaller one";
    EXPECT_FALSE(item("anchorFollow")->isVisible());

    ASSERT_TRUE(window_items::click(&*view, "captureButton"));
    RoomScreenshot& shot = *screen->screenshot();
    ASSERT_TRUE(shot.shown());
    EXPECT_EQ(shot.picture().size(), view->size() * view->devicePixelRatio()) << "the whole window";
    QTest::qWait(400);
    screenshot("capture");
    ASSERT_TRUE(window_items::click(&*view, "screenshotSave"));
    ASSERT_TRUE(waitUntil([&] { return !shot.shown(); }));
    EXPECT_TRUE(tips.contains("保存成功"));
    EXPECT_EQ(QDir(platform.paths.photoPath()).entryList({"*.png"}).size(), 1);

    platform.permissions.setStatus(Permissions::Kind::Photos, Permissions::Status::Denied);
    ASSERT_TRUE(window_items::click(&*view, "captureButton"));
    shot.save();
    ASSERT_TRUE(waitUntil([&] { return !shot.shown(); })) << "a refused save still closes the preview";
    EXPECT_TRUE(tips.contains("保存失败"));
    EXPECT_EQ(QDir(platform.paths.photoPath()).entryList({"*.png"}).size(), 1);
}
