#pragma once

#include "backend/http/Call.h"
#include "backend/http/Faults.h"
#include "backend/http/Keys.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QJsonObject>

#include <functional>
#include <optional>

class QTcpSocket;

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
/// result 900 and is logged, so one bad call never takes the process down.
class ApiServer : public QAbstractHttpServer {
public:
    using Handler = std::function<QJsonObject(const Call&)>;
    /// The member a session names, when `accesstoken` is the member's current token.
    using SessionCheck = std::function<bool(qint64 memberId, const QString& accessToken)>;

    ApiServer(const Keys& keys, QString filesFolder, QObject* parent = nullptr);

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
    void setSessionCheck(SessionCheck check) { sessionCheck_ = std::move(check); }

    /// Listens on 127.0.0.1; port 0 takes a free one. False when it cannot.
    bool start(quint16 port);
    quint16 port() const { return port_; }
    QString base() const;

    Faults& faults() { return faults_; }

    /// "/member/api/login" for "member/api/login", "//member/api/login/" and the like.
    static QString normalised(const QString& path);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Incoming {
        QString path;
        bool isPost = false;
        QByteArray contentType;
        QByteArray body;
        QByteArray query;
    };
    struct Answer {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        bool deflated = false;
    };

    void serve(const Incoming& incoming, QTcpSocket* socket);
    Answer answer(const Incoming& incoming);
    QJsonObject call(const Incoming& incoming, int& status);
    Answer file(const QString& name) const;
    Answer servePage(const Incoming& incoming, const PageHandler& handler) const;
    /// The member whose current session the sealed text names.
    std::optional<qint64> sessionMember(const QString& secdata) const;
    Answer faultRules(const Incoming& incoming);
    void openSeal(Seal seal, Call& call) const;
    static void write(QTcpSocket* socket, const Answer& answer);

    const Keys keys_;
    const QString filesFolder_;
    QHash<QString, std::pair<Seal, Handler>> routes_;
    QHash<QString, PageHandler> pages_;
    SessionCheck sessionCheck_;
    Faults faults_;
    quint16 port_ = 0;
};

} // namespace backend
