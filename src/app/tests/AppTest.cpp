/*
 * Runs the application's delegate in a real window inside the test process and checks what it
 * shows, what it asks the server for and what it leaves behind. App writes a settings folder that
 * points at a tiny in-process server, and launch() starts a delegate from that folder. Scenario
 * rewrites the same folder for a real backend process, and LaunchAd serves a launch advertisement
 * instead. A test prepares the signed-in user and the server's reply first, then launches, because
 * the start reads both. The command line tests run the built program and the run script as
 * separate processes.
 */
#include "api/ZRLiveLoginUser.h"
#include "app/AppDelegate.h"
#include "app/NotBuiltScreen.h"
#include "going_live/publish/ZRPublishLiveViewController.h"
#include "home/ZRAdvertisementViewController.h"
#include "live_room/BroadcastMedia.h"
#include "live_room/LiveRoomScreen.h"
#include "messages/centre/ZRMessageDetailViewController.h"
#include "messages/centre/ZRMessageViewController.h"
#include "platform/OutsideServices.h"
#include "platform/SystemEvents.h"
#include "platform/ThreadReaper.h"
#include "profiles/user/ZRLiveUserViewController.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/LoadedLibraries.h"
#include "tests/support/ObjectWarnings.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TinyServer.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/images/ImageCache.h"
#include "ui_kit/navigation/NavigationMotion.h"
#include "ui_kit/prompts/Tips.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// Gives all five servers the one address, so each kind of call lands in the same handler. The keys
// are filler of a fixed length, 64 characters for the five in the loop and 32 for qrtauth; the
// tiny server here answers by path and does not look at them.
QByteArray settingsFile(const QUrl& server) {
    QByteArray text = "[servers]\n";
    for (const char* name : {"api", "pay", "upload", "playback", "cdn"})
        text += QByteArray(name) + "=" + server.toString().toUtf8() + "\n";
    text += "[keys]\n";
    for (const char* name : {"secdata", "signin", "pay", "payseal", "redpacket"})
        text += QByteArray(name) + "=" + QByteArray(64, 'a') + "\n";
    return text + "qrtauth=" + QByteArray(32, 'b') + "\n[analytics]\nappkey=" + QByteArray(24, 'c') +
           "\n[links]\nschemes=chengyutai\n";
}

/// The whole application against a tiny server, in a real window.
class App : public PlatformTest {
protected:
    // Runs once the members below exist, so the server already has its address when the settings
    // are written. The handler holds this rather than a copy of the reply: a test that changes
    // configReply before launch() gets its own answer.
    App() {
        ServerSettings::load(writeSettings(), &error);
        server.setHandler([this](const TinyServer::Request& request) {
            if (request.path == "/common/api/config")
                return TinyServer::deflated(configReply);
            // The found tab's people to follow: nobody, rather than a reply without its list, which is the
            // network's fault and shows its tip over whatever the test looks at then.
            if (request.path == "/member/api/get_recommand_masters")
                return TinyServer::deflated(R"({"result":1,"data":{"list":[]}})");
            // Any other path succeeds without data, so a screen that needs a list in its reply
            // must have its own branch above.
            return TinyServer::deflated(R"({"result":1})");
        });
    }

    // Writes release.ini into the folder that launch() later reads as a whole. The file is closed
    // when this function returns, so the caller that loads it by the returned name finds the full
    // text.
    QString writeSettings() {
        QFile file(folder.filePath("settings/release.ini"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(settingsFile(server.url()));
        return file.fileName();
    }

    // Stores a user as an earlier run would have left it; nothing is sent or announced. The key
    // matters as much as the user: without it the launch takes the archive for one from before the
    // first run and forgets it. Call it before launch() for a signed-in start, or announce the
    // change by hand afterwards.
    void signIn() {
        const auto user = ZRLiveLoginUser::fromJson(JsonView(QJsonObject{{"memberid", "1001"}, {"nickname", "澄屿"}}));
        ASSERT_TRUE(user.archiver());
        ZRUserDefaultTool::setKeyOn("kRemoveLoginWhenFirst110", true);
    }

    // A failed ASSERT leaves just this function, so tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a null window. It may be called
    // again after delegate.reset(), which makes a second start within one process.
    void launch() {
        std::optional<SettingsByMode> settings = loadSettingsFolder(folder.filePath("settings"), &error);
        ASSERT_TRUE(settings) << error.toStdString();
        delegate.emplace(std::move(*settings), "1.0.0");
        ASSERT_TRUE(delegate->applicationDidFinishLaunching());
        window = delegate->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

public:
    /// The screens that the closed window's stacks leave to deleteLater go while the services they use still stand,
    /// and their workers (a member page's backdrop, say) are joined before the process ends.
    ~App() override {
        delegate.reset();
        // No event loop runs here to deliver the deletions, so they are sent by hand, for every
        // receiver since none is named. It must follow the reset, which leaves them waiting, and
        // come before the join, since screens stop their workers as they go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ThreadReaper::shared().joinAll();
    }

protected:
    // Looks the name up anew at each call, so it can be polled while screens come and go. A name
    // that is not found gives null.
    QQuickItem* item(const QString& name) const { return window_items::find(window, name); }
    bool shows(const QString& name) const { return item(name) != nullptr; }
    // A missed click is a fatal failure, but it ends this helper and not the test that called it;
    // the test runs on to its next check.
    void click(const QString& name) { ASSERT_TRUE(window_items::click(window, name)) << name.toStdString(); }

    void screenshot(const QString& name) { EXPECT_TRUE(saveScreenshot(window->grabWindow(), "app-" + name + ".png")); }

    QString error;
    // The answer to the configuration call, read when the request arrives. The isonline of 1 is
    // what makes isAppVersionOnline() true in the first-run test.
    QByteArray configReply = R"({"result":1,"data":{"isonline":1,"download_url":"http://d"}})";
    TinyServer server;
    // Optional, so that a test can end the application with reset() and look at what is left, or
    // start it again.
    std::optional<AppDelegate> delegate;
    // Null until launch() has set it; the item, click and screenshot helpers need it.
    QQuickWindow* window = nullptr;
};

} // namespace

// Nobody is signed in, so the start ends at the sign-in screen. The library checks guard the
// start's cost: a new link or an early use that maps one of them before this point fails here.
TEST_F(App, AFirstRunFetchesTheConfigurationAndShowsSignIn) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return delegate->hasConfiguration(); }));
    // value(0) gives an empty request when none has arrived, so the comparison fails instead of
    // reading past the end.
    EXPECT_EQ(server.requests.value(0).path, "/common/api/config");
    EXPECT_TRUE(ZRLiveAppEnvironment::sharedInstance().isAppVersionOnline());
    EXPECT_EQ(delegate->root(), AppDelegate::Root::SignIn);
    EXPECT_TRUE(shows("signInRoot"));
    EXPECT_FALSE(shows("tabBar"));
    EXPECT_TRUE(shows("loginScreen"));
    EXPECT_TRUE(ZRLiveAppEnvironment::sharedInstance().address().isEmpty()) << "nobody to locate yet";
    EXPECT_FALSE(multimediaBackEndLoaded()) << "nothing before the sign-in screen plays sound or video";
    // Qt Multimedia with the sound server's client, and the keyring's client, open when they are first used.
    for (const char* library : {"libQt6Multimedia.so", "libpulse.so", "libsndfile.so", "libqt6keychain.so"})
        EXPECT_FALSE(libraryMapped(library)) << library;
    screenshot("sign-in");
}

// Walks through the four tabs, the publish button between them, the common tip and a consent sheet
// in one signed-in run. Each part closes what it opened, because the next one taps the same
// window.
TEST_F(App, TheTabBarSwitchesTabsAndUnbuiltScreensShowTheCommonTip) {
    signIn();
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(delegate->root(), AppDelegate::Root::Tabs);
    ASSERT_TRUE(shows("tabBar"));
    EXPECT_TRUE(waitUntil([] { return ZRLiveAppEnvironment::sharedInstance().address() == "杭州市"; }))
        << "a signed-in start locates the device";
    screenshot("home");
    EXPECT_TRUE(waitUntil([&] {
        return std::any_of(server.requests.begin(), server.requests.end(),
                           [](const auto& request) { return request.path == "/common/api/get_live_room_config"; });
    })) << "the room channel asks for its server as soon as someone is signed in";

    click("tab.1");
    EXPECT_EQ(delegate->tabBar()->currentTab(), 1);
    click("tab.2");
    EXPECT_EQ(delegate->tabBar()->currentTab(), 2);
    EXPECT_TRUE(waitUntil([&] { return shows("messageCentre"); })) << "the message tab";
    click("tab.3");
    EXPECT_EQ(delegate->tabBar()->currentTab(), 3);
    // Depends on the handler's own reply for the people to follow: a reply without that list would
    // put a tip on the screen here.
    EXPECT_FALSE(shows("tip")) << Tips::sharedInstance().text().toStdString();

    // The centre button opens the chooser over the bar; its photo opens the picture post's picker over the tabs.
    // The me tab's rows run on below its view, under the bar: none of them takes the bar's tap.
    ASSERT_TRUE(waitUntil([&] { return shows("mineRow.33"); }));
    click("tab.publish");
    ASSERT_TRUE(waitUntil([&] { return item("publishChooser")->property("settled").toBool(); }));
    EXPECT_EQ(delegate->tabBar()->stack(3)->depth(), 1) << "a row under the bar was tapped too";
    click("choosePhoto");
    // The picker follows the chooser's slide, so that time is advanced before anything is looked
    // for. The current tab stays 3, since the picker lies over the tabs and does not belong to
    // one.
    advance(ZRPublishPhotoOrLive::kSlide);
    EXPECT_EQ(delegate->tabBar()->currentTab(), 3);
    ASSERT_TRUE(waitUntil([&] { return shows("publishPhoto"); }));
    EXPECT_TRUE(waitUntil([&] { return !shows("publishChooser"); }));
    screenshot("photo_picker");
    click("pickerBack");
    ASSERT_TRUE(waitUntil([&] { return !shows("publishPhoto"); }));

    // A route whose screen cannot be made shows the common tip: here a topic page without its topic.
    delegate->open(route::TopicPage{});
    // The text is set as soon as the route fails, while the item that shows it needs a turn of the
    // event loop; hence a plain check here and a wait on the next line.
    EXPECT_EQ(Tips::sharedInstance().text(), delegate->notBuiltText());
    EXPECT_TRUE(waitUntil([&] { return shows("tip"); }));
    // Photographed once the tip has faded in.
    EXPECT_TRUE(waitUntil([&] { return item("tip")->opacity() == 1; }));
    screenshot("tip");
    // The tip's state and its item end separately: after the second it no longer counts as shown,
    // but the item is still fading and has to be waited for.
    advance(1s);
    EXPECT_FALSE(Tips::sharedInstance().isShown());
    EXPECT_TRUE(waitUntil([&] { return !shows("tip"); })) << "the tip fades out";

    // The me tab's withdrawal binding asks its consent over the window, and the sheet goes with the answer.
    delegate->open(route::WithdrawalBinding{});
    ASSERT_TRUE(waitUntil([&] { return shows("consentSheet"); })) << "the binding waits on a sheet that nobody sees";
    click("consentCancel");
    EXPECT_TRUE(waitUntil([&] { return !shows("consentSheet"); }));
    // The sheet's going is not enough: the service must also have taken the refusal as its answer,
    // or it would still count as asking.
    EXPECT_FALSE(OutsideServices::sharedInstance().isAsking());
}

TEST_F(App, APushedScreenHasTheWholeHeightAndTheTabBarReturnsWithTheTabRoot) {
    signIn();
    ASSERT_NO_FATAL_FAILURE(launch());
    ZRTabBarController& tabs = *delegate->tabBar();
    // The height with the bar in place. The pushed screen must make the view taller than this, and
    // the pop must bring back exactly this value, so a view that stays tall or loses a little each
    // time is caught.
    const qreal short_ = item("tabView.0")->height();
    tabs.stack(0)->push(new NotBuiltScreen("推入", "推入"), false);
    ASSERT_TRUE(waitUntil([&] { return !shows("tabBar"); }));
    EXPECT_GT(item("tabView.0")->height(), short_);

    // The bar follows the depth of the tab in front and not the last push: tab 1 is at its root
    // and shows it, tab 0 still has two screens and hides it again.
    tabs.selectTab(1); // another tab at its root shows the bar; back on the deeper one it goes again
    EXPECT_TRUE(waitUntil([&] { return shows("tabBar"); }));
    tabs.selectTab(0);
    EXPECT_TRUE(waitUntil([&] { return !shows("tabBar"); }));

    tabs.stack(0)->pop(false);
    ASSERT_TRUE(waitUntil([&] { return shows("tabBar"); }));
    EXPECT_EQ(item("tabView.0")->height(), short_);
}

// Nothing runs an event loop once the window has closed: what the stacks hold, and a screen popped while its view
// still stood, are deleted with the application's delegate, and the workers they stopped are joined then.
TEST_F(App, EndingTheApplicationDeletesTheScreensItsStacksHold) {
    signIn();
    ASSERT_NO_FATAL_FAILURE(launch());
    ZRTabBarController& tabs = *delegate->tabBar();
    delegate->open(route::UserPage{"1002"});
    ASSERT_EQ(tabs.stack(0)->depth(), 2);
    // A QPointer turns null when its object is deleted, so the test can ask about the screen
    // afterwards without touching freed memory.
    const QPointer<CKBaseViewController> page = tabs.stack(0)->top();
    ASSERT_NE(qobject_cast<ZRLiveUserViewController*>(page), nullptr);
    const QPointer<HeaderBackdrop> backdrop = qobject_cast<ZRLiveUserViewController*>(page)->backdrop();
    ASSERT_TRUE(waitUntil([&] { return shows("userPosts"); }));
    // Pushed and shown in place of the member page, then popped with no event handled before the
    // reset. Its deletion is therefore still pending when the application ends, which is the case
    // to cover.
    const QPointer<CKBaseViewController> popped = new NotBuiltScreen("推入", "推入");
    tabs.stack(0)->push(popped, false);
    ASSERT_TRUE(waitUntil([&] { return !shows("userPosts"); }));
    tabs.stack(0)->pop(false);

    // The pointers are checked right after this, before the fixture's destructor sends the waiting
    // deletions itself. Null here means that the delegate's own end deleted the screens.
    delegate.reset();
    EXPECT_TRUE(page.isNull()) << "the member page on the stack";
    EXPECT_TRUE(backdrop.isNull());
    EXPECT_TRUE(popped.isNull()) << "the screen popped just before";
}

TEST_F(App, ARoomOpenedByRouteOrLinkOnAnyTabCoversTheTabBar) {
    signIn();
    ASSERT_NO_FATAL_FAILURE(launch());
    ZRTabBarController& tabs = *delegate->tabBar();
    // Tab 0 opens the room by a route and tab 1 by a jump, so both ways in are covered. Each must
    // add one screen to the stack of the tab in front, from depth 1 to 2.
    for (const int tab : {0, 1}) {
        tabs.select(tab, true, false);
        ASSERT_TRUE(waitUntil([&] { return shows("tabBar"); }));
        if (tab == 0)
            delegate->open(route::LiveRoom{"42"}); // as a home tile or the followed feed opens it
        else
            delegate->jumpRouter().jumpToDetailViewControllerWithType({.type = Jump::Live, .dataStr = "42"});
        ASSERT_EQ(tabs.stack(tab)->depth(), 2) << "tab " << tab;
        EXPECT_TRUE(waitUntil([&] { return !shows("tabBar"); })) << "tab " << tab;
        // Puts the tab back at its root, so that the loop leaves no room on a stack behind it.
        tabs.stack(tab)->pop(false);
    }
}

TEST_F(App, GoingLiveFromALinkPassesTheBindingGateAndTheRedDotFollowsTheCentre) {
    signIn();
    ASSERT_NO_FATAL_FAILURE(launch());
    QStringList opened;
    // Collects every route by its description from here on, in order. The first jump adds entry 0,
    // the binding gate, and the second adds entry 1, the publish form.
    QObject::connect(&*delegate, &AppDelegate::routeOpened, [&](const QString& route) { opened << route; });
    delegate->jumpRouter().jumpToDetailViewControllerWithType({.type = Jump::GoingLive, .topic = "夏天"});
    EXPECT_EQ(opened, QStringList{"bind phone and microblog"}) << "the user has not passed the check";
    // The gate slides in over the tab; the tab's view takes no tap until it has come to rest.
    ASSERT_TRUE(waitUntil([&] { return shows("bindGateScreen") && !isNavigationMoving(window->contentItem()); }));
    screenshot("bind-gate");
    // The microblog binding asks for consent over the whole gate, its bar included.
    click("bindWeibo");
    ASSERT_TRUE(waitUntil([&] { return shows("consentSheet"); }));
    screenshot("consent");
    click("consentCancel");
    EXPECT_TRUE(waitUntil([&] { return !shows("consentSheet"); }));
    advance(std::chrono::seconds(2)); // the tip that the consent was refused has had its time
    click("bindPhone");
    ASSERT_TRUE(waitUntil([&] { return shows("bindPhoneScreen") && !isNavigationMoving(window->contentItem()); }));
    screenshot("bind-phone");

    // Works on a copy of the stored user and archives it again, because the next jump reads the
    // stored one. With check and icon set, the same link that stopped at the gate now goes through
    // to the form.
    auto user = *ZRLiveLoginUser::loginUser();
    user.check = "1";
    user.icon = "http://h/a.png";
    ASSERT_TRUE(user.archiver());
    delegate->jumpRouter().jumpToDetailViewControllerWithType({.type = Jump::GoingLive, .topic = "夏天"});
    EXPECT_EQ(opened.value(1), "publish live #夏天#");
    // The form comes over the tabs; its close button puts it away.
    ASSERT_TRUE(waitUntil([&] { return shows("publishLive") && !isNavigationMoving(window->contentItem()); }));
    click("closeButton");
    ASSERT_TRUE(waitUntil([&] { return !shows("publishLive"); }));

    delegate->tabBar()->select(0, true, false); // the bar shows again over the tab's root
    ASSERT_TRUE(waitUntil([&] { return shows("tabBar"); }));
    EXPECT_FALSE(shows("redDot.2"));
    emit ZRLiveNotificationCenter::sharedInstance().tabRedDot(true);
    EXPECT_TRUE(shows("redDot.2"));
    // The message tab's dot: unread private messages, or the message centre's counters.
    auto& environment = ZRLiveAppEnvironment::sharedInstance();
    // Two sources light the dot, and it goes out when both are empty. Here the private count falls
    // to 0 while 2 praises remain, so it stays; clearing the counters puts it out at once, with no
    // further signal; 3 private messages light it again.
    environment.setReadMessageInfo({.total = 2, .praises = 2});
    emit ZRLiveNotificationCenter::sharedInstance().privateChatUnreadCount(0);
    EXPECT_TRUE(shows("redDot.2")) << "praises are unread";
    environment.setReadMessageInfo({});
    EXPECT_FALSE(shows("redDot.2")) << "out when nothing is unread";
    emit ZRLiveNotificationCenter::sharedInstance().privateChatUnreadCount(3);
    EXPECT_TRUE(shows("redDot.2"));

    // The icon's number shows in the window's title until the message centre comes on screen.
    platform.events.setIconBadgeNumber(3);
    EXPECT_EQ(window->title(), "澄屿台 (3)");

    // A push of the message pages opens them over the current tab.
    NavigationStack& home = *delegate->tabBar()->stack(0);
    // Sends a push for the given page and returns the screen on top of the first tab. The drain is
    // needed because the page opens from the event loop; without it the old top would be returned.
    const auto pushed = [&](const char* page) {
        emit SystemEvents::sharedInstance().pushOpened({{"t", 6}, {"d", page}});
        drainEvents();
        return home.top();
    };
    auto* praises = qobject_cast<ZRMessageDetailViewController*>(pushed("5"));
    ASSERT_TRUE(praises);
    EXPECT_EQ(praises->messageType(), static_cast<int>(MessageKind::Praises));
    EXPECT_TRUE(qobject_cast<ZRMessageViewController*>(pushed("0"))) << "the message list itself";

    // The comment pages' second page is the member's own comments, which another feature lists.
    delegate->tabBar()->select(2, true, false);
    // The message centre is the root of tab 2, so the cast doubles as a check that the tab holds
    // the right screen. Selecting the tab brings it on screen, which is also what clears the
    // number from the title.
    auto* centre = qobject_cast<ZRMessageViewController*>(delegate->tabBar()->stack(2)->root());
    ASSERT_TRUE(centre);
    EXPECT_EQ(window->title(), "澄屿台");
    centre->selectRow(2);
    ASSERT_TRUE(waitUntil([&] { return shows("allComments"); }));
    click("sendButton");
    EXPECT_TRUE(waitUntil([&] { return shows("myComments"); }));
}

TEST_F(App, QuittingWhileLiveEndsTheLiveOnTheServerBeforeTheProcessGoes) {
    signIn();
    ASSERT_NO_FATAL_FAILURE(launch());
    // Counts the requests that end live 42 on the server. The scid is looked up first, so a
    // request without that field is passed over.
    const auto finished = [&] {
        return std::count_if(server.requests.begin(), server.requests.end(), [](const TinyServer::Request& request) {
            const auto scid = request.fields.find("scid");
            return request.path == "/live/api/finish_live_video" && scid != request.fields.end() &&
                   scid->second == "42";
        });
    };
    // Emitted by hand in place of the application's aboutToQuit, which main() connects to the same
    // signal.
    emit platform.events.willTerminate();
    EXPECT_EQ(finished(), 0) << "no live, nothing to end";

    // The stored id is all that marks a live as running, so no room has to be opened. The check
    // after the next signal does not wait on purpose: a request that was merely started would be
    // lost when the process ends, and a wait would hide that.
    ZRLiveAppEnvironment::sharedInstance().setCurrentLiveID("42");
    emit platform.events.willTerminate();
    // No event is handled after the application's last signal: the request has been answered already.
    EXPECT_EQ(finished(), 1);
    EXPECT_TRUE(ZRLiveAppEnvironment::sharedInstance().currentLiveID().isEmpty());
}

TEST_F(App, ThePublishScreenOpensTheAnchorsRoomHostingHisBroadcast) {
    signIn();
    ASSERT_NO_FATAL_FAILURE(launch());
    const GoLiveHandOver handOver{.live = ZRLiveModel{.scid = "77", .rtmpurl = server.url().toString() + "/77"}};
    // The caller owns the screen it gets, and this one is never pushed on a stack. Declared after
    // the launch, it is deleted at the end of the test while the delegate still stands.
    std::unique_ptr<CKBaseViewController> screen(
        ZRPublishLiveViewController::openRoom(ZRLiveHttpClient::sharedInstance(), handOver));
    auto* room = qobject_cast<LiveRoomScreen*>(screen.get());
    ASSERT_TRUE(room);
    EXPECT_EQ(room->kind(), LiveRoomScreen::Kind::Performer);
    EXPECT_TRUE(qobject_cast<BroadcastMedia*>(room->media()));
}

TEST_F(App, TheWindowScalesThePhoneScreenToItsSize) {
    signIn();
    ASSERT_NO_FATAL_FAILURE(launch());
    window->resize(750, 1334);
    // The scale of 2 makes 750 by 1334 equal to a phone screen of 375 by 667.
    ASSERT_TRUE(waitUntil([&] { return item("screen")->scale() == 2.0; })) << item("screen")->scale();
    // An icon covers 24 units on the phone screen, times the scale of 2, times the display's own
    // ratio, rounded up to whole pixels. At a ratio of 1 that is 48, at 1.5 it is 72.
    const int side = qCeil(24 * 2 * window->devicePixelRatio());
    EXPECT_EQ(item("tabIcon.0")->property("sourceSize").toSize(), QSize(side, side))
        << "pictures are decoded for the pixels they cover";
    click("tab.1");
    EXPECT_EQ(delegate->tabBar()->currentTab(), 1) << "taps land on the scaled screen";
}

TEST_F(App, ARefusedSessionSignsOutOnceAndReturnsToSignIn) {
    signIn();
    configReply = R"({"result":4003,"msg":"请重新登录"})";
    ASSERT_NO_FATAL_FAILURE(launch());
    QSignalSpy signedOut(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::signedOut);
    ASSERT_TRUE(waitUntil([&] { return delegate->root() == AppDelegate::Root::SignIn; }));
    // Asks for the configuration a second time, now that the application is already signed out.
    // The second refusal must not sign out again.
    delegate->foregroundRoutine();
    // The home tab asks for its lists too; only the configuration's answers count here.
    ASSERT_TRUE(waitUntil([&] {
        return std::count_if(server.requests.begin(), server.requests.end(),
                             [](const auto& request) { return request.path == "/common/api/config"; }) == 2;
    }));
    // The server counts a request when it arrives, before the application has dealt with the
    // answer. The drain gives a second sign-out the chance to happen before the signals are
    // counted.
    drainEvents();
    EXPECT_EQ(signedOut.count(), 1);
    EXPECT_FALSE(ZRLiveLoginUser::isLogin());
    EXPECT_TRUE(shows("signInRoot"));
}

// The link names a member's page, which needs a signed-in user. It is kept without a tip, and must
// be used up once it has been followed.
TEST_F(App, ALinkBeforeSignInIsHeldAndFollowedAfter) {
    ASSERT_NO_FATAL_FAILURE(launch());
    emit platform.events.urlOpened(QUrl("chengyutai://jump?t=3&d=1001"), {});
    EXPECT_TRUE(delegate->jumpRouter().heldJump());
    EXPECT_TRUE(Tips::sharedInstance().text().isEmpty());

    signIn();
    // signIn() only stores the user, so the change is announced here by hand. The root and the
    // held jump are settled within this call, and the page itself comes later.
    emit ZRLiveNotificationCenter::sharedInstance().userInfoDidChange();
    EXPECT_EQ(delegate->root(), AppDelegate::Root::Tabs);
    EXPECT_FALSE(delegate->jumpRouter().heldJump());
    EXPECT_TRUE(waitUntil([&] { return shows("userPage"); })) << "the held link opens the member's page";
    EXPECT_NE(Tips::sharedInstance().text(), delegate->notBuiltText());
}

// Stores a user but leaves the key unset, unlike signIn(). The launch must drop the user and set
// the key, so that a user stored after this start is kept at the next one.
TEST_F(App, AnArchiveFromBeforeTheFirstRunIsForgottenOnce) {
    const auto user = ZRLiveLoginUser::fromJson(JsonView(QJsonObject{{"memberid", "7"}}));
    ASSERT_TRUE(user.archiver());
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(delegate->root(), AppDelegate::Root::SignIn);
    EXPECT_FALSE(ZRLiveLoginUser::isLogin());
    EXPECT_TRUE(ZRUserDefaultTool::isKeyOn("kRemoveLoginWhenFirst110"));
}

namespace {

/// A command that the user runs, what it is given, and the one line it must answer with.
struct CommandCase {
    QStringList arguments;
    // False takes the display variables away; true leaves them as the tests were started with.
    bool display;
    int exitCode;
    // A part of the output, not the whole of it.
    const char* says;
};

// Runs the program once for each case. One that does not start or finish within 20 seconds ends
// the whole list, while a wrong code or text is noted and the next case still runs.
void expectAnswers(const QString& program, std::initializer_list<CommandCase> cases) {
    for (const CommandCase& c : cases) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The tests' own choice of platform would be inherited otherwise and would decide how the
        // program meets a missing display.
        environment.remove("QT_QPA_PLATFORM");
        if (!c.display) {
            environment.remove("DISPLAY");
            environment.remove("WAYLAND_DISPLAY");
        }
        process.setProcessEnvironment(environment);
        process.start(program, c.arguments);
        ASSERT_TRUE(process.waitForFinished(20000));
        // Both streams are joined because main() prints an answer with exit code 0 to stdout and
        // any other to stderr.
        const QString output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), c.exitCode) << c.says;
        EXPECT_TRUE(output.contains(c.says)) << output.toStdString();
        // Failures alone are held to one line; the help may take several. The output is trimmed
        // first, so the newline at its end does not count.
        if (c.exitCode != 0) {
            EXPECT_EQ(output.trimmed().count('\n'), 0) << output.toStdString();
        }
    }
}

} // namespace

// The version and the help are asked for without a display, since main() answers them before it
// makes the application object. Wrong arguments end with 2, a missing settings file or display
// with 1. The program is expected beside the test's own executable.
TEST_F(App, TheCommandLineAnswersInOneLine) {
    const QString settings = folder.filePath("settings");
    expectAnswers(QCoreApplication::applicationDirPath() + "/chengyutai",
                  {
                      {{"--version"}, false, 0, "chengyutai 1.0.0"},
                      {{"--help"}, false, 0, "--profile <NAME>"},
                      {{"--bogus"}, true, 2, "chengyutai: Unknown option 'bogus'"},
                      {{"--profile", "../up", "--settings", settings}, true, 2, "chengyutai: a profile name"},
                      {{"--settings", folder.filePath("none")}, true, 1, "release.ini: cannot read the settings file"},
                      {{"--settings", settings}, false, 1, "chengyutai: no display"},
                  });
}

// Holds the script to the same codes as the program: 2 for wrong arguments, 1 for a missing
// display. The valid profile name in the last case makes sure that the display is what stops it.
TEST_F(App, TheRunScriptSaysWhatIsWrongInOneLineBeforeItBuildsAnything) {
    expectAnswers(CHENGYUTAI_SOURCE_DIR "/scripts/run",
                  {
                      {{"--help"}, true, 0, "scripts/run [--profile NAME]"},
                      {{"--bogus"}, true, 2, "scripts/run: unknown option '--bogus'"},
                      {{"--profile"}, true, 2, "scripts/run: --profile needs a NAME"},
                      {{"--profile", "../up"}, true, 2, "scripts/run: a profile name"},
                      {{"--profile", "viewer"}, false, 1, "scripts/run: no display"},
                  });
}

namespace {

/// The application against the real backend process, on free ports and with its own data, set up as scripts/run
/// sets it up.
class Scenario : public App {
public:
    // The application goes first, while its server still answers. The process must be ended here,
    // since it is a member of this class and is gone before the base destructor runs; that one
    // then finds the delegate already empty.
    ~Scenario() override {
        delegate.reset();
        backend.terminate();
        backend.waitForFinished(10000);
    }

protected:
    // The base class has already made the settings folder for the tiny server. This starts the
    // backend, waits until it is ready, and writes release.ini again with the backend's address
    // and keys, which launch() then reads.
    Scenario() {
        backend.setProgram(QCoreApplication::applicationDirPath() + "/chengyutai-backend");
        // Started for a test: its faults hook is served.
        backend.setArguments(QStringList{"--data", folder.filePath("backend"), "--test-hooks"} + demoMediaArguments());
        backend.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        backend.start();
        // The backend prints its address on a line that starts with "api " and says "ready" when
        // it can be used. Only whole lines are read, so half an address is never taken.
        const bool ready = waitUntil([&] {
            while (backend.canReadLine()) {
                const QString line = QString::fromUtf8(backend.readLine()).trimmed();
                if (line.startsWith("api "))
                    api = QUrl(line.mid(4));
                if (line == "ready")
                    return true;
            }
            // Ends the wait early when the process has died. That counts as ready too, which is
            // why the address is checked along with it.
            return backend.state() == QProcess::NotRunning;
        });
        EXPECT_TRUE(ready && api.isValid()) << "the backend did not start";

        // The backend writes its keys into its data folder, so they can be read once it has said
        // that it is ready.
        QFile keys(folder.filePath("backend/keys.ini"));
        EXPECT_TRUE(keys.open(QIODevice::ReadOnly));
        QByteArray text = "[servers]\n";
        for (const char* name : {"api", "pay", "upload", "playback", "cdn"})
            text += QByteArray(name) + "=" + api.toString().toUtf8() + "\n";
        text += "[keys]\n";
        for (const QByteArray& line : keys.readAll().split('\n')) {
            // Takes over the five named keys and leaves out the rest of the file, its section
            // heads included. The equals sign belongs to the pattern: pay does not match a longer
            // name that begins with it, and payseal needs its own entry.
            if (QRegularExpression("^(secdata|signin|pay|payseal|redpacket)=")
                    .match(QString::fromUtf8(line))
                    .hasMatch())
                text += line + "\n";
        }
        text += "qrtauth=" + QByteArray(32, 'b') + "\n[analytics]\nappkey=" + QByteArray(24, 'c') +
                "\n[links]\nschemes=chengyutai\n";
        // Truncated, since the base class has written a file of this name already and a longer old
        // text would leave its end behind.
        QFile settings(folder.filePath("settings/release.ini"));
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(text);
    }

    /// Signs in as a demo member through the real sign-in call.
    void signInAs(const QString& phone) {
        bool done = false;
        // Needs launch() first, because the delegate is the context of the callbacks. Both
        // outcomes set done, so a refused sign-in fails at once with the server's words instead of
        // running into the time limit.
        ZRLiveHttpClient::sharedInstance().transport().send(
            {.path = "/member/api/login",
             .fields = {{"loginname", phone}, {"password", "123456"}},
             .seal = ApiRequest::Seal::SignIn},
            {.context = &*delegate,
             .success =
                 [&](const Envelope& reply) {
                     // Unlike the fixture's own signIn(), this also tells the application, which
                     // moves on to the tabs without a signal from the test.
                     EXPECT_TRUE(ZRLiveLoginUser::signIn(ZRLiveLoginUser::fromJson(reply.data)));
                     done = true;
                 },
             .failure =
                 [&](const ApiError& error) {
                     ADD_FAILURE() << error.detail.toStdString();
                     done = true;
                 }});
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }

    /// Replaces the backend's faults in force.
    void setFaults(const QJsonArray& rules) {
        // A network manager of its own keeps this call out of the application's transport, whose
        // finished requests the scenario counts. The posted rules replace the earlier ones as a
        // whole, so an empty array lifts them all.
        QNetworkAccessManager network;
        QNetworkRequest request(api.resolved(QUrl("/_faults")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = network.post(request, QJsonDocument(rules).toJson());
        ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
        reply->deleteLater();
    }

    /// Lets the window's animations end; they run on the wall clock.
    void settle() {
        // Waits out half a second of real time with the event loop running, so that the animations
        // move; a plain sleep would hold them still.
        QElapsedTimer elapsed;
        elapsed.start();
        (void)waitUntil([&] { return elapsed.elapsed() > 500; });
    }

    QProcess backend;
    QUrl api;
};

} // namespace

TEST_F(Scenario, TheRealApplicationAgainstTheBackendSignsInClicksThroughAndSignsOutOnceOn4003) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return delegate->hasConfiguration(); })) << "the configuration is fetched";
    EXPECT_TRUE(shows("signInRoot"));
    settle();
    screenshot("scenario-sign-in");

    signInAs("13800000001");
    ASSERT_TRUE(waitUntil([&] { return shows("tabBar"); }));
    EXPECT_EQ(ZRLiveLoginUser::loginUser()->nickname, "澄屿小鹿");
    settle();
    screenshot("scenario-home");
    // Starts from tab 0 and ends on it, so each of the three clicks really changes the tab.
    for (const int tab : {1, 2, 0}) {
        click(QString("tab.%1").arg(tab));
        EXPECT_EQ(delegate->tabBar()->currentTab(), tab);
        EXPECT_TRUE(shows(QString("tabView.%1").arg(tab)));
    }
    click("tab.publish");
    EXPECT_TRUE(waitUntil([&] { return shows("publishChooser"); }));
    settle();
    screenshot("scenario-chooser");
    click("chooserClose");

    // From now on every call is refused as a stale session; the application signs out once, however many follow.
    QSignalSpy signedOut(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::signedOut);
    setFaults({QJsonObject{{"path", "*"}, {"action", "refuse"}, {"result", 4003}, {"msg", "请重新登录"}}});
    int refused = 0;
    QObject counting;
    // The counting object is the connection's context and is declared after refused, so it goes
    // first and ends the connection while the counter still exists. A reply for the configuration
    // adds 1, any other 0.
    QObject::connect(&ZRLiveHttpClient::sharedInstance().transport().network(), &QNetworkAccessManager::finished,
                     &counting, [&](QNetworkReply* reply) { refused += reply->url().path() == "/common/api/config"; });
    // Each round waits for its own refusal before the next begins: one after the first visit,
    // three after the last. Sent together they would not show that a later refusal, coming after
    // the sign-out, is left alone.
    for (int visit = 1; visit <= 3; ++visit) {
        emit platform.events.willEnterForeground();
        ASSERT_TRUE(waitUntil([&] { return refused == visit; }));
        drainEvents();
    }
    EXPECT_EQ(signedOut.count(), 1);
    EXPECT_FALSE(ZRLiveLoginUser::isLogin());
    EXPECT_TRUE(waitUntil([&] { return shows("signInRoot") && !shows("tabBar"); }));
    advance(3s);
    settle();
    screenshot("scenario-signed-out");

    // An empty list lifts the refusals. The sign-in that follows shows that having signed out once
    // does not keep the application from taking a new session.
    setFaults({});
    signInAs("13800000005");
    EXPECT_TRUE(waitUntil([&] { return shows("tabBar"); })) << "a new session works again";
}

namespace {

/// A server whose configuration lists one launch advertisement, a picture of one colour that it serves too.
class LaunchAd : public App {
protected:
    // Fills in the picture's address and the display time; the test gives the type and, where
    // there is a tap target, its data. Returns the address, by which the test finds the cached
    // file. Call it before launch(), which fetches the configuration.
    QString serveAdvertisement(QColor colour, QJsonObject entry) {
        // One colour all over, so the middle of the window shows it however the picture is scaled
        // or cropped, and PNG keeps it exact.
        QImage picture(60, 100, QImage::Format_RGB32);
        picture.fill(colour);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QString cover = server.url().toString() + "/ad/launch.png";
        entry.insert("cover", cover);
        entry.insert("displaytime", 5);
        configReply =
            QJsonDocument(
                QJsonObject{{"result", 1}, {"data", QJsonObject{{"isonline", 1}, {"launcharr", QJsonArray{entry}}}}})
                .toJson(QJsonDocument::Compact);
        // Takes the place of the base class's handler. The picture is captured by value because it
        // is a local of this function, the reply through this so that it can still change.
        server.setHandler([this, png](const TinyServer::Request& request) -> std::optional<TinyServer::Answer> {
            if (request.path == "/ad/launch.png")
                return TinyServer::Answer{png, {{"Content-Type", "image/png"}}};
            return TinyServer::deflated(request.path == "/common/api/config" ? configReply
                                                                             : QByteArray(R"({"result":1})"));
        });
        return cover;
    }
};

TEST_F(LaunchAd, ACachedVideoPlaysInTheWindow) {
    const QString address = server.url().toString() + "/ad/launch.mp4";
    // The file is put where the application looks for this address, so the video counts as
    // downloaded and the server need not serve it.
    const QString path = launch_ad::videoPathFor(address);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QProcess ffmpeg;
    // Makes three seconds of plain red, 75 frames at 25 a second. The test needs the ffmpeg
    // program with its libx264 encoder and fails without them.
    ffmpeg.start("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "color=c=red:size=160x120:rate=25", "-t", "3",
                            "-pix_fmt", "yuv420p", "-c:v", "libx264", "-y", path});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    const QJsonObject entry{{"video", address}, {"type", 0}};
    configReply = QJsonDocument(QJsonObject{{"result", 1},
                                            {"data", QJsonObject{{"isonline", 1}, {"launcharr", QJsonArray{entry}}}}})
                      .toJson(QJsonDocument::Compact);
    // Stands in for an earlier start, which would have cached the list for this one to show.
    launch_ad::cacheLaunchList({{.video = address}});
    signIn();

    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(delegate->root(), AppDelegate::Root::Advertisement);
    EXPECT_TRUE(waitUntil([&] {
        const QImage shown = window->grabWindow();
        const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        // Encoding and colour conversion shift the red a little, so a range is accepted rather
        // than an exact colour.
        return middle.red() > 200 && middle.green() < 60;
    })) << "the video's red fills the screen";
    EXPECT_TRUE(multimediaBackEndLoaded());
    EXPECT_TRUE(libraryMapped("libQt6Multimedia.so"));
}

TEST_F(LaunchAd, TheLaunchAdvertisementCachedByOneStartShowsAtTheNextUntilSkipped) {
    const QString cover = serveAdvertisement(Qt::darkCyan, {{"type", 0}});
    signIn();

    // The first start has nothing cached: the tabs come at once, and the picture is fetched for the next.
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(delegate->root(), AppDelegate::Root::Tabs);
    // The second start shows what the first has cached, so the first must not be ended before the
    // file is there.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(ImageCache::sharedInstance().fileFor(QUrl(cover))); }));

    delegate.reset();
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(delegate->root(), AppDelegate::Root::Advertisement);
    ASSERT_TRUE(waitUntil([&] { return shows("skipAd"); }));
    // The cached picture fills the screen once it has been decoded and faded in.
    EXPECT_TRUE(waitUntil([&] {
        // While the picture is still fading in, its colour is mixed with what lies behind it. The
        // exact match therefore holds once it is fully drawn.
        const QImage shown = window->grabWindow();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2) == QColor(Qt::darkCyan);
    }));
    screenshot("advertisement");
    click("advertisement");
    EXPECT_EQ(delegate->root(), AppDelegate::Root::Advertisement) << "an advertisement of type 0 takes no tap";
    advance(2s);
    {
        // 跳过 lies over the picture: its tap is its own, and leaves nothing below holding a touch of the closed
        // screen.
        const ObjectWarnings warnings;
        // The warnings are gathered over this click alone, so what earlier steps printed does not
        // count.
        click("skipAd");
        EXPECT_EQ(warnings.heard(), QStringList());
    }
    EXPECT_EQ(delegate->root(), AppDelegate::Root::Tabs);
    EXPECT_TRUE(waitUntil([&] { return shows("tabBar"); }));
}

} // namespace

namespace {

// Two targets compete here: the advertisement's own and the link that arrived while it was
// showing. The link is held although the user is signed in, until the advertisement has made way
// for the tabs.
TEST_F(LaunchAd, ATappedAdvertisementOpensItsTargetAndTheLinkThatStartedTheApplicationFollows) {
    const QString cover = serveAdvertisement(Qt::darkMagenta, {{"type", 1}, {"data", R"({"t":8,"d":"夏天"})"}});
    signIn();
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(ImageCache::sharedInstance().fileFor(QUrl(cover))); }));
    delegate.reset();

    // The next start is made by a link; the advertisement shows first and is tapped.
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_EQ(delegate->root(), AppDelegate::Root::Advertisement);
    // Attached to the second delegate, after its launch; the first one is gone, and a spy on it
    // would hear nothing.
    QSignalSpy opened(&*delegate, &AppDelegate::routeOpened);
    emit platform.events.urlOpened(QUrl("chengyutai://jump?t=2&d=photo-9"), {});
    EXPECT_TRUE(delegate->jumpRouter().heldJump());
    ASSERT_TRUE(waitUntil([&] { return shows("skipAd"); }));
    click("advertisement");
    EXPECT_EQ(delegate->root(), AppDelegate::Root::Tabs);
    QStringList routes;
    for (const QList<QVariant>& call : opened)
        routes << call.at(0).toString();
    // The order is part of the check: the tapped topic opens first and the held photo after it, so
    // the photo ends on top.
    EXPECT_EQ(routes, QStringList({"topic 夏天", "photo photo-9"}));
    EXPECT_FALSE(delegate->jumpRouter().heldJump());
}

} // namespace
