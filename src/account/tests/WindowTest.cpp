#include "account/tests/AccountTest.h"
#include "app/AppDelegate.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/navigation/NavigationMotion.h"
#include "ui_kit/prompts/Tips.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

/// The whole application in its window against the real backend, clicked as a new user would.
class Window : public AccountTest {
public:
    ~Window() override { delegate.reset(); }

protected:
    Window() : AccountTest(false) { AnimationClock::animateOnMainThread(); }

    void launch() {
        QString error;
        delegate.emplace(*loadSettingsFolder(writeSettings(), &error), "1.0.0");
        ASSERT_TRUE(delegate->applicationDidFinishLaunching());
        window = delegate->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }

    QQuickItem* item(const QString& name) const { return window_items::find(window, name); }
    bool shows(const QString& name) const { return item(name) != nullptr; }

    void click(const QString& name) {
        if (!waitUntil([&] { return shows(name); })) {
            screenshot("missing-" + name);
            FAIL() << name.toStdString();
        }
        // A navigation takes touches once it has arrived. Positioners lay out on the next frame and screens slide
        // in, so the place is read once it holds still.
        EXPECT_TRUE(waitUntil([&] { return !isNavigationMoving(window->contentItem()); })) << name.toStdString();
        EXPECT_TRUE(window_items::settles(window, name)) << name.toStdString();
        ASSERT_TRUE(window_items::click(window, name)) << name.toStdString();
    }

    void type(const QString& field, const QString& text) {
        click(field);
        // A click under the virtual display does not always move the keyboard focus; the field takes it as a tap
        // on a phone would give it.
        item(field)->forceActiveFocus();
        for (const QChar key : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(key));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(key));
            QCoreApplication::sendEvent(window, &press);
            QCoreApplication::sendEvent(window, &release);
        }
        drainEvents();
    }

    void screenshot(const QString& name) {
        settle();
        EXPECT_TRUE(waitUntil([&] { return window_items::picturesSettled(window); })) << name.toStdString();
        EXPECT_TRUE(saveScreenshot(window->grabWindow(), "account-" + name + ".png"));
    }

    /// Runs pushes, sheets and slides to their end.
    void settle() { animations.run(std::chrono::milliseconds(450)); }

    AnimationClock animations;
    std::optional<AppDelegate> delegate;
    QQuickWindow* window = nullptr;
};

TEST_F(Window, ANewUserRegistersCompletesTheProfileAndFollowsALinkThatCameBefore) {
    QImage wide(480, 320, QImage::Format_RGB32);
    wide.fill(QColor(0x3d, 0x7b, 0xf5));
    QDir().mkpath(QNTFilePath::sharedInstance().photoPath());
    ASSERT_TRUE(wide.save(QNTFilePath::sharedInstance().photoPath() + "/sea.png"));

    launch();
    ASSERT_TRUE(waitUntil([&] { return shows("loginScreen"); }));
    screenshot("login");
    click("thirdLoginTab");
    screenshot("login-strip");
    click("thirdLoginTab");
    ASSERT_TRUE(waitUntil([&] { return item("thirdLoginStrip")->property("settled").toBool(); }));
    // The agreement, a page of the product, opens inside the application.
    click("serviceText");
    ASSERT_TRUE(waitUntil([&] { return shows("webPage"); }));
    EXPECT_TRUE(platform.links.opened().isEmpty());
    screenshot("agreement");
    click("backButton");
    ASSERT_TRUE(waitUntil([&] { return shows("loginScreen") && !shows("webPage"); }));

    // A link that arrives before anybody is signed in waits for the tab bar.
    QSignalSpy opened(&*delegate, &AppDelegate::routeOpened);
    emit SystemEvents::sharedInstance().urlOpened(QUrl("chengyutai://jump?type=3&dataStr=1001"), {});
    drainEvents();
    EXPECT_EQ(opened.count(), 0);

    click("register");
    ASSERT_TRUE(waitUntil([&] { return shows("registerScreen"); }));
    type("phone.field", "13800000007");
    // Once the form has slid in and holds still.
    settle();
    click("areaRow");
    ASSERT_TRUE(waitUntil([&] { return shows("area.1"); }));
    screenshot("areas");
    QTest::keyClick(window, Qt::Key_Escape); // back, as a phone's back does
    ASSERT_TRUE(waitUntil([&] { return !shows("areaCodeScreen"); }));
    click("sendCode");
    type("code.field", smsCode("13800000007"));
    // The tip that the code went out has had its time.
    advance(std::chrono::seconds(2));
    type("password.field", "secret7");
    screenshot("register");
    click("confirm");
    ASSERT_TRUE(waitUntil([&] { return shows("modifyUserInfoScreen"); }));
    EXPECT_FALSE(ZRLiveLoginUser::isLogin());
    // A tap while the screen is still sliding in can miss its row; it is let settle first.
    settle();

    // A photo from the camera goes to the library too; then the library's newest is picked.
    click("avatarRow");
    click("promptButton0");
    ASSERT_TRUE(waitUntil([&] { return shows("capturePreview"); }));
    settle();
    screenshot("camera");
    click("shutter");
    ASSERT_TRUE(waitUntil([&] { return !shows("capturePhoto"); }));
    EXPECT_EQ(QDir(QNTFilePath::sharedInstance().photoPath()).entryList({"*.jpg"}).size(), 1);
    settle();
    click("avatarRow");
    click("promptButton1");
    ASSERT_TRUE(waitUntil([&] { return shows("photo.0"); }));
    screenshot("library");
    click("photo.0");
    ASSERT_TRUE(waitUntil([&] { return !shows("photoLibraryScreen"); }));
    settle(); // the sheet slides away

    click("nicknameRow");
    type("input.field", "Island");
    screenshot("nickname");
    click("inputDone");
    settle();
    click("birthdayRow");
    screenshot("birthday");
    click("pickerDone");
    screenshot("profile");

    click("save");
    ASSERT_TRUE(waitUntil([&] { return delegate->root() == AppDelegate::Root::Tabs; }));
    const auto user = ZRLiveLoginUser::loginUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->nickname, "Island");
    EXPECT_EQ(user->constellation, "摩羯座");
    EXPECT_FALSE(user->icon.isEmpty()) << "the full-size avatar was uploaded too";
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }));
    EXPECT_EQ(opened.first().first().toString(), routeName(route::UserPage{"1001"}));
    screenshot("signed-in");
}

} // namespace

namespace {

TEST_F(Window, EnterInThePasswordFieldSignsIn) {
    launch();
    ASSERT_TRUE(waitUntil([&] { return shows("loginScreen"); }));
    type("loginPhone.field", "13800000006");
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(item("loginPassword.field")->hasActiveFocus()) << "Return moves on to the password";
    type("loginPassword.field", "12345");
    QTest::keyClick(window, Qt::Key_Return);
    for (int i = 0; i < 20; ++i)
        drainEvents();
    EXPECT_TRUE(Tips::sharedInstance().text().isEmpty()) << "too short: nothing is sent";
    // This backend knows nobody: its refusal shows that the sign-in went out.
    type("loginPassword.field", "6");
    QTest::keyClick(window, Qt::Key_Enter);
    ASSERT_TRUE(waitUntil([&] { return !Tips::sharedInstance().text().isEmpty(); }));
    EXPECT_EQ(item("loginPassword.field")->property("text").toString(), "123456");
}

} // namespace
