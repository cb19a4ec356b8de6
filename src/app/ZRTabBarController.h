#pragma once

#include "app/RouteTable.h"
#include "going_live/chooser/ZRPublishPhotoOrLive.h"
#include "shell/Routes.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QObject>
#include <QQmlEngine>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class Navigator;

/// The main screen: one navigation stack per tab, the selected tab, the red dot of the message tab, and the centre
/// button that leads to publishing a photo or going live.
class ZRTabBarController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(int currentTab READ currentTab NOTIFY currentTabChanged)
    Q_PROPERTY(QStringList tabTitles READ tabTitles CONSTANT)
    Q_PROPERTY(bool redDot READ hasRedDot NOTIFY redDotChanged)
    Q_PROPERTY(bool barShown READ isBarShown NOTIFY barShownChanged)
    Q_PROPERTY(ZRPublishPhotoOrLive* chooser READ chooser CONSTANT)
    Q_PROPERTY(int slotCount READ slotCount CONSTANT)
    Q_PROPERTY(int redDotTab READ redDotTab CONSTANT)

public:
    enum Operation { PublishPhoto = 0, GoLive = 1 };

    /// `open` shows a route's screen over the current tab.
    ZRTabBarController(Navigator& navigator, std::function<void(const Route&)> open);
    ~ZRTabBarController() override;

    int currentTab() const { return currentTab_; }
    QStringList tabTitles() const;
    bool hasRedDot() const { return redDot_; }
    /// The bar shows over the first screen of the current tab only; a pushed screen has the whole height.
    bool isBarShown() const {
        const NavigationStack& stack = *stacks_[currentTab_];
        return stack.depth() <= 1 && !(stack.root() && stack.root()->isTabBarHidden());
    }
    Q_INVOKABLE NavigationStack* stack(int tab) const;
    /// The places of the bar: the tabs, with the centre button in the middle.
    int slotCount() const { return route_table::kTabCount + 1; }
    /// The tab at a place of the bar; kPublishSlot at the centre button's.
    Q_INVOKABLE int tabAt(int slot) const;
    static constexpr int kPublishSlot = -1;
    /// The picture of a tab, plain or selected.
    Q_INVOKABLE QString iconOf(int tab, bool selected) const;
    /// The tab whose button carries the red dot of unread news: private messages, or the message centre's counters.
    int redDotTab() const { return static_cast<int>(route_table::Tab::Message); }

    /// Selects a tab, optionally back at its first screen; false for a tab that does not exist.
    bool select(int tab, bool popToRoot = false, bool animated = true);
    Q_INVOKABLE void selectTab(int tab) { select(tab); }
    /// The centre button: the chooser between a photo and going live.
    Q_INVOKABLE void publish();
    /// The chooser's panel, shown over the tabs and the bar; its choice goes to doOperationAt.
    ZRPublishPhotoOrLive* chooser() { return &chooser_; }
    void showChooser() { chooser_.showAtView(); }
    /// What the chooser picked; going live may carry a preset topic.
    void doOperationAt(Operation operation, const QString& topic = {});
    /// The way to going live: straight on for a user whose binding check passed, else through the binding gate.
    void closeInder();
    /// The gate's end: going live after all.
    void dismissCurrentViewController();

signals:
    void currentTabChanged();
    void redDotChanged();
    void barShownChanged();

private:
    void pushLiveStartView();

    Navigator& navigator_;
    const std::function<void(const Route&)> open_;
    std::array<std::unique_ptr<NavigationStack>, route_table::kTabCount> stacks_;
    int currentTab_ = 0;
    void updateRedDot();

    bool redDot_ = false;
    bool privateDot_ = false;
    QString pendingTopic_;
    ZRPublishPhotoOrLive chooser_;
};
