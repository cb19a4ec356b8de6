/*
 * Shows the gift views in a real window and checks them through item names, scheduler state and
 * saved pictures. GiftViews holds the services and the engine; show() loads the room scene, and
 * item() and click() reach into it. Two tests drive a GiftScheduler by hand, the third goes
 * through ZRGiftManager with a running backend. Two clocks matter: advance() moves the time the
 * scheduler works with, settle() the views' own animations. Queued gifts need a tick() to start,
 * and each picture is taken after a settle().
 */
#include "backend/demo/DemoArt.h"
#include "gifts/ZRGiftManager.h"
#include "gifts/packs/PackStore.h"
#include "gifts/tests/unit/Backend.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"

#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// Members are destroyed in reverse order: the engine and its scene first, then the manager, the
// catalogue, the room, the scheduler and the packs. A new member that the scene shows belongs
// above engine.
class GiftViews : public BackendTest {
protected:
    GiftViews() : kit(platform.paths.cachesPath() + "/images"), packs(platform.paths.cachesPath()) {
        AnimationClock::animateOnMainThread();
    }

    // A failed assertion leaves only this helper, not the test that called it. Initial properties
    // must be set before load(), as they are applied when the root object is created.
    void show(GiftScheduler* scheduler = nullptr) {
        ui_kit::install(engine);
        if (scheduler)
            engine.setInitialProperties({{"scheduler", QVariant::fromValue(static_cast<QObject*>(scheduler))}});
        engine.load(QUrl::fromLocalFile(VIEW_FOLDER "/GiftRoom.qml"));
        ASSERT_FALSE(engine.rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    QQuickItem* item(const QString& name) const { return window_items::find(window, name); }
    void click(const QString& name) { ASSERT_TRUE(window_items::click(window, name)) << name.toStdString(); }

    /// Lets the views' own motion run for that many frames and the pictures on show load before a picture is taken.
    void settle(int frames = 40) {
        animations.run(frames * std::chrono::milliseconds(16));
        EXPECT_TRUE(waitUntil([&] { return window_items::picturesSettled(window); }));
    }

    void screenshot(const QString& name) {
        QDir().mkpath(SCREENSHOT_FOLDER);
        EXPECT_TRUE(window->grabWindow().save(QStringLiteral(SCREENSHOT_FOLDER "/gifts_%1.png").arg(name)));
    }

    AnimationClock animations;
    ui_kit::Services kit;
    PackStore packs;
    // Whatever the views show dies after them.
    std::optional<GiftScheduler> ownScheduler;
    TestGiftRoom room;
    std::optional<GiftCatalogue> catalogue;
    std::optional<ZRGiftManager> managed;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

// The flags follow the animation type: isbursts is 1 only for type 1, childtype only for type 2.
// The cover stays empty unless the test sets it.
ZRGiftModel sender(const QString& id, const QString& name, int animationtype, qint64 amount = 1) {
    return {.giftid = id,
            .name = name,
            .isbursts = animationtype == 1 ? 1 : 0,
            .animationtype = animationtype,
            .childtype = animationtype == 2 ? 1 : 0,
            .level = 23,
            .nickname = "海风阿澈",
            .memberid = "2002",
            .ytypevt = 1,
            .amount = amount};
}

/// A wrapped present in a colour of its own, as a gift's picture; its file's address.
QString giftPicture(const QString& folder, const QString& name, const QColor& colour) {
    QImage picture(160, 160, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(28, 70, 104, 76), 10, 10);
    painter.setBrush(colour.lighter(125));
    painter.drawRoundedRect(QRectF(20, 50, 120, 28), 8, 8);
    painter.setBrush(QColor(255, 214, 102));
    painter.drawRect(QRectF(72, 50, 16, 96));
    painter.drawEllipse(QRectF(46, 22, 34, 30));
    painter.drawEllipse(QRectF(80, 22, 34, 30));
    painter.end();
    // QImage::save() creates no folders, so the folder must exist already; a failed save gives an
    // empty address.
    const QString path = folder + '/' + name + ".png";
    return picture.save(path) ? QUrl::fromLocalFile(path).toString() : QString();
}

TEST_F(GiftViews, TheBannersAndAPackPlayInARealWindow) {
    // The yacht's own pack, as the demo draws it.
    const QString folder = packs.folderFor("5", "http://h/p/yacht.zip");
    // The folder is named 5_yacht and the frames run from 00.png to 19.png. With the first frame
    // in place the pack counts as present, so nothing has to be fetched.
    QDir().mkpath(folder);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(backend::demo::giftFrame(backend::demo::GiftLook::Yacht, i, 20, 640)
                        .save(folder + '/' + PackStore::frameName(i)));
    // The id and the zip name must match the folder above, or the lookup by gift id would point to
    // another folder.
    packs.setGifts({ZRGiftTypeModel{.giftid = 5, .fileurl = "http://h/p/yacht.zip", .status = 1}});
    GiftScheduler& scheduler = ownScheduler.emplace(&packs);
    show(&scheduler);

    const QString pictures = PlatformTest::folder.filePath("pictures");
    QDir().mkpath(pictures);
    ZRGiftModel lollipop = sender("1", "棒棒糖", 1, 66);
    lollipop.cover = giftPicture(pictures, "lollipop", QColor(255, 120, 170));
    scheduler.addModelToQueue(lollipop);
    ZRGiftModel rose = sender("2", "玫瑰", 1);
    rose.nickname = "夜航星";
    // Another sender than the lollipop's 2002, so two people's gifts are on show together.
    rose.memberid = "2003";
    rose.cover = giftPicture(pictures, "rose", QColor(235, 64, 90));
    scheduler.addModelToQueue(rose);
    for (int i = 0; i < 8; ++i) {
        advance(GiftScheduler::kTick);
        scheduler.tick();
    }
    settle();
    ASSERT_TRUE(item("comboBanner"));
    EXPECT_TRUE(scheduler.giftView3()->isShowing() && scheduler.giftView2()->isShowing());
    screenshot("combo-banners");

    // Counting on into the next band.
    for (int i = 0; i < 60; ++i) {
        advance(GiftScheduler::kTick);
        scheduler.tick();
    }
    settle(20);
    // With the eight ticks before, 68 have passed, more than the 66 pieces; the count must stand
    // at 66 and not run on.
    EXPECT_EQ(scheduler.giftView3()->count(), 66);
    screenshot("combo-counted");

    scheduler.cleanQueue();
    advance(std::chrono::seconds(8));
    scheduler.tick();
    // Gift 6 is not among the gifts given to the pack store, so it has no pack to play and shows
    // as a large banner.
    scheduler.addModelToQueue({.giftid = "6",
                               .name = "城堡",
                               .animationtype = 2,
                               .level = 40,
                               .nickname = "澄屿小鹿",
                               .memberid = "2001",
                               .ytypevt = 2,
                               .cover = giftPicture(pictures, "castle", QColor(90, 140, 240))});
    scheduler.tick();
    ASSERT_TRUE(scheduler.giftStyle3()->isShowing());
    advance(LargeBanner::kEntrance);
    settle();
    EXPECT_TRUE(item("largeBanner"));
    screenshot("large-banner");

    advance(std::chrono::seconds(4));
    scheduler.tick();
    // Also type 2, but gift 5 has its frames on disk, so the pack is expected to play.
    scheduler.addModelToQueue(sender("5", "游艇", 2));
    scheduler.tick();
    ASSERT_TRUE(scheduler.isShowingFrameAnimation());
    // Frames are decoded ahead on a worker and shown as the clock reaches them: the clock moves on once the
    // worker is ahead.
    for (int i = 0; i < 12 && !(item("framePlayer") && item("framePlayer")->property("hasFrame").toBool()); ++i) {
        ASSERT_TRUE(waitUntil([&] { return scheduler.frameDecoder()->ready() >= FrameDecoder::kAhead; }));
        advance(GiftScheduler::kFrame);
        settle(2);
    }
    ASSERT_TRUE(item("framePlayer"));
    EXPECT_TRUE(item("framePlayer")->property("hasFrame").toBool());
    settle(10);
    screenshot("pack");

    // The 20 frames must be over after three seconds, which leaves the scheduler free for the
    // letter.
    advance(std::chrono::seconds(3));
    scheduler.tick();
    scheduler.tick();
    EXPECT_FALSE(scheduler.isShowingFrameAnimation());
    scheduler.addModelToQueue(sender("4", "情书", 4));
    scheduler.tick();
    settle(60);
    screenshot("love");
}

// A floating gift sends its pictures up through the pool of sprites; each one sent rises.
TEST_F(GiftViews, AFloatingGiftsPicturesRise) {
    GiftScheduler& scheduler = ownScheduler.emplace(&packs);
    show(&scheduler);
    const QString pictures = PlatformTest::folder.filePath("pictures");
    QDir().mkpath(pictures);
    ZRGiftModel petals = sender("3", "花瓣雨", 3);
    petals.cover = giftPicture(pictures, "petals", QColor(255, 150, 190));
    scheduler.addModelToQueue(petals);
    scheduler.tick();
    ASSERT_TRUE(scheduler.isPiaoing());
    // Twenty steps of one 16 ms frame each give 320 ms of motion, far less than the 3.5 s a sprite
    // rises, so the early ones are still on their way when counted.
    for (int i = 0; i < 20; ++i) {
        advance(GiftScheduler::kFloatStep);
        settle(1);
    }
    int rising = 0;
    // The sprites share one objectName, so the whole item tree is walked. A std::function lets the
    // lambda call itself.
    const std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
        if (item->objectName() == u"floatingSprite") {
            const double t = item->property("t").toDouble();
            // Adds 1 for a sprite strictly between start and end that has a picture; one at rest
            // at either end doesn't count.
            rising += t > 0 && t < 1 && !item->property("source").toUrl().isEmpty();
        }
        for (QQuickItem* child : item->childItems())
            count(child);
    };
    count(window->contentItem());
    EXPECT_GE(rising, 10) << "twenty sent, each rising for 3.5 s";
    screenshot("floating");
}

TEST_F(GiftViews, ThePanelOpensSendsAndCombos) {
    ASSERT_TRUE(start());
    std::tie(room.scid_, room.anchor_) = runningLive();
    catalogue.emplace(*api, &packs);
    ZRGiftManager& manager = managed.emplace(room, *api, *catalogue, &packs);
    show();
    // The overlay item exists only once the scene is loaded, so the manager, built earlier, is
    // told of it through overlayChanged.
    room.overlay_ = item("roomOverlay");
    ASSERT_TRUE(room.overlay_);
    emit room.overlayChanged();
    ASSERT_TRUE(item("giftOverlay")) << "the manager draws into the room's overlay";

    manager.giftButtonTapped();
    ASSERT_TRUE(waitUntil([&] { return manager.isPanelShown(); })) << "a fresh profile fetches, then opens";
    // entry(0) is null until the catalogue has arrived, and the sums below need a balance from the
    // backend.
    ASSERT_TRUE(waitUntil([&] { return manager.panel()->rowCount() > 0 && manager.shop()->goldcoin() > 0; }));
    settle();
    screenshot("panel");

    const qint64 before = manager.shop()->goldcoin();
    const qint64 price = manager.panel()->entry(0)->goldcoin;
    click("giftCell.0");
    EXPECT_TRUE(manager.panel()->hasGift());
    click("giftSendButton");
    // The shop lowers the balance only when a reply brings the new one, so the test has to wait.
    // The first gift must be one that can combo, or the combo button wouldn't show.
    ASSERT_TRUE(waitUntil([&] { return manager.shop()->goldcoin() == before - price; }));
    EXPECT_TRUE(manager.panel()->comboButton()->isShown());
    settle();
    click("comboCentre");
    ASSERT_TRUE(waitUntil([&] { return manager.shop()->goldcoin() == before - 2 * price; }))
        << "one tap is one purchase";
    for (int i = 0; i < 4; ++i) {
        advance(GiftScheduler::kTick);
        manager.scheduler()->tick();
    }
    settle();
    screenshot("panel-combo");

    click("giftPanelOutside");
    EXPECT_FALSE(manager.isPanelShown());
}

} // namespace
