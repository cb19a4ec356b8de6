#include "app/AppDelegate.h"
#include "tests/support/BackendFixture.h"
#include "ui_kit/navigation/Navigator.h"

#include <QInputMethodEvent>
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
    // The live's room is open above the home page now: its close button leads back to the page.
    ASSERT_TRUE(waitUntil([&] { return item("closeRoom") != nullptr; }));
    settle();
    screenshot("room");
    // A first room shows the new viewer's guide over everything; a tap puts it away.
    click("audienceGuide");
    click("closeRoom");
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return item("followedButton") != nullptr;
    }));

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

    // The found tab, then member search from it: hints while typing, then the members found.
    click("tab.1");
    ASSERT_TRUE(waitUntil([&] { return item("foundLive.0") && item("recommendTopic"); }));
    settle();
    screenshot("found");
    click("recommendTopic");
    ASSERT_TRUE(waitUntil([&] { return item("topicPage") && item("hotTile.0", item("topicPage")); }));
    settle();
    screenshot("topic");
    Navigator::sharedInstance().back();
    ASSERT_TRUE(waitUntil([&] { return item("topicPage") == nullptr; }));
    settle();
    click("foundSearch");
    ASSERT_TRUE(waitUntil([&] { return item("searchField") != nullptr; }));
    settle();
    item("searchField")->forceActiveFocus();
    // Typed as an input method commits a composed text.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("澄屿"));
    ASSERT_TRUE(window->activeFocusItem());
    QCoreApplication::sendEvent(window->activeFocusItem(), &commit);
    drainEvents();
    ASSERT_TRUE(waitUntil([&] { return item("hint.0") != nullptr; }));
    settle();
    screenshot("search-hints");
    click("hint.0");
    ASSERT_TRUE(waitUntil([&] { return item("memberRow.0") != nullptr; }));
    settle();
    screenshot("search-results");

    // A photo's detail page: a comment goes out and shows at the top.
    QString photo;
    QObject owner;
    ZRLiveHttpClient::sharedInstance().call(
        ApiRequest{.path = "/live/api/get_rank_pictures"},
        Callbacks<QString>{.context = &owner, .success = [&](const QString& scid) { photo = scid; }},
        [](const Envelope& envelope) { return std::optional(envelope.data["list"][0]["scid"].text()); });
    ASSERT_TRUE(waitUntil([&] { return !photo.isEmpty(); }));
    ZRLiveAppEnvironment::sharedInstance().open(route::PhotoDetail{photo});
    ASSERT_TRUE(waitUntil([&] { return item("commentField") != nullptr; }));
    settle();
    item("commentField")->forceActiveFocus();
    QInputMethodEvent words;
    words.setCommitString(QStringLiteral("晚霞真好看"));
    QCoreApplication::sendEvent(window->activeFocusItem(), &words);
    click("commentSend");
    ASSERT_TRUE(waitUntil([&] { return item("comment.0") != nullptr; }));
    settle();
    screenshot("post-detail");

    ZRLiveAppEnvironment::sharedInstance().open(route::FriendRecommend{});
    ASSERT_TRUE(waitUntil([&] { return item("recommend.0") != nullptr; }));
    settle();
    click("recommend.0");
    settle();
    screenshot("friends");
}
