/*
 * Drives a running test server through its HTTP calls to check registration, sign-in, outside
 * accounts, guessing limits, session life, profile pictures and the start-up calls. SMS codes
 * never come back in a reply, so the fixture hooks Qt's message handler and picks them out of the
 * server's log. Time limits are tested by moving the clock with advance(), which makes the order
 * of steps within a test matter: tries and codes sent earlier still count later. Result 1 means
 * success, and the 4000s are the refusals being told apart.
 */
#include "backend/api/tests/BackendTest.h"

#include "backend/guard/RateLimiter.h"
#include <QImage>

#include <QFile>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>

using backend::Seal;

namespace {

/// The SMS codes the server wrote to its log, last one last.
QStringList loggedCodes;
// At file level because a Qt message handler is a plain function and cannot carry the fixture with
// it.
QtMessageHandler previousHandler = nullptr;

// Keeps the six digits that end a message after the word code, as text so that leading zeros
// survive. Every message is passed on, so the normal log output is not lost.
void keepCodes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    static const QRegularExpression code(QStringLiteral("code ([0-9]{6})$"));
    if (const auto match = code.match(message); match.hasMatch())
        loggedCodes.append(match.captured(1));
    previousHandler(type, context, message);
}

class AccountsTest : public BackendTest {
public:
    // Puts the earlier handler back, so tests of other fixtures do not run with this hook in
    // place.
    ~AccountsTest() override { qInstallMessageHandler(previousHandler); }

protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the hook is already there for
    // anything logged from then on.
    AccountsTest() { previousHandler = qInstallMessageHandler(keepCodes); }

    /// What a service's consent sheet hands the device when its user agrees.
    QJsonObject grantOf(const char* service, const char* account) {
        // The tests use the uid and token of this answer as the account's id and its proof.
        return dataOf(client->post("/outside/api/grant", {{"service", service}, {"account", account}}));
    }

    // Asks for a code by SMS and returns it from the log; method 1 is for registering and 2 for a
    // forgotten password. The list is emptied first, so the value is from this call and not an
    // older one. If nothing was logged the result is an empty string, which is why callers check
    // for six digits.
    QString askCode(const QString& mobile, const QString& method) {
        loggedCodes.clear();
        EXPECT_EQ(client->post("/common/api/send_sms", {{"mobile", mobile}, {"method", method}, {"country", "86"}})
                      .value("result"),
                  1);
        return loggedCodes.value(0);
    }
};

TEST_F(AccountsTest, RegistersCompletesTheProfileAndSignsInAgain) {
    const QString mobile = "13912345678";
    const QString code = askCode(mobile, "1");
    ASSERT_EQ(code.size(), 6) << "the code shows in the log";
    const wire::Fields registration{{"loginname", mobile}, {"password", "secret1"}, {"country", "86"}};

    wire::Fields wrong = registration;
    // Picks a code sure to differ from the real one, even when that happens to be 000000.
    wrong["checkcode"] = code == "000000" ? "000001" : "000000";
    EXPECT_EQ(client->post("/member/api/mregister", wrong, Seal::SignIn).value("result"), 4004);

    // The real code has to work after one wrong try, so a single mistake does not spend it.
    wire::Fields right = registration;
    right["checkcode"] = code;
    const QJsonObject fresh = dataOf(client->post("/member/api/mregister", right, Seal::SignIn));
    EXPECT_FALSE(fresh.value("accesstoken").toString().isEmpty());
    EXPECT_FALSE(fresh.contains("birthday")) << "a new account's profile is not complete";
    EXPECT_EQ(fresh.value("checkmobile"), "1");
    // The very fields that just succeeded are sent again. The answer is 4005 and not the 4004 of a
    // wrong code.
    EXPECT_EQ(client->post("/member/api/mregister", right, Seal::SignIn).value("result"), 4005)
        << "the code is spent and the number taken";
    // A registered number cannot even get a registration code.
    EXPECT_EQ(client->post("/common/api/send_sms", {{"mobile", mobile}, {"method", "1"}}).value("result"), 4005);

    // The member id arrives as text and has to be converted for the session.
    const Session session{fresh.value("memberid").toString().toLongLong(), fresh.value("accesstoken").toString()};
    // Sent with the new session and no seal. The birthday goes out as text and is expected back as
    // a number.
    const QJsonObject profile = dataOf(client->post("/member/api/modify_member",
                                                    {{"nickname", "新朋友"},
                                                     {"sex", "2"},
                                                     {"birthday", "946684800"},
                                                     {"constellation", "摩羯座"},
                                                     {"desc", "你好"}},
                                                    Seal::None, session));
    EXPECT_EQ(profile.value("nickname"), "新朋友");
    EXPECT_EQ(profile.value("birthday").toDouble(), 946684800.0);

    const QJsonObject again =
        dataOf(client->post("/member/api/login", {{"loginname", mobile}, {"password", "secret1"}}, Seal::SignIn));
    // Signing in finds the same member with the stored profile but hands out a new access token.
    EXPECT_EQ(again.value("memberid"), fresh.value("memberid"));
    EXPECT_EQ(again.value("constellation"), "摩羯座");
    EXPECT_NE(again.value("accesstoken"), fresh.value("accesstoken"));
}

TEST_F(AccountsTest, RefusesWhatDoesNotCheck) {
    // Made before the cases, so the last check can show that none of the refusals harmed it.
    const Session session = signIn("13800000005");
    const wire::Fields credentials{{"loginname", "13800000005"}, {"password", "123456"}};
    struct Case {
        const char* what;
        QJsonObject reply;
        int result;
    };
    // The right member with a wrong token, so only the token can be the reason for the refusal.
    const Session stale{session.member, "not-a-token"};
    // Correct credentials under the payment key, where this call expects the sign-in key. The
    // request is put together by hand because the client would choose the matching key itself.
    QString sealedWithWrongKey = QString::fromLatin1(wire::seal(server->keys().pay, wire::queryText(credentials)));
    wire::Fields wrongSeal = client->clientWide({});
    wrongSeal["_field"] = sealedWithWrongKey;
    // The requests are sent while this array is being filled, from top to bottom; the loop below
    // only compares replies. A wrong password and an unknown number share 4002, so the answer does
    // not tell which of the two it was.
    const Case cases[] = {
        {"wrong password",
         client->post("/member/api/login", {{"loginname", "13800000005"}, {"password", "1234567"}}, Seal::SignIn),
         4002},
        {"unknown number",
         client->post("/member/api/login", {{"loginname", "13700000000"}, {"password", "123456"}}, Seal::SignIn), 4002},
        {"sign-in fields in the clear", client->post("/member/api/login", credentials), 4010},
        {"sealed under another key", client->postRaw("/member/api/login", wire::queryText(wrongSeal)), 4010},
        {"payment signed with the red-envelope key",
         client->post("/wallet/api/get_simple_wallet", {{"memberid", QString::number(session.member)}}, Seal::RedPacket,
                      session),
         4010},
        {"no session", client->post("/member/api/modify_member", {{"nickname", "x"}}), 4003},
        {"a token that is not the member's",
         client->post("/member/api/modify_member", {{"nickname", "x"}}, Seal::None, stale), 4003},
        {"another member's wallet",
         client->post("/wallet/api/get_simple_wallet", {{"memberid", QString::number(session.member + 1)}}, Seal::Pay,
                      session),
         4003},
        {"an empty nickname", client->post("/member/api/modify_member", {{"nickname", " "}}, Seal::None, session),
         4001},
        {"a code for a number nobody registered",
         client->post("/common/api/send_sms", {{"mobile", "13700000000"}, {"method", "2"}}), 4007},
        {"not a phone number", client->post("/common/api/send_sms", {{"mobile", "12345"}, {"method", "1"}}), 4001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.reply.value("result").toInt(), c.result) << c.what;
    // An unchanged balance also shows that the refused wallet calls moved no coins.
    EXPECT_EQ(balance(session), 100000) << "the session still works";
}

TEST_F(AccountsTest, ResettingThePasswordEndsTheOldSessions) {
    // Signed in before the reset, so that there is an old session for it to end.
    const Session old = signIn("13800000006");
    const QString code = askCode("13800000006", "2");
    const QJsonObject reset = dataOf(client->post(
        "/member/api/forget_password",
        {{"loginname", "13800000006"}, {"password", "newpass"}, {"checkcode", code}, {"country", "86"}}, Seal::SignIn));
    EXPECT_EQ(reset.value("nickname"), "小满") << "a complete profile signs in at once";
    EXPECT_TRUE(reset.contains("birthday"));
    // No time has been advanced, so the refusal comes from the reset and not from expiry.
    EXPECT_EQ(client->post("/member/api/modify_member", {{"desc", "x"}}, Seal::None, old).value("result"), 4003);
    // The new password leads to the same member: the reset changed the account and did not make
    // another.
    EXPECT_EQ(signIn("13800000006", "newpass").member, old.member);
}

TEST_F(AccountsTest, OutsideAccountsAreNewUntilRegistered) {
    const QJsonObject grant = grantOf("weibo", "device-1");
    const QString uid = grant.value("uid").toString();
    // What both calls have in common; the login adds a method to it, the completion adds the rest
    // of the profile.
    const wire::Fields weibo{{"type", "0"},        {"openid", uid}, {"token", grant.value("token").toString()},
                             {"nick", "微博用户"}, {"gender", "1"}, {"headface", ""}};
    wire::Fields login = weibo;
    login["method"] = "login";
    // Here 4000 says that the token is good but no account exists yet. The doubled slash is
    // deliberate: this test spells the path in three ways, and all must reach the same call.
    EXPECT_EQ(client->post("//member/api/register", login, Seal::SignIn).value("result"), 4000);

    // Without the login method and with the birthday and constellation, the same call creates the
    // account.
    wire::Fields completion = weibo;
    completion["birthday"] = "946684800";
    completion["constellation"] = "摩羯座";
    const QJsonObject made = dataOf(client->post("member/api/register", completion, Seal::SignIn));
    EXPECT_EQ(made.value("nickname"), "微博用户");
    EXPECT_EQ(made.value("check_weibo"), "1");
    EXPECT_EQ(made.value("type").toInt(), 0);
    EXPECT_EQ(dataOf(client->post("/member/api/register/", login, Seal::SignIn)).value("memberid"),
              made.value("memberid"))
        << "any form of the path, and a second sign-in finds the account";
}

// Whoever knows an outside account's id must not sign in as it: only a token the service handed out for that account
// counts.
TEST_F(AccountsTest, OutsideSignInsCheckTheToken) {
    // Three real grants: the account under attack, another account of the same service, and one of
    // a different service. The cases below combine the id of one with the token of another.
    const QString victim = grantOf("weibo", "victim-device").value("uid").toString();
    const QJsonObject own = grantOf("weibo", "attacker-device");
    const QJsonObject qq = grantOf("qq", "victim-device");
    // Tries to sign in with the given id and token and returns only the result code.
    const auto signInAs = [&](const char* type, const QString& openid, const QString& token) {
        return client
            ->post("/member/api/register", {{"type", type}, {"openid", openid}, {"token", token}, {"method", "login"}},
                   Seal::SignIn)
            .value("result")
            .toInt();
    };
    // The made-up tokens copy the look of real ones and even contain the victim's id, so a check
    // of the form alone would let them through. As above, the calls are made while the array is
    // filled.
    const struct {
        const char* what;
        int result;
    } cases[] = {
        {"a made-up token", signInAs("0", victim, "wb-" + victim + "-1")},
        {"a token of another account", signInAs("0", victim, own.value("token").toString())},
        {"another service's token", signInAs("1", qq.value("uid").toString(), own.value("token").toString())},
        {"a WeChat id with a made-up token", signInAs("2", "o" + victim, "wxat-" + victim + "-1")},
        {"a sibling account with a made-up token",
         client
             ->post("/outside/api/sibling_authorize",
                    {{"appid", "20"}, {"secretkey", QString(32, 'b')}, {"account", victim}, {"token", "qrt-x-1"}},
                    Seal::SignIn)
             .value("result")
             .toInt()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, 4011) << c.what;
    // Binding is a second way to an outside account and needs the same proof, even from a member
    // with a valid session.
    const Session member = signIn("13800000008");
    EXPECT_EQ(client
                  ->post("/member/api/bind_member_open", {{"openid", victim}, {"token", own.value("token").toString()}},
                         Seal::None, member)
                  .value("result")
                  .toInt(),
              4011)
        << "nobody binds an account whose token he does not hold";
    // The counterpart to the refusals: the same helper with a matching token gets past the check,
    // so the 4011 answers above come from the tokens and not from a malformed request.
    EXPECT_EQ(signInAs("1", qq.value("uid").toString(), qq.value("token").toString()), 4000)
        << "the account's own token is taken: a new account";

    // WeChat's one-time code is spent by its first exchange.
    const QString code = grantOf("wechat", "device-2").value("token").toString();
    const wire::Fields exchange{{"appid", "wx0123456789abcdef"},
                                {"secret", QString(32, 'a')},
                                {"code", code},
                                {"grant_type", "authorization_code"}};
    // The same fields are sent twice: the first exchange yields a token and the second is refused
    // because the code is used up.
    const QJsonObject token = dataOf(client->post("/outside/api/wechat_token", exchange));
    EXPECT_EQ(client->post("/outside/api/wechat_token", exchange).value("result").toInt(), 4011);
    // The token from the exchange, not the one-time code, is what proves the WeChat account.
    EXPECT_EQ(signInAs("2", token.value("openid").toString(), token.value("access_token").toString()), 4000);

    // The sibling call also has to accept a genuine pair, or its refusal above would prove
    // nothing.
    const QJsonObject sibling = grantOf("sibling", "device-3");
    EXPECT_FALSE(dataOf(client->post("/outside/api/sibling_authorize",
                                     {{"appid", "20"},
                                      {"secretkey", QString(32, 'b')},
                                      {"account", sibling.value("uid").toString()},
                                      {"token", sibling.value("token").toString()}},
                                     Seal::SignIn))
                     .value("accesstoken")
                     .toString()
                     .isEmpty());
}

TEST_F(AccountsTest, SmsCodesCannotBeGuessed) {
    const QString mobile = "13912340000";
    // Always uses the same number, so that wrong tries and sent codes add up over the whole test.
    const auto registerWith = [&](const QString& code) {
        return client
            ->post("/member/api/mregister", {{"loginname", mobile}, {"password", "secret1"}, {"checkcode", code}},
                   Seal::SignIn)
            .value("result")
            .toInt();
    };
    // A code that cannot be the right one, as needed for counting wrong tries exactly.
    const auto wrongFor = [](const QString& code) { return code == "000000" ? QString("000001") : QString("000000"); };

    // A code dies after five wrong tries, the right one with it.
    QString code = askCode(mobile, "1");
    // Stops here if no code was logged, since an empty one would make every refusal below
    // meaningless.
    ASSERT_EQ(code.size(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(registerWith(wrongFor(code)), 4004);
    // The right code gets the same 4004 as a wrong one, so the answer does not reveal that it was
    // right.
    EXPECT_EQ(registerWith(code), 4004) << "spent by the wrong tries";

    // A code expires.
    code = askCode(mobile, "1");
    advance(std::chrono::minutes(11));
    EXPECT_EQ(registerWith(code), 4004) << "expired";

    // Wrong tries per number are limited across codes, and so are the codes sent.
    code = askCode(mobile, "1");
    // Five more wrong tries make ten for this number within the hour, counting the five against
    // the first code. A new code therefore does not bring a new allowance.
    for (int i = 0; i < 5; ++i)
        registerWith(wrongFor(code));
    // Asking still succeeds, since askCode expects a 1; it is the registration that is held back.
    EXPECT_EQ(registerWith(askCode(mobile, "1")), 4004) << "ten wrong tries in the hour: even the right code waits";
    const auto send = [&] {
        return client->post("/common/api/send_sms", {{"mobile", mobile}, {"method", "1"}}).value("result").toInt();
    };
    // The fifth code for this number: askCode has already sent four, one for each call above. The
    // next one goes over the limit.
    EXPECT_EQ(send(), 1);
    EXPECT_EQ(send(), 4001) << "five codes in the hour";
    // Longer than the hour, so both the wrong tries and the sent codes drop out of the count.
    advance(std::chrono::minutes(61));
    // One line checks both limits: a code is sent again, and registering with it works.
    EXPECT_EQ(registerWith(askCode(mobile, "1")), 1) << "after the window";
}

TEST_F(AccountsTest, PasswordGuessingIsLimited) {
    const auto login = [&](const char* mobile, const char* password) {
        return client->post("/member/api/login", {{"loginname", mobile}, {"password", password}}, Seal::SignIn)
            .value("result")
            .toInt();
    };
    // Five wrong passwords for one account, which also count towards the limit of the peer they
    // come from.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(login("13800000005", "guess"), 4002);
    // The password is right, but the answer is the same 4002 as for a wrong one.
    EXPECT_EQ(login("13800000005", "123456"), 4002) << "the account waits after five wrong passwords";
    // Shows that the wait belongs to the account. This success must not clear the peer's count
    // either, or the 25 tries that follow could not bring it to thirty.
    EXPECT_EQ(login("13800000006", "123456"), 1) << "others do not";
    // From one peer, thirty wrong passwords over any accounts.
    for (int i = 0; i < 25; ++i)
        login(QString("1370000%1").arg(i, 4, 10, QChar('0')).toLatin1().constData(), "guess");
    // This account has had no wrong password of its own, so only the peer's limit can refuse it: 5
    // tries against the first account and 25 spread over others make 30.
    EXPECT_EQ(login("13800000007", "123456"), 4002) << "the peer waits";
    // After 16 minutes both waits are over, since the first account signs in again from the same
    // peer.
    advance(std::chrono::minutes(16));
    EXPECT_EQ(login("13800000005", "123456"), 1);
}

TEST_F(AccountsTest, PasswordHashesDoNotHoldUpOtherCalls) {
    // The replies belong to the network manager declared next, so these pointers are good only
    // while it lives.
    std::vector<QNetworkReply*> logins;
    // A manager of its own, because the test client waits for each reply and could not keep
    // several calls open at once.
    QNetworkAccessManager network;
    const auto post = [&](const QString& path, const QByteArray& body) {
        QNetworkRequest request(QUrl(server->api().base() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        return network.post(request, body);
    };
    wire::Fields fields = client->clientWide({});
    // Sealed once by hand; all twelve sign-ins send the same body.
    fields["_field"] = QString::fromLatin1(
        wire::seal(server->keys().signin, wire::queryText({{"loginname", "13800000008"}, {"password", "123456"}})));
    logins.reserve(12);
    for (int i = 0; i < 12; ++i)
        logins.push_back(post("/member/api/login", wire::queryText(fields)));
    // Sent after the twelve sign-ins, so it can only finish early if the server does not work
    // through their hashes first.
    QNetworkReply* config = post("/common/api/config", wire::queryText(client->clientWide({})));
    ASSERT_TRUE(waitUntil([config] { return config->isFinished(); }));
    // One sign-in still open at this moment is enough. If hashing held up the server's event loop,
    // the configuration would have had to wait behind all of them.
    EXPECT_FALSE(std::all_of(logins.begin(), logins.end(), [](QNetworkReply* reply) { return reply->isFinished(); }))
        << "the configuration was answered while hashes were still under way";
    // Lets every sign-in finish before the manager is destroyed together with its replies.
    EXPECT_TRUE(waitUntil([&] {
        return std::all_of(logins.begin(), logins.end(), [](QNetworkReply* reply) { return reply->isFinished(); });
    }));
}

TEST_F(AccountsTest, SessionsAreKeptAsHashesAndExpire) {
    const Session session = signIn("13800000005");
    QFile store(dataFolder() + "/accounts.sqlite");
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    QByteArray bytes = store.readAll();
    // SQLite in write-ahead mode may hold the newest rows only in this file, so searching the main
    // file alone could miss a token. It need not exist, hence the condition.
    QFile wal(dataFolder() + "/accounts.sqlite-wal");
    if (wal.open(QIODevice::ReadOnly))
        bytes += wal.readAll();
    EXPECT_FALSE(bytes.contains(session.token.toLatin1())) << "the access token is not stored";
    EXPECT_FALSE(bytes.contains(session.refresh.toLatin1())) << "nor the refresh token";
    // Also guards the two checks above, which would pass on empty data: the hash shows that the
    // bytes searched do contain this session.
    EXPECT_TRUE(bytes.contains(backend::tokenHash(session.token).toLatin1())) << "only its hash";

    // The same session without its refresh token, to see what the access token can do alone.
    const Session accessOnly{session.member, session.token};
    // Just past the life of the access token, while the refresh token still holds.
    advance(std::chrono::minutes(31));
    EXPECT_EQ(client->post("/member/api/modify_member", {{"desc", "x"}}, Seal::None, accessOnly).value("result"), 4003)
        << "the access token expired";
    EXPECT_EQ(client->post("/member/api/modify_member", {{"desc", "x"}}, Seal::None, session).value("result"), 1)
        << "the refresh token renews it";
    // Renewing revives the same access token: the session without a refresh token works again
    // although it was given nothing new.
    EXPECT_EQ(client->post("/member/api/modify_member", {{"desc", "y"}}, Seal::None, accessOnly).value("result"), 1)
        << "renewed";
    // Counted from the renewal, this is past the life of both tokens, so even the full session is
    // refused.
    advance(std::chrono::minutes(91));
    EXPECT_EQ(client->post("/member/api/modify_member", {{"desc", "x"}}, Seal::None, session).value("result"), 4003)
        << "the refresh token expired too";
}

TEST_F(AccountsTest, PicturesAreOnlyOurOwnFiles) {
    const Session session = signIn("13800000005");
    // Local files, another host, a built-in resource and a bare path. The last address does
    // contain /files/ but climbs out of it with two dots, so looking for that part alone is not
    // enough.
    for (const char* address : {"file:///dev/zero", "http://example.com/a.png", "qrc:/art/x.png", "/etc/passwd",
                                "http://127.0.0.1:1/files/../keys.ini"}) {
        EXPECT_EQ(client->post("/member/api/modify_member", {{"avatar", address}}, Seal::None, session).value("result"),
                  4001)
            << address;
    }
    // The counterpart: a full address on this server is accepted and comes back exactly as it was
    // sent.
    const QString own = server->api().base() + "/files/demo/avatars/01.png";
    EXPECT_EQ(dataOf(client->post("/member/api/modify_member", {{"avatar", own}}, Seal::None, session)).value("avatar"),
              own);
}

TEST_F(AccountsTest, AnswersTheStartUpCalls) {
    const QJsonObject room = dataOf(client->post("/common/api/get_live_room_config", {}));
    // The port is asked of the running room server because it is not fixed in the test.
    EXPECT_EQ(room.value("host").toString(), QStringLiteral("127.0.0.1:%1").arg(server->room().port()));
    EXPECT_GT(room.value("heartbeat_interval").toInt(), 0);
    const QJsonObject config = dataOf(client->post("/common/api/config", {}));
    EXPECT_TRUE(config.value("isonline").toBool());
    EXPECT_EQ(config.value("play_bases").toArray().size(), 1);

    // CDN scheduling answers hosts for the bases that are ours, nothing for others, and refuses other kinds.
    const QString playBase = config["play_bases"][0].toString();
    // A base that is not ours is no error: it gets result 1 and an empty list. The same holds for
    // our play base when asked for publishing, so the kinds are kept apart. Only an unknown kind
    // is refused.
    const struct {
        const char* kind;
        QString base;
        int result;
        qsizetype hosts;
    } schedules[] = {
        {"play", playBase, 1, 1},
        {"play", "http://elsewhere/live", 1, 0},
        {"publish", "rtmp://127.0.0.1:1935/live/10001", 1, 1},
        {"publish", playBase, 1, 0},
        {"listen", playBase, 4001, 0},
    };
    for (const auto& c : schedules) {
        const QJsonObject reply = client->post("/cdn/api/schedule", {{"kind", c.kind}, {"base", c.base}});
        EXPECT_EQ(reply.value("result").toInt(), c.result) << c.kind << " " << c.base.toStdString();
        // A refused reply has no list, and a missing list reads as an empty array, so the expected
        // count of 0 fits it too.
        EXPECT_EQ(reply["data"]["list"].toArray().size(), c.hosts) << c.kind << " " << c.base.toStdString();
    }

    const QJsonObject reply = client->post("/member/api/get_country_code", {});
    // Here the data is itself an array, so it is read directly and not through dataOf, which gives
    // an object.
    const QJsonArray sections = reply.value("data").toArray();
    // Must stop the test when it fails, because taking the first element of an empty array is not
    // allowed.
    ASSERT_FALSE(sections.isEmpty());
    EXPECT_EQ(sections.first()["list"][0]["code"], "86");
}

} // namespace

namespace {

TEST_F(AccountsTest, ADemoMembersHeaderPictureIsASquareOfHisOwnThatCoversCanBeCutFrom) {
    // Signs in by a direct call because the test needs the profile in the reply, which a Session
    // does not hold.
    const QJsonObject anchor =
        dataOf(client->post("/member/api/login", {{"loginname", "13800000001"}, {"password", "123456"}}, Seal::SignIn));
    const QString icon = anchor.value("icon").toString();
    ASSERT_FALSE(icon.isEmpty());
    EXPECT_NE(icon, anchor.value("avatar").toString()) << "not the round avatar";
    int status = 0;
    // The client takes a path on the server, so the host is cut from the address first.
    const QImage picture = QImage::fromData(client->get(QUrl(icon).path(), &status));
    ASSERT_EQ(status, 200);
    // A picture that could not be decoded has no pixels, so the test must stop before reading its
    // corners.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), picture.height());
    // Two opposite corners are enough to catch a round picture on a square, which would leave them
    // transparent or white. The last pixel is at width minus 1, as counting starts at 0.
    for (const QPoint corner : {QPoint(0, 0), QPoint(picture.width() - 1, picture.height() - 1)}) {
        const QColor colour = picture.pixelColor(corner);
        // Fully opaque is 255, and lightness runs to 255 for white, so staying below 240 also
        // rules out nearly white corners.
        EXPECT_EQ(colour.alpha(), 255);
        EXPECT_LT(colour.lightness(), 240) << "a corner of its own colour, not white";
    }
}

} // namespace
