/*
 * Accepts loopback connections, collects the bytes of each until a whole request is there, and
 * answers it from the handler. A request and its socket are stored under the same index, so a
 * reply can be given at once or later by that index. Either way the connection is closed after the
 * reply.
 */
#include "tests/support/TinyServer.h"

#include "backend/http/HttpListener.h"

#include <QUrl>

TinyServer::TinyServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        }
    });
}

QUrl TinyServer::url() const {
    return QUrl(QString("http://127.0.0.1:%1").arg(server_.serverPort()));
}

TinyServer::Answer TinyServer::deflated(const QByteArray& json) {
    return {.body = wire::deflate(json), .headers = {{"Content-Encoding", "deflate"}}};
}

void TinyServer::readFrom(QTcpSocket* socket) {
    // A request may come in several pieces, so what has arrived waits in a property of its own
    // socket and connections never mix.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    Request request;
    request.path = lines.value(0).split(' ').value(1);
    qsizetype length = 0;
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        if (name == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
        if (name == "content-type")
            request.contentType = line.mid(colon + 1).trimmed();
    }
    // The four bytes are the blank line's separator: with headers ending at 100 and a length of
    // 20, parsing waits for 124 bytes.
    if (buffer.size() < end + 4 + length) {
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("buffer", QByteArray());
    request.body = buffer.mid(end + 4, length);
    if (request.contentType.startsWith("application/x-www-form-urlencoded"))
        request.fields = wire::parseForm(request.body);
    // Both lists grow together, before the handler runs, so that their indexes keep matching.
    requests << request;
    sockets_ << socket;

    const std::optional<Answer> answer = handler_ ? handler_(request) : Answer{.body = R"({"result":1})"};
    if (answer)
        write(socket, *answer);
}

void TinyServer::answerLater(qsizetype request, const Answer& answer) {
    // An index out of range or a socket already destroyed gives null, and nothing is sent.
    if (QTcpSocket* socket = sockets_.value(request))
        write(socket, answer);
}

void TinyServer::write(QTcpSocket* socket, const Answer& answer) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + backend::statusText(answer.status) +
                      "\r\nContent-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    // Content-Length above counts the whole body even when `cutAt` shortens it: 10 bytes cut at 4
    // announce 10 and send 4, which the client sees as a broken transfer.
    socket->write(head + "\r\n" + answer.body.left(answer.cutAt.value_or(answer.body.size())));
    socket->disconnectFromHost();
}
