/*
 * Builds one NavigationStack per tab and keeps the navigator's base on the selected one. The
 * sources of the red dot meet in updateRedDot(), which signals only a change. Going live runs from
 * doOperationAt() through closeInder() to pushLiveStartView(), by way of the binding gate when the
 * user's check has not passed; the gate comes back through dismissCurrentViewController(), and
 * pendingTopic_ carries the topic across that wait.
 */
#include "app/ZRTabBarController.h"

#include "api/ZRLiveLoginUser.h"
#include "app/RouteTable.h"
#include "shell/AnalyticsEvents.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "ui_kit/navigation/Navigator.h"

#include <QJSEngine>

ZRTabBarController::ZRTabBarController(Navigator& navigator, std::function<void(const Route&)> open)
    : navigator_(navigator), open_(std::move(open)) {
    for (int tab = 0; tab < route_table::kTabCount; ++tab) {
        stacks_[tab] = std::make_unique<NavigationStack>(route_table::tabRoot(static_cast<route_table::Tab>(tab)));
        // Views receive the stacks from a method; without this the script engine would take them.
        QJSEngine::setObjectOwnership(stacks_[tab].get(), QJSEngine::CppOwnership);
        // Compares with currentTab_ when the stack changes, so a change in a hidden tab stays
        // silent; select() announces the bar again on switching.
        const auto barChanged = [this, tab] {
            if (tab == currentTab_)
                emit barShownChanged();
        };
        connect(stacks_[tab].get(), &NavigationStack::changed, this, barChanged);
        if (CKBaseViewController* root = stacks_[tab]->root())
            connect(root, &CKBaseViewController::tabBarHiddenChanged, this, barChanged);
    }
    // Has to match currentTab_, which starts at 0, because select() leaves the base alone for a
    // tab that is already current.
    navigator_.setBase(stacks_[0].get());
    QJSEngine::setObjectOwnership(&chooser_, QJSEngine::CppOwnership);
    chooser_.setDismissBlock(
        [this](int index) { doOperationAt(index == ZRPublishPhotoOrLive::Photo ? PublishPhoto : GoLive); });
    auto& centre = ZRLiveNotificationCenter::sharedInstance();
    // This signal and the unread count below write the same flag, so the later of the two decides.
    connect(&centre, &ZRLiveNotificationCenter::tabRedDot, this, [this](bool shown) {
        privateDot_ = shown;
        updateRedDot();
    });
    connect(&centre, &ZRLiveNotificationCenter::privateChatUnreadCount, this, [this](qint64 count) {
        privateDot_ = count > 0;
        updateRedDot();
    });
    if (ZRLiveAppEnvironment::hasSharedInstance())
        connect(&ZRLiveAppEnvironment::sharedInstance(), &ZRLiveAppEnvironment::messageCountersChanged, this,
                &ZRTabBarController::updateRedDot);
    // Takes in counters that were already above zero before the connections were made.
    updateRedDot();
}

void ZRTabBarController::updateRedDot() {
    // Out only when nothing is unread, private messages and the counters alike.
    const bool counted =
        ZRLiveAppEnvironment::hasSharedInstance() && ZRLiveAppEnvironment::sharedInstance().newMessageTotal() > 0;
    const bool shown = privateDot_ || counted;
    if (shown != redDot_) {
        redDot_ = shown;
        emit redDotChanged();
    }
}

// The stacks are destroyed after this body, so a base that points at one of them is cleared first.
// A base that belongs to something else is left in place.
ZRTabBarController::~ZRTabBarController() {
    if (navigator_.base() && std::any_of(stacks_.begin(), stacks_.end(),
                                         [this](const auto& stack) { return stack.get() == navigator_.base(); }))
        navigator_.setBase(nullptr);
}

// With 4 tabs the centre is (4 + 1) / 2 = 2: slots 0 and 1 are tabs 0 and 1, slot 2 is the button,
// and slots 3 and 4 are tabs 2 and 3. A slot out of range also gives kPublishSlot.
int ZRTabBarController::tabAt(int slot) const {
    constexpr int centre = (route_table::kTabCount + 1) / 2;
    if (slot < 0 || slot >= slotCount() || slot == centre)
        return kPublishSlot;
    return slot < centre ? slot : slot - 1;
}

QString ZRTabBarController::iconOf(int tab, bool selected) const {
    static const std::array<QString, route_table::kTabCount> icons = {"ZRTabHome", "ZRTabFound", "ZRTabMessage",
                                                                      "ZRTabMe"};
    if (tab < 0 || tab >= route_table::kTabCount)
        return {};
    return selected ? icons[tab] + "On" : icons[tab];
}

QStringList ZRTabBarController::tabTitles() const {
    QStringList titles;
    for (int tab = 0; tab < route_table::kTabCount; ++tab)
        titles << route_table::tabTitle(static_cast<route_table::Tab>(tab));
    return titles;
}

NavigationStack* ZRTabBarController::stack(int tab) const {
    return tab >= 0 && tab < route_table::kTabCount ? stacks_[tab].get() : nullptr;
}

bool ZRTabBarController::select(int tab, bool popToRoot, bool animated) {
    if (tab < 0 || tab >= route_table::kTabCount)
        return false;
    // Done before the switch, and for the current tab too, where it is the only effect.
    if (popToRoot)
        stacks_[tab]->popToRoot(animated);
    if (tab != currentTab_) {
        currentTab_ = tab;
        navigator_.setBase(stacks_[tab].get());
        emit currentTabChanged();
        emit barShownChanged();
    }
    return true;
}

void ZRTabBarController::publish() {
    open_(route::PublishChooser{});
}

void ZRTabBarController::doOperationAt(Operation operation, const QString& topic) {
    if (operation == PublishPhoto) {
        analytics::publishPhotoOrLive(analytics::Publish::Photo);
        open_(route::PhotoPicker{});
        return;
    }
    // Stored even when empty, so a topic left waiting by an abandoned gate is not reused.
    pendingTopic_ = topic;
    closeInder();
}

void ZRTabBarController::closeInder() {
    const auto user = ZRLiveLoginUser::loginUser();
    if (user && user->check == u"1")
        pushLiveStartView();
    else
        open_(route::BindPhoneAndWeibo{});
}

void ZRTabBarController::dismissCurrentViewController() {
    pushLiveStartView();
}

// The route takes its copy of the topic before the clearing at the end. A user without an icon is
// sent to ChangeHeader instead, and the topic is cleared on that path too.
void ZRTabBarController::pushLiveStartView() {
    analytics::publishPhotoOrLive(analytics::Publish::Live);
    const auto user = ZRLiveLoginUser::loginUser();
    if (user && !user->icon.isEmpty())
        open_(route::PublishLive{pendingTopic_});
    else
        open_(route::ChangeHeader{});
    pendingTopic_.clear();
}
