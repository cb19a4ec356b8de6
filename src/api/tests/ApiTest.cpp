/*
 * Drives the HTTP client, the download manager and the signed-in user's archive against a small
 * local server, checking both what is sent and what callers receive. The fixture points every
 * server base at that one server and gives each sealing purpose its own key, so a test can open a
 * captured request and prove which key was used. Callbacks write into an Outcome in order of
 * arrival. Tests install a handler, start a call, wait for events and then compare them. Time
 * passes through advance(), so timeouts and cache lifetimes need no real waiting.
 */
#include "api/BaseDownloadManager.h"
#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "platform/Files.h"
#include "shell/QNTString.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TinyServer.h"

#include <QJsonDocument>
#include <QSignalSpy>

namespace {

// Repeats one hex digit 64 times, which spells a 32-byte key. The digit must be a valid hex
// character, because key() dereferences the parsed result without looking.
QByteArray keyHex(char digit) {
    return QByteArray(64, digit);
}
wire::Key key(char digit) {
    return *wire::Key::fromHex(keyHex(digit));
}

/// What a call delivered, in order.
struct Outcome {
    // Entries read "success v1", "cached v1" or "failure". Their order matters, since a stored
    // answer has to arrive before the fresh one.
    QStringList events;
    // Holds the latest failure only, and stays empty when the call succeeded.
    std::optional<ApiError> error;
};

// Members are destroyed in reverse order of declaration: owner goes first, which ends the
// callbacks bound to it, then the client, and only then the environment the client was built with.
class Api : public PlatformTest {
protected:
    Api() {
        ServerSettings settings;
        settings.api = settings.pay = settings.upload = settings.playback = settings.cdn = server.url();
        // The tests rely on these positions: 1 opens the session data, 2 the sign-in fields, 4 the
        // payment parameters, while 3 and 5 verify the signatures of payments and red packets.
        // Five different keys make a mix-up visible.
        settings.keys = {keyHex('1'), keyHex('2'), keyHex('3'), keyHex('4'), keyHex('5')};
        // The environment must exist before the client, which is constructed from it. Both are
        // optionals because the server's address is needed first to fill the settings.
        environment.emplace(SettingsByMode{{BuildMode::Release, settings}}, "1.0.0");
        client.emplace(*environment, platform.paths.cachesPath() + "/api");
    }

    // Builds callbacks that log into the given Outcome, which is captured by reference and so must
    // outlive the call. Without a show function the value's text is empty and the event reads
    // "success " with its trailing space. Without a context the fixture's owner is used.
    template <typename T>
    Callbacks<T> record(Outcome& outcome, QObject* context = nullptr, std::function<QString(const T&)> show = {}) {
        const auto text = [show](const T& value) { return show ? show(value) : QString(); };
        return {.context = context ? context : &owner,
                .success = [&outcome, text](const T& value) { outcome.events << "success " + text(value); },
                .failure =
                    [&outcome](const ApiError& error) {
                        outcome.events << "failure";
                        outcome.error = error;
                    },
                .cached = [&outcome, text](const T& value) { outcome.events << "cached " + text(value); }};
    }

    /// Sends a plain call and waits for its end.
    Outcome config() {
        // Uses call() with its own parser, so a bad reply can fail either in the envelope check or
        // in the parser.
        Outcome outcome;
        client->call(
            ApiRequest{.path = "/common/api/config"},
            record<ServerConfiguration>(outcome, nullptr, [](const ServerConfiguration& c) { return c.downloadUrl; }),
            [](const Envelope& envelope) -> std::optional<ServerConfiguration> {
                if (!envelope.data.isObject())
                    return std::nullopt;
                return serverConfigurationFromJson(envelope.data);
            });
        // Only success or failure ends the wait; a cached event alone would not, since the call is
        // still running then.
        EXPECT_TRUE(waitUntil(
            [&] { return outcome.events.filter("failure").size() + outcome.events.filter("success").size() > 0; }));
        return outcome;
    }

    // A user with just enough fields to count as signed in, with both session tokens set so that
    // tests can look for them later.
    ZRLiveLoginUser someone() {
        return ZRLiveLoginUser::fromJson(JsonView(QJsonObject{
            {"memberid", "1001"}, {"nickname", "澄屿"}, {"accesstoken", "YWNj=="}, {"refreshtoken", "cmVm"}}));
    }

    TinyServer server;
    ZRLiveNotificationCenter centre;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> client;
    QObject owner;
};

} // namespace

TEST_F(Api, EveryCallCarriesTheClientWideFieldsAndTheSealedSession) {
    // The spy is created before signing in, because it records only signals emitted after its
    // construction.
    QSignalSpy changed(&centre, &ZRLiveNotificationCenter::userInfoDidChange);
    ASSERT_TRUE(ZRLiveLoginUser::signIn(someone()));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(environment->accessToken(), "YWNj==");

    Outcome outcome;
    // The path has no leading slash, and the server must still see one. The q value contains both
    // form separators, so it survives only if it is escaped.
    ApiRequest request{.path = "member/api/register", .fields = {{"channel", "mine"}, {"q", "a=b&c"}}};
    client->transport().send(request, record<Envelope>(outcome));
    ASSERT_TRUE(waitUntil([&] { return !outcome.events.isEmpty(); }));

    ASSERT_EQ(server.requests.size(), 1);
    const TinyServer::Request& sent = server.requests[0];
    EXPECT_EQ(sent.path, "/member/api/register");
    EXPECT_EQ(sent.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(sent.fields.at("platform"), "linux");
    EXPECT_EQ(sent.fields.at("version"), "1.0.0");
    EXPECT_EQ(sent.fields.at("channel"), "mine") << "the caller's fields win";
    EXPECT_EQ(sent.fields.at("q"), "a=b&c");
    EXPECT_EQ(sent.fields.at("deviceid"), platform.device.identifier);

    // The session travels as sealed JSON in secdata. Opening it with key 1 proves the key choice,
    // and the time inside must equal the test platform's clock.
    const auto session = wire::open(key('1'), sent.fields.at("secdata").toUtf8());
    ASSERT_TRUE(session);
    const QJsonObject json = QJsonDocument::fromJson(*session).object();
    EXPECT_EQ(json.value("memberid").toString(), "1001");
    EXPECT_EQ(json.value("accesstoken").toString(), "YWNj==");
    EXPECT_EQ(json.value("refreshtoken").toString(), "cmVm");
    EXPECT_EQ(json.value("deviceid").toString(), platform.device.identifier);
    EXPECT_EQ(json.value("time").toInteger(), qint64(platform.clock.secondsSince1970()));
}

TEST_F(Api, SignInAndPaymentCallsTravelSealed) {
    Outcome outcome;
    // The password holds an equals sign and a space, so the comparison after unsealing also proves
    // that the inner form is escaped correctly.
    const wire::Fields fields{{"loginname", "13800138000"}, {"password", "p=ss word"}};
    client->transport().send({.path = "/member/api/login", .fields = fields, .seal = ApiRequest::Seal::SignIn},
                             record<Envelope>(outcome));
    client->transport().send(
        {.path = "/gift/api/buy_gift", .fields = {{"giftid", "7"}}, .seal = ApiRequest::Seal::Payment},
        record<Envelope>(outcome));
    client->transport().send(
        {.path = "/redPacket/api/open", .fields = {{"id", "9"}}, .seal = ApiRequest::Seal::RedPacket},
        record<Envelope>(outcome));
    // All three calls share one Outcome, so three events of whatever kind mean that the server has
    // seen every request.
    ASSERT_TRUE(waitUntil([&] { return outcome.events.size() == 3; }));
    ASSERT_EQ(server.requests.size(), 3);

    const auto& signIn = server.requests[0].fields;
    EXPECT_FALSE(signIn.contains("loginname"));
    EXPECT_FALSE(signIn.contains("password"));
    // The names of the sign-in fields must not appear outside the seal; the whole map is inside
    // _field and has to come back unchanged.
    EXPECT_EQ(wire::parseForm(*wire::open(key('2'), signIn.at("_field").toUtf8())), fields);

    // Request 1 is the gift payment and request 2 the red packet. Both are sealed with key 4, but
    // signed with keys 3 and 5.
    for (const auto& [index, signKey] : {std::pair{1, key('3')}, std::pair{2, key('5')}}) {
        const auto& paid = server.requests[index].fields;
        ASSERT_TRUE(paid.contains("payparams"));
        wire::Fields opened = wire::parseForm(*wire::open(key('4'), paid.at("payparams").toUtf8()));
        // The signature covers the other fields, so it has to be taken out before queryText
        // rebuilds the signed text. Leaving it in would make verification fail for a correct
        // request.
        const QString signature = opened.at("sign");
        opened.erase("sign");
        EXPECT_TRUE(opened.contains("paytime"));
        EXPECT_EQ(opened["nonce"].size(), 32) << "a money call carries a nonce of its own";
        EXPECT_TRUE(wire::verify(signKey, wire::queryText(opened), signature.toUtf8())) << index;
        EXPECT_FALSE(paid.contains("giftid"));
    }
}

TEST_F(Api, RepliesAreCheckedAndBadOnesFailWithAMessage) {
    // The null interval is deliberate input: a null field must not make an otherwise good reply
    // fail.
    const QByteArray good = R"({"result":1,"msg":null,"data":{"download_url":"d","readmsg_interval":null}})";
    // Forty mebibytes of one repeated byte deflate to a small body, so only a limit on the
    // inflated size can stop it.
    QByteArray bomb = wire::deflate(QByteArray(40 * 1024 * 1024, '{'));
    // Each row pairs a server answer with the first event expected from config(). The kind matters
    // for failing rows only and defaults to BadReply; a connection cut midway is the one row that
    // counts as Transport. The last row is valid JSON padded with spaces, so its size alone makes
    // it fail.
    const struct {
        const char* name;
        TinyServer::Answer answer;
        QString outcome;
        ApiError::Kind kind = ApiError::Kind::BadReply;
    } cases[] = {
        {"deflated", TinyServer::deflated(good), "success d"},
        {"deflated without the header", {.body = wire::deflate(good)}, "success d"},
        {"plain", {.body = good}, "success d"},
        {"numbers as texts", {.body = R"({"result":"1","data":{"download_url":5}})"}, "success 5"},
        {"says deflated but is not", {.body = good, .headers = {{"Content-Encoding", "deflate"}}}, "failure"},
        {"cut", {.body = wire::deflate(good).chopped(6), .headers = {{"Content-Encoding", "deflate"}}}, "failure"},
        {"bytes after the stream", {.body = wire::deflate(good) + "xx"}, "failure"},
        {"inflating without end", {.body = bomb, .headers = {{"Content-Encoding", "deflate"}}}, "failure"},
        {"not JSON", {.body = "<html>"}, "failure"},
        {"not an object", {.body = "[1]"}, "failure"},
        {"no result", {.body = R"({"data":{}})"}, "failure"},
        {"result of the wrong type", {.body = R"({"result":"yes"})"}, "failure"},
        {"data of the wrong type", {.body = R"({"result":1,"data":"x"})"}, "failure"},
        {"connection cut", {.body = good, .cutAt = 10}, "failure", ApiError::Kind::Transport},
        {"too large to be a reply", {.body = good + QByteArray(wire::kMaxInflatedSize, ' ')}, "failure"},
    };
    for (const auto& c : cases) {
        // The handler refers to the current row, which is fine because config() waits for the end
        // of its call before the loop moves on.
        server.setHandler([&](const TinyServer::Request&) { return c.answer; });
        const Outcome outcome = config();
        // value(0) gives an empty text for an empty list, so a missing event shows up as a
        // mismatch and not as a crash.
        ASSERT_EQ(outcome.events.value(0), c.outcome) << c.name;
        if (outcome.error) {
            EXPECT_EQ(outcome.error->kind, c.kind) << c.name;
            // The detail carries the technical cause, while text() gives the general message for
            // the user.
            EXPECT_FALSE(outcome.error->detail.isEmpty()) << c.name;
            EXPECT_EQ(outcome.error->text(), "未知错误");
        }
    }
}

TEST_F(Api, AResultOtherThanOneIsAFailureWithItsCodeAndText) {
    // The path decides the reply: the config call gets a code with a message, every other call a
    // bare code without one.
    server.setHandler([](const TinyServer::Request& request) {
        return TinyServer::deflated(request.path.endsWith("config") ? R"({"result":4006,"msg":"列表为空"})"
                                                                    : R"({"result":2})");
    });
    Outcome outcome = config();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, ApiError::Kind::Server);
    EXPECT_EQ(outcome.error->code, ApiError::EmptyList);
    EXPECT_EQ(outcome.error->text(), "列表为空");

    Outcome other;
    client->finishLiveWithScid("1", record<Done>(other));
    ASSERT_TRUE(waitUntil([&] { return other.error.has_value(); }));
    EXPECT_EQ(other.error->code, 2);
    // Without a msg from the server, text() falls back to the same general wording that broken
    // replies get.
    EXPECT_EQ(other.error->text(), "未知错误");
}

TEST_F(Api, ACallWithoutAnAnswerTimesOutAfterEightSeconds) {
    // A handler that returns nothing leaves the request open, so only the client's own timer can
    // end the call.
    server.setHandler([](const TinyServer::Request&) { return std::nullopt; });
    Outcome outcome;
    client->getServerConfig(record<ServerConfiguration>(outcome));
    // The request must have reached the server before time is moved, otherwise the timer might not
    // be running yet.
    ASSERT_TRUE(waitUntil([&] { return server.requests.size() == 1; }));
    // 7900 ms brings no event and the next 100 ms complete the eight seconds, which pins the limit
    // from both sides.
    advance(7900ms);
    EXPECT_TRUE(outcome.events.isEmpty());
    advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return !outcome.events.isEmpty(); }));
    EXPECT_EQ(outcome.events, QStringList{"failure"});
    EXPECT_EQ(outcome.error->kind, ApiError::Kind::Transport);
}

TEST_F(Api, AReplyIsDroppedWhenItsContextDies) {
    server.setHandler([](const TinyServer::Request&) { return std::nullopt; });
    Outcome outcome;
    // The context lives on the heap so that the test can destroy it while the request is still
    // open.
    auto context = std::make_unique<QObject>();
    client->getServerConfig(record<ServerConfiguration>(outcome, context.get()));
    ASSERT_TRUE(waitUntil([&] { return server.requests.size() == 1; }));
    context.reset();
    // Ten seconds go past the eight-second timeout, so the test shows that even the failure
    // callback stays silent once the context is gone.
    advance(10s);
    drainEvents();
    EXPECT_TRUE(outcome.events.isEmpty());
}

TEST_F(Api, StoredAnswersComeFirstForAWeek) {
    // Each request served raises the number in the answer, so the event text tells which request a
    // value came from.
    int served = 0;
    server.setHandler([&](const TinyServer::Request&) {
        return TinyServer::deflated(QString(R"({"result":1,"data":{"download_url":"v%1"}})").arg(++served).toUtf8());
    });
    const auto show = [](const ServerConfiguration& c) { return c.downloadUrl; };
    // Waits for the success event, which follows the cached one, so the returned list is complete
    // for that call.
    const auto ask = [&] {
        Outcome outcome;
        client->getServerConfig(record<ServerConfiguration>(outcome, nullptr, show));
        EXPECT_TRUE(waitUntil([&] { return !outcome.events.filter("success").isEmpty(); }));
        return outcome.events;
    };
    EXPECT_EQ(ask(), QStringList{"success v1"});
    // The stored v1 is delivered at once and the request still goes out, bringing v2, which
    // becomes the stored answer.
    EXPECT_EQ(ask(), QStringList({"cached v1", "success v2"}));

    // One second beyond the lifetime makes the entry stale, so no cached event comes before v3.
    advance(BaseHttpClient::kCacheLife + 1s);
    EXPECT_EQ(ask(), QStringList{"success v3"}) << "a week-old answer is not used";

    // The entry was renewed by v3 a moment ago and is within its lifetime, so only the damage can
    // explain a missing cached event afterwards.
    for (const QFileInfo& entry : QDir(platform.paths.cachesPath() + "/api").entryInfoList(QDir::Files)) {
        QFile file(entry.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{broken");
    }
    EXPECT_EQ(ask(), QStringList{"success v4"}) << "an unreadable entry counts as absent";
}

TEST_F(Api, ARefusedSessionSignsOutOnceAndTakesEveryToken) {
    ZRLiveLoginUser user = someone();
    // A third-party token is added so that the test can show it is erased together with the
    // session's own.
    user.weibo_token = "d2Vp";
    ASSERT_TRUE(user.archiver());
    ASSERT_TRUE(environment->saveAccessToken("YWNj==", "cmVm"));
    client->setPublicConfig();
    QSignalSpy forced(&centre, &ZRLiveNotificationCenter::forcedSignOut);
    QSignalSpy signedOut(&centre, &ZRLiveNotificationCenter::signedOut);
    server.setHandler(
        [](const TinyServer::Request&) { return TinyServer::deflated(R"({"result":4003,"msg":"请重新登录"})"); });

    // Both calls are refused, yet each signal may fire only once; a second refusal after the
    // sign-out must not announce it again.
    config();
    config();
    EXPECT_EQ(forced.count(), 1);
    EXPECT_EQ(signedOut.count(), 1);
    EXPECT_FALSE(ZRLiveLoginUser::isLogin());
    EXPECT_TRUE(environment->accessToken().isEmpty());
    EXPECT_TRUE(platform.secrets.value("ZRLiveLoginUser/weibo_token").isEmpty());
    EXPECT_TRUE(platform.secrets.value("ZRLiveLoginUser/accesstoken").isEmpty());

    // The last request is the second config() call, sent after the sign-out. It still carries
    // session data, but with an empty access token.
    const auto session = wire::open(key('1'), server.requests.last().fields.at("secdata").toUtf8());
    EXPECT_EQ(QJsonDocument::fromJson(*session).object().value("accesstoken").toString(), "");
}

TEST_F(Api, MessageCountersInExtReachTheEnvironment) {
    QSignalSpy news(&centre, &ZRLiveNotificationCenter::headNewMessages);
    server.setHandler([](const TinyServer::Request&) {
        // The counters mix a text, a number and a null: "5" is read as 5, and the null sys_count
        // leaves its field at the default.
        return TinyServer::deflated(
            R"({"result":1,"data":{},"ext":{"message":{"total":"5","fans_count":2,"sys_count":null}}})");
    });
    config();
    EXPECT_EQ(environment->readMessageInfo(), (MessageCounters{.total = 5, .fans = 2}));
    EXPECT_EQ(news.count(), 1);
    // This has to be read before the next call, because last() then refers to another request.
    EXPECT_EQ(server.requests.last().fields.count("_readmessage"), 1u);
    config();
    EXPECT_EQ(server.requests.last().fields.count("_readmessage"), 0u) << "asked for once per interval";
}

TEST_F(Api, UploadsReportProgressAndGiveTheStoredAddress) {
    server.setHandler([](const TinyServer::Request& request) {
        // The handler does the checking and answers result 0 if a part is absent, so a malformed
        // upload reaches the test as a failure event.
        const bool ok = request.path == "/common/api/upload_file" &&
                        request.contentType.startsWith("multipart/form-data") &&
                        request.body.contains(R"(name="file"; filename="a.png")") && request.body.contains("PNGDATA") &&
                        request.body.contains("name=\"secdata\"");
        return TinyServer::deflated(ok ? R"({"result":1,"data":{"url":"http://h/f/1.png"}})" : R"({"result":0})");
    });
    Outcome outcome;
    qint64 sent = 0;
    // The file holds 7 bytes repeated 1000 times.
    client->uploadFile(ZRLiveHttpClient::Upload::File, QByteArray("PNGDATA").repeated(1000), "a.png", "image/png",
                       record<QString>(outcome, nullptr, [](const QString& url) { return url; }),
                       [&](qint64 done, qint64) { sent = done; });
    ASSERT_TRUE(waitUntil([&] { return !outcome.events.isEmpty(); }));
    EXPECT_EQ(outcome.events, QStringList{"success http://h/f/1.png"});
    // Progress counts the whole multipart body, so with its headers and extra fields it must
    // exceed the 7000 bytes of the file itself.
    EXPECT_GT(sent, 7000);
}

TEST_F(Api, DownloadsReplaceTheirFileOnlyWhenTheyArrive) {
    BaseDownloadManager downloads;
    server.setHandler([](const TinyServer::Request& request) {
        // Only one path succeeds; the other answers 404 with a body, which must not be stored as
        // if it were the file.
        if (request.path == "/ok")
            return TinyServer::Answer{.body = "frames"};
        return TinyServer::Answer{.body = "gone", .status = 404};
    });
    const QString output = folder.filePath("gifts/7.zip");
    QStringList results;
    // Each result is a path and a word, so a failure with an empty path reads " no" with its
    // leading space.
    const auto done = [&](const QString& path, bool ok) { results << QString("%1 %2").arg(path, ok ? "ok" : "no"); };

    downloads.appendDownloadJobWithID("7", QUrl(server.url().toString() + "/ok"), output,
                                      BaseDownloadManager::Kind::Picture, &owner, done);
    // Same id while the first job is still running: both callbacks fire, but the server sees a
    // single request.
    downloads.appendDownloadJobWithID("7", QUrl(server.url().toString() + "/ok"), output,
                                      BaseDownloadManager::Kind::Picture, &owner, done);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(server.requests.size(), 1) << "the second asking joins the first";
    EXPECT_EQ(results.value(0), output + " ok");
    EXPECT_EQ(*files::read(output), "frames");

    downloads.appendDownloadJobWithID("8", QUrl(server.url().toString() + "/missing"), output,
                                      BaseDownloadManager::Kind::Picture, &owner, done);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 3; }));
    EXPECT_EQ(results.value(2), " no");
    // The failed job was aimed at the path where the first one had stored its file, and nothing
    // remains there afterwards.
    EXPECT_FALSE(QFile::exists(output));
}

TEST_F(Api, DownloadsAreBoundedAndOnlyFromOurServers) {
    BaseDownloadManager downloads;
    const qint64 ceiling = BaseDownloadManager::ceilingOf(BaseDownloadManager::Kind::Picture);
    server.setHandler([ceiling](const TinyServer::Request& request) -> std::optional<TinyServer::Answer> {
        // One byte above the ceiling is the smallest body that has to be refused.
        if (request.path == "/huge")
            return TinyServer::Answer{.body = QByteArray(ceiling + 1, 'x')};
        // Declares 1000 bytes but closes after 10, so the job must notice the short body.
        return TinyServer::Answer{.body = QByteArray(1000, 'x'), .cutAt = 10};
    });
    const QString output = folder.filePath("pictures/p.png");
    const struct {
        const char* what;
        QUrl url;
    } cases[] = {
        {"beyond the ceiling", QUrl(server.url().toString() + "/huge")},
        {"shorter than it declared", QUrl(server.url().toString() + "/cut")},
        {"another host", QUrl("http://192.0.2.1/p.png")},
        {"a local file", QUrl("file:///dev/zero")},
    };
    for (const auto& c : cases) {
        std::optional<bool> result;
        // Each row uses its own description as the job id, so no job can join another one. The
        // result is captured by reference and the wait below keeps it alive until the callback has
        // run.
        downloads.appendDownloadJobWithID(c.what, c.url, output, BaseDownloadManager::Kind::Picture, &owner,
                                          [&](const QString&, bool ok) { result = ok; });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); })) << c.what;
        EXPECT_FALSE(*result) << c.what;
        // Hidden entries are included so that a leftover temporary file would be found too.
        EXPECT_TRUE(QDir(folder.filePath("pictures")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << c.what << ": nothing is left behind";
    }
    // Four jobs were started but only the first two may reach the server.
    EXPECT_EQ(server.requests.size(), 2) << "nothing is asked of a server that is not ours";
}

TEST_F(Api, StartUpEndpointsMapTheirRecords) {
    server.setHandler([](const TinyServer::Request& request) {
        if (request.path == "/common/api/get_live_room_config")
            return TinyServer::deflated(
                R"({"result":1,"data":{"host":"127.0.0.1:7001","sdkcode":7,"heartbeat_interval":"3"}})");
        // Of the four list entries, the one with a slash and the null have to be dropped, which
        // leaves two hosts in their original order.
        if (request.path == "/cdn/api/schedule")
            return TinyServer::deflated(R"({"result":1,"data":{"list":["10.0.0.1","bad/host",null,"10.0.0.2:1935"]}})");
        return TinyServer::deflated(
            R"({"result":1,"data":{"isonline":"1","danmu_switch":0,"readmsg_interval":30,
                "play_bases":["http://play.local/live","javascript:x"],"launcharr":[{"cover":"c","displaytime":3},null]}})");
    });
    Outcome outcome;
    QJsonObject room;
    ServerConfiguration configuration;
    client->requestChatHost({.context = &owner, .success = [&](const QJsonObject& data) { room = data; }});
    client->getServerConfig({.context = &owner, .success = [&](const ServerConfiguration& c) { configuration = c; }});
    // The two calls may finish in either order, so the wait needs a result from both.
    ASSERT_TRUE(waitUntil([&] { return !room.isEmpty() && !configuration.launch.isEmpty(); }));
    EXPECT_EQ(room.value("host").toString(), "127.0.0.1:7001");
    EXPECT_EQ(configuration.isOnline, true);
    EXPECT_FALSE(configuration.bulletOn);
    EXPECT_EQ(configuration.readMessageInterval, 30s);
    EXPECT_EQ(configuration.playBases, QStringList{"http://play.local/live"});
    EXPECT_EQ(configuration.launch.size(), 1);
    EXPECT_EQ(configuration.launch.value(0).displayTime, 3s);

    // The play bases come from this configuration. The stream address ending in live/42.flv is
    // then asked for under its base, without the file name.
    environment->applyConfiguration(configuration);
    QSignalSpy arrived(&centre, &ZRLiveNotificationCenter::playBaseIPRequested);
    client->requestPlayBaseIPWithTargetBase("http://play.local/live/42.flv");
    ASSERT_TRUE(waitUntil([&] { return arrived.count() == 1; }));
    EXPECT_EQ(ZRLiveHttpClient::playBaseIPs("http://play.local/live"), QStringList({"10.0.0.1", "10.0.0.2:1935"}));
    EXPECT_EQ(server.requests.last().fields.at("base"), "http://play.local/live");

    // The list is shared with the publish helper below and must be cleared before each use;
    // otherwise the wait would end at once on the previous result.
    QStringList published;
    const auto publish = [&] {
        client->schedulePublishAddresses(
            "rtmp://up.local/live/9",
            {.context = &owner, .success = [&](const QStringList& list) { published = list; }});
        EXPECT_TRUE(waitUntil([&] { return !published.isEmpty(); }));
    };
    // Earlier calls have already raised the request count, so the checks compare against this
    // starting point.
    const auto asked = server.requests.size();
    publish();
    EXPECT_EQ(published, QStringList({"10.0.0.1", "10.0.0.2:1935"}));
    published.clear();
    publish();
    EXPECT_EQ(server.requests.size(), asked + 1) << "kept for a while";
    // Exactly the lifetime is passed, with nothing added, so an entry of that age already counts
    // as expired and a second request goes out.
    advance(ZRLiveHttpClient::kCdnLife);
    published.clear();
    publish();
    EXPECT_EQ(server.requests.size(), asked + 2);
}

TEST_F(Api, TheSignedInUserIsArchivedWithoutItsTokens) {
    EXPECT_FALSE(ZRLiveLoginUser::isLogin());
    EXPECT_TRUE(ZRLiveLoginUser::archivePath().endsWith(QNTString::MD5String("ZRLiveLoginUser") + ".data"));

    // The level is 2^53 + 1, which a double cannot hold; it comes back exact only if the text is
    // read as an integer. The memberid is a number here and must become text, while the null
    // nickname becomes an empty text.
    ZRLiveLoginUser user = ZRLiveLoginUser::fromJson(JsonView(QJsonObject{{"memberid", 1001},
                                                                          {"sex", "2"},
                                                                          {"level", "9007199254740993"},
                                                                          {"type", 0},
                                                                          {"isRoomController", 1},
                                                                          {"isblack", 3},
                                                                          {"isWeiboLogin", true},
                                                                          {"accesstoken", "YWNj=="},
                                                                          {"refreshtoken", "cmVm"},
                                                                          {"weibo_token", "d2Vp"},
                                                                          {"weibo_refreshtoken", "d3Jm"},
                                                                          {"nickname", QJsonValue::Null}}));
    EXPECT_EQ(user.memberid, "1001");
    EXPECT_EQ(user.sex, 2);
    EXPECT_EQ(user.level, 9007199254740993);
    ASSERT_TRUE(user.archiver());

    const auto read = ZRLiveLoginUser::loginUser();
    ASSERT_TRUE(read);
    // Equality includes the tokens although the archive below does not contain them, so they must
    // be kept elsewhere and joined again when reading.
    EXPECT_EQ(*read, user);
    const QByteArray archive = *files::read(ZRLiveLoginUser::archivePath());
    // Searches the raw file for the start of each token, which would catch one stored in any
    // field.
    for (const char* secret : {"YWNj", "cmVm", "d2Vp", "d3Jm"})
        EXPECT_FALSE(archive.contains(secret)) << secret;

    // loginUser() returns a value, so editing this copy cannot change what the next call reads.
    ZRLiveLoginUser changed = *read;
    changed.nickname = "other";
    EXPECT_EQ(ZRLiveLoginUser::loginUser()->nickname, "") << "nothing changes until it is archived";

    EXPECT_TRUE(ZRLiveLoginUser::removeArchiver());
    // The second removal returns false because there is no longer an archive to remove.
    EXPECT_FALSE(ZRLiveLoginUser::removeArchiver());
}

TEST_F(Api, ADamagedArchiveIsSignedOutAndAFailedWriteIsReported) {
    // Unreadable content counts as having no user, so it neither crashes nor blocks a later
    // sign-in, which overwrites it.
    ASSERT_TRUE(files::write(ZRLiveLoginUser::archivePath(), "\x01garbage"));
    EXPECT_FALSE(ZRLiveLoginUser::isLogin());

    ASSERT_TRUE(someone().archiver());
    QFile::remove(ZRLiveLoginUser::archivePath());
    // Creates a folder with a child at the archive's own path. A file cannot replace a folder that
    // is not empty, so the write must fail and archiver() has to say so.
    QDir().mkpath(ZRLiveLoginUser::archivePath() + "/blocked");
    EXPECT_FALSE(someone().archiver());
}
