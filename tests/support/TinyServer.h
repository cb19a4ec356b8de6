#pragma once

#include "api/wire/Wire.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <optional>

/// An HTTP server on a free loopback port that answers each request with what the test's handler returns.
class TinyServer : public QObject {
public:
    struct Request {
        QByteArray path;
        QByteArray contentType;
        QByteArray body;
        wire::Fields fields;
    };
    struct Answer {
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        int status = 200;
        /// Sends only this many bytes of the body, then closes.
        std::optional<qsizetype> cutAt;
    };
    /// Nothing: the request gets no answer, unless answerLater() gives it one.
    using Handler = std::function<std::optional<Answer>(const Request&)>;

    TinyServer();
    QUrl url() const;
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    /// Answers a request that the handler left unanswered, by its place in `requests`.
    void answerLater(qsizetype request, const Answer& answer);

    QList<Request> requests;

    /// A reply body as the servers send it: the JSON deflated, with its header.
    static Answer deflated(const QByteArray& json);

private:
    void readFrom(QTcpSocket* socket);
    static void write(QTcpSocket* socket, const Answer& answer);

    QTcpServer server_;
    Handler handler_;
    QList<QPointer<QTcpSocket>> sockets_; ///< each request's connection, by its place in `requests`
};
