#include "app/AppDelegate.h"

#include "account/ZRBindPhoneAndWeiboViewController.h"

#include "api/ZRLiveLoginUser.h"
#include "app/RouteTable.h"
#include "creation/photo/ZRPhotoPickerViewController.h"
#include "going_live/publish/ZRPublishLiveViewController.h"
#include "home/ZRAdvertisementViewController.h"
#include "live_room/BroadcastMedia.h"
#include "live_room/LiveRoomScreen.h"
#include "platform/Allocator.h"
#include "platform/ThreadReaper.h"
#include "platform/ZRLiveTimer.h"
#include "share_settings/web/ZRZhuBoInderWebViewController.h"
#include "shell/AnalyticsEvents.h"
#include "shell/QNTString.h"
#include "shell/WebHosts.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/UiKit.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlComponent>

#include <chrono>
#include <memory>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcApp, "chengyutai.app")
Q_LOGGING_CATEGORY(lcAnalytics, "chengyutai.analytics")

constexpr auto kRemoveLoginWhenFirst = "kRemoveLoginWhenFirst110";
// How long the launch's work waits for a first frame that does not come.
constexpr std::chrono::seconds kFirstFrameWait{2};

void logAnalytics(const AnalyticsEvent& event) {
    qCDebug(lcAnalytics) << static_cast<int>(event.kind) << event.name << event.attributes;
}

} // namespace

AppDelegate::AppDelegate(SettingsByMode settings, QString version, QObject* parent)
    : QObject(parent), environment_(std::move(settings), std::move(version)),
      jumpRouter_(environment_.settings().applicationSchemes),
      httpClient_(environment_, QNTFilePath::sharedInstance().cachesPath() + "/api"),
      kit_(QNTFilePath::sharedInstance().cachesPath() + "/images") {
    allocator::tuneForMedia();
    environment_.setNavigation(this);
    jumpRouter_.setNavigation(this);
    // The publish screen's start opens the anchor's room, which hosts the broadcast.
    ZRPublishLiveViewController::setRoomOpener(
        [](const GoLiveHandOver& handOver) -> CKBaseViewController* { return BroadcastMedia::openRoom(handOver); });
    connect(&centre_, &ZRLiveNotificationCenter::signedOut, this, [this] {
        if (root_ != Root::Launching)
            switchRootViewController(false);
    });
    connect(&centre_, &ZRLiveNotificationCenter::userInfoDidChange, this, [this] {
        if (root_ == Root::SignIn && ZRLiveLoginUser::isLogin())
            switchRootViewController(true);
    });
}

AppDelegate::~AppDelegate() {
    ZRPublishLiveViewController::setRoomOpener({});
    environment_.setNavigation(nullptr);
    jumpRouter_.setNavigation(nullptr);
    // The views go before the stacks they show.
    firstScreen_.reset();
    engine_.reset();
    kit_.navigator.dismissAll(false);
    kit_.navigator.setBase(nullptr);
    // Stacks release their screens with deleteLater, which no event loop delivers once the program is ending. The
    // screens go here, while the services they use still stand, and the workers they stopped (a member page's
    // backdrop, a player's threads) end before the application object does.
    tabBar_.reset();
    advertisementStack_.reset();
    signInStack_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ThreadReaper::shared().joinAll();
}

bool AppDelegate::createWindow() {
    engine_.emplace();
    ui_kit::install(*engine_);
    engine_->setInitialProperties({{"app", QVariant::fromValue(this)}});
    const QUrl main("qrc:/qt/qml/Chengyutai/App/Main.qml");
    if (!ZRLiveLoginUser::isLogin()) {
        // The window's types first; then the loader's thread compiles the sign-in's while this thread makes the
        // window, which loads the GL driver.
        const QQmlComponent windowTypes(&*engine_, main);
        firstScreen_.emplace(*engine_, route_table::signInView());
    }
    engine_->load(main);
    QQuickWindow* shown = window();
    if (!shown)
        return false;
    // A desktop window has no icon of its own to badge: its title carries the number, as a task bar shows it.
    const QString name = shown->title();
    const auto showBadge = [shown, name](int number) {
        shown->setTitle(number > 0 ? QStringLiteral("%1 (%2)").arg(name).arg(number) : name);
    };
    auto& events = SystemEvents::sharedInstance();
    connect(&events, &SystemEvents::iconBadgeNumberChanged, shown, showBadge);
    showBadge(events.iconBadgeNumber());
    return true;
}

void AppDelegate::setUpApplicationView() {
    Store& store = Store::sharedInstance();
    store.setCheckout(PurchaseObserver::checkoutAt(httpClient_, &store));
    purchases_.emplace(httpClient_, store);
}

QQuickWindow* AppDelegate::window() const {
    if (!engine_ || engine_->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
}

void AppDelegate::launchApplication() {
    use3rdPartyService();
    // The launch's requests and the message store wait for the first frame, which needs neither: the replies come
    // after it anyway, and the main thread draws the first screen sooner without building them first.
    afterFirstFrame([this] {
        foregroundRoutine();
        // The member and message store opens for the conversation lists and the badges.
        if (ZRLiveChatDBMgr* store = ZRLiveChatDBMgr::shareLiveChatDBMgr())
            store->openDB();
    });

    // Once per installation the archived sign-in of an earlier version is forgotten.
    if (!ZRUserDefaultTool::isKeyOn(kRemoveLoginWhenFirst)) {
        if (ZRLiveLoginUser::isLogin())
            ZRLiveLoginUser::signOut();
        ZRUserDefaultTool::setKeyOn(kRemoveLoginWhenFirst, true);
    }
    showAdvertisement();
}

void AppDelegate::afterFirstFrame(std::function<void()> work) {
    auto pending = std::make_shared<std::function<void()>>(std::move(work));
    const auto run = [pending] {
        if (const std::function<void()> once = std::exchange(*pending, nullptr))
            once();
    };
    // Sent from the render thread, run on this one.
    if (QQuickWindow* shown = window())
        connect(shown, &QQuickWindow::frameSwapped, this, run, Qt::SingleShotConnection);
    ZRLiveTimer::after(kFirstFrameWait, this, run);
}

void AppDelegate::showAdvertisement() {
    auto* advertisement = new ZRAdvertisementViewController();
    advertisementStack_ = std::make_unique<NavigationStack>(advertisement);
    QJSEngine::setObjectOwnership(advertisementStack_.get(), QJSEngine::CppOwnership);
    kit_.navigator.setBase(advertisementStack_.get());
    connect(advertisement, &ZRAdvertisementViewController::finished, this,
            [this, advertisement](bool clicked, const QString&) {
                advertisementTarget_ = clicked ? advertisement->target() : std::nullopt;
                switchRootViewController(ZRLiveLoginUser::isLogin());
            });
    root_ = Root::Advertisement;
    // With nothing cached to show it hands over at once, before its view is made: the first screen then comes
    // without a screen made and closed before it.
    advertisement->start();
    if (root_ == Root::Advertisement)
        emit rootChanged();
}

void AppDelegate::use3rdPartyService() {
    // The room channel first: it logs in at once when someone is signed in, and follows every later sign-in.
    chat_.emplace(chatBridge_, chatBridge_);
    connect(&centre_, &ZRLiveNotificationCenter::userInfoDidChange, this, [this] { chat_->startIfLogin(); });
    connect(&centre_, &ZRLiveNotificationCenter::signedOut, this, [this] { chat_->stopChatServer(); });
    messages_.emplace(*chat_, environment_.settings().productHosts());
    counters_.emplace(httpClient_, environment_);
    umeng_.emplace(environment_.settings().analyticsKey, environment_.bundleVersion(), logAnalytics);
    adapter_.emplace();
    connect(&centre_, &ZRLiveNotificationCenter::weiboBindingRequested, &*adapter_, &ZRAdapter::bindIngWeiBo);
    connect(&*adapter_, &ZRAdapter::bindWeiboSucceeded, &centre_, [this] { emit centre_.weiboBindingFinished(true); });
    connect(&*adapter_, &ZRAdapter::bindWeiboFailed, &centre_, [this] { emit centre_.weiboBindingFinished(false); });
    connect(&*adapter_, &ZRAdapter::bindWeixinSucceeded, &centre_, &ZRLiveNotificationCenter::weixinBindingSucceeded);
    auto& events = SystemEvents::sharedInstance();
    connect(&events, &SystemEvents::reachabilityChanged, &centre_, &ZRLiveNotificationCenter::reachabilityStatusChange);
    connect(&events, &SystemEvents::willEnterForeground, this, &AppDelegate::foregroundRoutine);
    connect(&events, &SystemEvents::willTerminate, this, &AppDelegate::terminate);
    connect(&events, &SystemEvents::urlOpened, this, &AppDelegate::openLink);
    connect(&events, &SystemEvents::pushOpened, this, [this](const QJsonObject& payload) {
        if (const auto jump = JumpRouter::handlePushInfo(payload)) {
            analytics::pushClicked(jump->type);
            jumpRouter_.jumpToDetailViewControllerWithType(*jump);
        }
    });
}

void AppDelegate::foregroundRoutine() {
    httpClient_.getServerConfig(
        {.context = this,
         .success =
             [this](const ServerConfiguration& configuration) {
                 environment_.applyConfiguration(configuration);
                 // The next start's advertisement: only what is cached now can show then.
                 launch_ad::cacheLaunchList(configuration.launch);
                 configured_ = true;
                 qCDebug(lcApp) << "server configuration applied";
                 emit configurationApplied();
             },
         .failure = [](const ApiError& error) { qCInfo(lcApp) << "no server configuration:" << error.detail; },
         .cached =
             [this](const ServerConfiguration& configuration) { environment_.applyConfiguration(configuration); }});
    kit_.images.trimIfOverLimits();
    // Every room's gift panel and animations read the catalogue; it is fetched ahead of the first room.
    if (GiftCatalogue* catalogue = rooms_.catalogue())
        catalogue->loadAllGiftData();
    if (ZRLiveLoginUser::isLogin())
        environment_.startLocationFix();
}

void AppDelegate::openLink(const QUrl& url) {
    // chengyutai://jump?t=TYPE&d=DATA[&topic=TOPIC]
    if (!environment_.settings().applicationSchemes.contains(url.scheme().toLower()) || url.host() != u"jump")
        return;
    const auto query = QNTString::parseQuery(url.query(QUrl::FullyEncoded));
    bool number = false;
    const int type = query.value("t").toInt(&number);
    if (!number)
        return;
    jumpRouter_.jumpToDetailViewControllerWithType(
        {.type = type, .dataStr = query.value("d"), .topic = query.value("topic")});
}

void AppDelegate::terminate() {
    if (ZRLiveChatDBMgr* store = ZRLiveChatDBMgr::shareLiveChatDBMgr())
        store->closeDB();
    const QString live = environment_.currentLiveID();
    if (live.isEmpty())
        return;
    // The process ends once this returns, so the live's end must have reached the server by then; the client's
    // time-out bounds the wait.
    QEventLoop loop;
    bool answered = false;
    const auto done = [&] {
        answered = true;
        loop.quit();
    };
    httpClient_.finishLiveWithScid(live, {.context = &loop,
                                          .success = [&](const Done&) { done(); },
                                          .failure =
                                              [&](const ApiError& error) {
                                                  qCInfo(lcApp) << "the live could not be ended:" << error.detail;
                                                  done();
                                              }});
    if (!answered)
        loop.exec();
    environment_.setCurrentLiveID({});
}

QString AppDelegate::notBuiltText() const {
    return route_table::notBuiltText();
}

void AppDelegate::switchRootViewController(bool main) {
    // A new root: whatever was presented or pushed on the old one goes with it.
    kit_.navigator.dismissAll(false);
    auto oldSignIn = std::move(signInStack_);
    auto oldTabBar = std::move(tabBar_);
    // The advertisement may be handing over from inside its own signal: it goes once that has returned.
    if (advertisementStack_)
        advertisementStack_.release()->deleteLater();
    if (main) {
        tabBar_ = std::make_unique<ZRTabBarController>(kit_.navigator, [this](const Route& route) { open(route); });
        QJSEngine::setObjectOwnership(tabBar_.get(), QJSEngine::CppOwnership);
    } else {
        signInStack_ = std::make_unique<NavigationStack>(route_table::signInRoot());
        QJSEngine::setObjectOwnership(signInStack_.get(), QJSEngine::CppOwnership);
        kit_.navigator.setBase(signInStack_.get());
    }
    root_ = main ? Root::Tabs : Root::SignIn;
    qCDebug(lcApp) << (main ? "showing the tab bar" : "showing sign-in");
    emit rootChanged();
    firstScreen_.reset();
    if (main) {
        environment_.startLocationFix();
        Permissions::sharedInstance().request(Permissions::Kind::Push, this, [](bool) {});
        // A tapped advertisement opens its target; a link or push that started the application follows it.
        if (const auto target = std::exchange(advertisementTarget_, std::nullopt))
            jumpRouter_.jumpToDetailViewControllerWithType(*target);
        jumpRouter_.jumpIfNeeded();
    } else if (const auto target = std::exchange(advertisementTarget_, std::nullopt);
               target && !jumpRouter_.heldJump()) {
        // Held for after sign-in, unless a link that started the application is held already.
        jumpRouter_.jumpToDetailViewControllerWithType(*target);
    }
}

bool AppDelegate::selectTabBarViewController(int index, bool popToRoot, bool animated) {
    return tabBar_ && tabBar_->select(index, popToRoot, animated);
}

void AppDelegate::dismissPresented() {
    kit_.navigator.dismissAll();
}

void AppDelegate::open(const Route& route) {
    qCInfo(lcApp) << "opening" << routeName(route);
    // Going live starts from the tab bar, which passes its gate first.
    if (const auto* live = std::get_if<route::GoingLive>(&route)) {
        if (tabBar_)
            tabBar_->doOperationAt(ZRTabBarController::GoLive, live->topic);
        return;
    }
    // The centre button's chooser is a panel over the tabs, not a screen of its own.
    if (std::holds_alternative<route::PublishChooser>(route)) {
        if (tabBar_)
            tabBar_->showChooser();
        emit routeOpened(routeName(route), tabBar_ != nullptr);
        return;
    }
    // Binding a withdrawal account is the outside sign-in's consent sheet, not a screen.
    if (std::holds_alternative<route::WithdrawalBinding>(route)) {
        if (adapter_)
            adapter_->drawFromWithWeiXin();
        emit routeOpened(routeName(route), adapter_.has_value());
        return;
    }
    // Pages of the product open inside the application; other pages of the web in the system's browser.
    if (const auto* page = std::get_if<route::WebPage>(&route); page && !web_hosts::isOwn(page->url)) {
        emit routeOpened(routeName(route), openExternally(page->url));
        return;
    }
    // The share panel is a sheet over the window, not a screen.
    if (route_table::share(route)) {
        emit routeOpened(routeName(route), true);
        return;
    }
    if (const auto* page = std::get_if<route::Certification>(&route)) {
        auto* screen = new ZRZhuBoInderWebViewController(page->url.toString());
        screen->setPushLiveStartView(page->certified);
        screen->setIsPresent(true);
        kit_.navigator.present(screen);
        emit routeOpened(routeName(route), true);
        return;
    }
    // The publish form comes over the tabs in a stack of its own, which the anchor's room and its end screen join:
    // when his live is done, the whole stack closes and he is back where he went live from.
    if (std::holds_alternative<route::PublishLive>(route)) {
        CKBaseViewController* form = route_table::screenFor(route);
        if (form)
            kit_.navigator.present(form);
        emit routeOpened(routeName(route), form != nullptr);
        return;
    }
    // The picture post's picker comes over the tabs in a stack of its own.
    if (std::holds_alternative<route::PhotoPicker>(route)) {
        kit_.navigator.present(ZRPhotoPickerViewController::forPicturePost());
        emit routeOpened(routeName(route), true);
        return;
    }
    if (NavigationStack* stack = kit_.navigator.topStack(); stack && route_table::openOn(route, *stack)) {
        emit routeOpened(routeName(route), true);
        return;
    }
    CKBaseViewController* screen = route_table::screenFor(route);
    if (auto* gate = qobject_cast<ZRBindPhoneAndWeiboViewController*>(screen))
        gate->setDismissed([this] {
            if (tabBar_)
                tabBar_->dismissCurrentViewController();
        });
    NavigationStack* stack = kit_.navigator.topStack();
    if (screen && stack)
        stack->push(screen);
    else
        ZRLiveTool::showTips(route_table::notBuiltText());
    if (screen && !stack)
        delete screen;
    emit routeOpened(routeName(route), screen && stack);
}

bool AppDelegate::isReadyForLinks() const {
    return root_ == Root::Tabs && ZRLiveLoginUser::isLogin();
}

bool AppDelegate::isLiveOpen() const {
    return !environment_.currentLiveID().isEmpty();
}

bool AppDelegate::openExternally(const QUrl& url) {
    return LinkOpener::sharedInstance().open(url);
}
