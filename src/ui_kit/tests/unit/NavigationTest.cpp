#include "tests/support/Waiting.h"
#include "ui_kit/navigation/Navigator.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// A screen that writes each appearance step into a shared log, as "name+" (will appear), "name*" (did appear),
/// "name-" (will disappear) and "name." (did disappear).
class LoggedScreen : public CKBaseViewController {
public:
    LoggedScreen(const QString& name, QStringList& log) : CKBaseViewController(QUrl("qrc:/none.qml")), log_(log) {
        setTitle(name);
    }

protected:
    void viewWillAppear() override { log_ << title() + '+'; }
    void viewDidAppear() override { log_ << title() + '*'; }
    void viewWillDisappear() override { log_ << title() + '-'; }
    void viewDidDisappear() override { log_ << title() + '.'; }

private:
    QStringList& log_;
};

class NavigationTest : public testing::Test {
protected:
    LoggedScreen* screen(const QString& name) { return new LoggedScreen(name, log); }
    QStringList takeLog() { return std::exchange(log, {}); }

    QStringList log;
    Navigator navigator;
};

TEST_F(NavigationTest, PushAndPopTellTheScreensInOrderAndReleaseThePopped) {
    NavigationStack stack(screen("root"));
    navigator.setBase(&stack);
    EXPECT_THAT(takeLog(), ElementsAre("root+", "root*"));

    LoggedScreen* detail = screen("detail");
    stack.push(detail);
    EXPECT_THAT(takeLog(), ElementsAre("root-", "detail+", "root.", "detail*"));
    EXPECT_EQ(stack.top(), detail);
    EXPECT_TRUE(detail->showsBackButton());
    EXPECT_FALSE(stack.root()->showsBackButton());

    const QPointer<CKBaseViewController> gone = detail;
    EXPECT_TRUE(stack.pop());
    EXPECT_THAT(takeLog(), ElementsAre("detail-", "root+", "detail.", "root*"));
    drainEvents();
    EXPECT_TRUE(gone.isNull());
    EXPECT_FALSE(stack.pop()); // the root stays
    EXPECT_THAT(takeLog(), IsEmpty());
}

TEST_F(NavigationTest, AStackThatIsNotShownKeepsItsScreensQuiet) {
    NavigationStack shown(screen("a"));
    NavigationStack hidden(screen("b"));
    navigator.setBase(&shown);
    takeLog();

    hidden.push(screen("b2"));
    hidden.popToRoot();
    EXPECT_THAT(takeLog(), IsEmpty());

    navigator.setBase(&hidden); // as a tab switch does
    EXPECT_THAT(takeLog(), ElementsAre("a-", "a.", "b+", "b*"));
}

TEST_F(NavigationTest, AMirroredStackFinishesItsTransitionWhenTheViewSaysSo) {
    NavigationStack stack(screen("root"));
    navigator.setBase(&stack);
    stack.setMirrored(true);
    takeLog();

    LoggedScreen* detail = screen("detail");
    stack.push(detail);
    EXPECT_THAT(takeLog(), ElementsAre("root-", "detail+"));
    EXPECT_EQ(detail->appearance(), CKBaseViewController::Appearance::Appearing);

    // A second change while the first is under way completes the first before it begins.
    stack.pop();
    EXPECT_THAT(takeLog(), ElementsAre("root.", "detail*", "detail-", "root+"));
    stack.transitionFinished();
    EXPECT_THAT(takeLog(), ElementsAre("detail.", "root*"));

    stack.push(screen("unanimated"), false);
    EXPECT_THAT(takeLog(), ElementsAre("root-", "unanimated+", "root.", "unanimated*"));
}

TEST_F(NavigationTest, PresentingCoversTheBaseAndDismissingUncoversIt) {
    NavigationStack base(screen("tab"));
    navigator.setBase(&base);
    takeLog();

    LoggedScreen* sheet = screen("sheet");
    NavigationStack* presented = navigator.present(sheet);
    EXPECT_THAT(takeLog(), ElementsAre("tab-", "tab.", "sheet+", "sheet*"));
    EXPECT_EQ(navigator.topStack(), presented);
    EXPECT_TRUE(sheet->showsBackButton()); // the root of a presented stack can close it

    // dismiss() pops a screen that has one below it, and closes the presentation from its root.
    LoggedScreen* step = screen("step");
    presented->push(step);
    takeLog();
    step->dismiss();
    EXPECT_THAT(takeLog(), ElementsAre("step-", "sheet+", "step.", "sheet*"));
    sheet->dismiss();
    EXPECT_THAT(takeLog(), ElementsAre("sheet-", "sheet.", "tab+", "tab*"));
    EXPECT_THAT(navigator.presented(), IsEmpty());
    EXPECT_EQ(navigator.topStack(), &base);
}

TEST_F(NavigationTest, DismissingAPresentationClosesThoseAboveItAndBackGoesWhereTheButtonWould) {
    NavigationStack base(screen("tab"));
    navigator.setBase(&base);
    EXPECT_FALSE(navigator.back()); // nowhere to go from a tab's root

    NavigationStack* first = navigator.present(screen("first"));
    navigator.present(screen("second"));
    takeLog();
    navigator.dismiss(first);
    EXPECT_THAT(takeLog(), ElementsAre("second-", "second.", "tab+", "tab*"));

    navigator.present(screen("third"));
    takeLog();
    EXPECT_TRUE(navigator.back());
    EXPECT_THAT(takeLog(), ElementsAre("third-", "third.", "tab+", "tab*"));
    drainEvents();
}

TEST_F(NavigationTest, ReplacingTheScreensKeepsThoseNamedAndReleasesTheRest) {
    NavigationStack stack(screen("a"));
    navigator.setBase(&stack);
    CKBaseViewController* a = stack.root();
    const QPointer<CKBaseViewController> b = screen("b");
    stack.push(b);
    takeLog();

    CKBaseViewController* c = screen("c");
    stack.setControllers({a, c, a});
    EXPECT_THAT(stack.controllers(), ElementsAre(a, c));
    EXPECT_THAT(takeLog(), ElementsAre("b-", "c+", "b.", "c*"));
    drainEvents();
    EXPECT_TRUE(b.isNull());

    // A screen that belongs to another stack stays there.
    NavigationStack other(screen("other"));
    other.push(screen("elsewhere"));
    stack.push(other.top());
    EXPECT_EQ(stack.depth(), 2);
}

} // namespace
