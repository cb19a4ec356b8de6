/*
 * Runs a backend process in the test's folder and builds the client's services against it, one on
 * top of the other. The backend has to be up before startClient, which takes its settings from the
 * running process. The helpers then act as the tests' hands: signIn, give and wallet send requests
 * through the shared client, smsCode reads the backend's log, and audit opens the database file
 * directly.
 */
#include "wallet/tests/WalletTest.h"

#include "backend/api/Wallet.h"
#include "backend/store/Database.h"
#include "tests/support/ApiAnswers.h"
#include "tests/support/BackendFixture.h"

#include <QRegularExpression>

void WalletTest::SetUp() {
    // A fatal failure inside startBackend returns from that function alone; the wrapper ends SetUp
    // too, so no client is built against a backend that did not start.
    ASSERT_NO_FATAL_FAILURE(startBackend());
    startClient();
}

WalletTest::~WalletTest() {
    // The client's services go while the backend still runs.
    stopClient();
    if (backend)
        backend->stop();
}

void WalletTest::startBackend() {
    backend.emplace(folder.filePath("backend"));
    ASSERT_TRUE(backend->start(kBackendStart));
}

void WalletTest::startClient() {
    ServerSettings settings = serverSettingsOf(*backend);
    settings.outside = {"123456789",          "wx0123456789abcdef", QString(32, 'd'),
                        "wxfedcba9876543210", QString(32, 'e'),     "1234567890"};
    settings.orderKeyFile = backend::Wallet::orderKeyIn(folder.filePath("backend"));
    centre.emplace();
    // The connection has no receiver object and the lambda holds `this`; it ends with the centre,
    // which stopClient destroys.
    QObject::connect(&*centre, &ZRLiveNotificationCenter::tipRequested,
                     [this](const QString& text, std::chrono::milliseconds) { tips << text; });
    environment.emplace(SettingsByMode{{BuildMode::Release, settings}}, "1.0.0");
    client.emplace(*environment, folder.filePath("cache/api"));
    client->setPublicConfig();
    navigator.emplace();
    prompts.emplace();
    adapter.emplace();
    // The checkout is built from the client, so the client has to exist by now; the observer below
    // takes the client and the same store.
    platform.store.setCheckout(PurchaseObserver::checkoutAt(*client, &platform.store));
    observer.emplace(*client, platform.store);
}

void WalletTest::stopClient() {
    // The reverse of startClient's order, so the observer goes before the client it was given, and
    // the client before its environment.
    observer.reset();
    adapter.reset();
    prompts.reset();
    navigator.reset();
    client.reset();
    environment.reset();
    centre.reset();
}

void WalletTest::signIn(const QString& mobile) {
    ASSERT_TRUE(signInThroughApi(*client, mobile)) << mobile.toStdString();
}

void WalletTest::give(const QString& fromMobile, const QString& toMemberId, int claps) {
    // The giver's session for a moment, as a second window's.
    const ClientIdentity own = client->transport().identity();
    const auto user = awaitAnswer<ZRLiveLoginUser>([&](const auto& callbacks) {
                          client->call(ApiRequest{.path = "/member/api/login",
                                                  .fields = {{"loginname", fromMobile}, {"password", "123456"}},
                                                  .seal = ApiRequest::Seal::SignIn},
                                       callbacks, [](const Envelope& envelope) {
                                           return std::optional(ZRLiveLoginUser::fromJson(envelope.data));
                                       });
                      }).value;
    ASSERT_TRUE(user);
    // Starts as a copy of the own identity, so what is not replaced below stays the same.
    ClientIdentity giver = own;
    giver.memberid = user->memberid;
    giver.accessToken = user->accesstoken;
    giver.refreshToken = user->refreshtoken;
    client->transport().setIdentity(giver);
    const auto bought = awaitAnswer<GiftPurchaseReply>([&](const auto& callbacks) {
        client->buyGift_toAnchorWithParams({{"toid", toMemberId},
                                            {"giftid", "2"},
                                            {"fromid", user->memberid},
                                            {"amount", QString::number(claps)},
                                            {"devicetype", "0"}},
                                           callbacks);
    });
    // Put back before the check: a failed ASSERT returns at once and would leave the giver as the
    // client's identity.
    client->transport().setIdentity(own);
    ASSERT_TRUE(bought.value && bought.value->status == 1);
}

WalletSummary WalletTest::wallet() {
    const auto user = ZRLiveLoginUser::loginUser();
    const auto answer = awaitAnswer<WalletSummary>(
        [&](const auto& callbacks) { client->getMyWallet(user ? user->memberid : QString(), callbacks); });
    // ASSERT cannot be used in a function that returns a value, so a missing answer is recorded as
    // a failure and a default summary is returned.
    EXPECT_TRUE(answer.value);
    return answer.value.value_or(WalletSummary{});
}

QString WalletTest::smsCode(const QString& mobile) {
    QString code;
    EXPECT_TRUE(waitUntil([&] {
        // The log is collected across turns, so a line that arrives in two pieces still matches
        // once it is whole.
        backendLog += backend->readLog();
        const QRegularExpression line(mobile + " code (\\d+)");
        auto matches = line.globalMatch(QString::fromUtf8(backendLog));
        // Runs through to the last match: after "code 1111" and "code 2222" for the same number,
        // 2222 is returned.
        while (matches.hasNext())
            code = matches.next().captured(1);
        return !code.isEmpty();
    }));
    // The next call then waits for a newly logged code and does not find this one again. Codes for
    // other numbers read so far are dropped with it.
    backendLog.clear();
    return code;
}

QStringList WalletTest::audit(bool drained) {
    backend::Database store(folder.filePath("backend/wallet.sqlite"));
    return backend::Wallet::audit(store, drained);
}
