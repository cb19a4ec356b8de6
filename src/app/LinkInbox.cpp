#include "app/LinkInbox.h"

#include <QLocalSocket>

#include <unistd.h>

namespace {

// A link is one line; anything longer is no link of ours.
constexpr qint64 kLongestLink = 8 * 1024;

} // namespace

QString LinkInbox::nameFor(const QString& profile) {
    return QStringLiteral("chengyutai-links-%1-%2").arg(::getuid()).arg(profile);
}

bool LinkInbox::handOver(const QString& name, const QUrl& link, int waitMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(waitMs))
        return false;
    socket.write(link.toEncoded() + '\n');
    if (!socket.waitForBytesWritten(waitMs))
        return false;
    // The listening run answers once it has the whole line.
    return socket.waitForReadyRead(waitMs) && socket.readLine().trimmed() == "ok";
}

LinkInbox::LinkInbox(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > kLongestLink)
                        socket->abort();
                    return;
                }
                const QUrl link = QUrl::fromEncoded(socket->readLine().trimmed(), QUrl::StrictMode);
                socket->write(link.isValid() && !link.scheme().isEmpty() ? "ok\n" : "refused\n");
                socket->disconnectFromServer();
                if (link.isValid() && !link.scheme().isEmpty())
                    emit linkArrived(link);
            });
        }
    });
}

bool LinkInbox::listen(QString* error) {
    // Another window of the profile that still answers keeps its addresses; a socket that nobody answers on any more
    // is what a killed run left behind.
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (probe.waitForConnected(500)) {
        *error = QStringLiteral("another window of this profile takes them");
        return false;
    }
    QLocalServer::removeServer(name_);
    if (server_.listen(name_))
        return true;
    *error = server_.errorString();
    return false;
}
