#pragma once

#include "backend/process/Backend.h"
#include "tests/support/PlatformTest.h"

#include <QJsonObject>
#include <QNetworkAccessManager>

/// A signed-in member as the client holds it.
struct Session {
    qint64 member = 0;
    QString token;
    QString refresh;
};

/// Speaks the protocol as the application does: client-wide fields, secdata, seals and signatures, inflating.
class TestClient {
public:
    TestClient(QString base, const backend::Keys& keys) : base_(std::move(base)), keys_(keys) {}

    /// The reply's envelope; {"http": status} when the body is no envelope.
    QJsonObject post(const QString& path, wire::Fields fields, backend::Seal seal = backend::Seal::None,
                     const Session& session = {});
    /// A body as it stands, with the content type given.
    QJsonObject postRaw(const QString& path, const QByteArray& body,
                        const QByteArray& contentType = "application/x-www-form-urlencoded");
    /// The body of a GET; the status goes to `status`.
    QByteArray get(const QString& path, int* status, QString* contentType = nullptr);
    /// Whether the last call's connection was closed without a reply.
    bool lastDropped() const { return dropped_; }

    /// The fields a client adds to every call.
    wire::Fields clientWide(const Session& session) const;

private:
    QJsonObject finish(class QNetworkReply* reply);

    const QString base_;
    const backend::Keys keys_;
    QNetworkAccessManager network_;
    bool dropped_ = false;
};

/// A backend of the test's own with the demo data, on free ports, in a fresh folder.
class BackendTest : public PlatformTest {
public:
    ~BackendTest() override;

protected:
    BackendTest();

    /// Signs a demo member in by phone and password.
    Session signIn(const char* mobile, const char* password = "123456");
    /// The balance as the wallet reports it.
    qint64 balance(const Session& session);

    QString dataFolder() const { return folder.path() + "/backend"; }
    /// Stops the server and starts another on the same data, as a restart of the process does.
    void restart();

    std::unique_ptr<backend::Backend> server;
    backend::NoStreams* streams = nullptr; ///< the server's
    std::unique_ptr<TestClient> client;

private:
    void startServer();
};

/// The data of a successful reply; a failure of the test otherwise.
QJsonObject dataOf(const QJsonObject& reply);
