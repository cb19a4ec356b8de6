#pragma once

#include "api/wire/Wire.h"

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
    /// Nothing: the request gets no answer.
    using Handler = std::function<std::optional<Answer>(const Request&)>;

    TinyServer();
    QUrl url() const;
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    QList<Request> requests;

    /// A reply body as the servers send it: the JSON deflated, with its header.
    static Answer deflated(const QByteArray& json);

private:
    void readFrom(QTcpSocket* socket);

    QTcpServer server_;
    Handler handler_;
};
