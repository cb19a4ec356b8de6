/*
 * Reads HTTP/1.x requests from loopback sockets, hands each to the handler and writes back its
 * answer, keeping one Connection per socket in connections_. Arriving bytes drive read(), which
 * collects a head, has parseHead() check it, gathers the body and calls dispatch(). While a
 * request is being answered nothing more is read, so requests sent back to back wait their turn;
 * the answer sets the connection back to Idle and queues another read(). A malformed or slow
 * request ends in refuse() and close() instead. Callbacks that touch a connection later look it up
 * again by its socket, since it may have gone.
 */
#include "backend/http/HttpListener.h"

#include "platform/ZRLiveTimer.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QUrl>

Q_LOGGING_CATEGORY(lcHttp, "backend.http")

namespace backend {

using std::chrono::milliseconds;

namespace {

// Serves both as the socket's read buffer size and as the largest single read.
constexpr qint64 kReadPiece = 64 * 1024;

// Start times, last-heard times and deadlines all come from this one clock, so they can be
// compared with each other.
milliseconds now() {
    return Clock::sharedInstance().uptime();
}

} // namespace

// The first match wins when a name is repeated. A header sent with an empty value looks the same
// to the caller as an absent one.
QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// A code not listed still gets a word, so the status line write() builds has a text for any number
// a handler picks.
QByteArray statusText(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 415:
        return "Unsupported Media Type";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// What is kept of one socket between signals. The stage runs Idle, Head, Body, Answering, then
// back to Idle if the connection is kept. Answering also marks a connection that is being closed,
// which stops read() from taking more.
struct HttpListener::Connection {
    enum class Stage { Idle, Head, Body, Answering };

    QPointer<QTcpSocket> socket;
    Stage stage = Stage::Idle;
    // Bytes taken from the socket but not yet used: an unfinished head, the start of a body, or
    // the beginning of the next request.
    QByteArray buffer;
    HttpRequest request;
    qsizetype bodyLeft = 0;
    bool keepAlive = true;
    quint64 serial = 0; ///< of the request being answered
    // When the request under way began; its overall deadline counts from here, while lastHeard
    // moves with every read and serves the stall limit.
    milliseconds started{0};
    milliseconds lastHeard{0};
    ZRLiveTimer watchdog;
};

HttpListener::HttpListener(Limits limits, QString spoolFolder, Handler handler, QObject* parent)
    : QObject(parent), limits_(limits), spoolFolder_(std::move(spoolFolder)), handler_(std::move(handler)) {
    // One signal can stand for several waiting connections, so the queue is emptied each time.
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            accept(socket);
    });
}

HttpListener::~HttpListener() {
    for (auto& [socket, connection] : connections_) {
        // Signals are cut before abort(), which would otherwise emit disconnected into the handler
        // set up in accept() while this object is being destroyed.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

quint16 HttpListener::listen(quint16 port) {
    if (!server_.listen(QHostAddress::LocalHost, port))
        return 0;
    return server_.serverPort();
}

void HttpListener::accept(QTcpSocket* socket) {
    if (static_cast<int>(connections_.size()) >= limits_.maxConnections) {
        qCWarning(lcHttp) << "refusing a connection beyond" << limits_.maxConnections;
        socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        // The socket sends what is already written before it disconnects, so the 503 still goes
        // out. A refused socket never enters connections_ and does not count towards the limit.
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        return;
    }
    // What waits unread in the socket is bounded too, while an answer is under way.
    socket->setReadBufferSize(kReadPiece);
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    connection->lastHeard = now();
    // The reference stays good after the move and after the map rehashes, because the map holds a
    // pointer and the Connection itself does not move.
    Connection& raw = *connection;
    connections_.emplace(socket, std::move(connection));
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (const auto found = connections_.find(socket); found != connections_.end())
            read(*found->second);
    });
    // The connection goes once the work under way has returned, which may hold it still.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // The entry outlives this signal until the queued call below runs, so its timer is stopped
        // now.
        if (const auto found = connections_.find(socket); found != connections_.end())
            found->second->watchdog.invalidate();
        QMetaObject::invokeMethod(
            this,
            [this, socket] {
                connections_.erase(socket);
                socket->deleteLater();
            },
            Qt::QueuedConnection);
    });
    watch(raw);
}

void HttpListener::watch(Connection& connection) {
    QTcpSocket* socket = connection.socket;
    // While answering, nothing is read; a connection being closed keeps the timer that cuts it.
    if (connection.stage == Connection::Stage::Answering || !socket ||
        socket->state() != QAbstractSocket::ConnectedState)
        return;
    milliseconds wait = limits_.idle;
    if (connection.stage != Connection::Stage::Idle) {
        // The nearer of the two limits sets the timer. With 30 s for the request and 10 s for a
        // stall, a request that is 25 s old and was heard from just now waits min(5, 10) = 5 s. A
        // limit already passed gives 0 rather than a negative wait.
        const milliseconds untilDeadline = connection.started + limits_.request - now();
        const milliseconds untilStall = connection.lastHeard + limits_.stall - now();
        wait = std::max(milliseconds(0), std::min(untilDeadline, untilStall));
    }
    connection.watchdog.startOnce(wait, [this, socket] {
        const auto found = connections_.find(socket);
        if (found == connections_.end())
            return;
        Connection& connection = *found->second;
        // Between requests there is nothing to answer, so the connection is closed without a
        // status; a request cut short gets a 408.
        if (connection.stage == Connection::Stage::Idle) {
            close(connection);
            return;
        }
        const bool late = now() >= connection.started + limits_.request;
        const bool stalled = now() >= connection.lastHeard + limits_.stall;
        if (late || stalled)
            refuse(connection, 408, "too slow\n");
        else
            watch(connection);
    });
}

// Runs until the socket has no more bytes, the connection is refused or an answer is pending.
// State and stage are tested again on each round, because dispatch() may have answered, closed or
// aborted before it returned.
void HttpListener::read(Connection& connection) {
    QTcpSocket* socket = connection.socket;
    while (socket && socket->state() == QAbstractSocket::ConnectedState) {
        if (connection.stage == Connection::Stage::Answering)
            return;
        if (connection.stage == Connection::Stage::Body) {
            if (connection.buffer.isEmpty()) {
                if (socket->bytesAvailable() == 0)
                    break;
                // Never more than the body still lacks, so the bytes of a following request stay
                // in the socket.
                connection.buffer = socket->read(std::min<qint64>(kReadPiece, connection.bodyLeft));
                connection.lastHeard = now();
            }
            // The buffer may hold more than the body when both came in with the head. With 4 bytes
            // left and 10 buffered, 4 are taken and the other 6 stay as the start of the next
            // request.
            const QByteArray piece = connection.buffer.left(connection.bodyLeft);
            connection.buffer.remove(0, piece.size());
            connection.bodyLeft -= piece.size();
            if (connection.request.spool) {
                if (connection.request.spool->write(piece) != piece.size()) {
                    refuse(connection, 500, "cannot keep the body\n");
                    return;
                }
            } else {
                connection.request.body += piece;
            }
            if (connection.bodyLeft == 0)
                dispatch(connection);
            continue;
        }
        // Idle or reading the head: take bytes until the head is whole.
        const qsizetype end = connection.buffer.indexOf("\r\n\r\n");
        if (end >= 0) {
            // On false the connection has already been refused and closed, so there is nothing
            // left to do here.
            if (!parseHead(connection))
                return;
            continue;
        }
        if (connection.buffer.size() > limits_.maxHead) {
            refuse(connection, 431, "head too large\n");
            return;
        }
        if (socket->bytesAvailable() == 0)
            break;
        const QByteArray bytes = socket->read(kReadPiece);
        if (connection.stage == Connection::Stage::Idle && !bytes.isEmpty()) {
            // The first byte ends the idle wait and starts the clock of the whole request.
            connection.stage = Connection::Stage::Head;
            connection.started = now();
        }
        connection.lastHeard = now();
        connection.buffer += bytes;
    }
    // Reached when the bytes ran out: the timer is set anew from the current stage and times.
    watch(connection);
}

// Takes the head off the buffer and checks it, then leaves the connection in Body, or dispatches
// at once when there is no body. Expects the blank line to be in the buffer. Returns false after
// refusing.
bool HttpListener::parseHead(Connection& connection) {
    const qsizetype end = connection.buffer.indexOf("\r\n\r\n");
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes
    // below.
    const QList<QByteArray> lines = connection.buffer.left(end).split('\n');
    connection.buffer.remove(0, end + 4);
    // A request that was buffered whole behind the previous one never passed through Head, so its
    // clock starts here.
    if (connection.stage == Connection::Stage::Idle)
        connection.started = now();

    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        refuse(connection, 400, "bad request line\n");
        return false;
    }
    HttpRequest request;
    request.method = requestLine[0];
    const QUrl target(QString::fromLatin1(requestLine[1]));
    request.path = target.path();
    request.query = target.query(QUrl::FullyEncoded).toLatin1();
    request.peer = connection.socket->peerAddress();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Covers a line without a colon (-1) and one with an empty name (0).
        if (colon <= 0) {
            refuse(connection, 400, "bad header\n");
            return false;
        }
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // The body is read by counting down a declared length, so a transfer coding such as chunked
    // cannot be followed.
    if (!request.header("transfer-encoding").isEmpty()) {
        refuse(connection, 411, "a body must declare its length\n");
        return false;
    }
    qsizetype length = 0;
    for (const auto& [name, value] : request.headers) {
        if (name.compare("content-length", Qt::CaseInsensitive) != 0)
            continue;
        // The digit test turns away signs and spaces, which toLongLong() would accept, as in "+5".
        // A number too large for it clears ok and is refused as well.
        bool ok =
            !value.isEmpty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        const qsizetype declared = ok ? value.toLongLong(&ok) : 0;
        if (!ok || (length != 0 && declared != length)) {
            refuse(connection, 400, "bad content length\n");
            return false;
        }
        length = declared;
    }
    // Refused by what it declares, before a byte of it is read.
    if (length > limits_.maxBody) {
        refuse(connection, 413, "body too large\n");
        return false;
    }
    const QByteArray connectionHeader = request.header("connection").toLower();
    // HTTP/1.1 keeps the connection unless told "close"; any other 1.x version closes it unless
    // told "keep-alive".
    connection.keepAlive =
        requestLine[2] == "HTTP/1.1" ? !connectionHeader.contains("close") : connectionHeader.contains("keep-alive");
    if (length > limits_.spoolAbove) {
        auto spool = std::make_shared<QTemporaryFile>(spoolFolder_ + "/.upload-XXXXXX");
        if (!spool->open()) {
            refuse(connection, 500, "cannot keep the body\n");
            return false;
        }
        request.spool = std::move(spool);
    } else {
        request.body.reserve(length);
    }
    connection.request = std::move(request);
    connection.bodyLeft = length;
    connection.stage = Connection::Stage::Body;
    // Without a body no further bytes need arrive, so read() would wait in Body for nothing; the
    // request is dispatched here.
    if (length == 0)
        dispatch(connection);
    return true;
}

void HttpListener::dispatch(Connection& connection) {
    connection.stage = Connection::Stage::Answering;
    connection.watchdog.invalidate();
    // Moving the request out leaves the connection with no hold on the spool file; this local and
    // the answer callback keep it.
    HttpRequest request = std::exchange(connection.request, HttpRequest{});
    if (request.spool) {
        const qint64 size = request.spool->size();
        uchar* mapped = request.spool->map(0, size);
        if (!mapped) {
            refuse(connection, 500, "cannot read the body\n");
            return;
        }
        // The array only points into the mapping and copies nothing. The callback below captures
        // the spool so that the mapping lasts while the handler still holds the callback.
        request.body = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size);
    }
    // Numbers the request, so that a callback used again after its answer cannot answer a later
    // request on the same connection.
    const quint64 serial = ++connection.serial;
    QPointer<QTcpSocket> socket = connection.socket;
    handler_(request, [this, socket, serial, spool = request.spool](const HttpAnswer& answer) {
        if (!socket)
            return;
        const auto found = connections_.find(socket.data());
        if (found == connections_.end() || found->second->serial != serial ||
            found->second->stage != Connection::Stage::Answering)
            return;
        Connection& connection = *found->second;
        // abort() emits disconnected, and the handler from accept() then removes the connection.
        if (answer.status == 0) {
            socket->abort();
            return;
        }
        write(connection, answer);
        if (!connection.keepAlive) {
            close(connection);
            return;
        }
        connection.stage = Connection::Stage::Idle;
        connection.lastHeard = now();
        // What came after this request is the next one.
        QMetaObject::invokeMethod(
            this,
            [this, socket] {
                if (const auto again = socket ? connections_.find(socket.data()) : connections_.end();
                    again != connections_.end())
                    read(*again->second);
            },
            Qt::QueuedConnection);
    });
}

void HttpListener::refuse(Connection& connection, int status, const QByteArray& text) {
    // Set before write(), which picks the Connection header from it.
    connection.keepAlive = false;
    connection.stage = Connection::Stage::Answering;
    write(connection, {status, "text/plain", text});
    close(connection);
}

void HttpListener::write(Connection& connection, const HttpAnswer& answer) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + statusText(answer.status) + "\r\n";
    head += "Content-Type: " + answer.contentType + "\r\n";
    if (answer.deflated)
        head += "Content-Encoding: deflate\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += connection.keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    // Head and body are joined into one new array, so the answer's body need not outlive this
    // call.
    connection.socket->write(head + answer.body);
}

void HttpListener::close(Connection& connection) {
    // Releases a half-filled spool file and drops any requests still buffered.
    connection.request = HttpRequest{};
    connection.buffer.clear();
    connection.stage = Connection::Stage::Answering;
    QPointer<QTcpSocket> socket = connection.socket;
    // A peer that does not take the last answer is cut after a while.
    connection.watchdog.startOnce(limits_.stall, [socket] {
        if (socket)
            socket->abort();
    });
    if (socket)
        socket->disconnectFromHost();
}

} // namespace backend
