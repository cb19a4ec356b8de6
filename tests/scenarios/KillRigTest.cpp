#include "api/ZRLiveLoginUser.h"
#include "backend/api/Wallet.h"
#include "backend/store/Database.h"
#include "tests/scenarios/LiveLoop.h"
#include "tests/support/ApiAnswers.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/Waiting.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

#include <sqlite3.h>

#include <array>
#include <iostream>
#include <map>
#include <memory>

using namespace std::chrono_literals;

namespace {

/// The member who earns: he writes, buys coins, exchanges his diamonds and withdraws cash.
const QString kEarnerPhone = "13800000001";
/// The member he writes to, who answers, and whose gifts gave him his diamonds.
const QString kFanPhone = "13800000005";
const QString kFanName = "橘子汽水";

enum class Target { Backend, Relay, EarnerWindow, FanWindow };
enum class Action { Message, Answer, Purchase, Exchange, Withdrawal };
constexpr int kActions = 5;
constexpr std::array<const char*, kActions> kActionNames{"messages", "answers", "purchases", "exchanges",
                                                         "withdrawals"};
constexpr std::array<const char*, 4> kTargetNames{"backend", "relay", "earner's window", "fan's window"};

/// Withdrawals in a run: each asks the backend for an SMS code, and a day allows 2,000 yuan.
constexpr int kMostWithdrawals = 10;
constexpr qint64 kFirstWithdrawalYuan = 100;

/// A message the rig wrote, and whether a kill cut its round before its row showed.
struct Written {
    QString text;
    bool byEarner = true;
    bool shown = false;
};

/// The rows of a chat store file that hold rig texts, by text: read without writing, while the program may run.
struct StoreRows {
    /// Room store: text -> send states of its rows.
    std::map<QString, QList<qint64>> room;
    /// Member store: text -> how many rows.
    std::map<QString, int> member;
};

QList<QList<QVariant>> readRows(const QString& path, const QString& sql) {
    QList<QList<QVariant>> rows;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    if (opened != SQLITE_OK)
        return rows;
    sqlite3_busy_timeout(db.get(), 2000);
    sqlite3_stmt* raw_statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.toUtf8().constData(), -1, &raw_statement, nullptr) != SQLITE_OK)
        return rows;
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw_statement, sqlite3_finalize);
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        QList<QVariant> row;
        for (int column = 0; column < sqlite3_column_count(statement.get()); ++column)
            row << (sqlite3_column_type(statement.get(), column) == SQLITE_INTEGER
                        ? QVariant(qint64(sqlite3_column_int64(statement.get(), column)))
                        : QVariant(QString::fromUtf8(
                              reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column)))));
        rows << row;
    }
    return rows;
}

/// The kills of each target in a run. CI's run is short, and its windows restart sixteen times in all;
/// CHENGYUTAI_KILLS=N makes the long run: N kills of the backend, N of the relay and N of the two windows together.
int killsOf(Target target) {
    bool given = false;
    const int kills = qEnvironmentVariableIntValue("CHENGYUTAI_KILLS", &given);
    const bool window = target == Target::EarnerWindow || target == Target::FanWindow;
    if (given && kills > 0)
        return window ? (kills + 1) / 2 : kills;
    return window ? 8 : 20;
}

/// Kills the backend, its relay or either window at random moments while both members write to each other and the
/// earner buys coins, exchanges diamonds and withdraws cash in his window; each killed part is started again at
/// once. Afterwards nothing is lost (every message shown as sent is in both members' stores, once, and shows after a
/// restart), nothing is paid or delivered twice (balances equal the backend's records, no order credited twice and
/// none paid left uncredited, each withdrawal debited once) and nobody was signed out.
class KillRig : public LiveLoop {
protected:
    KillRig() {
        kills_.fill({});
        rounds_.fill(0);
    }

    void SetUp() override {
        LiveLoop::SetUp();
        if (HasFatalFailure())
            return;
        // The earner's diamonds, from the fan's gifts: 20,000, enough for every exchange and withdrawal of a long run.
        ASSERT_TRUE(signInThroughApi(*client, kEarnerPhone));
        earnerId_ = ZRLiveLoginUser::loginUser()->memberid;
        ASSERT_TRUE(signInThroughApi(*client, kFanPhone));
        const QString fanId = ZRLiveLoginUser::loginUser()->memberid;
        ASSERT_TRUE(answer<GiftPurchaseReply>([&](const auto& callbacks) {
            client->buyGift_toAnchorWithParams(
                {{"toid", earnerId_}, {"giftid", "5"}, {"fromid", fanId}, {"amount", "200"}, {"devicetype", "0"}},
                callbacks);
        }));
        // The earner's window knows the outside services, for the WeChat binding that opens his cash account.
        earner().stop();
        earner().setSettings(backend.settingsFile() + "[outside]\nweibokey=123456789\nwechatid=wx0123456789abcdef\n" +
                             "wechatsecret=" + QByteArray(32, 'd') +
                             "\nwechatpayid=wxfedcba9876543210\nwechatpaysecret=" + QByteArray(32, 'e') +
                             "\nqqid=1234567890\n");
        ASSERT_TRUE(earner().start()) << earner().error().toStdString();
        ASSERT_NO_FATAL_FAILURE(signIn(earner(), kEarnerPhone, "123456"));
        ASSERT_NO_FATAL_FAILURE(signIn(fan(), kFanPhone, "123456"));

        // The cash account opens with the WeChat consent, once.
        ASSERT_TRUE(openMine("mineRow.10", "incomeScreen"));
        ASSERT_TRUE(earner().clickFor("drawButton", "consentSheet", 15s));
        ASSERT_TRUE(earner().click("consentAgree"));
        ASSERT_TRUE(waitUntil([&] { return !earner().has("consentSheet"); }, 10s));
        // The income page shows the cash account once it opens again.
        ASSERT_TRUE(waitUntil(
            [&] {
                return backToTabs(earner()) && openMine("mineRow.10", "incomeScreen") &&
                       earner().waitFor("cashSection", 3s);
            },
            30s))
            << earner().log().right(2000).toStdString();

        // The earner finds the fan and writes first; from then on each finds the other in his conversation list.
        ASSERT_TRUE(backToTabs(earner()) && earner().clickFor("tab.1", "searchField", 10s));
        ASSERT_TRUE(earner().type("searchField", kFanName));
        ASSERT_TRUE(earner().key("Return"));
        ASSERT_TRUE(earner().clickFor("memberRow.0", "privateMessage", 15s));
        ASSERT_TRUE(earner().clickFor("privateMessage", "chatTextField", 15s));
        ASSERT_TRUE(write(Action::Message));
        ASSERT_TRUE(openChat(fan())) << fan().names("").join(' ').toStdString();
    }

    void TearDown() override {
        if (HasFailure())
            for (const auto& [name, app] : {std::pair{"the earner's", &earner()}, std::pair{"the fan's", &fan()}})
                if (app->isRunning())
                    std::cout << name << " window shows: " << app->names("").join(' ').toStdString() << "\n";
        LiveLoop::TearDown();
    }

    AppProcess& earner() { return anchor(); }
    AppProcess& fan() { return viewer(); }

    /// Back to the tab bar, which pushed screens cover, by their back buttons.
    static bool backToTabs(AppProcess& app) {
        for (int back = 0; back < 5 && !app.has("tabBar"); ++back) {
            // A search in progress covers the tab bar as well.
            if (app.has("backButton"))
                (void)app.click("backButton");
            else if (app.has("searchCancel"))
                (void)app.click("searchCancel");
            (void)waitUntil([&] { return app.has("tabBar"); }, 1s);
        }
        return app.has("tabBar");
    }

    /// The conversation with the other member, from the messages tab, from wherever the window stands.
    static bool openChat(AppProcess& app) {
        if (app.has("chatTextField"))
            return true;
        if (!backToTabs(app) || !app.clickFor("tab.2", "chatButton", 10s) || !app.click("chatButton"))
            return false;
        // One who does not follow the other finds him among those not followed.
        if (!app.waitFor("conversation.0", 3s) && app.has("notFollowedRow"))
            (void)app.click("notFollowedRow");
        return app.clickFor("conversation.0", "chatTextField", 10s);
    }

    /// A row of the me tab, from wherever the earner's window stands, then the screen's own button when given.
    bool openMine(const QString& row, const QString& screen, const QString& button = {}) {
        AppProcess& app = earner();
        if (app.has(screen))
            return true;
        // Taps that land while a screen still slides in are not taken: each is made until its screen shows.
        return backToTabs(app) && app.clickFor("tab.3", "mineScreen", 10s) &&
               app.clickFor(row, button.isEmpty() ? screen : button, 10s) &&
               (button.isEmpty() || app.clickFor(button, screen, 10s));
    }

    /// One message from the earner or an answer from the fan: typed, sent with the keyboard, and its row shows.
    bool write(Action action) {
        AppProcess& from = action == Action::Message ? earner() : fan();
        const QString text =
            QStringLiteral("第%1条 %2").arg(written_.size() + 1).arg(action == Action::Message ? "问" : "答");
        written_.push_back({text, action == Action::Message});
        if (!openChat(from) || !from.type("chatTextField", text) || !from.key("Return"))
            return false;
        written_.back().shown = waitUntil([&] { return from.texts("chatTable").contains(text); }, 5s);
        return written_.back().shown;
    }

    bool buy() {
        AppProcess& app = earner();
        if (!openMine("mineRow.11", "rechargeScreen") || !app.clickFor("product.0", "storeConfirm", 10s) ||
            !app.click("storeConfirm"))
            return false;
        ++confirmed_;
        return waitUntil([&] { return !app.has("purchaseOverlay") && !app.has("storeSheet"); }, 10s);
    }

    bool exchange() {
        AppProcess& app = earner();
        if (!openMine("mineRow.10", "exchangeScreen", "exchangeButton") ||
            !app.clickFor("exchangeItem.0", "confirmOk", 10s) || !app.click("confirmOk") ||
            !app.waitFor("resultPanel", 10s))
            return false;
        return app.click(app.has("resultDone") ? "resultDone" : "resultCancel") &&
               waitUntil([&] { return !app.has("resultPanel"); }, 5s);
    }

    /// A withdrawal to Alipay of a sum no other withdrawal of the run asks, with a fresh SMS code.
    bool withdraw() {
        AppProcess& app = earner();
        const qint64 yuan = kFirstWithdrawalYuan + withdrawalsTried_++;
        step_ = "the form";
        if (!openMine("mineRow.10", "cashModelScreen", "drawButton") ||
            !app.clickFor("cashAlipay", "cashAlipaySubmit", 10s))
            return false;
        step_ = "the fields";
        if (!app.type("amountField", QString::number(yuan)) || !app.type("accountField", "rig@example.com") ||
            !app.type("nameField", QStringLiteral("澄屿小鹿")))
            return false;
        step_ = "the code";
        const qsizetype seen = logSeen();
        if (!app.click("verificationButton"))
            return false;
        const QString code = freshCode(seen);
        if (code.isEmpty() || !app.type("codeField", code) || !app.click("cashAlipaySubmit"))
            return false;
        ++withdrawalsSubmitted_;
        step_ = "the answer";
        // A withdrawal that went through returns to the income page.
        return waitUntil([&] { return !app.has("cashAlipayScreen"); }, 10s);
    }

    qsizetype logSeen() {
        backendLog += backend.readLog();
        return backendLog.size();
    }

    /// The SMS code the backend logged for the earner after that much of its log; empty when none came.
    QString freshCode(qsizetype after) {
        static const QRegularExpression sent("SMS to \\+\\d+ " + kEarnerPhone + " code (\\d+)");
        QString code;
        (void)waitUntil(
            [&] {
                const QRegularExpressionMatch match =
                    sent.match(QString::fromUtf8(logSeen() > after ? backendLog.mid(after) : QByteArray()));
                code = match.hasMatch() ? match.captured(1) : QString();
                return !code.isEmpty() || !backend.isRunning() || !earner().isRunning();
            },
            10s);
        return code;
    }

    bool play(Action action) {
        step_.clear();
        switch (action) {
        case Action::Message:
        case Action::Answer:
            return write(action);
        case Action::Purchase:
            return buy();
        case Action::Exchange:
            return exchange();
        case Action::Withdrawal:
            return withdraw();
        }
        return false;
    }

    void kill(Target target) {
        switch (target) {
        case Target::Backend:
            backend.kill();
            backendLog += "\n";
            // Started again at once, on its ports; nothing of its data is touched.
            ASSERT_TRUE(backend.start(30s)) << backend.readLog().right(2000).toStdString();
            return;
        case Target::Relay:
            (void)backend.killRelay();
            return;
        case Target::EarnerWindow:
            earner().kill();
            return;
        case Target::FanWindow:
            fan().kill();
            return;
        }
    }

    /// A window that was killed opens again signed in: on the tab bar, never on the sign-in screen.
    void recover() {
        for (AppProcess* app : {&earner(), &fan()}) {
            if (app->isRunning())
                continue;
            ASSERT_TRUE(app->start()) << app->error().toStdString();
            ASSERT_TRUE(waitUntil([&] { return app->has("tabBar") || app->has("loginScreen"); }, 30s));
            ASSERT_FALSE(app->has("loginScreen")) << "signed out by a kill";
        }
        if (!backend.isRunning()) {
            ASSERT_TRUE(backend.start(30s));
        }
    }

    /// `cuts` rounds of random actions are cut by a kill of the target at a random moment of the round; as many
    /// again run whole between them.
    void run(Target target, int cuts) {
        auto* random = QRandomGenerator::global();
        // What a round of each action takes when nothing cuts it, smoothed: the moments of the kills fall inside it.
        std::array<std::chrono::milliseconds, kActions> roundTime{1500ms, 1500ms, 3000ms, 3000ms, 6000ms};
        int cut = 0;
        const int rounds = 2 * cuts;
        for (int round = 0; round < rounds; ++round) {
            int pick = random->bounded(100);
            Action action = pick < 30   ? Action::Message
                            : pick < 55 ? Action::Answer
                            : pick < 75 ? Action::Purchase
                            : pick < 90 ? Action::Exchange
                                        : Action::Withdrawal;
            if (action == Action::Withdrawal && withdrawalsTried_ >= kMostWithdrawals)
                action = Action::Exchange;
            const auto index = static_cast<std::size_t>(action);
            // Half the rounds are cut, and the last ones make up what chance left short.
            const bool cutting = cut < cuts && (random->bounded(2) == 0 || rounds - round <= cuts - cut);
            bool killed = false;
            QTimer moment;
            moment.setSingleShot(true);
            QObject::connect(&moment, &QTimer::timeout, [&] {
                killed = true;
                kill(target);
            });
            if (cutting)
                moment.start(random->bounded(static_cast<int>(roundTime[index].count()) + 1));
            QElapsedTimer took;
            took.start();
            bool done = play(action);
            if (!done && !killed && !cutting) {
                // On a loaded machine a tap may miss a screen that is still sliding in: the round is made once more
                // from the start. A round that fails twice is a stall.
                ++retried_;
                done = play(action);
            }
            if (cutting && !killed) {
                // The round ended before its moment: the kill comes now, between rounds.
                moment.stop();
                killed = true;
                kill(target);
            }
            moment.stop();
            ASSERT_FALSE(HasFatalFailure());
            ++rounds_[index];
            if (killed) {
                ++cut;
                ++kills_[static_cast<std::size_t>(target)][index];
            } else {
                // A round that nothing cut finishes, even just after a kill: a stall is a fault.
                ASSERT_TRUE(done) << kActionNames[index] << " stalled at " << step_ << " in round " << round
                                  << " after a kill of the " << kTargetNames[static_cast<std::size_t>(target)] << ": "
                                  << earner().names("").join(' ').toStdString();
                roundTime[index] = std::chrono::milliseconds((roundTime[index].count() * 3 + took.elapsed()) / 4);
            }
            ASSERT_NO_FATAL_FAILURE(recover());
        }
    }

    QString documents(const QString& who) {
        QDirIterator found(folder.filePath(who), {"ZRChatDataBase.sqlite"}, QDir::Files, QDirIterator::Subdirectories);
        return found.hasNext() ? QFileInfo(found.next()).absolutePath() : QString();
    }

    /// The rig's messages in a member's two stores.
    StoreRows storeRows(const QString& who) {
        StoreRows rows;
        const QString folderPath = documents(who);
        const QString room = folderPath + "/ZRChatDataBase.sqlite";
        for (const auto& table : readRows(room, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE "
                                                "'from%to%'"))
            for (const auto& row : readRows(room, "SELECT msgtext, sendState FROM " + table.value(0).toString() +
                                                      " WHERE msgtext LIKE '第%条 %'"))
                rows.room[row.value(0).toString()] << row.value(1).toLongLong();
        for (const auto& row : readRows(folderPath + "/ZRLiveChatDataBase.sqlite",
                                        "SELECT message FROM zr_message WHERE message LIKE '第%条 %'"))
            ++rows.member[row.value(0).toString()];
        return rows;
    }

    /// Every message shown as sent is in the sender's and the recipient's stores once; nothing is there twice.
    void checkMessages() {
        const StoreRows earnerRows = storeRows("anchor");
        const StoreRows fanRows = storeRows("viewer");
        int sent = 0;
        int failed = 0;
        int failedYetDelivered = 0;
        for (const Written& message : written_) {
            const StoreRows& sender = message.byEarner ? earnerRows : fanRows;
            const StoreRows& recipient = message.byEarner ? fanRows : earnerRows;
            const auto own = sender.room.find(message.text);
            const auto theirs = recipient.room.find(message.text);
            const int ownRows = own == sender.room.end() ? 0 : int(own->second.size());
            const int theirRows = theirs == recipient.room.end() ? 0 : int(theirs->second.size());
            EXPECT_LE(ownRows, 1) << message.text.toStdString() << " is kept twice by its sender";
            EXPECT_LE(theirRows, 1) << message.text.toStdString() << " was delivered twice";
            if (message.shown) {
                EXPECT_EQ(ownRows, 1) << message.text.toStdString() << " showed, yet its sender does not keep it";
            }
            if (ownRows == 0)
                continue;
            if (own->second.first() == 1) {
                ++failed;
                failedYetDelivered += theirRows;
                continue;
            }
            ++sent;
            EXPECT_EQ(theirRows, 1) << message.text.toStdString() << " showed as sent and was lost";
            for (const StoreRows* side : {&sender, &recipient}) {
                const auto found = side->member.find(message.text);
                EXPECT_EQ(found == side->member.end() ? 0 : found->second, 1)
                    << message.text.toStdString() << " is not in a conversation list's store once";
            }
        }
        // Nothing arrives that was not written.
        for (const StoreRows* side : {&earnerRows, &fanRows})
            for (const auto& row : side->room)
                EXPECT_TRUE(std::any_of(written_.begin(), written_.end(), [&](const Written& message) {
                    return message.text == row.first;
                })) << row.first.toStdString();
        EXPECT_EQ(failedYetDelivered, 0) << "messages marked failed reached the other member";
        std::cout << written_.size() << " messages written: " << sent << " sent, " << failed << " marked failed, "
                  << failedYetDelivered << " of those delivered all the same\n";
    }

    /// Each window, started again, shows the newest message that its member's store holds, and no row twice. A
    /// message that showed as its sender wrote it and then failed reaches only its sender's window.
    void checkShownAfterRestart() {
        for (AppProcess* app : {&earner(), &fan()}) {
            ASSERT_TRUE(app->start()) << app->error().toStdString();
            ASSERT_TRUE(app->waitFor("tabBar")) << "signed out";
            ASSERT_TRUE(openChat(*app));
        }
        for (const auto& [window, who] : {std::pair{&earner(), "anchor"}, std::pair{&fan(), "viewer"}}) {
            AppProcess* app = window;
            const StoreRows kept = storeRows(who);
            QString newest;
            for (auto it = written_.rbegin(); it != written_.rend() && newest.isEmpty(); ++it)
                if (kept.room.contains(it->text))
                    newest = it->text;
            QStringList rows;
            EXPECT_TRUE(waitUntil(
                [&] {
                    rows = app->texts("chatTable");
                    return rows.contains(newest);
                },
                15s))
                << newest.toStdString() << " does not show in the " << who
                << "'s window: " << rows.join(" | ").toStdString();
            const QStringList texts = rows.filter(QRegularExpression("^第\\d+条 "));
            EXPECT_EQ(texts.size(), QSet<QString>(texts.begin(), texts.end()).size())
                << "a message shows twice: " << texts.join(" | ").toStdString();
        }
    }

    /// Balances against the backend's records, and each withdrawal and paid order counted once.
    void checkMoney() {
        backend.stop();
        backend::Database store(folder.filePath("backend/wallet.sqlite"));
        EXPECT_EQ(backend::Wallet::audit(store, true), QStringList());
        const qint64 paid = store.number("SELECT count(*) FROM orders WHERE paid = 1");
        EXPECT_LE(paid, confirmed_) << "an order is paid that was not confirmed";
        const qint64 withdrawals = store.number("SELECT count(*) FROM withdrawals");
        const qint64 sums = store.number("SELECT count(DISTINCT money) FROM withdrawals");
        EXPECT_EQ(withdrawals, sums) << "a withdrawal was debited twice";
        EXPECT_LE(withdrawals, withdrawalsSubmitted_);
        std::cout << confirmed_ << " purchases confirmed, " << paid << " paid and credited once; "
                  << withdrawalsSubmitted_ << " withdrawals submitted, " << withdrawals << " debited once\n";
    }

    /// Restarts what is down, lets every message settle, then checks messages, money and sessions.
    void finish(Target target, int floor) {
        ASSERT_NO_FATAL_FAILURE(recover());
        // A message whose answer was lost is marked failed after its time-out; the recipient's receipts arrive.
        const auto settled = [&] {
            const StoreRows earnerRows = storeRows("anchor");
            const StoreRows fanRows = storeRows("viewer");
            for (const Written& message : written_) {
                const StoreRows& sender = message.byEarner ? earnerRows : fanRows;
                const StoreRows& recipient = message.byEarner ? fanRows : earnerRows;
                const auto own = sender.room.find(message.text);
                if (own != sender.room.end() && own->second.first() != 1 && !recipient.room.contains(message.text))
                    return false;
            }
            return true;
        };
        QElapsedTimer since;
        since.start();
        EXPECT_TRUE(waitUntil([&] { return settled() && since.elapsed() > 11000; }, 60s));
        EXPECT_TRUE(waitUntil([&] { return earner().queuedPayments().value_or(0) == 0; }, 60s))
            << "payments are left in the earner's queue";
        EXPECT_FALSE(earner().has("loginScreen"));
        EXPECT_FALSE(fan().has("loginScreen"));
        earner().stop();
        fan().stop();
        checkMessages();
        ASSERT_NO_FATAL_FAILURE(checkShownAfterRestart());
        earner().stop();
        fan().stop();
        checkMoney();

        int total = 0;
        std::cout << "kills of the " << kTargetNames[static_cast<std::size_t>(target)] << ":";
        for (std::size_t action = 0; action < kActions; ++action) {
            std::cout << " " << kills_[static_cast<std::size_t>(target)][action] << " in " << rounds_[action] << " "
                      << kActionNames[action] << ",";
            total += kills_[static_cast<std::size_t>(target)][action];
        }
        std::cout << " " << total << " in all; " << retried_ << " rounds made twice\n";
        EXPECT_GE(total, floor);
    }

    /// The run for one target, then its checks.
    void cutAndCheck(Target target) {
        const int kills = killsOf(target);
        ASSERT_NO_FATAL_FAILURE(run(target, kills));
        finish(target, kills);
    }

    QString earnerId_;
    /// Where the current round stands, for a stall's report.
    std::string step_;
    std::vector<Written> written_;
    int confirmed_ = 0;
    int withdrawalsTried_ = 0;
    int withdrawalsSubmitted_ = 0;
    /// Rounds that nothing cut and that finished only when made again.
    int retried_ = 0;
    std::array<std::array<int, kActions>, 4> kills_{};
    std::array<int, kActions> rounds_{};
};

TEST_F(KillRig, TheBackendIsKilled) {
    cutAndCheck(Target::Backend);
}

TEST_F(KillRig, TheRelayIsKilled) {
    cutAndCheck(Target::Relay);
}

TEST_F(KillRig, TheEarnersWindowIsKilled) {
    cutAndCheck(Target::EarnerWindow);
}

TEST_F(KillRig, TheFansWindowIsKilled) {
    cutAndCheck(Target::FanWindow);
}

} // namespace
