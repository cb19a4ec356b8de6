#include "app/AppDelegate.h"

#include "api/ZRLiveLoginUser.h"
#include "app/RouteTable.h"
#include "shell/Texts.h"
#include "shell/ZRLiveTool.h"

#include <QDesktopServices>
#include <QJSEngine>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcApp, "chengyutai.app")
Q_LOGGING_CATEGORY(lcAnalytics, "chengyutai.analytics")

constexpr auto kRemoveLoginWhenFirst = "kRemoveLoginWhenFirst110";

void logAnalytics(const AnalyticsEvent& event) {
    qCDebug(lcAnalytics) << static_cast<int>(event.kind) << event.name << event.attributes;
}

} // namespace

AppDelegate::AppDelegate(SettingsByMode settings, QString version, QObject* parent)
    : QObject(parent), environment_(std::move(settings), std::move(version)),
      jumpRouter_(environment_.settings().applicationSchemes),
      httpClient_(environment_, QNTFilePath::sharedInstance().cachesPath() + "/api"),
      images_(QNTFilePath::sharedInstance().cachesPath() + "/images") {
    environment_.setNavigation(this);
    jumpRouter_.setNavigation(this);
    connect(&centre_, &ZRLiveNotificationCenter::tipRequested, this, &AppDelegate::showTip);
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
    environment_.setNavigation(nullptr);
    jumpRouter_.setNavigation(nullptr);
    navigator_.dismissAll(false);
    navigator_.setBase(nullptr);
}

void AppDelegate::launchApplication() {
    use3rdPartyService();
    foregroundRoutine();

    // Once per installation the archived sign-in of an earlier version is forgotten.
    if (!ZRUserDefaultTool::isKeyOn(kRemoveLoginWhenFirst)) {
        if (ZRLiveLoginUser::isLogin())
            ZRLiveLoginUser::signOut();
        ZRUserDefaultTool::setKeyOn(kRemoveLoginWhenFirst, true);
    }
    switchRootViewController(ZRLiveLoginUser::isLogin());
}

void AppDelegate::use3rdPartyService() {
    umeng_.emplace(environment_.settings().analyticsKey, environment_.bundleVersion(), logAnalytics);
    auto& events = SystemEvents::sharedInstance();
    connect(&events, &SystemEvents::reachabilityChanged, &centre_, &ZRLiveNotificationCenter::reachabilityStatusChange);
    connect(&events, &SystemEvents::willEnterForeground, this, &AppDelegate::foregroundRoutine);
    connect(&events, &SystemEvents::willTerminate, this, &AppDelegate::terminate);
    connect(&events, &SystemEvents::urlOpened, this, &AppDelegate::openLink);
    connect(&events, &SystemEvents::pushOpened, this, [this](const QJsonObject& payload) {
        if (const auto jump = JumpRouter::handlePushInfo(payload)) {
            ZRUmeng::umengEvent("PushClick", {{"type", QString::number(jump->type)}});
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
                 configured_ = true;
                 emit configurationApplied();
             },
         .failure = [](const ApiError& error) { qCInfo(lcApp) << "no server configuration:" << error.detail; },
         .cached =
             [this](const ServerConfiguration& configuration) { environment_.applyConfiguration(configuration); }});
    images_.trimIfOverLimits();
    if (ZRLiveLoginUser::isLogin())
        Permissions::sharedInstance().request(Permissions::Kind::Location, this, [](bool) {});
}

void AppDelegate::openLink(const QUrl& url) {
    // chengyutai://jump?t=TYPE&d=DATA[&topic=TOPIC]
    if (!environment_.settings().applicationSchemes.contains(url.scheme().toLower()) || url.host() != u"jump")
        return;
    const auto query = texts::parseQuery(url.query(QUrl::FullyEncoded));
    bool number = false;
    const int type = query.value("t").toInt(&number);
    if (!number)
        return;
    jumpRouter_.jumpToDetailViewControllerWithType(
        {.type = type, .dataStr = query.value("d"), .topic = query.value("topic")});
}

void AppDelegate::showTip(const QString& text, std::chrono::milliseconds duration) {
    tip_ = text;
    emit tipChanged();
    tipTimer_.startOnce(duration, [this] {
        tip_.clear();
        emit tipChanged();
    });
}

void AppDelegate::terminate() {
    const QString live = environment_.currentLiveID();
    if (!live.isEmpty())
        httpClient_.finishLiveWithScid(live, {.context = this});
}

QStringList AppDelegate::tabTitles() const {
    QStringList titles;
    for (int tab = 0; tab < route_table::kTabCount; ++tab)
        titles << route_table::tabTitle(static_cast<route_table::Tab>(tab));
    return titles;
}

QString AppDelegate::notBuiltText() const {
    return route_table::notBuiltText();
}

NavigationStack* AppDelegate::tabStack(int index) const {
    return index >= 0 && index < route_table::kTabCount ? tabStacks_[index].get() : nullptr;
}

void AppDelegate::selectTab(int index) {
    selectTabBarViewController(index, false, true);
}

void AppDelegate::publish() {
    // The chooser between a photo and going live belongs to the publishing screens.
    ZRLiveTool::showTips(route_table::notBuiltText());
}

void AppDelegate::switchRootViewController(bool main) {
    // A new root: whatever was presented or pushed on the old one goes with it.
    navigator_.dismissAll(false);
    auto oldSignIn = std::move(signInStack_);
    auto oldTabs = std::move(tabStacks_);
    if (main) {
        for (int tab = 0; tab < route_table::kTabCount; ++tab) {
            tabStacks_[tab] =
                std::make_unique<NavigationStack>(route_table::tabRoot(static_cast<route_table::Tab>(tab)));
            // Views receive the stacks from a method; without this the script engine would take them.
            QJSEngine::setObjectOwnership(tabStacks_[tab].get(), QJSEngine::CppOwnership);
        }
        navigator_.setBase(tabStacks_[0].get());
    } else {
        signInStack_ = std::make_unique<NavigationStack>(route_table::signInRoot());
        QJSEngine::setObjectOwnership(signInStack_.get(), QJSEngine::CppOwnership);
        navigator_.setBase(signInStack_.get());
    }
    currentTab_ = 0;
    root_ = main ? Root::Tabs : Root::SignIn;
    emit currentTabChanged();
    emit rootChanged();
    if (main) {
        Permissions::sharedInstance().request(Permissions::Kind::Location, this, [](bool) {});
        Permissions::sharedInstance().request(Permissions::Kind::Push, this, [](bool) {});
        jumpRouter_.jumpIfNeeded();
    }
}

bool AppDelegate::selectTabBarViewController(int index, bool popToRoot, bool animated) {
    if (root_ != Root::Tabs || index < 0 || index >= route_table::kTabCount)
        return false;
    if (popToRoot)
        tabStacks_[index]->popToRoot(animated);
    if (index != currentTab_) {
        currentTab_ = index;
        navigator_.setBase(tabStacks_[index].get());
        emit currentTabChanged();
    }
    return true;
}

void AppDelegate::dismissPresented() {
    navigator_.dismissAll();
}

void AppDelegate::open(const Route& route) {
    CKBaseViewController* screen = route_table::screenFor(route);
    NavigationStack* stack = navigator_.topStack();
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
    return environment_.inLiveRoom();
}

bool AppDelegate::openExternally(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}
