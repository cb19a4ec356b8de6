#pragma once

#include "backend/http/Call.h"
#include "backend/http/Faults.h"
#include "backend/http/HttpListener.h"
#include "backend/http/Keys.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>

#include <functional>
#include <optional>
#include <variant>

namespace backend {

/// How a route's own fields travel (docs/protocol.md, "Requests").
enum class Seal {
    None,      ///< plain form fields
    SignIn,    ///< sealed in `_field` under the sign-in key
    Pay,       ///< sealed in `payparams`, signed under the payment key
    RedPacket, ///< as Pay, signed under the red-envelope key
};

/// The HTTP API on loopback: opens seals, checks signatures and sessions, applies the faults in force, calls the
/// route's handler and writes its envelope as a zlib stream. Uploaded files are served back below /files/.
///
/// A handler returns the whole envelope (success(...) mostly) or throws a Refusal; any other exception becomes
/// result 900 and is logged, so one bad call never takes the process down. A handler with work that must not hold
/// up the event loop answers later through the Reply it is given.
///
/// The test hooks (`/_faults` and any route added with testHook()) are served only when the server is made for
/// tests, and never to a browser's request from a page: those carry an Origin or Sec-Fetch-Site header.
class ApiServer : public QObject {
public:
    using Handler = std::function<QJsonObject(const Call&)>;
    /// Takes the envelope, once; a refusal is answered by the server's own failure().
    using Reply = std::function<void(const QJsonObject& envelope)>;
    using LaterHandler = std::function<void(const Call&, Reply reply)>;
    /// Whether the session's tokens are the member's: the access token while it lasts, or after that with the
    /// session's refresh token beside it.
    using SessionCheck = std::function<bool(qint64 memberId, const QString& accessToken, const QString& refreshToken)>;

    ApiServer(const Keys& keys, QString filesFolder, QObject* parent = nullptr);
    ~ApiServer() override;

    void route(const QString& path, Seal seal, Handler handler);

    /// A page of the product's web site, asked for with GET. Its query comes as fields; the member's session, which
    /// the pages receive as "secdata" after whatever query the address had, names `member` when it is current.
    struct PageRequest {
        QString path;
        Fields query;
        std::optional<qint64> member;
        QString base;
    };
    struct Page {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
    };
    using PageHandler = std::function<Page(const PageRequest&)>;
    void page(const QString& path, const PageHandler& handler);

    void routeLater(const QString& path, Seal seal, LaterHandler handler);
    /// A route for tests alone, served only after allowTestHooks().
    void testHook(const QString& path, Handler handler);
    /// Serves the test hooks: for a server started for tests.
    void allowTestHooks() { testHooks_ = true; }
    /// The limits of the HTTP side; before start().
    void setLimits(const HttpListener::Limits& limits) { limits_ = limits; }
    void setSessionCheck(SessionCheck check) { sessionCheck_ = std::move(check); }
    /// What every envelope of a call may carry besides its handler's answer, refusals included (the unread
    /// counters in "ext"). It runs after the handler, so it sees what the call changed.
    using Decoration = std::function<void(const Call&, QJsonObject& envelope)>;
    void setDecoration(Decoration decoration) { decoration_ = std::move(decoration); }

    /// Listens on 127.0.0.1; port 0 takes a free one. False when it cannot.
    bool start(quint16 port);
    quint16 port() const { return port_; }
    QString base() const;

    Faults& faults() { return faults_; }

    /// "/member/api/login" for "member/api/login", "//member/api/login/" and the like.
    static QString normalised(const QString& path);

private:
    using Answer = HttpAnswer;
    struct Route {
        Seal seal = Seal::None;
        std::variant<Handler, LaterHandler> handler;
        bool testOnly = false;
    };

    void handle(const HttpRequest& request, const HttpListener::Respond& respond);
    void serve(const HttpRequest& request, const HttpListener::Respond& respond);
    bool isTestHook(const QString& path) const;
    void call(const HttpRequest& request, const HttpListener::Respond& respond);
    Answer file(const QString& name) const;
    Answer servePage(const HttpRequest& request, const PageHandler& handler) const;
    /// The member whose current session the sealed text names.
    std::optional<qint64> sessionMember(const QString& secdata) const;
    Answer faultRules(const HttpRequest& request);
    void openSeal(Seal seal, Call& call) const;

    const Keys keys_;
    const QString filesFolder_;
    QHash<QString, Route> routes_;
    QHash<QString, PageHandler> pages_;
    SessionCheck sessionCheck_;
    Decoration decoration_;
    Faults faults_;
    HttpListener::Limits limits_;
    std::unique_ptr<HttpListener> listener_;
    bool testHooks_ = false;
    quint16 port_ = 0;
};

} // namespace backend
