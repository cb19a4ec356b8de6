#include "api/ZRLiveLoginUser.h"
#include "app/AppDelegate.h"
#include "home/ZRLiveMoreTopicViewController.h"
#include "home/ZRLiveTopicFeedViewController.h"
#include "home/ZRPeopleRankViewController.h"
#include "home/ZRRankView.h"
#include "live_room/LiveRoomScreen.h"
#include "media_kit/room/ZRSharedLivePlayer.h"
#include "profiles/me/ZRLiveMyViewController.h"
#include "share_settings/settings/ZRQRCodeReaderViewController.h"
#include "share_settings/web/ZRH5ViewController.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/images/ImageCache.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/navigation/Navigator.h"
#include "ui_kit/prompts/Prompt.h"
#include "ui_kit/prompts/PromptCenter.h"
#include "ui_kit/prompts/Tips.h"

#include <QInputMethodEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QUrl>

using namespace std::chrono_literals;

namespace {

/// The application in its window against the real backend, signed in as a demo viewer.
class HomeScenario : public PlatformTest {
public:
    ~HomeScenario() override { delegate.reset(); }

protected:
    HomeScenario() : backend(folder.filePath("backend")) { AnimationClock::animateOnMainThread(); }

    void startBackend() {
        ASSERT_TRUE(backend.start());
        QDir().mkpath(folder.filePath("settings"));
        QFile file(folder.filePath("settings/release.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The outside services' ids, in their forms, for the bindings.
        file.write(backend.settingsFile() +
                   "[outside]\nweibokey=123456789\nwechatid=wx0123456789abcdef\nwechatsecret=" + QByteArray(32, 'd') +
                   "\nwechatpayid=wxfedcba9876543210\nwechatpaysecret=" + QByteArray(32, 'e') + "\nqqid=1234567890\n");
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
        return window_items::find(window, name, below);
    }
    void click(const QString& name) { ASSERT_TRUE(window_items::click(window, name)) << name.toStdString(); }

    /// Lets a second pass for the views' timers and their motion alike, then the pictures on show arrive.
    void settle() {
        for (int i = 0; i < 10; ++i)
            advance(std::chrono::milliseconds(100));
        animations.run(std::chrono::milliseconds(400));
        EXPECT_TRUE(waitUntil([&] { return window_items::picturesSettled(window); }));
    }

    void screenshot(const QString& name) { EXPECT_TRUE(saveScreenshot(window->grabWindow(), "home-" + name + ".png")); }

    AnimationClock animations;
    BackendProcess backend;
    std::optional<AppDelegate> delegate;
    QQuickWindow* window = nullptr;
};

} // namespace

// The microblog's consent sheet stands over the whole window, whichever screen asks: publishing, the certification
// page and the settings, where agreeing binds the member.
TEST_F(HomeScenario, EveryMicroblogBindingAsksForConsentOverTheWindow) {
    startBackend();
    launchSignedIn("13800000005");
    auto& environment = ZRLiveAppEnvironment::sharedInstance();
    const auto refuse = [&](const char* where) {
        ASSERT_TRUE(waitUntil([&] { return item("consentSheet") != nullptr; })) << where;
        settle();
        screenshot(QStringLiteral("consent-%1").arg(where));
        click("consentCancel");
        EXPECT_TRUE(waitUntil([&] { return item("consentSheet") == nullptr; })) << where;
        settle();
    };

    environment.open(route::PublishLive{});
    ASSERT_TRUE(waitUntil([&] { return item("weiboSwitch") != nullptr; }));
    settle();
    click("weiboSwitch");
    refuse("publishing");
    EXPECT_FALSE(item("weiboSwitch")->property("checked").toBool()) << "a refused binding turns the switch off";
    Navigator::sharedInstance().back();
    ASSERT_TRUE(waitUntil([&] { return item("weiboSwitch") == nullptr; }));

    // The page's own command, as its button sends it.
    environment.open(route::Certification{.url = QUrl(backend.api() + "/www/mobile/auth")});
    auto* certification = qobject_cast<ZRH5ViewController*>(Navigator::sharedInstance().topStack()->top());
    ASSERT_TRUE(certification);
    settle();
    EXPECT_FALSE(certification->shouldStartLoad(QUrl(backend.api() + "/www/mobile/weibo-bind")));
    refuse("certification");
    Navigator::sharedInstance().back();

    environment.open(route::Settings{});
    ASSERT_TRUE(waitUntil([&] { return item("settingRow1") != nullptr; }));
    settle();
    click("settingRow1");
    ASSERT_TRUE(waitUntil([&] { return item("consentSheet") != nullptr; }));
    click("consentAgree");
    ASSERT_TRUE(waitUntil([] {
        const auto user = ZRLiveLoginUser::loginUser();
        return user && user->check_weibo == u"1";
    })) << Tips::sharedInstance().text().toStdString();
    EXPECT_TRUE(waitUntil([&] { return item("settingRow1")->property("detail").toString() == "已绑定"; }));
}

// An idle page draws nothing: a spinner turning out of sight would redraw the whole window every frame. The render
// loop paces its animators by the wall clock, so this waits on it: half a second still, at most a few times.
TEST_F(HomeScenario, IdleFeedsDrawNoFrames) {
    startBackend();
    launchSignedIn("13800000005");
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    // Pictures arriving and a banner turning draw a few frames of their own: some of the spells must be still.
    const auto staysStill = [&] {
        for (int spell = 0; spell < 8; ++spell) {
            settle();
            frames = 0;
            QTest::qWait(500);
            if (frames <= 2)
                return true;
        }
        ADD_FAILURE() << frames << " frames in the last half second";
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return item("hotTile.0") != nullptr; }));
    EXPECT_TRUE(staysStill()) << "the hot grid, refreshed";
    click("followedButton");
    ASSERT_TRUE(waitUntil([&] { return item("feedCard.0") != nullptr; }));
    EXPECT_TRUE(staysStill()) << "the followed feed, refreshed";
}

TEST_F(HomeScenario, HotTilesAndBannersThenTheFollowedFeedOpenRooms) {
    startBackend();
    launchSignedIn("13800000005");
    QStringList opened;
    QObject::connect(&*delegate, &AppDelegate::routeOpened, [&](const QString& route) { opened << route; });

    ASSERT_TRUE(waitUntil([&] { return item("hotTile.0") && item("hotBanners"); }));
    settle();
    screenshot("hot");
    // A reload of the page at its top makes room for its spinner above the banners and the title.
    auto* tiles = QQmlProperty::read(item("hotGrid"), "hot.tiles").value<PagedListModel*>();
    ASSERT_TRUE(tiles);
    tiles->refresh();
    ASSERT_TRUE(tiles->isRefreshing());
    QQuickItem* spinner = item("pullToRefresh");
    ASSERT_TRUE(spinner && spinner->isVisible());
    screenshot("hot-refreshing");
    EXPECT_LE(spinner->mapToScene({0, spinner->height()}).y(), item("hotHeader")->mapToScene({0, 0}).y() + 0.5);
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return !tiles->isRefreshing();
    }));
    EXPECT_NEAR(item("hotHeader")->mapToScene({0, 0}).y(), item("hotGrid")->mapToScene({0, 0}).y(), 0.5)
        << "and gives it back once the tiles are in";
    // The tile's live plays in the shared player before its room goes on the stack.
    NavigationStack* home = Navigator::sharedInstance().topStack();
    ASSERT_TRUE(home);
    QString playingAtPush;
    bool prePlayed = false;
    QObject::connect(home, &NavigationStack::pushed, [&](CKBaseViewController* screen) {
        playingAtPush = ZRSharedLivePlayer::getSharedInstance().currentPlayUrl();
        if (auto* room = qobject_cast<LiveRoomScreen*>(screen))
            prePlayed = room->hasPrePlayed();
    });
    click("hotTile.0");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.value(0).startsWith("live ")) << opened.value(0).toStdString();
    // The live's room is open above the home page now: its close button leads back to the page.
    ASSERT_TRUE(waitUntil([&] { return item("closeRoom") != nullptr; }));
    EXPECT_TRUE(prePlayed);
    EXPECT_FALSE(playingAtPush.isEmpty());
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
    ASSERT_TRUE(window_items::click(window, item("feedCardPicture", item("feedCard.0"))));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.value(1).startsWith("live ") || opened.value(1).startsWith("replay ") ||
                opened.value(1).startsWith("photo "));
    // A live's room goes on the stack once its video is ready.
    ASSERT_TRUE(waitUntil([&] { return home->depth() == 2; }, std::chrono::seconds(30)));

    // Back at the feed the tab bar shows again; the found tab, then member search from it: hints while typing,
    // then the members found.
    Navigator::sharedInstance().back();
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return item("tabBar") != nullptr;
    }));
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
    // One's own comment offers its delete, marked, over a veil that the last row closes.
    QMetaObject::invokeMethod(item("commentList"), "positionViewAtEnd");
    settle();
    click("comment.0");
    ASSERT_TRUE(waitUntil([&] { return item("commentAction.1") != nullptr; }));
    EXPECT_EQ(item("commentAction.0")->property("modelData").toMap().value("title"), "删除评论");
    settle();
    screenshot("comment-actions");
    click("commentAction.1");
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem* action = item("commentAction.0");
        return !action || !action->isVisible();
    }));
    EXPECT_NE(item("comment.0"), nullptr);

    ZRLiveAppEnvironment::sharedInstance().open(route::FriendRecommend{});
    ASSERT_TRUE(waitUntil([&] { return item("recommend.0") != nullptr; }));
    settle();
    click("recommend.0");
    settle();
    screenshot("friends");
}

TEST_F(HomeScenario, RankListsAndTheCardsOfOnesOwnPostsInTheWindow) {
    startBackend();
    launchSignedIn("13800000005");
    QStringList opened;
    QObject::connect(&*delegate, &AppDelegate::routeOpened, [&](const QString& route) { opened << route; });
    auto& api = ZRLiveHttpClient::sharedInstance();

    // Every topic, then the talent rank, pushed as the found page's links push them.
    ASSERT_TRUE(waitUntil([&] { return item("hotTile.0") != nullptr; }));
    settle();
    click("tab.1");
    ASSERT_TRUE(waitUntil([&] { return item("foundLive.0") != nullptr; }));
    Navigator::sharedInstance().topStack()->push(new ZRLiveMoreTopicViewController(api));
    ASSERT_TRUE(waitUntil([&] { return item("topicRow.0") != nullptr; }));
    settle();
    screenshot("more-topics");
    const QVariantMap firstTopic = QQmlProperty::read(item("topicRow.0"), "record").toMap();
    click("topicRow.0");
    ASSERT_TRUE(waitUntil([&] { return item("topicPage") != nullptr; }));
    Navigator::sharedInstance().topStack()->popToRoot(false);
    Navigator::sharedInstance().topStack()->push(new ZRPeopleRankViewController(api));
    ASSERT_TRUE(waitUntil([&] { return item("peopleRank") != nullptr; }));
    settle();
    screenshot("people-rank");
    Navigator::sharedInstance().topStack()->push(new ZRLiveTopicFeedViewController(
        api, {.topicid = firstTopic.value("topicid").toString(), .topic = firstTopic.value("topic").toString()}));
    ASSERT_TRUE(waitUntil([&] { return item("feedCard.0", item("topicLives")) != nullptr; }));
    settle();
    screenshot("topic-lives");
    Navigator::sharedInstance().topStack()->popToRoot(false);

    // The self-contained hot list, which no screen shows: its view over the window.
    {
        ZRRankView rank(api);
        QQmlComponent component(qmlEngine(window->contentItem()), QUrl("qrc:/qt/qml/Chengyutai/Home/RankView.qml"));
        std::unique_ptr<QObject> view(component.createWithInitialProperties(
            {{"rank", QVariant::fromValue(&rank)}, {"width", window->width()}, {"height", window->height()}}));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        qobject_cast<QQuickItem*>(view.get())->setParentItem(window->contentItem());
        qobject_cast<QQuickItem*>(view.get())->setZ(100);
        ASSERT_TRUE(waitUntil([&] { return item("feedCard.0", item("rankView")) && item("rankBanners"); }));
        settle();
        screenshot("rank-view");
    }

    // Hot photos: a tap on a picture flies a heart and likes; another's post offers only the share panel.
    ZRLiveAppEnvironment::sharedInstance().open(route::PhotoRank{});
    ASSERT_TRUE(waitUntil([&] { return item("feedCard.0", item("photoRank")) != nullptr; }));
    settle();
    QQuickItem* card = item("feedCard.0", item("photoRank"));
    QQuickItem* picture = item("feedCardPicture", card);
    ASSERT_TRUE(picture);
    const QString praiseBefore = item("feedCardLike", card)->property("text").toString();
    QTest::mouseClick(window, Qt::LeftButton, {},
                      picture->mapToScene(QPointF(picture->width() / 2, picture->height() / 2)).toPoint());
    drainEvents();
    EXPECT_GT(item("feedHearts", card)->childItems().size(), 0);
    screenshot("photo-rank-heart");
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* first = item("feedCard.0", item("photoRank"));
        return first && item("feedCardLike", first)->property("text").toString() != praiseBefore;
    }));

    // One's own new photo comes first on the followed page, and its menu deletes it after asking.
    std::optional<ZRLiveModel> made = publishPhotoThroughApi(api, "刚拍的");
    ASSERT_TRUE(made.has_value());
    emit ZRLiveNotificationCenter::sharedInstance().homePostCreated(QVariant::fromValue(*made));
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return item("feedCard.0", item("followedList")) != nullptr;
    }));
    // Scrolled so that the first card's footer is on the screen.
    QQuickItem* followed = item("followedList");
    followed->setProperty("contentY", followed->property("contentY").toDouble() + 250);
    settle();
    QQuickItem* share = item("feedCardShare", item("feedCard.0", followed));
    ASSERT_TRUE(share);
    QTest::mouseClick(window, Qt::LeftButton, {},
                      share->mapToScene(QPointF(share->width() / 2, share->height() / 2)).toPoint());
    drainEvents();
    ASSERT_TRUE(waitUntil([&] { return item("photoMoreItem.1") != nullptr; }));
    settle();
    screenshot("more-menu");
    {
        // Like a sheet on the window, the menu dims the whole screen, the bars included.
        QQuickItem* menu = item("photoMoreMenu");
        QQuickItem* screen = item("kitRoot");
        ASSERT_TRUE(menu && screen);
        EXPECT_EQ(menu->mapRectToItem(screen, QRectF(QPointF(), menu->size())), QRectF(QPointF(), screen->size()));
        EXPECT_DOUBLE_EQ(item("photoMoreDim")->opacity(), 0.3);
    }
    click("photoMoreItem.1");
    ASSERT_TRUE(waitUntil([&] { return item("alert") != nullptr; }));
    settle();
    screenshot("delete-alert");
    PromptCenter::sharedInstance().current()->choose(1);
    drainEvents();
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem* top = item("feedCard.0", item("followedList"));
        return !top || !item("feedCardShare", top) ||
               QQmlProperty::read(top, "record").toMap().value("scid").toString() != made->scid;
    }));
    EXPECT_EQ(opened.count("photo rank"), 1);

    // The editor of a post's text, as the menu's 编辑 opens it: saved, it closes.
    made = publishPhotoThroughApi(api, "再拍一张");
    ASSERT_TRUE(made.has_value());
    ZRLiveAppEnvironment::sharedInstance().open(route::EditPostText{made->scid, made->desc, true});
    ASSERT_TRUE(waitUntil([&] { return item("signatureField") != nullptr; }));
    settle();
    screenshot("edit-text");
    click("signatureDone");
    EXPECT_TRUE(waitUntil([&] {
        settle();
        return item("signatureEditor") == nullptr;
    }));
}

// The me tab as its member uses it: the certification and talent pages, the WeChat binding that leads on to the web
// site's sign-in code, then the settings: the cache, the microblog's unbinding and signing out, which a restart keeps.
TEST_F(HomeScenario, TheMeTabsPagesTheWebSignInAndTheSettingsWorkAsTheMemberUsesThem) {
    startBackend();
    launchSignedIn("13800000005");
    auto& navigator = Navigator::sharedInstance();
    delegate->tabBar()->select(static_cast<int>(route_table::Tab::Me), true, false);
    ASSERT_TRUE(waitUntil([&] { return item("mineRow.31") != nullptr; }));
    settle();

    const auto webPage = [&](const QString& row, const QString& name) {
        click(row);
        ASSERT_TRUE(waitUntil([&] { return item("webView") != nullptr; })) << name.toStdString();
        auto* page = qobject_cast<ZRH5ViewController*>(navigator.topStack()->top());
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return page->progress() >= 1.0 && !page->title().isEmpty(); }, 30s))
            << name.toStdString() << " " << page->webURL().toString().toStdString();
        EXPECT_EQ(page->webURL().host(), QUrl(backend.api()).host());
        EXPECT_TRUE(page->webURL().query().contains("secdata=")) << "a page of the product's own host is signed";
        settle();
        QTest::qWait(300); // the web view paints on the wall clock
        screenshot(name);
        navigator.back();
        ASSERT_TRUE(waitUntil([&] { return item("webView") == nullptr; }));
        settle();
    };
    webPage("mineRow.31", "certification");
    webPage("mineRow.32", "talent");

    // The WeChat binding's consent, then the reader of the web site's code with the address to open.
    click("mineRow.20");
    ASSERT_TRUE(waitUntil([&] { return item("consentSheet") != nullptr; }));
    settle();
    click("consentAgree");
    ASSERT_TRUE(waitUntil([&] { return item("qrReader") != nullptr; }, 30s))
        << Tips::sharedInstance().text().toStdString();
    auto* reader = qobject_cast<ZRQRCodeReaderViewController*>(navigator.topStack()->top());
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->payLabel().isEmpty()) << "the wallet's address for the computer";

    // The backend's sign-in page shows its code; held before the camera, it is read and the web sign-in confirmed.
    QNetworkAccessManager network;
    const auto get = [&](const QString& path) {
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(backend.api() + path)));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        reply->deleteLater();
        return QString::fromUtf8(reply->readAll());
    };
    // The page at the address the reader tells the member to open on a computer.
    const QString page = get(QUrl(reader->payLabel()).path());
    const QString code = QRegularExpression("data-code=\"([0-9a-f]+)\"").match(page).captured(1);
    const QString picture = QRegularExpression("src=\"data:image/svg\\+xml;base64,([^\"]+)\"").match(page).captured(1);
    ASSERT_FALSE(code.isEmpty());
    QSvgRenderer renderer(QByteArray::fromBase64(picture.toLatin1()));
    QImage shown(640, 480, QImage::Format_RGB32);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    renderer.render(&painter, QRectF(220, 140, 200, 200));
    painter.end();
    ASSERT_TRUE(waitUntil([&] { return reader->isScanning(); }));
    settle();
    screenshot("code-reader");
    // The camera stand-in takes its picture when it starts: the reader starts it again on coming back to the front.
    platform.captureDevices.cameraPicture = shown;
    platform.events.setInForeground(false);
    EXPECT_FALSE(reader->isScanning()) << "in the background the camera stops";
    platform.events.setInForeground(true);
    ASSERT_TRUE(waitUntil([&] { return item("qrConfirm") != nullptr; }, 30s)) << reader->serverMessage().toStdString();
    settle();
    screenshot("code-confirm");
    EXPECT_NE(get("/login/api/status?code=" + code).indexOf("scanned"), -1);
    click("qrLogin");
    EXPECT_TRUE(waitUntil([&] { return get("/login/api/status?code=" + code).contains("confirmed"); }));
    navigator.topStack()->popToRoot(false);
    settle();

    // The settings: the cache falls to nothing, the microblog unbinds after asking, and signing out ends it all.
    {
        QFile cached(ImageCache::sharedInstance().folder() + "/large-picture");
        ASSERT_TRUE(cached.open(QIODevice::WriteOnly));
        cached.write(QByteArray(3 << 20, 'x'));
    }
    // The settings row is below the fold: the list is scrolled to its end first.
    QQuickItem* menu = item("mineMenu");
    ASSERT_TRUE(menu);
    menu->setProperty("contentY", menu->property("contentHeight").toDouble() - menu->height() +
                                      menu->property("originY").toDouble());
    settle();
    click("mineRow.40");
    ASSERT_TRUE(waitUntil([&] { return item("settingRow2") != nullptr; }));
    settle();
    EXPECT_TRUE(waitUntil([&] { return item("settingRow2")->property("detail").toString() == "3MB"; }))
        << item("settingRow2")->property("detail").toString().toStdString();
    screenshot("settings");
    click("settingRow2");
    EXPECT_TRUE(waitUntil([&] { return item("settingRow2")->property("detail").toString() == "0MB"; }))
        << item("settingRow2")->property("detail").toString().toStdString();
    click("settingRow1");
    ASSERT_TRUE(waitUntil([&] { return item("consentSheet") != nullptr; }));
    click("consentAgree");
    ASSERT_TRUE(waitUntil([&] { return item("settingRow1")->property("detail").toString() == "已绑定"; }));
    settle();
    click("settingRow1");
    ASSERT_TRUE(waitUntil([&] { return item("promptButton1") != nullptr; }));
    settle();
    screenshot("settings-unbind");
    click("promptButton1");
    EXPECT_TRUE(waitUntil([&] { return item("settingRow1")->property("detail").toString() == "绑定"; }))
        << Tips::sharedInstance().text().toStdString();
    click("settingsLogout");
    ASSERT_TRUE(waitUntil([&] { return item("promptButton0") != nullptr; }));
    settle();
    click("promptButton0"); // 确定
    ASSERT_TRUE(waitUntil([&] { return delegate->root() == AppDelegate::Root::SignIn; }));
    settle();
    screenshot("signed-out");

    delegate.reset();
    QString error;
    delegate.emplace(*loadSettingsFolder(folder.filePath("settings"), &error), "1.0.0");
    ASSERT_TRUE(delegate->applicationDidFinishLaunching());
    EXPECT_EQ(delegate->root(), AppDelegate::Root::SignIn) << "a restart still shows sign-in";
}

// The certification page as the member fills it: a photo from the library goes up and shows on the page, the form
// is committed to the server, and going live comes next.
TEST_F(HomeScenario, TheCertificationPageUploadsAPhotoShowsItCommitsAndLeadsToGoingLive) {
    startBackend();
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    QDir().mkpath(platform.photos.root());
    ASSERT_TRUE(photo.save(platform.photos.root() + "/id-card.jpg"));
    launchSignedIn("13800000005");
    QStringList opened;
    QObject::connect(&*delegate, &AppDelegate::routeOpened, [&](const QString& route) { opened << route; });
    delegate->tabBar()->select(static_cast<int>(route_table::Tab::Me), true, false);
    ASSERT_TRUE(waitUntil([&] { return item("mineRow.31") != nullptr; }));
    settle();
    click("mineRow.31");
    ASSERT_TRUE(waitUntil([&] { return item("webView") != nullptr; }));
    auto* page = qobject_cast<ZRH5ViewController*>(Navigator::sharedInstance().topStack()->top());
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->progress() >= 1.0 && page->title() == "主播认证"; }, 30s));
    QQuickItem* web = item("webView");
    // The page's own links and buttons, as a tap on them would follow them.
    const auto run = [&](const QString& script) {
        ASSERT_TRUE(QMetaObject::invokeMethod(web, "runJavaScript", Q_ARG(QString, script)));
    };

    run("document.querySelector('a[href$=\"upload_profile\"]').click()");
    ASSERT_TRUE(waitUntil([&] { return item("photo.0") != nullptr; }, 20s)) << "the library opens over the page";
    settle();
    click("photo.0");
    settle();
    click("pickerNext");
    ASSERT_TRUE(waitUntil([&] { return item("photoPicker") == nullptr; }, 30s)) << "the photo went up";
    settle();
    QTest::qWait(500); // the page paints on the wall clock
    screenshot("certification-photo");

    run("document.getElementById('truename').value = '橘子'; document.getElementById('idnumber').value = "
        "'110101199001011234'; document.getElementById('submit').click()");
    EXPECT_TRUE(waitUntil([&] { return opened.contains("publish live "); }, 30s)) << opened.join(", ").toStdString();
    auto* mine = qobject_cast<ZRLiveMyViewController*>(delegate->tabBar()->stack(3)->root());
    ASSERT_TRUE(mine);
    EXPECT_TRUE(waitUntil([&] { return mine->user().progress == 0; })) << "under review: " << mine->user().progress;
}
