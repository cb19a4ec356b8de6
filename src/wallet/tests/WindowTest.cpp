/*
 * Runs the application's delegate and window against a backend process and goes through the
 * wallet's screens by the names of their items. launch prepares it: it starts the backend, writes
 * and loads a settings file, starts the application and signs a member in. After that the tests
 * alternate between clicking an item and waiting for the next one to show, since answers from the
 * backend arrive in their own time. The window, the tab bar and the animation clock are shared by
 * the helpers, so none of them works before launch has succeeded.
 */
#include "app/AppDelegate.h"
#include "backend/api/Wallet.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/navigation/NavigationMotion.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "wallet/income/ZRExchangeCoinViewController.h"
#include "wallet/tests/WalletTest.h"
#include "wallet/topup/PayViewController.h"
#include "wallet/withdrawal/DrawScreens.h"

#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

namespace {

/// The whole application in its window against the real backend, signed in as a demo anchor, clicked through the
/// wallet as its user would.
class WalletWindow : public PlatformTest {
public:
    ~WalletWindow() override {
        // The application is destroyed first, so it does not lose its backend while it still runs.
        delegate.reset();
        backend.stop();
    }

protected:
    WalletWindow() : PlatformTest(Clock::Mode::RealTime), backend(folder.filePath("backend")) {
        AnimationClock::animateOnMainThread();
    }

    // The checks in here end launch alone. A test has to wrap the call in ASSERT_NO_FATAL_FAILURE,
    // or it would go on with a null window or without a tab bar.
    void launch(const QString& mobile) {
        ASSERT_TRUE(backend.start(kBackendStart));
        QDir().mkpath(folder.filePath("settings"));
        QFile file(folder.filePath("settings/release.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The backend's own settings come first and the sections for the outside services and the
        // order key are appended. The key's path is made from the same folder the backend was
        // given.
        file.write(backend.settingsFile() + "[outside]\nweibokey=123456789\nwechatid=wx0123456789abcdef\n" +
                   "wechatsecret=" + QByteArray(32, 'd') + "\nwechatpayid=wxfedcba9876543210\nwechatpaysecret=" +
                   QByteArray(32, 'e') + "\nqqid=1234567890\n[payments]\nalipaykey=" +
                   backend::Wallet::orderKeyIn(folder.filePath("backend")).toUtf8() + "\n");
        // Closing writes out what QFile still buffers; the settings are read back from disk just
        // below.
        file.close();
        QString error;
        const auto settings = loadSettingsFolder(folder.filePath("settings"), &error);
        ASSERT_TRUE(settings) << error.toStdString();
        ZRUserDefaultTool::setKeyOn("kRemoveLoginWhenFirst110", true);
        delegate.emplace(*settings, "1.0.0");
        ASSERT_TRUE(delegate->applicationDidFinishLaunching());
        window = delegate->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The member is signed in through the API and not on the sign-in screen, so the change is
        // announced by hand with the signal below. The tab bar is the sign that the application
        // has moved on to its main screens.
        ASSERT_TRUE(signInThroughApi(ZRLiveHttpClient::sharedInstance(), mobile));
        emit ZRLiveNotificationCenter::sharedInstance().userInfoDidChange();
        ASSERT_TRUE(waitUntil([&] { return delegate->tabBar() != nullptr; }, std::chrono::seconds(20)));
    }

    QQuickItem* item(const QString& name) const { return window_items::find(window, name); }
    bool shows(const QString& name) const { return item(name) != nullptr; }

    void click(const QString& name) {
        // The item alone is not enough: while a navigation still moves, its place in the window
        // may change between finding it and clicking it.
        ASSERT_TRUE(waitUntil([&] { return shows(name) && !isNavigationMoving(window->contentItem()); }))
            << name.toStdString();
        // Screens and sheets slide in: the place is read once it holds still.
        EXPECT_TRUE(window_items::settles(window, name)) << name.toStdString();
        ASSERT_TRUE(window_items::click(window, name)) << name.toStdString();
    }

    void screenshot(const QString& name) {
        // Motion is run to its end first, then the pictures are awaited, and the window is grabbed
        // last; otherwise the image could show a half-finished slide or a gap.
        settle();
        EXPECT_TRUE(waitUntil([&] { return window_items::picturesSettled(window); })) << name.toStdString();
        EXPECT_TRUE(saveScreenshot(window->grabWindow(), "wallet-" + name + ".png"));
    }

    /// Runs pushes, sheets and slides to their end.
    void settle() { animations.run(std::chrono::milliseconds(450)); }

    // Looked up anew on each call, so it follows a change of tab. The tab bar must exist, which
    // launch waits for.
    NavigationStack& tab() { return *delegate->tabBar()->stack(delegate->tabBar()->currentTab()); }

    AnimationClock animations;
    BackendProcess backend;
    std::optional<AppDelegate> delegate;
    QQuickWindow* window = nullptr;
};

// The steps build on each other through the member's state at the backend: the consent given early
// on is what later makes the cash section appear and gives the draw button another target. Steps
// cannot be moved or left out on their own.
TEST_F(WalletWindow, TheWalletsScreensAreClickedThroughFromTheIncomePage) {
    ASSERT_NO_FATAL_FAILURE(launch("13800000001"));
    delegate->open(route::Income{});
    ASSERT_TRUE(waitUntil([&] { return shows("incomeScreen") && shows("exchangeButton"); }));
    screenshot("income-closed");

    // WeChat's consent sheet opens the cash account.
    click("drawButton");
    ASSERT_TRUE(waitUntil([&] { return shows("consentSheet"); }));
    screenshot("income-consent");
    click("consentAgree");
    ASSERT_TRUE(waitUntil([&] { return !shows("consentSheet"); }));
    // The binding leads on to the reader of the web site's sign-in code; a step back is the income screen again.
    ASSERT_TRUE(waitUntil([&] { return shows("qrReader"); }, std::chrono::seconds(20)));
    tab().pop(false);
    settle();
    click("exchangeButton");
    ASSERT_TRUE(waitUntil([&] { return shows("exchangeItem.0"); }));
    screenshot("exchange");
    click("exchangeItem.3");
    ASSERT_TRUE(waitUntil([&] { return shows("confirmOk"); }));
    screenshot("exchange-confirm");
    click("confirmOk");
    // A refusal is the expected course here: if no retry button comes up, the wait runs out and
    // the test fails.
    ASSERT_TRUE(waitUntil([&] { return shows("resultRetry"); }));
    screenshot("exchange-refused");
    click("resultCancel");
    // The screen is left after its result panel has gone, not underneath it.
    ASSERT_TRUE(waitUntil([&] { return !shows("resultPanel"); }));
    tab().pop(false);

    // Back on the income page, which reloaded: the account is open.
    ASSERT_TRUE(waitUntil([&] { return shows("cashSection"); }, std::chrono::seconds(15)));
    screenshot("income-open");
    click("incomeRow.0");
    ASSERT_TRUE(waitUntil([&] { return shows("topupEmpty"); }));
    screenshot("records-empty");
    tab().pop(false);
    // The same button as at the start. With the account bound it leads to the choice of
    // withdrawal, no longer to the consent sheet.
    click("drawButton");
    ASSERT_TRUE(waitUntil([&] { return shows("cashModelScreen"); }));
    screenshot("withdrawal-choice");
    click("cashAlipay");
    ASSERT_TRUE(waitUntil([&] { return shows("cashAlipaySubmit"); }));
    screenshot("withdrawal-alipay");
}

/// A quick answer brings the result up while the confirm panel, at the same height, still fades out over it; its
/// button takes the tap all the same.
TEST_F(WalletWindow, AnExchangesResultTakesItsTapWhileTheConfirmPanelStillFadesOut) {
    ASSERT_NO_FATAL_FAILURE(launch("13800000001"));
    delegate->open(route::Income{});
    click("exchangeButton");
    ASSERT_TRUE(waitUntil([&] { return shows("exchangeItem.0"); }));
    settle();
    click("exchangeItem.0");
    // The confirm panel is fully in before its button is tapped, so that the fade seen later is
    // its way out.
    settle();
    // No frames while the exchange goes out and its answer comes back: the two panels then fade together.
    setWaitingTurn({});
    // The guard gives the waits their 16 ms animation step back however the test ends, also when
    // an ASSERT returns early.
    const auto frames =
        qScopeGuard([this] { setWaitingTurn([this] { animations.run(std::chrono::milliseconds(16)); }); });
    click("confirmOk");
    auto* exchange = qobject_cast<ZRExchangeCoinViewController*>(tab().top());
    ASSERT_TRUE(exchange);
    ASSERT_TRUE(waitUntil([&] { return exchange->resultPanel() != nullptr; }, std::chrono::seconds(20)));
    // 100 ms is well short of the 450 ms that settle allows for a motion to end, so both panels
    // should still be there; the next line makes sure of it.
    animations.run(std::chrono::milliseconds(100));
    ASSERT_TRUE(shows("confirmPanel") && shows("resultPanel"));
    // Clicks directly and not through click(), which waits for things to hold still and would let
    // the overlap pass. Either button will do, as the outcome of the exchange is not what is
    // tested.
    EXPECT_TRUE(window_items::click(window, shows("resultDone") ? "resultDone" : "resultCancel"));
    // Shows that the tap reached the result panel and was not taken by the confirm panel fading
    // out over it.
    EXPECT_TRUE(exchange->resultPanel()->isAnswered());
}

TEST_F(WalletWindow, ATopUpAsksOnTheStoresSheetAndTheTestScreensShowTheirSamples) {
    ASSERT_NO_FATAL_FAILURE(launch("13800000005"));
    delegate->open(route::TopUp{});
    // Products are numbered from 0, so this waits for the sixth.
    ASSERT_TRUE(waitUntil([&] { return shows("product.5"); }));
    screenshot("recharge");
    click("product.0");
    ASSERT_TRUE(waitUntil([&] { return shows("storeSheet"); }));
    screenshot("recharge-sheet");
    click("storeCancel");
    ASSERT_TRUE(waitUntil([&] { return !shows("storeSheet") && !shows("purchaseOverlay"); }));

    // The first entry reads its key file from the running application's settings, so the list can
    // be made only after launch.
    const std::pair<CKBaseViewController*, QString> screens[] = {
        {new PayViewController(ZRLiveAppEnvironment::sharedInstance().settings().orderKeyFile), "payScreen"},
        {new ZRPayDrawViewController(), "payDrawScreen"},
        {new ZRDrawSuccessOrFailViewController(true), "drawResultScreen"},
        {new ZRDrawSuccessOrFailViewController(false), "drawResultScreen"},
        {new ZRDrawRecordViewController(), "drawRecord.5"},
        {new ZRDrawRuleViewController(2, "https://m.chengyutai.example/faq"), "drawRuleScreen"},
    };
    int index = 0;
    for (const auto& entry : screens) {
        const QString shown = entry.second;
        tab().push(entry.first, false);
        // Two entries share the name "drawResultScreen". The pop at the end of each round keeps
        // the second from being taken for shown because of the first.
        ASSERT_TRUE(waitUntil([&] { return shows(shown); })) << shown.toStdString();
        screenshot(QStringLiteral("sample-%1").arg(++index));
        // The index was raised just above, so 1 means the first entry, the payment page. Its sheet
        // comes up only if the order could be signed, so the wait below also checks the key file.
        if (index == 1) {
            click("alipayButton");
            ASSERT_TRUE(waitUntil([&] { return shows("consentSheet"); }));
            screenshot("pay-sheet");
            click("consentCancel");
        }
        tab().pop(false);
    }
}

} // namespace
