/*
 * Drives the member search, the found page and a post's detail page in a QML window, with key
 * presses, clicks and committed text, and saves pictures of them. A test creates a screen and
 * hands it to open(), which signs in, makes the screen the base of a navigation stack and loads
 * the window on top. Items are then looked up by name, and waits cover the time the backend and
 * the views need. The models behind the screen are read where the expected text depends on the
 * data.
 */
#include "home/ZRDetailViewController.h"
#include "home/ZRLiveFoundViewController.h"
#include "home/ZRUserSearchViewController.h"
#include "platform/ThreadReaper.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/KitWindow.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/navigation/NavigationMotion.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

using namespace std::chrono_literals;

namespace {

/// The member search in a real window against the real backend, typed into and photographed.
class SearchScreens : public BackendFixture {
public:
    // Animations are put on the main thread before open() creates the window, so the clock in
    // animations can drive them.
    SearchScreens() : kit(folder.path() + "/images") { AnimationClock::animateOnMainThread(); }

    ~SearchScreens() override {
        // The QML engine goes first, while the stack and the services it shows are still alive.
        // Joining the threads comes after it, so work that the views left behind has ended before
        // the rest is torn down.
        engine.reset();
        ThreadReaper::shared().joinAll();
    }

protected:
    // The stack must be the navigator's base before the QML loads. A failed ASSERT here leaves
    // this helper but not the test, which is why callers check HasFatalFailure() before touching
    // window.
    void open(CKBaseViewController* screen) {
        signIn("13800000005");
        base = std::make_unique<NavigationStack>(screen);
        kit.navigator.setBase(base.get());
        window = loadKitWindow(engine.emplace(), SCREENS_FOLDER "/Screens.qml");
        ASSERT_TRUE(window);
    }

    // Null when no such item is found, so tests wait with shows() before they use the pointer.
    QQuickItem* item(const QString& name) const { return window_items::find(window, name); }
    bool shows(const QString& name) const { return item(name) != nullptr; }

    /// Whether a visible text item reads exactly that.
    bool showsText(const QString& text, QQuickItem* below = nullptr) const {
        below = below ? below : window->contentItem();
        // An invisible item ends the search of its whole branch, so text in a hidden panel does
        // not count.
        if (!below->isVisible())
            return false;
        // An item without a text property yields an empty string here and so cannot match the
        // non-empty texts asked for.
        if (below->property("text").toString() == text)
            return true;
        const QList<QQuickItem*> children = below->childItems();
        return std::any_of(children.begin(), children.end(), [&](QQuickItem* child) { return showsText(text, child); });
    }

    // Commits the text as an input method would, since Chinese characters have no keys to click.
    // It goes to the item with focus and replaces what is selected there.
    void type(const QString& text) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        ASSERT_TRUE(window->activeFocusItem());
        QCoreApplication::sendEvent(window->activeFocusItem(), &commit);
        drainEvents();
    }

    void screenshot(const QString& name) {
        // The views' motion runs to its end, then the pictures on show finish loading.
        animations.run(std::chrono::milliseconds(500));
        // Not fatal: if a picture never settles the test fails, but the screenshot is still saved
        // and shows what was missing.
        EXPECT_TRUE(waitUntil([&] { return window_items::picturesSettled(window); })) << name.toStdString();
        EXPECT_TRUE(saveScreenshot(window->grabWindow(), "home_" + name + ".png"));
    }

    AnimationClock animations;
    ui_kit::Services kit;
    std::unique_ptr<NavigationStack> base;
    std::optional<QQmlApplicationEngine> engine;
    // Null until open() has loaded the QML; nothing here deletes it.
    QQuickWindow* window = nullptr;
};

TEST_F(SearchScreens, TheSearchScreenSuggestsMembersThenSearchesAndCountsWhatItFound) {
    auto* screen = new ZRUserSearchViewController(*client);
    open(screen);
    if (HasFatalFailure())
        return;
    // The bar is active from the start: the suggestions under their heading, each with its counts.
    ASSERT_TRUE(waitUntil([&] { return shows("interested.0"); }, 10s));
    EXPECT_TRUE(showsText("你可能感兴趣的用户"));
    EXPECT_TRUE(item("searchField")->hasActiveFocus());
    EXPECT_EQ(item("searchField")->property("placeholderText").toString(), "请输入要搜索的用户昵称或id");
    // Read from the model rather than written out, as the numbers belong to the backend's data;
    // just the wording around them is fixed.
    const QString counts = screen->search()->interested()->getDataAt(0).toMap().value("counts").toString();
    EXPECT_TRUE(counts.contains("粉丝  ") && counts.endsWith("赞")) << counts.toStdString();
    screenshot("search_suggestions");

    type("澄屿");
    ASSERT_TRUE(waitUntil([&] { return shows("hint.0"); }));
    screenshot("search_hints");
    // Return: the searching panel until the members come, then their count over them.
    QTest::keyClick(window, Qt::Key_Return);
    // Either is right: a quick answer may already have replaced the panel by the time the key
    // press returns.
    EXPECT_TRUE(shows("searchingPanel") || shows("memberRow.0"));
    ASSERT_TRUE(waitUntil([&] { return shows("memberRow.0"); }));
    // The heading is compared with the model's own total, so the test holds however many members
    // match.
    const int total = screen->results()->total();
    EXPECT_GT(total, 0);
    EXPECT_TRUE(showsText(QStringLiteral("搜索到%1个用户").arg(total)));
    screenshot("search_results");

    // Nobody by that name: the empty text over the list.
    item("searchField")->forceActiveFocus();
    // Selecting everything makes the next committed text replace the old name instead of being
    // added to it.
    QTest::keySequence(window, QKeySequence::SelectAll);
    type("没有这个人zzz");
    QTest::keyClick(window, Qt::Key_Return);
    // The wait asks for the panel to be gone too, so the empty text is checked after the search
    // has ended. The heading stays and counts 0.
    ASSERT_TRUE(waitUntil([&] { return shows("emptyState") && !shows("searchingPanel"); }));
    EXPECT_TRUE(showsText("未搜索到相关用户"));
    EXPECT_TRUE(showsText("搜索到0个用户"));
}

TEST_F(SearchScreens, TheFoundTabSearchesInItsBarAndCancelBringsTheGridBack) {
    auto* found = new ZRLiveFoundViewController(*client);
    open(found);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([&] { return shows("foundLive.0") && shows("recommendTopic"); }, 10s));
    EXPECT_FALSE(shows("searchCancel"));
    // The clicks below go to places on the screen, so the window must be exposed and the page must
    // have stopped sliding, or a click could miss its item.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(waitUntil([&] { return !isNavigationMoving(window->contentItem()); }));
    ASSERT_TRUE(window_items::click(window, "foundSearch"));
    ASSERT_TRUE(waitUntil([&] { return shows("interested.0") && shows("searchCancel"); }));
    EXPECT_FALSE(shows("foundGrid"));
    type("澄屿");
    ASSERT_TRUE(waitUntil([&] { return shows("hint.0"); }));
    // Picking a hint starts the search by itself; no Return key is needed.
    ASSERT_TRUE(window_items::click(window, "hint.0"));
    ASSERT_TRUE(waitUntil([&] { return shows("memberRow.0"); }));
    screenshot("found_results");
    ASSERT_TRUE(window_items::click(window, "searchCancel"));
    ASSERT_TRUE(waitUntil([&] { return shows("foundGrid"); }));
    // Cancel must also empty the field, not merely bring the grid back.
    EXPECT_TRUE(found->userSearch()->searchView()->text().isEmpty());
    EXPECT_FALSE(shows("searchCancel"));
}

// A post without comments: the picture for an empty list lies under the post, not over it.
TEST_F(SearchScreens, APostWithoutCommentsShowsItsEmptyPictureUnderThePost) {
    // Needed before open(), which signs in itself, because the photo is looked up first.
    signIn("13800000005");
    QString photo;
    QObject owner;
    client->call(ApiRequest{.path = "/live/api/get_rank_pictures"},
                 Callbacks<QString>{.context = &owner, .success = [&](const QString& scid) { photo = scid; }},
                 [](const Envelope& envelope) {
                     // Picks the first post whose comment count is 0. The last return names its
                     // type because both returns of the lambda must agree on optional<QString>.
                     const JsonView posts = envelope.data["list"];
                     for (qsizetype i = 0; i < posts.size(); ++i)
                         if (posts[i]["comment_count"].integer() == 0)
                             return std::optional(posts[i]["scid"].text());
                     return std::optional<QString>();
                 });
    ASSERT_TRUE(waitUntil([&] { return !photo.isEmpty(); })) << "the demo has a photo nobody has commented on";
    open(new ZRDetailViewController(*client, photo));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([&] { return shows("emptyState") && shows("feedCardPicture"); }, 10s));
    QQuickItem* list = item("commentList");
    // Scene coordinates make items with different parents comparable.
    const auto area = [](QQuickItem* of) { return of->mapRectToScene(QRectF(0, 0, of->width(), of->height())); };
    // Scrolled to its end, the list shows the picture whole, below the post.
    EXPECT_TRUE(waitUntil([&] {
        // The end of a list is originY + contentHeight - height: with -100, 1200 and 800 that is
        // 300. It is set again on each try, since a ListView estimates its content height and
        // corrects it as items are created.
        list->setProperty("contentY", list->property("contentHeight").toDouble() - list->height() +
                                          list->property("originY").toDouble());
        return area(item("emptyState")).bottom() <= area(list).bottom();
    })) << "the picture can be scrolled into view";
    auto* card = list->property("headerItem").value<QQuickItem*>();
    ASSERT_TRUE(card);
    // Touching edges are allowed; an overlap is not.
    EXPECT_GE(area(item("emptyState")).top(), area(card).bottom());
    screenshot("post_without_comments");
}

} // namespace
