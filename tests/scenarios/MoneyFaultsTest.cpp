#include "api/ZRLiveLoginUser.h"
#include "backend/api/Wallet.h"
#include "backend/store/Database.h"
#include "tests/support/ApiAnswers.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/RtmpRelay.h"
#include "tests/support/Waiting.h"
#include "wallet/topup/PurchaseObserver.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

constexpr int kRounds = 100;
constexpr auto kProduct = "chengyutai.coins.60";

/// Purchases and exchanges against the real backend while one side is killed at random points: afterwards every
/// member's balances equal what the backend's records say, no order is credited twice and none that was paid is
/// left uncredited.
///
/// The backend is killed as a process (SIGKILL). The application's side is the client of the application itself
/// (its HTTP client, the store with its queue file, the purchase observer); killing it drops every object of the
/// run with its requests in flight, unfinished, and the next run starts from what the queue file holds.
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
        ASSERT_TRUE(backend.start());
        startApplication();
        // The anchor's income, from a viewer's gifts, to exchange.
        ASSERT_TRUE(signInThroughApi(*client, "13800000001"));
        memberid = ZRLiveLoginUser::loginUser()->memberid;
        ASSERT_TRUE(signInThroughApi(*client, "13800000005"));
        const QString viewer = ZRLiveLoginUser::loginUser()->memberid;
        ASSERT_TRUE(answer<GiftPurchaseReply>([&](const auto& callbacks) {
            client->buyGift_toAnchorWithParamas(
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
        ASSERT_TRUE(backend.start());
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
            const int pick = random->bounded(buying ? 8 : 5);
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
        ASSERT_TRUE(backend.isRunning() || backend.start());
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

TEST_F(MoneyFaults, BalancesEqualTheRecordsWhenTheApplicationIsKilledMidway) {
    run([&] { killApplication(); });
    drain();
    EXPECT_GT(kills, 20);
    EXPECT_EQ(audit(), QStringList());
    EXPECT_GT(paidOrders(), kRounds / 2);
}

} // namespace
