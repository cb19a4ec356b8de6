#pragma once

#include "wallet/topup/PurchaseObserver.h"

#include "account/ZRAdapter.h"
#include "api/BaseDownloadManager.h"
#include "api/ZRLiveHttpClient.h"
#include "app/CKBaseAppDelegate.h"
#include "app/ChatBridge.h"
#include "app/ZRTabBarController.h"
#include "live_room/RoomServices.h"
#include "messages/PrivateMessages.h"
#include "messages/centre/UnreadCounters.h"
#include "platform/Platform.h"
#include "shell/AppNavigation.h"
#include "shell/JumpRouter.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRUmeng.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/navigation/ViewPreparation.h"

#include <QObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

/// The application: it creates the process-wide services in order, runs the start-up and the foreground routine,
/// chooses the window's root, and follows links, pushes and forced sign-out. The window's views bind to it.
class AppDelegate : public QObject, public CKBaseAppDelegate, public AppNavigation {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(Root root READ root NOTIFY rootChanged)
    Q_PROPERTY(ZRTabBarController* tabBar READ tabBar NOTIFY rootChanged)
    Q_PROPERTY(QString notBuiltText READ notBuiltText CONSTANT)
    Q_PROPERTY(NavigationStack* signInStack READ signInStack NOTIFY rootChanged)
    Q_PROPERTY(NavigationStack* advertisementStack READ advertisementStack NOTIFY rootChanged)

public:
    enum class Root { Launching, SignIn, Tabs, Advertisement };
    Q_ENUM(Root)

    AppDelegate(SettingsByMode settings, QString version, QObject* parent = nullptr);
    ~AppDelegate() override;

    /// Asks the server configuration and tidies the image cache; on launch and on every return to the front.
    void foregroundRoutine();

    Root root() const { return root_; }
    /// Nothing while the sign-in navigation is the root.
    ZRTabBarController* tabBar() const { return tabBar_.get(); }
    NavigationStack* signInStack() const { return signInStack_.get(); }
    /// The launch advertisement while it shows, else nothing.
    NavigationStack* advertisementStack() const { return advertisementStack_.get(); }
    QString notBuiltText() const;
    bool hasConfiguration() const { return configured_; }
    /// The window, once applicationDidFinishLaunching() has made it.
    QQuickWindow* window() const;

    // AppNavigation
    void switchRootViewController(bool main) override;
    bool selectTabBarViewController(int index, bool popToRoot, bool animated) override;
    void dismissPresented() override;
    void open(const Route& route) override;
    bool isReadyForLinks() const override;
    bool isLiveOpen() const override;
    bool openExternally(const QUrl& url) override;

    JumpRouter& jumpRouter() { return jumpRouter_; }

signals:
    void rootChanged();
    /// A route's screen was pushed, or its tip shown when it is not built.
    void routeOpened(const QString& route, bool built);
    /// The server configuration was fetched (or came from the cache) and applied.
    void configurationApplied();

protected:
    bool createWindow() override;
    /// The purchase observer, before any screen can start a payment.
    void setUpApplicationView() override;
    /// The start-up order: outside services, reachability, links, then the first screen; the foreground routine and
    /// the message store once the first frame is drawn.
    void launchApplication() override;

private:
    void use3rdPartyService();
    /// Runs the work once the window's first frame is on the screen, or after a while should no frame come (a window
    /// that is never shown).
    void afterFirstFrame(std::function<void()> work);
    /// The launch advertisement as the first screen; it hands over to the main screen when it ends.
    void showAdvertisement();
    void openLink(const QUrl& url);
    void terminate();

    ZRLiveNotificationCenter centre_;
    ZRLiveAppEnvironment environment_;
    JumpRouter jumpRouter_;
    std::optional<ZRUmeng> umeng_;
    ZRLiveHttpClient httpClient_;
    BaseDownloadManager downloads_;
    ChatBridge chatBridge_{httpClient_};
    std::optional<ZRLiveChatManager> chat_;
    /// The chat stores and the private messages that travel over the room channel.
    std::optional<PrivateMessages> messages_;
    /// The message centre's unread counters, which every reply may bring.
    std::optional<UnreadCounters> counters_;
    /// Whether the rooms play through the sound card, asked when the first live plays.
    SpeakerChoice speakers_;
    RoomServices rooms_{speakers_.create(), &httpClient_};
    /// Pictures, tips, prompts and navigation; after the notification centre, which the tips listen to.
    ui_kit::Services kit_;
    std::optional<ZRAdapter> adapter_;
    std::optional<PurchaseObserver> purchases_;

    std::unique_ptr<NavigationStack> signInStack_;
    std::unique_ptr<NavigationStack> advertisementStack_;
    /// The advertisement was tapped: the link that came with the launch is not replayed.
    std::optional<Jump> advertisementTarget_;
    std::unique_ptr<ZRTabBarController> tabBar_;

    Root root_ = Root::Launching;
    bool configured_ = false;
    std::optional<QQmlApplicationEngine> engine_;
    // The sign-in's view, compiled while the window is made, held until the first root shows.
    std::optional<ViewPreparation> firstScreen_;
};
