/*
 * Runs the backend as a child process and tests what only a whole program shows: its arguments,
 * printed addresses, file permissions, exit, and state kept over a restart. start() launches it,
 * collects the addresses from its output until it says "ready", then loads the keys from the
 * shared data folder and builds a client for the new port. stop() ends it in order and leaves the
 * folder, so a second start() finds the same data. The last test uses the server inside the test
 * process instead, because it has to move the clock.
 */
#include "backend/api/tests/BackendTest.h"

#include "backend/api/Lives.h"
#include "tests/support/BackendProcess.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

using backend::Seal;

namespace {

/// The real program on free ports over one data folder, started and stopped as a test asks.
class ProcessTest : public testing::Test {
public:
    // Runs before the members are destroyed, so the program gets an orderly end rather than being
    // killed by the QProcess destructor.
    ~ProcessTest() override { stop(); }

protected:
    /// Starts the program and reads its addresses; false when it does not say "ready".
    bool start(const QStringList& more = {}) {
        // A new object for each run. Call stop() before starting again, or replacing the old
        // object kills a program that is still running.
        process_ = std::make_unique<QProcess>();
        process_->setProgram(QCoreApplication::applicationDirPath() + "/chengyutai-backend");
        // Named from the folder above it, as a user in that folder would.
        const QFileInfo data(data_.path());
        if (relative_)
            process_->setWorkingDirectory(data.path());
        process_->setArguments(
            QStringList{"--data", relative_ ? data.fileName() : data_.path(), "--client-settings", settingsFile()} +
            demoMediaArguments() + more);
        process_->start();
        // Ports change from run to run, so addresses of an earlier run must not outlive it, nor
        // make a failed start look like a good one.
        addresses_.clear();
        QByteArray out;
        // Also true when the program has ended, so that a refused argument ends the wait at once
        // instead of running into the timeout.
        const bool ready = waitUntil([&] {
            out += process_->readAllStandardOutput();
            return out.endsWith("ready\n") || process_->state() == QProcess::NotRunning;
        });
        for (const QByteArray& line : out.split('\n'))
            if (const qsizetype blank = line.indexOf(' '); blank > 0)
                addresses_.insert(QString::fromUtf8(line.left(blank)), QString::fromUtf8(line.mid(blank + 1)));
        // Tells a program that is serving from one that ended early, as both can end the wait
        // above.
        if (!ready || !addresses_.contains("api"))
            return false;
        QString error;
        // Has to come after the program is up. The call can also create the file, and the client
        // must seal its calls with the program's keys, not with a set of its own.
        keys_ = backend::Keys::loadOrCreate(data_.path() + "/keys.ini", &error);
        client_ = std::make_unique<TestClient>(addresses_.value("api"), *keys_);
        return keys_.has_value();
    }

    // Does nothing when the program was never started or has already ended, so a test may call it
    // and the destructor may call it again.
    void stop() {
        if (!process_ || process_->state() == QProcess::NotRunning)
            return;
        process_->terminate();
        EXPECT_TRUE(process_->waitForFinished(10000));
        // A process that does not handle SIGTERM is reported as crashed, so a normal exit shows
        // that the program caught the signal and shut down by itself.
        EXPECT_EQ(process_->exitStatus(), QProcess::NormalExit) << "SIGTERM ends the program in order";
    }

    bool isRunning() const { return process_->state() == QProcess::Running; }
    // Inside the data folder, so it lasts over a restart within one test and disappears with the
    // folder afterwards.
    QString settingsFile() const { return data_.path() + "/client/release.ini"; }

    // Declared before process_ and so destroyed after it: the folder is removed only once the
    // program is gone.
    QTemporaryDir data_;
    // Read by start(), so a test has to set it beforehand.
    bool relative_ = false;
    std::unique_ptr<QProcess> process_;
    QHash<QString, QString> addresses_;
    std::optional<backend::Keys> keys_;
    std::unique_ptr<TestClient> client_;
};

TEST_F(ProcessTest, PrintsItsAddressesAndKeepsItsStateOverARestart) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(addresses_.value("api").startsWith("http://127.0.0.1:"));
    EXPECT_TRUE(addresses_.value("room").startsWith("127.0.0.1:"));
    const QJsonObject signedIn = dataOf(
        client_->post("/member/api/login", {{"loginname", "13800000005"}, {"password", "123456"}}, Seal::SignIn));
    // The member id arrives as text. This session is kept by hand because start() replaces the
    // client, and the second run has to accept the same token.
    const Session session{signedIn.value("memberid").toString().toLongLong(), signedIn.value("accesstoken").toString()};
    dataOf(client_->post("/member/api/modify_member", {{"desc", "重启以后还在"}}, Seal::None, session));
    // Taken before the restart to be compared afterwards; demo content made a second time would
    // raise the total.
    const qint64 lives = dataOf(client_->post("/live/api/get_new_live_videos", {})).value("total").toInteger();
    const QString qrtauth = QSettings(settingsFile(), QSettings::IniFormat).value("keys/qrtauth").toString();
    EXPECT_EQ(qrtauth.size(), 32);
    // Every permission bit except the owner's. Masked with it, mode 0600 leaves nothing, while
    // 0640 would leave ReadGroup and fail.
    constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(settingsFile()) & kOthers, QFileDevice::Permissions{})
        << "the client's settings hold its keys";
    stop();

    ASSERT_TRUE(start());
    const QJsonObject again = dataOf(client_->post("/member/api/get_member_info", {}, Seal::None, session));
    EXPECT_EQ(again.value("desc"), "重启以后还在") << "the session and the change survive";
    EXPECT_EQ(dataOf(client_->post("/live/api/get_new_live_videos", {})).value("total").toInteger(), lives)
        << "the demo is made once";
    EXPECT_TRUE(again.value("avatar").toString().startsWith(addresses_.value("api") + "/files/"))
        << "files are addressed on the port of this run";
    // Read anew after the restart, because the program must put this run's address into the file
    // and yet leave the key it made earlier alone.
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(settings.value("servers/cdn").toString(), addresses_.value("api"));
    EXPECT_EQ(settings.value("keys/qrtauth").toString(), qrtauth) << "the client's own secrets stay";
}

TEST_F(ProcessTest, ADataFolderNamedFromWhereItStartsServesEverything) {
    relative_ = true;
    ASSERT_TRUE(start()) << "the relay reads its configuration from the data folder";
    EXPECT_TRUE(addresses_.contains("rtmp"));
    EXPECT_TRUE(QFile::exists(data_.path() + "/keys.ini"));
}

// Clients read their message counters as often as the backend was told, 20 s unless told; a count out of bounds
// stops it before it serves anything.
TEST_F(ProcessTest, TellsClientsTheMessageCountersIntervalItWasGiven) {
    // The first run passes no option and checks the default. Each pass stops the program so that
    // the next can start it with other arguments.
    for (const auto& [arguments, seconds] : {std::pair{QStringList{}, 20}, {{"--read-message-seconds", "2"}, 2}}) {
        ASSERT_TRUE(start(arguments));
        EXPECT_EQ(dataOf(client_->post("/common/api/config", {})).value("readmsg_interval").toInt(), seconds);
        stop();
    }
    for (const char* wrong : {"0", "3601", "soon"}) {
        EXPECT_FALSE(start({"--read-message-seconds", wrong})) << wrong;
        // start() also returns false on a timeout; the ended process and exit code 2 show that the
        // program itself turned the value down.
        EXPECT_EQ(process_->state(), QProcess::NotRunning) << wrong;
        EXPECT_EQ(process_->exitCode(), 2) << wrong;
    }
}

TEST_F(ProcessTest, MalformedCallsGetErrorsAndTheProcessStaysUp) {
    ASSERT_TRUE(start());
    // The length 22 counts the literal's 21 bytes and its closing zero, so the body holds a zero
    // byte as well as broken escapes and empty fields.
    const QByteArray garbage("\xff\xfe%zz&&==&secdata=%%%", 22);
    // All the calls are made while this array is being filled, in the order written; the loop
    // below only examines the replies.
    const struct {
        const char* what;
        QJsonObject reply;
    } cases[] = {
        {"an unknown path", client_->postRaw("/nothing/api/here", "a=1")},
        {"a body that is no form", client_->postRaw("/member/api/login", garbage)},
        {"a secdata that does not open", client_->postRaw("/member/api/get_member_info", "secdata=AAAA")},
        {"a seal of noise", client_->postRaw("/gift/api/buy_gift", "payparams=" + QByteArray(500, 'x'))},
        {"a broken multipart body",
         client_->postRaw("/common/api/upload_file", "--b\r\nnonsense", "multipart/form-data; boundary=b")},
        {"a page that is no number", client_->postRaw("/live/api/get_new_live_videos", "page=abc")},
        {"a huge number", client_->postRaw("/live/api/get_new_live_videos", "page=99999999999999999999999")},
    };
    for (const auto& c : cases) {
        // A reply without a result counts as 1 here and then passes only if it carries an HTTP
        // status. So {"http": 404} passes, a result of 4009 passes, and a plain result of 1 fails.
        const int result = c.reply.value("result").toInt(1);
        EXPECT_TRUE(result != 1 || c.reply.contains("http")) << c.what;
        EXPECT_TRUE(isRunning()) << c.what;
    }
    int status = 0;
    client_->get("/files/..%2Fkeys.ini", &status);
    EXPECT_EQ(status, 404) << "only files of its own are served";
    client_->get("/files/../keys.ini", &status);
    EXPECT_EQ(status, 404);
    // After all the bad input a well-formed call must still be answered.
    EXPECT_EQ(client_->post("/common/api/config", {}).value("result").toInt(), 1);
}

TEST_F(ProcessTest, UploadsAreStoredUnderNamesOfItsOwn) {
    ASSERT_TRUE(start());
    const QJsonObject signedIn = dataOf(
        client_->post("/member/api/login", {{"loginname", "13800000006"}, {"password", "123456"}}, Seal::SignIn));
    const Session session{signedIn.value("memberid").toString().toLongLong(), signedIn.value("accesstoken").toString()};
    // 2004 bytes in all; the download below has to return exactly these.
    const QByteArray picture = QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(2000, 'p');
    QByteArray body;
    // postRaw() is given no session here, so the fields that identify the member are written into
    // the form as parts of their own.
    for (const auto& [name, value] : client_->clientWide(session))
        body +=
            "--XyZ\r\nContent-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n" + value.toUtf8() + "\r\n";
    // The file name tries to climb two folders and the content type names two types at once. The
    // stored name must keep neither the path nor the word "evil", only a .jpg ending.
    body += "--XyZ\r\nContent-Disposition: form-data; name=\"headface\"; filename=\"../../evil.jpg\"\r\n"
            "Content-Type: image/jpg,audio/x-wav\r\n\r\n" +
            picture + "\r\n--XyZ--\r\n";
    const QJsonObject reply =
        client_->postRaw("/common/api/upload_headface", body, "multipart/form-data; boundary=XyZ");
    const QString url = dataOf(reply).value("url").toString();
    // Fatal on failure, because the download cuts the server's address off the front by its length
    // and needs this prefix to be there.
    ASSERT_TRUE(url.startsWith(addresses_.value("api") + "/files/")) << url.toStdString();
    EXPECT_FALSE(url.contains("evil"));
    EXPECT_TRUE(url.endsWith(".jpg"));
    int status = 0;
    EXPECT_EQ(client_->get(url.mid(addresses_.value("api").size()), &status), picture);
    EXPECT_EQ(status, 200);

    // The demo's pictures lie in folders; no name leads out of the files folder.
    EXPECT_TRUE(client_->get("/files/demo/avatars/01.png", &status).startsWith("\x89PNG"));
    EXPECT_EQ(status, 200);
    // Besides the ways upward, a name that starts with a dot and one lying four folders deep get
    // 404, while the picture two folders deep above is served.
    for (const char* outside : {"/files/../keys.ini", "/files/%2e%2e/keys.ini", "/files/demo/..%2f..%2fkeys.ini",
                                "/files/.hidden.png", "/files/a/b/c/d/e.png"}) {
        client_->get(outside, &status);
        EXPECT_EQ(status, 404) << outside;
    }
}

/// Posts to a test hook as a browser's page elsewhere would, or as a test does; the HTTP status.
int postHook(const QString& url, const QByteArray& body, const QByteArray& contentType, const QByteArray& origin = {}) {
    // Uses a network manager of its own so that the content type and the Origin header can be
    // chosen freely, as a browser would set them.
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!origin.isEmpty())
        request.setRawHeader("Origin", origin);
    QNetworkReply* reply = network.post(request, body);
    EXPECT_TRUE(waitUntil([reply] { return reply->isFinished(); }));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

TEST_F(ProcessTest, TestHooksNeedTheFlagAndRefusePages) {
    // The rule names no path. Were it ever accepted, the config calls below would fail with 503,
    // which is how the test notices.
    const QByteArray everyCallFails = R"([{"action": "refuse", "status": 503}])";
    ASSERT_TRUE(start());
    const QString api = addresses_.value("api");
    EXPECT_EQ(postHook(api + "/_faults", everyCallFails, "application/json"), 404) << "not started for tests";
    EXPECT_EQ(client_->post("/_room_load", {{"scid", "x"}, {"rate", "100"}}).value("http").toInt(), 404);
    EXPECT_EQ(client_->post("/common/api/config", {}).value("result").toInt(), 1);
    // What the program made is its owner's alone.
    for (const QString& path : {data_.path(), data_.path() + "/accounts.sqlite", data_.path() + "/keys.ini"})
        EXPECT_EQ(QFile::permissions(path) &
                      (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFile::Permissions{})
            << path.toStdString();
    stop();

    ASSERT_TRUE(start({"--test-hooks"}));
    const QString hooked = addresses_.value("api");
    // Browsers let a page send text/plain to another site without asking first, but not
    // application/json. Insisting on JSON closes that route, and a request that carries an Origin
    // is refused even with the right type.
    EXPECT_EQ(postHook(hooked + "/_faults", everyCallFails, "text/plain"), 415) << "a page may send text/plain";
    EXPECT_EQ(postHook(hooked + "/_faults", everyCallFails, "application/json", "http://elsewhere.example"), 404);
    EXPECT_EQ(client_->post("/common/api/config", {}).value("result").toInt(), 1) << "nothing was set";
}

TEST_F(ProcessTest, TestsCanRefuseDelayOrDropACall) {
    ASSERT_TRUE(start({"--test-hooks"}));
    // The first rule is spent after one call. The other two give no count and hold until the rules
    // are replaced.
    const QJsonArray rules{
        QJsonObject{
            {"path", "/common/api/config"}, {"action", "refuse"}, {"result", 4006}, {"msg", "空"}, {"times", 1}},
        QJsonObject{{"path", "/member/api/get_country_code"}, {"action", "drop"}},
        QJsonObject{{"path", "/common/api/get_live_room_config"}, {"action", "refuse"}, {"status", 503}}};
    EXPECT_EQ(client_->postRaw("/_faults", QJsonDocument(rules).toJson(), "application/json").value("http").toInt(),
              200);

    const QJsonObject refused = client_->post("/common/api/config", {});
    EXPECT_EQ(refused.value("result").toInt(), 4006);
    EXPECT_EQ(refused.value("msg"), "空");
    EXPECT_EQ(client_->post("/common/api/config", {}).value("result").toInt(), 1) << "spent after one call";
    // The network access manager sends a request again once when a kept-alive connection closes, so the rule
    // holds for every call until it is lifted.
    client_->post("/member/api/get_country_code", {});
    EXPECT_TRUE(client_->lastDropped());
    EXPECT_EQ(client_->post("/common/api/get_live_room_config", {}).value("http").toInt(), 503);

    // A new list replaces the old one, so an empty list lifts every rule.
    client_->postRaw("/_faults", "[]", "application/json");
    EXPECT_EQ(client_->post("/member/api/get_country_code", {}).value("result").toInt(), 1);
    EXPECT_EQ(client_->post("/common/api/get_live_room_config", {}).value("result").toInt(), 1);
    EXPECT_EQ(client_->postRaw("/_faults", "[{\"action\": \"explode\"}]", "application/json").value("http").toInt(),
              400);
}

// A replay plays at every address its record gives; a live whose anchor never published leaves no replay.
TEST_F(ProcessTest, AReplayPlaysWhereItsRecordSays) {
    ASSERT_TRUE(start());
    const QJsonArray lives =
        dataOf(client_->post("/live/api/get_new_live_videos", {{"limit", "100"}})).value("list").toArray();
    const auto replay = std::find_if(lives.begin(), lives.end(), [](const QJsonValue& live) {
        return live["status"].toInt() == backend::Lives::Replay;
    });
    // Stops the test before the iterator is used if the demo holds no replay.
    ASSERT_NE(replay, lives.end());
    QNetworkAccessManager network;
    // Both addresses must lead to an HLS playlist, which begins with #EXTM3U; a status of 200
    // alone could also be some other page.
    for (const char* key : {"playurl", "m3u8url"}) {
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(replay->toObject().value(key).toString())));
        ASSERT_TRUE(waitUntil([reply] { return reply->isFinished(); }));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200) << key;
        EXPECT_TRUE(reply->readAll().startsWith("#EXTM3U")) << key;
        reply->deleteLater();
    }

    const QJsonObject signedIn = dataOf(
        client_->post("/member/api/login", {{"loginname", "13800000006"}, {"password", "123456"}}, Seal::SignIn));
    const Session anchor{signedIn.value("memberid").toString().toLongLong(), signedIn.value("accesstoken").toString()};
    // This live is created and finished with nothing published in between, so there is no
    // recording to offer and its record must not name one.
    const QString scid = dataOf(client_->post("/live/api/create_live_video", {{"title", "没开播"}}, Seal::None, anchor))
                             .value("scid")
                             .toString();
    dataOf(client_->post("/live/api/finish_live_video", {{"scid", scid}}, Seal::None, anchor));
    const QJsonObject ended = dataOf(client_->post("/live/api/get_live_video", {{"scid", scid}}));
    EXPECT_LT(ended.value("status").toInt(), backend::Lives::Running);
    EXPECT_FALSE(ended.contains("m3u8url"));
}

/// Delays run on the platform clock, so a test moves it instead of waiting.
class DelayTest : public BackendTest {};

TEST_F(DelayTest, ADelayedCallIsAnsweredWhenTheClockHasMoved) {
    QString error;
    // Sets the rule on the server object directly, as server and test share one process here.
    ASSERT_TRUE(server->api().faults().set(
        {QJsonObject{{"path", "/common/api/config"}, {"action", "delay"}, {"ms", 3000}}}, &error));
    // The client's post() returns the finished reply and would block; this request has to stay
    // open while the clock is moved.
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(server->api().base() + "/common/api/config"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = network.post(request, QByteArray("a=1"));
    // 300 ms of real time without an answer show that the call is being held back. Moving the
    // clock by 3 s, the rule's 3000 ms, must then release it.
    EXPECT_FALSE(waitUntil([reply] { return reply->isFinished(); }, std::chrono::milliseconds(300)));
    advance(std::chrono::seconds(3));
    EXPECT_TRUE(waitUntil([reply] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    reply->deleteLater();
}

} // namespace
