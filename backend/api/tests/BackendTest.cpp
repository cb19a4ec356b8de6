/*
 * Drives a real backend in the test's own process and speaks to it over HTTP, so tests see the
 * replies a client would. The fixture's constructor starts the server on the test's folder and
 * then builds a client from that server's address and keys, so the client is only valid for the
 * server it was made from. A call gathers the client-wide fields, seals or signs its own fields as
 * the route needs, posts the form, waits for the reply and unpacks it into a JSON envelope.
 * Helpers for signing in, balances and reply data sit on top of that path.
 */
#include "backend/api/tests/BackendTest.h"

#include "tests/support/BackendProcess.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QUuid>

using backend::Seal;

// Member 0 means nobody is signed in and is sent as an empty memberid, not as "0". The session
// travels only inside the sealed secdata; the device id goes both inside it and in the open.
wire::Fields TestClient::clientWide(const Session& session) const {
    const QJsonObject values{{"memberid", session.member ? QString::number(session.member) : QString()},
                             {"accesstoken", session.token},
                             {"refreshtoken", session.refresh},
                             {"deviceid", "test-device"},
                             {"time", QDateTime::currentSecsSinceEpoch()}};
    return {{"platform", "linux"},
            {"version", "1.0.0"},
            {"channel", "local"},
            {"deviceid", "test-device"},
            {"secdata",
             QString::fromLatin1(wire::seal(keys_.secdata, QJsonDocument(values).toJson(QJsonDocument::Compact)))}};
}

QJsonObject TestClient::post(const QString& path, wire::Fields fields, Seal seal, const Session& session) {
    wire::Fields form = clientWide(session);
    if (seal == Seal::SignIn) {
        // Sealed fields travel in this one entry and are not repeated in the open form.
        form["_field"] = QString::fromLatin1(wire::seal(keys_.signin, wire::queryText(fields)));
    } else if (seal == Seal::Pay || seal == Seal::RedPacket) {
        // The time and a fresh nonce, as the application's seal adds them.
        fields.try_emplace("paytime", QString::asprintf("%f", QDateTime::currentMSecsSinceEpoch() / 1000.0));
        // try_emplace keeps a paytime or nonce the test passed itself, so a test can send the same
        // pair twice or choose an odd one.
        fields.try_emplace("nonce", QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex()));
        // The right side is evaluated before the entry is created, so the signature covers the
        // fields, time and nonce but no empty sign entry.
        fields["sign"] =
            QString::fromLatin1(wire::sign(seal == Seal::Pay ? keys_.pay : keys_.redpacket, wire::queryText(fields)));
        // Sealing comes after signing, so that the signature is inside the sealed text.
        form["payparams"] = QString::fromLatin1(wire::seal(keys_.payseal, wire::queryText(fields)));
    } else {
        // Written after the client-wide fields, so a test can replace one of those by passing the
        // same name.
        for (auto& [name, value] : fields)
            form[name] = value;
    }
    return postRaw(path, wire::queryText(form));
}

QJsonObject TestClient::postRaw(const QString& path, const QByteArray& body, const QByteArray& contentType) {
    QNetworkRequest request(QUrl(base_ + (path.startsWith('/') ? "" : "/") + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return finish(network_.post(request, body));
}

QByteArray TestClient::get(const QString& path, int* status, QString* contentType) {
    // Unlike postRaw, this adds no slash, so the path must begin with one.
    QNetworkReply* reply = network_.get(QNetworkRequest(QUrl(base_ + path)));
    EXPECT_TRUE(waitUntil([reply] { return reply->isFinished(); }));
    *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (contentType)
        *contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

QJsonObject TestClient::finish(QNetworkReply* reply) {
    EXPECT_TRUE(waitUntil([reply] { return reply->isFinished(); }));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP answer the status attribute is unset and reads as 0, which is how a dropped
    // connection is told from an error status.
    dropped_ = status == 0;
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    // The network access manager inflates a deflated body by itself, as it asked for one.
    const std::optional<QByteArray> json = wire::looksDeflated(body) ? wire::inflate(body) : std::optional(body);
    // A body that fails to inflate ends as an empty document and so takes the same way out as one
    // that is no JSON object.
    const QJsonDocument document = json ? QJsonDocument::fromJson(*json) : QJsonDocument();
    if (!document.isObject())
        return {{"http", status}};
    return document.object();
}

BackendTest::BackendTest() {
    startServer();
}

void BackendTest::restart() {
    client.reset();
    // Cleared before the server goes, because it points into the host that the server owns.
    streams = nullptr;
    server.reset();
    startServer();
}

void BackendTest::startServer() {
    backend::Backend::Options options;
    options.dataFolder = dataFolder();
    // These tests count from the demo's members alone.
    options.demoActivity = false;
    options.testHooks = true;
    // Short lives, so that a test sees them end without ringing a month of the demo's timers.
    options.sessionLife = {std::chrono::minutes(30), std::chrono::minutes(90)};
    auto host = std::make_unique<backend::NoStreams>(dataFolder(), demoMediaStock());
    // The plain pointer is taken before the host moves into the server; afterwards host is empty.
    streams = host.get();
    server = std::make_unique<backend::Backend>(options, std::move(host));
    QString error;
    EXPECT_TRUE(server->start(&error)) << error.toStdString();
    // Made anew at each start, because the client keeps its own copy of the address and keys.
    client = std::make_unique<TestClient>(server->api().base(), server->keys());
}

BackendTest::~BackendTest() = default;

Session BackendTest::signIn(const char* mobile, const char* password) {
    const QJsonObject data =
        dataOf(client->post("/member/api/login", {{"loginname", mobile}, {"password", password}}, Seal::SignIn));
    // The memberid arrives as a JSON string, hence the detour through toString. After a failed
    // sign-in the data is empty and the session is member 0 with empty tokens.
    return {data.value("memberid").toString().toLongLong(), data.value("accesstoken").toString(),
            data.value("refreshtoken").toString()};
}

qint64 BackendTest::balance(const Session& session) {
    // A reply without goldcoin gives -1, so it can't pass for an empty wallet.
    return dataOf(client->post("/wallet/api/get_simple_wallet", {{"memberid", QString::number(session.member)}},
                               Seal::Pay, session))
        .value("goldcoin")
        .toInteger(-1);
}

QJsonObject dataOf(const QJsonObject& reply) {
    // EXPECT rather than ASSERT, as the function returns a value: the test is marked failed but
    // runs on with whatever data there is.
    EXPECT_EQ(reply.value("result").toInt(), 1) << QJsonDocument(reply).toJson().toStdString();
    return reply.value("data").toObject();
}
