#include "api/ZRLiveLoginUser.h"
#include "backend/api/Wallet.h"
#include "backend/store/Database.h"
#include "tests/support/ApiAnswers.h"
#include "tests/support/AppProcess.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/RtmpRelay.h"
#include "tests/support/Waiting.h"
#include "wallet/topup/PurchaseObserver.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>

#include <iostream>

using namespace std::chrono_literals;

namespace {

constexpr int kRounds = 100;
constexpr int kMostKills = 30;
/// A first start makes the demo's media, which takes a while on a busy machine.
constexpr std::chrono::seconds kBackendStart{90};
constexpr auto kProduct = "chengyutai.coins.60";

/// Purchases and exchanges against the real backend while one side is killed at random points: afterwards every
/// member's balances equal what the backend's records say, no order is credited twice and none that was paid is
/// left uncredited.
///
/// The backend is killed as a process (SIGKILL) while the test's own client of the application (its HTTP client,
/// the store with its queue file, the purchase observer) buys and exchanges; `MoneyFaultsInTheWindow` below kills
/// the application program itself.
class MoneyFaults : public PlatformTest {
public:
    ~MoneyFaults() override {
        stopApplication();
        backend.stop();
    }

protected:
    MoneyFaults() : PlatformTest(Clock::Mode::RealTime), backend(folder.filePath("backend")) {
        QStringList ports;
        for (const char* option : {"--api-port", "--room-port", "--rtmp-port", "--hls-port", "--flv-port"})
            ports << option << QString::number(freeTcpPort());
        backend.addArguments(ports);
    }

    void SetUp() override {
        ASSERT_TRUE(backend.start(kBackendStart));
        startApplication();
        // The anchor's income, from a viewer's gifts, to exchange.
        ASSERT_TRUE(signInThroughApi(*client, "13800000001"));
        memberid = ZRLiveLoginUser::loginUser()->memberid;
        ASSERT_TRUE(signInThroughApi(*client, "13800000005"));
        const QString viewer = ZRLiveLoginUser::loginUser()->memberid;
        ASSERT_TRUE(answer<GiftPurchaseReply>([&](const auto& callbacks) {
            client->buyGift_toAnchorWithParams(
                {{"toid", memberid}, {"giftid", "2"}, {"fromid", viewer}, {"amount", "1500"}, {"devicetype", "0"}},
                callbacks);
        }));
        ASSERT_TRUE(signInThroughApi(*client, "13800000001"));
    }

    void startApplication() {
        environment.emplace(SettingsByMode{{BuildMode::Release, serverSettingsOf(backend)}}, "1.0.0");
        client.emplace(*environment, folder.filePath("cache/api"));
        client->setPublicConfig();
        platform.store.setCheckout(PurchaseObserver::checkoutAt(*client, &platform.store));
        observer.emplace(*client, platform.store);
    }

    /// As a kill: nothing of this run finishes what it started.
    void stopApplication() {
        observer.reset();
        client.reset();
        environment.reset();
    }

    void killApplication() {
        stopApplication();
        platform.store.reload();
        startApplication();
    }

    void killBackend() {
        backend.kill();
        ASSERT_TRUE(backend.start(kBackendStart));
    }

    /// Where a round may be cut: at a random moment, or at one of the steps where money is in flight.
    enum class Cut { None, AnyMoment, AfterOrder, WhenPaid, DuringUpload };

    /// One purchase as the top-up screen makes it: an order, then the store's payment, confirmed at once.
    void purchase(Cut cut) {
        std::optional<QString> orderid;
        bool failed = false;
        client->getApplePay(memberid, kProduct,
                            {.context = &*client,
                             .success = [&](const QString& id) { orderid = id; },
                             .failure = [&](const ApiError&) { failed = true; }});
        if (!waitUntil([&] { return orderid || failed || cut_; }, 3s) || !orderid)
            return;
        if (cut == Cut::AfterOrder)
            return kill_();
        QMetaObject::Connection paid;
        if (cut == Cut::WhenPaid || cut == Cut::DuringUpload)
            paid = QObject::connect(&platform.store, &Store::transactionsUpdated, &platform.store,
                                    [this, cut](const QList<Store::Transaction>& transactions) {
                                        if (transactions.first().state != Store::State::Purchased)
                                            return;
                                        if (cut == Cut::WhenPaid)
                                            kill_();
                                        else
                                            QTimer::singleShot(0, &platform.store, [this] { kill_(); });
                                    });
        platform.store.addPayment({kProduct, *orderid});
        platform.store.confirm();
        (void)waitUntil([&] { return platform.store.transactions().isEmpty() || cut_; }, 500ms);
        QObject::disconnect(paid);
    }

    void exchange() {
        bool done = false;
        client->getExchangeGoldcoin(memberid, 1, "127.0.0.1",
                                    {.context = &*client,
                                     .success = [&](const ExchangeReply&) { done = true; },
                                     .failure = [&](const ApiError&) { done = true; }});
        (void)waitUntil([&] { return done || cut_; }, 3s);
    }

    /// The rounds, each with a chance of the kill at a random point while it runs.
    void run(const std::function<void()>& kill) {
        // Once a round: the run that starts after a kill may well pass the same point again.
        kill_ = [this, kill] {
            if (cut_)
                return;
            cut_ = true;
            ++kills;
            kill();
        };
        auto* random = QRandomGenerator::global();
        for (int round = 0; round < 2 * kRounds; ++round) {
            cut_ = false;
            const bool buying = round % 2 == 0;
            // About a third of the purchases and a fifth of the exchanges are cut, up to a bound that keeps the
            // run's restarts within its time.
            const int pick = kills < kMostKills ? random->bounded(buying ? 12 : 5) : 99;
            const Cut cut = pick >= 4 ? Cut::None : static_cast<Cut>(buying ? pick + 1 : (pick == 0 ? 1 : 0));
            QTimer moment;
            moment.setSingleShot(true);
            QObject::connect(&moment, &QTimer::timeout, [this] { kill_(); });
            if (cut == Cut::AnyMoment)
                moment.start(random->bounded(static_cast<int>(roundTime.count()) + 1));
            QElapsedTimer took;
            took.start();
            if (buying)
                purchase(cut);
            else
                exchange();
            if (cut == Cut::None && took.elapsed() < 1000)
                roundTime = std::chrono::milliseconds((roundTime.count() * 7 + took.elapsed()) / 8);
            moment.stop();
            ++rounds;
        }
    }

    /// Every paid purchase is uploaded, as the next runs of the application do.
    void drain() {
        ASSERT_TRUE(backend.isRunning() || backend.start(kBackendStart));
        killApplication();
        ASSERT_TRUE(waitUntil([&] { return platform.store.transactions().isEmpty(); }, 60s))
            << platform.store.transactions().size() << " transactions are left";
    }

    QStringList audit() {
        backend.stop();
        backend::Database store(folder.filePath("backend/wallet.sqlite"));
        return backend::Wallet::audit(store, true);
    }

    qint64 paidOrders() {
        backend::Database store(folder.filePath("backend/wallet.sqlite"));
        return store.number("SELECT count(*) FROM orders WHERE paid = 1");
    }

    BackendProcess backend;
    ZRLiveNotificationCenter centre;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> client;
    std::optional<PurchaseObserver> observer;
    QString memberid;
    int rounds = 0;
    int kills = 0;
    bool cut_ = false;
    std::function<void()> kill_;
    /// What a round without a kill takes, smoothed.
    std::chrono::milliseconds roundTime{20};
};

TEST_F(MoneyFaults, BalancesEqualTheRecordsWhenTheBackendIsKilledMidway) {
    run([&] { killBackend(); });
    drain();
    EXPECT_GT(kills, 20);
    EXPECT_EQ(audit(), QStringList());
    EXPECT_GT(paidOrders(), kRounds / 2) << "most purchases went through";
}

/// The application program, signed in as the anchor, buys coins on the top-up screen and exchanges diamonds on the
/// exchange screen as a user does, and is killed (SIGKILL) at random moments of either; each time it is started
/// again, signed in still, and its store's queue carries the payments it had not uploaded yet.
class MoneyFaultsInTheWindow : public MoneyFaults {
protected:
    static constexpr int kBlock = 10;
    static constexpr int kMostRestarts = 20;

    void SetUp() override {
        MoneyFaults::SetUp();
        if (HasFatalFailure())
            return;
        stopApplication(); // the test's own client is not needed any more
        app.emplace(folder.filePath("app"), backend.settingsFile());
        ASSERT_TRUE(app->start()) << app->error().toStdString();
        ASSERT_TRUE(app->waitFor("loginScreen"));
        ASSERT_TRUE(app->type("loginPhone.field", "13800000001"));
        ASSERT_TRUE(app->type("loginPassword.field", "123456"));
        ASSERT_TRUE(app->click("loginButton"));
        ASSERT_TRUE(app->waitFor("tabBar")) << app->log().right(2000).toStdString();
    }

    void TearDown() override {
        if (!app)
            return;
        const QStringList warnings = app->qmlWarnings();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        if (HasFailure())
            std::cout << app->log().right(3000).toStdString() << "\n" << app->diagnosis().toStdString();
    }

    /// The me tab's row, from wherever the program stands, then the screen's own button when given.
    bool open(const QString& row, const QString& screen, const QString& button = {}) {
        if (app->has(screen))
            return true;
        for (int back = 0; back < 4 && app->has("backButton"); ++back) {
            (void)app->click("backButton");
            (void)waitUntil([&] { return !app->has("backButton"); }, 1s);
        }
        // Taps that land while a screen still slides in are not taken: each is made until its screen shows.
        return app->clickFor("tab.3", row, 10s) &&
               (button.isEmpty() ? app->clickFor(row, screen, 10s)
                                 : app->clickFor(row, button, 10s) && app->clickFor(button, screen, 10s));
    }

    bool buy() {
        if (!open("mineRow.11", "rechargeScreen") || !app->clickFor("product.0", "storeConfirm", 10s))
            return false;
        // Counted before the tap: a kill may cut the answer to a tap that the program has already taken.
        ++confirmed;
        if (!app->click("storeConfirm"))
            return false;
        return waitUntil([&] { return !app->has("purchaseOverlay") && !app->has("storeSheet"); }, 10s);
    }

    bool exchange() {
        if (!open("mineRow.10", "exchangeScreen", "exchangeButton") ||
            !app->clickFor("exchangeItem.0", "confirmOk", 10s) || !app->click("confirmOk") ||
            !app->waitFor("resultPanel", 10s))
            return false;
        return app->click(app->has("resultDone") ? "resultDone" : "resultCancel") &&
               waitUntil([&] { return !app->has("resultPanel"); }, 5s);
    }

    /// Killed, it comes back signed in: on the tab bar, never on the sign-in screen.
    void restart() {
        ASSERT_TRUE(app->start()) << app->error().toStdString();
        ASSERT_TRUE(waitUntil([&] { return app->has("tabBar") || app->has("loginScreen"); }, 30s));
        ASSERT_FALSE(app->has("loginScreen")) << "signed out by a kill";
    }

    /// Rounds in blocks of one kind, each round with a chance of the kill at a random moment of it.
    void runInTheWindow() {
        auto* random = QRandomGenerator::global();
        std::chrono::milliseconds roundTime{1500};
        for (int round = 0; round < 2 * kRounds; ++round) {
            const bool buying = (round / kBlock) % 2 == 0;
            const bool cut = restarts < kMostRestarts && random->bounded(buying ? 3 : 5) == 0;
            QTimer moment;
            moment.setSingleShot(true);
            QObject::connect(&moment, &QTimer::timeout, [this] { app->kill(); });
            if (cut)
                moment.start(random->bounded(static_cast<int>(roundTime.count()) + 1));
            QElapsedTimer took;
            took.start();
            const bool done = buying ? buy() : exchange();
            moment.stop();
            if (!app->isRunning()) {
                ++restarts;
                ASSERT_NO_FATAL_FAILURE(restart());
            } else {
                ASSERT_TRUE(done) << (buying ? "a purchase" : "an exchange") << " stalled in round " << round << ": "
                                  << app->names("").join(' ').toStdString();
                roundTime = std::chrono::milliseconds((roundTime.count() * 7 + took.elapsed()) / 8);
            }
        }
    }

    std::optional<AppProcess> app;
    int restarts = 0;
    int confirmed = 0;
};

TEST_F(MoneyFaultsInTheWindow, BalancesEqualTheRecordsWhenTheApplicationIsKilledMidway) {
    ASSERT_NO_FATAL_FAILURE(runInTheWindow());
    if (!app->isRunning()) {
        ASSERT_NO_FATAL_FAILURE(restart());
    }
    ASSERT_TRUE(waitUntil([&] { return app->queuedPayments() == 0; }, 60s))
        << "payments are left in the program's queue";
    EXPECT_GT(restarts, 10);
    EXPECT_FALSE(app->has("loginScreen"));
    app->stop();
    EXPECT_EQ(audit(), QStringList());
    EXPECT_GT(paidOrders(), kRounds / 2) << "most purchases went through";
    EXPECT_LE(paidOrders(), confirmed) << "no order is paid that was not confirmed";
    std::cout << restarts << " kills of the program, " << confirmed << " purchases confirmed, " << paidOrders()
              << " paid and credited once\n";
}

} // namespace
