#include "app/AppDelegate.h"

#include "api/ZRLiveLoginUser.h"
#include "app/RouteTable.h"
#include "shell/Texts.h"
#include "shell/ZRLiveTool.h"

#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcApp, "chengyutai.app")
Q_LOGGING_CATEGORY(lcAnalytics, "chengyutai.analytics")

constexpr auto kRemoveLoginWhenFirst = "kRemoveLoginWhenFirst110";

void logAnalytics(const AnalyticsEvent& event) {
    qCDebug(lcAnalytics) << static_cast<int>(event.kind) << event.name << event.attributes;
}

/// Removes every file of the folder when it holds too many or too much. Runs off the main thread.
void tidyImageCache(const QString& folder) {
    int count = 0;
    qint64 bytes = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        ++count;
        bytes += it.fileInfo().size();
    }
    if (count > AppDelegate::kImageCacheMaxFiles || bytes > AppDelegate::kImageCacheMaxBytes)
        QDir(folder).removeRecursively();
}

} // namespace

AppDelegate::AppDelegate(SettingsByMode settings, QString version, QObject* parent)
    : QObject(parent), environment_(std::move(settings), std::move(version)),
      jumpRouter_(environment_.settings().applicationSchemes),
      httpClient_(environment_, QNTFilePath::sharedInstance().cachesPath() + "/api") {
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
    // A tidy that is still running is left to finish; replacing a finished one joins it at once.
    if (!cleaning_.exchange(true)) {
        cacheCleaner_ = std::jthread([this, folder = QNTFilePath::sharedInstance().cachesPath() + "/images"] {
            tidyImageCache(folder);
            cleaning_ = false;
        });
    }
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

QUrl AppDelegate::rootView() const {
    switch (root_) {
    case Root::SignIn:
        return route_table::signInRoot().value_or(QUrl());
    case Root::Tabs:
        return route_table::tabRoot(static_cast<route_table::Tab>(currentTab_)).value_or(QUrl());
    case Root::Launching:
        break;
    }
    return {};
}

void AppDelegate::selectTab(int index) {
    selectTabBarViewController(index, false, true);
}

void AppDelegate::publish() {
    // The chooser between a photo and going live belongs to the publishing screens.
    ZRLiveTool::showTips(route_table::notBuiltText());
}

void AppDelegate::switchRootViewController(bool main) {
    const Root next = main ? Root::Tabs : Root::SignIn;
    currentTab_ = 0;
    root_ = next;
    emit currentTabChanged();
    emit rootChanged();
    if (main) {
        Permissions::sharedInstance().request(Permissions::Kind::Location, this, [](bool) {});
        Permissions::sharedInstance().request(Permissions::Kind::Push, this, [](bool) {});
        jumpRouter_.jumpIfNeeded();
    }
}

bool AppDelegate::selectTabBarViewController(int index, bool, bool) {
    if (root_ != Root::Tabs || index < 0 || index >= route_table::kTabCount)
        return false;
    if (index != currentTab_) {
        currentTab_ = index;
        emit currentTabChanged();
        emit rootChanged();
    }
    return true;
}

void AppDelegate::dismissPresented() {
    emit dismissRequested();
}

void AppDelegate::open(const Route& route) {
    if (const auto view = route_table::screenFor(route))
        emit screenRequested(*view, routeName(route));
    else
        ZRLiveTool::showTips(route_table::notBuiltText());
    qCDebug(lcApp) << "opened" << routeName(route);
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
