/*
 * Shows the private conversation list and the list of people not followed in a real window, over
 * messages delivered before the screen opens. The first test walks through one window: order and
 * badges, the offline banner, a conversation read by a tap, then the second list pushed on the
 * stack. The second test opens the not-followed list with nothing delivered and expects its
 * notice.
 */
#include "messages/lists/ZRLiveChatViewController.h"
#include "messages/tests/MessagesFixture.h"
#include "tests/support/KitWindow.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QTest>

namespace {

/// The conversation lists in a real window, which nothing in the application opens yet.
class ConversationListsDisplay : public MessagesFixture {
public:
    ConversationListsDisplay() : kit(folder.path() + "/images") { signInAs("1"); }
    ~ConversationListsDisplay() override { engine.reset(); }

protected:
    // A failed load returns only from here, so each test checks HasFatalFailure() before it
    // touches the window.
    void open(CKBaseViewController* screen) {
        base = std::make_unique<NavigationStack>(screen);
        kit.navigator.setBase(base.get());
        window = loadKitWindow(engine.emplace(), DISPLAY_FOLDER "/Screens.qml");
        ASSERT_TRUE(window);
    }
    QQuickItem* item(const QString& name) const { return window_items::find(window, name); }
    void screenshot(const QString& name) {
        EXPECT_TRUE(waitUntil([&] { return window_items::picturesSettled(window); })) << name.toStdString();
        QTest::qWait(400);
        EXPECT_TRUE(saveScreenshot(window->grabWindow(), "messages_" + name + ".png"));
    }

    ui_kit::Services kit;
    std::unique_ptr<NavigationStack> base;
    std::optional<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
};

TEST_F(ConversationListsDisplay, ShowsBothListsWithTheirBadgesAndTheBanner) {
    deliver(2, "今晚的直播几点开始？", true);
    // Puts member 4's message 90 s after member 2's, so the newer conversation must take row 0.
    advance(std::chrono::seconds(90));
    deliver(4, "收到，谢谢", true);
    // Passing false files member 3's messages under those not followed: they light that row's
    // badge and stay out of the conversations listed here.
    for (int i = 0; i < 12; ++i)
        deliver(3, QString("第%1条").arg(i + 1), false);
    open(new ZRLiveChatViewController());
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([&] { return item("conversation.1") != nullptr; }));
    EXPECT_EQ(item("conversation.0")->findChild<QQuickItem*>("conversationName")->property("text").toString(), "会员4");
    EXPECT_TRUE(item("notFollowedBadge")->isVisible());
    auto* dot = item("conversation.0")->findChild<QQuickItem*>("unreadDot");
    ASSERT_TRUE(dot);
    EXPECT_TRUE(dot->isVisible());
    screenshot("private_list");

    // The signal is emitted by hand in place of a real loss of network. The banner counts as shown
    // once it has reached y = 0.
    emit centre.reachabilityStatusChange(SystemEvents::Reachability::NotReachable);
    ASSERT_TRUE(waitUntil([&] { return item("networkBanner") && item("networkBanner")->y() == 0; }));
    screenshot("private_list_offline");
    emit centre.reachabilityStatusChange(SystemEvents::Reachability::WiFi);

    // A tap opens the conversation, which reads it.
    ASSERT_TRUE(window_items::click(window, "conversation.0"));
    EXPECT_EQ(memberStore().unreadCountOf(1, 4), 0);
    // Member 2's message must stay unread: the tap clears only the conversation it opened.
    EXPECT_EQ(memberStore().unreadCountOf(1, 2), 1);

    ASSERT_TRUE(window_items::click(window, "notFollowedRow"));
    // Both lists call their first row conversation.0, so the list's own name and the depth of 2
    // are needed to tell that the second one is up.
    ASSERT_TRUE(waitUntil([&] { return item("notFollowedList") && item("conversation.0") && base->depth() == 2; }));
    screenshot("not_followed");
}

TEST_F(ConversationListsDisplay, AnEmptyNotFollowedListSaysSo) {
    open(new ZRLiveChatNotFollowedViewController());
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([&] { return item("noNewsMessage") && item("noNewsMessage")->isVisible(); }));
    screenshot("not_followed_empty");
}

} // namespace
