#include "app/AppDelegate.h"
#include "tests/support/BackendFixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

/// The application in its window against the real backend, signed in as a demo viewer.
class HomeScenario : public PlatformTest {
protected:
    HomeScenario() : backend(folder.filePath("backend")) {}
    ~HomeScenario() override { delegate.reset(); }

    void startBackend() {
        ASSERT_TRUE(backend.start());
        QDir().mkpath(folder.filePath("settings"));
        QFile file(folder.filePath("settings/release.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(backend.settingsFile());
    }

    void launchSignedIn(const QString& phone) {
        ZRUserDefaultTool::setKeyOn("kRemoveLoginWhenFirst110", true);
        QString error;
        delegate.emplace(*loadSettingsFolder(folder.filePath("settings"), &error), "1.0.0");
        ASSERT_TRUE(delegate->applicationDidFinishLaunching());
        window = delegate->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(signInThroughApi(ZRLiveHttpClient::sharedInstance(), phone));
        emit ZRLiveNotificationCenter::sharedInstance().userInfoDidChange();
        ASSERT_EQ(delegate->root(), AppDelegate::Root::Tabs);
    }

    QQuickItem* item(const QString& name, QQuickItem* below = nullptr) const {
        for (QQuickItem* child : (below ? below : window->contentItem())->childItems()) {
            if (child->objectName() == name && child->isVisible())
                return child;
            if (QQuickItem* found = item(name, child))
                return found;
        }
        return nullptr;
    }

    void click(const QString& name) {
        QQuickItem* target = item(name);
        ASSERT_TRUE(target) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        drainEvents();
    }

    /// Lets pictures arrive and animations settle, by the clock the views use.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(20);
            advance(std::chrono::milliseconds(50));
        }
    }

    void screenshot(const QString& name) {
        const QString shots = QCoreApplication::applicationDirPath() + "/../screenshots";
        QDir().mkpath(shots);
        EXPECT_TRUE(window->grabWindow().save(shots + "/home-" + name + ".png"));
    }

    BackendProcess backend;
    std::optional<AppDelegate> delegate;
    QQuickWindow* window = nullptr;
};

} // namespace

TEST_F(HomeScenario, HotTilesAndBannersThenTheFollowedFeedOpenRooms) {
    startBackend();
    launchSignedIn("13800000005");
    QStringList opened;
    QObject::connect(&*delegate, &AppDelegate::routeOpened, [&](const QString& route) { opened << route; });

    ASSERT_TRUE(waitUntil([&] { return item("hotTile.0") && item("hotBanners"); }));
    settle();
    screenshot("hot");
    click("hotTile.0");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.value(0).startsWith("live ")) << opened.value(0).toStdString();

    click("followedButton");
    ASSERT_TRUE(waitUntil([&] { return item("feedCard.0") != nullptr; }));
    settle();
    screenshot("followed");
    QQuickItem* picture = item("feedCardPicture", item("feedCard.0"));
    ASSERT_TRUE(picture);
    const QPointF centre = picture->mapToScene(QPointF(picture->width() / 2, picture->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    drainEvents();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.value(1).startsWith("live ") || opened.value(1).startsWith("replay ") ||
                opened.value(1).startsWith("photo "));
}
