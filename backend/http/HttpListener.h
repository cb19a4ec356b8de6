#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <functional>
#include <memory>
#include <unordered_map>

class QTcpSocket;
class QTemporaryFile;

namespace backend {

/// One HTTP/1.1 request as it was read, body whole.
struct HttpRequest {
    QByteArray method;
    QString path;     ///< decoded, without the query
    QByteArray query; ///< as it came, still encoded
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body; ///< a large body lies in a temporary file, mapped; it lives as long as the request's answer
    QHostAddress peer;
    std::shared_ptr<QTemporaryFile> spool; ///< where a large body lies

    /// The header's value, names compared without case; empty when it is absent.
    QByteArray header(const QByteArray& name) const;
};

/// The answer to a request: the status, the content type, the body and whether it is a zlib stream. Status 0 cuts
/// the connection without an answer.
struct HttpAnswer {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    bool deflated = false;
};

/// The HTTP/1.1 side of a server on loopback, bounded everywhere a peer could hold it: the head is bounded in size,
/// a body is refused by its declared length before a byte of it is read, a body of some size is spooled to a
/// temporary file instead of memory, and a connection that is idle, or sends its request too slowly, is closed.
/// Requests on one connection are answered in order, each once; a handler may answer later.
class HttpListener : public QObject {
public:
    struct Limits {
        qsizetype maxHead = 16 * 1024;
        qsizetype maxBody = 32 * 1024 * 1024;
        /// Bodies above this go to a temporary file.
        qsizetype spoolAbove = 256 * 1024;
        /// A connection with no request under way is closed after this.
        std::chrono::milliseconds idle = std::chrono::seconds(15);
        /// A request must be wholly read within this of its first byte...
        std::chrono::milliseconds request = std::chrono::seconds(30);
        /// ... and never pause longer than this.
        std::chrono::milliseconds stall = std::chrono::seconds(10);
        int maxConnections = 256;
    };
    using Respond = std::function<void(const HttpAnswer&)>;
    /// Called for each whole request; `respond` may be called later, once. It is dropped when the peer went.
    using Handler = std::function<void(const HttpRequest&, Respond)>;

    HttpListener(Limits limits, QString spoolFolder, Handler handler, QObject* parent = nullptr);
    ~HttpListener() override;

    /// Listens on 127.0.0.1; port 0 takes a free one. 0 when it cannot.
    quint16 listen(quint16 port);
    /// Connections open now.
    std::size_t connectionCount() const { return connections_.size(); }

private:
    struct Connection;

    void accept(QTcpSocket* socket);
    void read(Connection& connection);
    bool parseHead(Connection& connection);
    void dispatch(Connection& connection);
    void refuse(Connection& connection, int status, const QByteArray& text);
    void write(Connection& connection, const HttpAnswer& answer);
    void close(Connection& connection);
    void watch(Connection& connection);

    const Limits limits_;
    const QString spoolFolder_;
    const Handler handler_;
    QTcpServer server_;
    std::unordered_map<QTcpSocket*, std::unique_ptr<Connection>> connections_;
};

/// "Status text" for the status code.
QByteArray statusText(int status);

} // namespace backend
