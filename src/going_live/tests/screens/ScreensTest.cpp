/*
 * Drives the going-live screens by mouse and keyboard in a real window and saves pictures along
 * the way. The fixture makes the publish form the base of a navigation stack and loads the QML
 * window over it; the tests then click items found by name and check the controllers behind them.
 * The chooser test stands apart, with its own engine and platform and no backend.
 */
#include "going_live/broadcast/ZRLiveAnchorScreen.h"
#include "going_live/chooser/ZRPublishPhotoOrLive.h"
#include "going_live/publish/ZRPublishLiveViewController.h"
#include "going_live/start/ZRLiveStartViewController.h"
#include "going_live/tests/AnchorBackend.h"
#include "going_live/topics/ZRLiveSelectTopicViewController.h"
#include "platform/QNTFilePath.h"
#include "platform/ThreadReaper.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/KitWindow.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace std::chrono_literals;

namespace {

/// The going-live screens in a real window against the real backend, driven by clicks and photographed.
class ScreensTest : public AnchorBackend {
public:
    /// The screens that the stacks release to deleteLater go here, while the anchor's services still stand, and the
    /// workers they stop are joined before the process ends.
    ~ScreensTest() override {
        // The engine and its items go before the controllers they show, and the navigator lets go
        // of the base before the base is destroyed, so neither is left pointing at a dead object.
        engine.reset();
        kit.navigator.dismissAll(false);
        kit.navigator.setBase(nullptr);
        base.reset();
        // deleteLater just posts an event, and the loop may not run again before the members go,
        // so the deferred deletes are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ThreadReaper::shared().joinAll();
    }

protected:
    ScreensTest() : kit(folder.path() + "/images") { AnimationClock::animateOnMainThread(); }

    void SetUp() override {
        AnchorBackend::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the form would be built on a client that may not exist.
        if (HasFatalFailure())
            return;
        form = new ZRPublishLiveViewController(*client, "#海边日落#");
        base = std::make_unique<NavigationStack>(form);
        kit.navigator.setBase(base.get());
        window = loadKitWindow(engine.emplace(), SCREENS_FOLDER "/Screens.qml");
        ASSERT_TRUE(window);
    }

    QQuickItem* item(const QString& name) const { return window_items::find(window, name); }

    // Waits for the item to appear, then presses its middle: an item of 100 by 40 is hit at (50,
    // 20), mapped to the scene coordinates that the mouse event takes. The queue is drained so
    // that work posted by the handlers has run on return.
    void click(const QString& name) {
        ASSERT_TRUE(waitUntil([&] { return item(name) != nullptr; }, 10s)) << name.toStdString();
        QQuickItem* target = item(name);
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
        drainEvents();
    }

    void screenshot(const QString& name) {
        // The views' motion runs to its end, then the pictures on show finish loading.
        animations.run(std::chrono::milliseconds(700));
        EXPECT_TRUE(waitUntil([&] { return window_items::picturesSettled(window); })) << name.toStdString();
        QDir().mkpath(SCREENSHOT_FOLDER);
        const QImage shot = window->grabWindow();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral(SCREENSHOT_FOLDER "/going_live_%1.png").arg(name)));
    }

    AnimationClock animations;
    ui_kit::Services kit;
    ZRPublishLiveViewController* form = nullptr;
    std::unique_ptr<NavigationStack> base;
    std::optional<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
};

TEST_F(ScreensTest, FromTheFormThroughTheTopicPickerToTheAnchorOnAir) {
    // The place is looked up after the form opens, so the city is awaited before the picture is
    // taken.
    ASSERT_TRUE(waitUntil([&] { return item("publishButton") != nullptr && form->addressTitle() == "杭州市"; }));
    screenshot("publish");
    // Both screens lay out from the window's top: nothing but the status bar's place lies above them.
    EXPECT_EQ(item("closeButton")->mapToScene({}).y(), 20);

    click("topicButton");
    ASSERT_TRUE(waitUntil([&] { return item("topicGrid") != nullptr; }));
    // The grid can be there before its topics have come from the server, so the item and its count
    // are awaited in turn.
    ASSERT_TRUE(waitUntil([&] { return item("topicGrid")->property("count").toInt() > 0; }));
    screenshot("topics");
    EXPECT_EQ(item("topicSearch")->mapToScene({}).y(), 30);
    click("topicSearch");
    // A real key press brings up the hints through the field itself. The same letter is what
    // createTopic wraps, hence "#a#" in the title.
    QTest::keyClick(window, 'a');
    ASSERT_TRUE(waitUntil([&] { return item("topicHints") != nullptr; }));
    screenshot("topic_hints");
    click("createTopic");
    ASSERT_TRUE(waitUntil([&] { return form->titleText().contains("#a#"); })) << form->titleText().toStdString();

    ASSERT_TRUE(waitUntil([&] { return kit.navigator.presented().isEmpty(); }));
    screenshot("publish_topic");
    click("publishButton");
    // Server calls lie between the click and the room. On a timeout the streamed values tell how
    // far it got: whether a live was made, whether prompts are waiting, and how deep the stack is.
    ASSERT_TRUE(waitUntil([&] { return item("anchorScreen") != nullptr; }, 20s))
        << form->liveModel().has_value() << " " << kit.prompts.pending() << " " << base->depth();
    auto* anchor = qobject_cast<ZRLiveAnchorScreen*>(base->top());
    ASSERT_TRUE(anchor);
    ASSERT_TRUE(waitUntil([&] { return anchor->onAir(); }, 30s));
    screenshot("anchor");
    click("filterButton");
    screenshot("filter_menu");
    // Choosing a row closes this menu, while the camera menu further down is closed by its
    // backdrop with nothing chosen.
    click("menuRow2");
    EXPECT_EQ(anchor->broadcast()->liveFilterType(), Broadcast::NoFilter);
    ASSERT_TRUE(waitUntil([&] { return item("filterMenu") == nullptr; }));
    click("cameraButton");
    screenshot("camera_menu");
    click("menuBackdrop");
    ASSERT_TRUE(waitUntil([&] { return item("cameraMenu") == nullptr; }));
    click("endLive");
    // The form stayed beneath the room, so ending the live comes back to the same object.
    ASSERT_TRUE(waitUntil([&] { return base->top() == form; }));
}

TEST_F(ScreensTest, TheOlderStartShowsTheLibraryItsAlbumsAndTheMicroblogRow) {
    const QString library = QNTFilePath::sharedInstance().photoLibraryPath();
    QDir().mkpath(library + "/海边");
    // Hues run from 20 to 170 in steps of 30, so the pictures differ at sight. Numbers 0 to 3 go
    // into the library itself, 4 and 5 into the album folder: the six counted at the end.
    for (int i = 0; i < 6; ++i) {
        QImage picture(480, 360, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(20 + i * 30, 160, 230));
        ASSERT_TRUE(picture.save(QStringLiteral("%1/%2photo%3.jpg").arg(library, i < 4 ? "" : "海边/").arg(i)));
    }
    auto* start = new ZRLiveStartViewController(*client);
    base->push(start, false);
    ASSERT_TRUE(waitUntil([&] { return item("liveStart") != nullptr && item("photo.3") != nullptr; }));
    EXPECT_TRUE(item("weiboSwitch"));
    screenshot("start");
    // The item's name counts pictures and selectedIndex counts cells. The camera holds cell 0, so
    // picture 2 stands in cell 3.
    click("photo.2");
    EXPECT_EQ(start->selectedIndex(), 3) << "after the camera cell";
    click("pickerTitle");
    ASSERT_TRUE(start->albumsShown());
    EXPECT_EQ(start->indicatorRotation(), -180);
    screenshot("start_albums");
    click("album.0");
    EXPECT_EQ(start->albumTitle(), "所有照片");
    EXPECT_EQ(start->photos().size(), 6) << "the folder's pictures are among all photos";
}

TEST(ChooserScreen, SlidesUpAndReportsLiveOnceItHasSlidAway) {
    QTemporaryDir folder;
    Platform platform(Platform::Options::standIns(folder.path()));
    ZRLiveNotificationCenter centre;
    ui_kit::Services kit(folder.path() + "/images");
    // Declared before the engine and so destroyed after it, since the QML items refer to the
    // chooser.
    ZRPublishPhotoOrLive chooser;
    int chosen = -1;
    chooser.setDismissBlock([&](int index) { chosen = index; });
    QQmlApplicationEngine engine;
    ui_kit::install(engine);
    engine.setInitialProperties({{"chooser", QVariant::fromValue(&chooser)}});
    engine.load(QUrl::fromLocalFile(SCREENS_FOLDER "/Chooser.qml"));
    ASSERT_FALSE(engine.rootObjects().isEmpty());
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    // A depth-first search of the visual tree, which also reaches items that are no QObject
    // children of the window. It is a std::function because the lambda has to call itself.
    std::function<QQuickItem*(QQuickItem*, const QString&)> find = [&](QQuickItem* parent,
                                                                       const QString& name) -> QQuickItem* {
        for (QQuickItem* child : parent->childItems())
            if (QQuickItem* found = child->objectName() == name ? child : find(child, name))
                return found;
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem* view = find(window->contentItem(), "publishChooser");
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->isVisible()) << "the first layout moves no hidden panel across the screen";
    chooser.showAtView();
    QQuickItem* dim = find(window->contentItem(), "chooserDim");
    ASSERT_TRUE(dim);
    EXPECT_DOUBLE_EQ(dim->opacity(), 0.3) << "the screen beneath dims at once; only the panel slides";
    EXPECT_EQ(dim->size(), window->contentItem()->size());
    // Real time is waited out here, so that the panel is at rest for the picture and the button is
    // pressed where it ends up.
    QTest::qWait(700);
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(window->grabWindow().save(SCREENSHOT_FOLDER "/going_live_chooser.png"));
    QQuickItem* live = find(window->contentItem(), "chooseLive");
    ASSERT_TRUE(live);
    QTest::mouseClick(window, Qt::LeftButton, {}, live->mapToScene(QPointF(40, 40)).toPoint());
    EXPECT_TRUE(waitUntil([&] { return chosen == 1; }));
    EXPECT_DOUBLE_EQ(dim->opacity(), 0) << "and clears at once when it closes";
}

} // namespace
