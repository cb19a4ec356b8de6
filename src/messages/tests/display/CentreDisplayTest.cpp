/*
 * Opens the message centre and its lists in a real window and checks what a member sees and where
 * taps and drags lead. The first test lets a second account act on the anchor's photo, then
 * follows the unread counters from the server's reply to the badges and on to the lists that clear
 * them. The other two check the empty list's layout on two screen sizes and which pages turn by a
 * drag. Screens within the centre are pushed on a stack the fixture owns, while routes leading out
 * of it are only recorded.
 */
#include "messages/centre/UnreadCounters.h"
#include "messages/centre/ZRLiveAllCommentViewController.h"
#include "messages/centre/ZRMessageDetailViewController.h"
#include "messages/centre/ZRMessageViewController.h"
#include "platform/DeviceFacts.h"
#include "shell/JumpRouter.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/KitWindow.h"
#include "tests/support/RecordingNavigation.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QTest>

namespace {

/// The message centre in a real window over the real backend, where one member acts on another's post.
class CentreDisplay : public BackendFixture {
public:
    // The environment and the router share one recorder, so a test finds every recorded route in
    // one place, whichever of them sent it.
    CentreDisplay() : kit(folder.path() + "/images") {
        environment->setNavigation(&navigation);
        router.setNavigation(&navigation);
    }
    // The views go before the screens they show. The environment belongs to the base fixture and
    // outlives the recorder, so its pointer is cleared before the recorder is destroyed.
    ~CentreDisplay() override {
        engine.reset();
        stack.reset();
        environment->setNavigation(nullptr);
    }

protected:
    /// Logs in as the other member, likes, comments on and answers the anchor's new photo and follows him, then
    /// comes back as the anchor.
    void othersAct() {
        signIn("13800000001");
        const auto photo = publishPhotoThroughApi(*client, "海边的傍晚");
        ASSERT_TRUE(photo);
        // Has to be read before the next sign-in, after which loginUser() is the other member.
        const QString anchor = ZRLiveLoginUser::loginUser()->memberid;
        signIn("13800000005");
        ASSERT_TRUE(answer<Done>([&](const auto& callbacks) { client->likePhotoOrVideo(photo->scid, 1, callbacks); }));
        ASSERT_TRUE(answer<ZRCommentModel>(
            [&](const auto& callbacks) { client->sendComment(photo->scid, "好美的海[微笑]", {}, callbacks); }));
        ASSERT_TRUE(answer<Done>([&](const auto& callbacks) { client->attentionUserWithId(anchor, callbacks); }));
        signIn("13800000001");
        // Set last, so it stays empty if a step above fails. A fatal assertion leaves only this
        // helper, which is why the test wraps the call in ASSERT_NO_FATAL_FAILURE.
        scid = photo->scid;
    }

    // Puts the screen on a new stack and loads the window over it. The caller checks
    // HasFatalFailure() before it uses the window, and calls setShown(true) itself to make the
    // screen appear.
    void open(CKBaseViewController* screen) {
        stack = std::make_unique<NavigationStack>(screen);
        kit.navigator.setBase(stack.get());
        window = loadKitWindow(engine.emplace(), DISPLAY_FOLDER "/Screens.qml");
        ASSERT_TRUE(window);
    }
    QQuickItem* item(const QString& name) const { return window_items::find(window, name); }
    // False for an item that does not exist as well as for a hidden one, so it can be polled while
    // the view is still being built.
    bool shows(const QString& name) const {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    // Gives an empty string when the badge is absent or hidden. The number is read from the
    // badge's first child, so the text has to stay the first item inside it.
    QString badge(int row) const {
        QQuickItem* found = item(QString("messageBadge.%1").arg(row));
        return found && found->isVisible() ? found->childItems().value(0)->property("text").toString() : QString();
    }
    void screenshot(const QString& name) {
        EXPECT_TRUE(waitUntil([&] { return window_items::picturesSettled(window); })) << name.toStdString();
        QTest::qWait(400);
        EXPECT_TRUE(saveScreenshot(window->grabWindow(), "messages_" + name + ".png"));
    }

    ui_kit::Services kit;
    RecordingNavigation navigation;
    JumpRouter router{QStringList{}};
    std::unique_ptr<NavigationStack> stack;
    // Optional so that one test can close its window and open another with emplace().
    std::optional<QQmlApplicationEngine> engine;
    // Owned by the engine: the pointer is stale after engine.reset() until open() sets it again.
    QQuickWindow* window = nullptr;
    QString scid;
};

// The entries are numbered from the top: 0 system messages, 1 new fans, 2 comments, 3 praises, 4
// the blacklist. The same numbers serve for messageEntry and badge().
TEST_F(CentreDisplay, AnotherMembersDoingsRaiseTheBadgesAndEachListShowsAndClearsItsOwn) {
    ASSERT_NO_FATAL_FAILURE(othersAct());
    UnreadCounters counters(*client, *environment);
    open(new ZRMessageViewController(*client, &counters, {}));
    if (HasFatalFailure())
        return;
    stack->setShown(true);
    // The counters come with the next reply that asks for them, here the screen's own request on appearing.
    ASSERT_TRUE(waitUntil([&] { return counters.praises() > 0 && counters.comments() > 0 && counters.fans() > 0; }));
    // The badge is drawn from the counter and may follow it a little later, so it gets a wait of
    // its own before its text is compared.
    ASSERT_TRUE(waitUntil([&] { return !badge(3).isEmpty(); }));
    EXPECT_EQ(badge(3), QString::number(counters.praises()));
    EXPECT_EQ(badge(1), QString::number(counters.fans()));
    EXPECT_TRUE(badge(4).isEmpty()) << "the blacklist has no badge";
    EXPECT_TRUE(shows("messageButton.dot"));
    screenshot("centre");

    // A while later, without anything asked of it, the centre hears of a new comment.
    environment->setReadMessageInfo({});
    // One interval has to be enough for the next request; the wait below only covers the reply and
    // the redraw.
    advance(environment->config_readmsg_interval());
    EXPECT_TRUE(waitUntil([&] { return !badge(2).isEmpty(); })) << "the counters are asked for once an interval";

    ASSERT_TRUE(window_items::click(window, "messageEntry.3"));
    ASSERT_TRUE(waitUntil([&] { return stack->depth() == 2 && item("messageRow.0"); }));
    auto* praises = qobject_cast<ZRMessageDetailViewController*>(stack->top());
    ASSERT_TRUE(praises);
    EXPECT_EQ(praises->list()->pages()->getDataAt(0).toMap().value("scid"), scid) << "the newest praise first";
    EXPECT_EQ(praises->list()->pages()->getDataAt(0).toMap().value("nickname").toString().isEmpty(), false);
    EXPECT_EQ(counters.praises(), 0) << "the list's first page read them";
    screenshot("praises");
    stack->pop(false);
    ASSERT_TRUE(waitUntil([&] { return stack->depth() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return badge(3).isEmpty(); })) << "back at once without its badge";

    ASSERT_TRUE(window_items::click(window, "messageEntry.2"));
    ASSERT_TRUE(waitUntil([&] { return stack->depth() == 2 && item("messageRow.0"); }));
    // The row can be on show before the counter has dropped to zero, so this is awaited.
    EXPECT_TRUE(waitUntil([&] { return counters.comments() == 0; }));
    auto* comments = qobject_cast<ZRLiveAllCommentViewController*>(stack->top());
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->received()->pages()->getDataAt(0).toMap().value("text"), "好美的海[微笑]");
    screenshot("comments");
    // The comment's row leads to the post with the answer to its writer begun.
    ASSERT_TRUE(window_items::click(window, "messageRow.0"));
    ASSERT_FALSE(navigation.routes.empty());
    // Points into the last recorded route, so it is used up before the next tap records another.
    const auto* detail = std::get_if<route::PhotoDetail>(&navigation.routes.back());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->scid, scid);
    EXPECT_FALSE(detail->replyNickname.isEmpty());
    // The avatar opens its member alone, not the row's post as well.
    const auto opened = navigation.routes.size();
    ASSERT_TRUE(window_items::click(window, item("messageRow.0")->findChild<QQuickItem*>("messageAvatar")));
    // Exactly one more route: a tap that also reached the row under the avatar would add two.
    ASSERT_EQ(navigation.routes.size(), opened + 1);
    EXPECT_TRUE(navigation.names.last().startsWith("user "));
    stack->pop(false);

    ASSERT_TRUE(window_items::click(window, "messageEntry.1"));
    // The result is kept and asserted only after the screenshot, so a failure still leaves a
    // picture of the screen.
    const bool fanShown = waitUntil([&] { return stack->depth() == 2 && item("newFanRow.0"); });
    screenshot("new_fans");
    ASSERT_TRUE(fanShown);
    // The row's button follows the fan back, and only that; the row opens the fan it shows.
    QQuickItem* fanRow = item("newFanRow.0");
    auto* follow = fanRow->findChild<QQuickItem*>("followButton");
    ASSERT_TRUE(follow && follow->isVisible());
    // The test compares the button's text with what it was before, so it does not depend on the
    // wording of either state.
    const QString before = follow->property("text").toString();
    const auto routesBefore = navigation.routes.size();
    ASSERT_TRUE(window_items::click(window, follow));
    EXPECT_TRUE(waitUntil([&] { return follow->property("text").toString() != before; }));
    EXPECT_EQ(navigation.routes.size(), routesBefore) << navigation.names.join(", ").toStdString();
    ASSERT_TRUE(window_items::click(window, fanRow));
    ASSERT_EQ(navigation.routes.size(), routesBefore + 1);
    const auto* fanPage = std::get_if<route::UserPage>(&navigation.routes.back());
    ASSERT_TRUE(fanPage);
    auto* fans = qobject_cast<ZRMessageDetailViewController*>(stack->top());
    ASSERT_TRUE(fans);
    // Compared with the list's own first entry, which holds whichever fan the backend puts on top.
    EXPECT_EQ(fanPage->memberid, fans->list()->newFans().value(0).toMap().value("memberid").toString());
    stack->pop(false);

    ASSERT_TRUE(window_items::click(window, "messageEntry.0"));
    ASSERT_TRUE(waitUntil([&] { return stack->depth() == 2 && item("systemRow.0"); }));
    ASSERT_TRUE(waitUntil([&] { return shows("systemPicture"); })) << "the welcome has its picture";
    screenshot("system");
    ASSERT_TRUE(window_items::click(window, "systemRow.0"));
    // value(0) gives 0 when no tab was selected, so the expected 1 cannot come from an empty
    // record.
    EXPECT_EQ(navigation.selectedTabs.value(0), 1) << "the welcome leads to the found tab";
    stack->pop(false);

    ASSERT_TRUE(waitUntil([&] { return stack->depth() == 1; }));
    ASSERT_TRUE(window_items::click(window, "chatButton"));
    ASSERT_TRUE(waitUntil([&] { return shows("notFollowedRow"); }));
    screenshot("centre_conversations");
}

} // namespace

namespace {

// A list the server calls empty: on a short screen its line alone, in the middle; on a taller one the picture too.
TEST_F(CentreDisplay, TheEmptyStateIsTheLineAloneOnAShortScreen) {
    signIn("13800000008"); // a viewer without posts, so nobody has praised any
    struct Case {
        QSize screen;
        bool picture;
    };
    for (const Case& test : {Case{{320, 480}, false}, Case{{375, 667}, true}}) {
        SCOPED_TRACE(test.screen.height());
        // Set before open(), so that the screen and its window are built for this size.
        DeviceFacts::sharedInstance().screenSize = test.screen;
        open(new ZRMessageDetailViewController(*client, nullptr, MessageKind::Praises));
        if (HasFatalFailure())
            return;
        stack->setShown(true);
        auto* detail = qobject_cast<ZRMessageDetailViewController*>(stack->top());
        ASSERT_TRUE(waitUntil([&] { return shows("messageEmptyText"); }))
            << detail->list()->pages()->rowCount() << " rows";
        EXPECT_EQ(shows("messageEmptyPicture"), test.picture);
        EXPECT_FALSE(shows("emptyState")) << "the list draws no empty state of its own beside it";
        QQuickItem* line = item("messageEmptyText");
        QQuickItem* area = item("messageEmpty");
        // The middle of the line in the coordinates of the empty area. Without the picture it must
        // lie on the area's own middle, give or take a pixel for rounding; with the picture it
        // must lie lower.
        const double middle = line->mapToItem(area, QPointF(0, line->height() / 2)).y();
        if (test.picture)
            EXPECT_GT(middle, area->height() / 2) << "below the picture";
        else
            EXPECT_NEAR(middle, area->height() / 2, 1);
        // The line leaves 80 of the width free: in an area 320 wide it takes 240.
        EXPECT_EQ(line->width(), area->width() - 80);
        screenshot(QStringLiteral("empty_%1").arg(test.screen.height()));
        // Closes this case's window before its stack, so the next turn of the loop starts from
        // nothing.
        engine.reset();
        stack.reset();
    }
}

} // namespace

namespace {

// The centre's two pages turn by the title's buttons only, so that every drag on them belongs to the list below; the
// comment pages turn by a sideways drag too, and a drag up or down stays the list's.
TEST_F(CentreDisplay, OnlyTheCommentPagesTurnByADragAndADragUpOrDownStaysTheLists) {
    signIn("13800000005");
    UnreadCounters counters(*client, *environment);
    open(new ZRMessageViewController(*client, &counters, {}));
    if (HasFatalFailure())
        return;
    stack->setShown(true);
    ASSERT_TRUE(waitUntil([&] { return shows("messageEntry.4"); }));
    QTest::qWait(400);
    // Moves in twelve small steps 16 ms apart, since a single jump would give the views no path to
    // judge the direction by. For a drag by -220 from x = 300, the first step lands on 282, the
    // sixth on 190 and the last on 80.
    const auto drag = [&](QPoint from, QPoint by) {
        constexpr int kSteps = 12;
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= kSteps; ++step)
            QTest::mouseMove(window, from + by * step / kSteps, 16);
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + by, 16);
        QTest::qWait(600); // a page settles on the wall clock
    };
    auto* centre = qobject_cast<ZRMessageViewController*>(stack->top());
    drag({300, 300}, {-220, 0});
    EXPECT_EQ(centre->index(), 0) << "the centre's pages do not turn by hand";
    // The offset is checked along with the index, because a page pulled part of the way would
    // still report index 0.
    EXPECT_EQ(item("centrePages")->property("contentX").toDouble(), 0);

    stack->push(new ZRLiveAllCommentViewController(*client, &counters, {}), false);
    ASSERT_TRUE(waitUntil([&] { return shows("commentPages"); }));
    QTest::qWait(400);
    auto* comments = qobject_cast<ZRLiveAllCommentViewController*>(stack->top());
    ASSERT_TRUE(comments);
    // 220 up against 40 sideways: the sideways part is there, but must not be enough to turn the
    // page.
    drag({200, 400}, {-40, -220});
    EXPECT_EQ(comments->index(), 0) << "a drag mostly upwards leaves the page";
    EXPECT_EQ(item("commentPages")->property("contentX").toDouble(), 0);
    drag({300, 400}, {-220, 0});
    EXPECT_TRUE(waitUntil([&] { return comments->index() == 1; }))
        << item("commentPages")->property("contentX").toDouble();
}

} // namespace
