#include "media_kit/tests/StreamFeeds.h"

#include <QFile>
#include <QTcpSocket>

#include <algorithm>

QStringList Publisher::sourceArguments(FeedShape shape) {
    QStringList arguments{"-hide_banner", "-loglevel", "error", "-nostdin"};
    if (shape.video)
        arguments << "-f"
                  << "lavfi"
                  << "-i"
                  << QStringLiteral("color=c=black:s=%1x%2:r=25,drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:"
                                    "enable='lt(mod(t,1),0.04)'")
                         .arg(shape.width)
                         .arg(shape.height);
    if (shape.audio)
        arguments
            << "-f"
            << "lavfi"
            << "-i"
            << "aevalsrc='if(lt(mod(t,1),0.04),0.8*sin(2*PI*1000*t),0)|if(lt(mod(t,1),0.04),0.8*sin(2*PI*1000*t),0)'"
               ":s=44100";
    if (shape.video)
        arguments << "-c:v"
                  << "libx264"
                  << "-preset"
                  << "ultrafast"
                  << "-tune"
                  << "zerolatency"
                  << "-g"
                  << "25"
                  << "-pix_fmt"
                  << "yuv420p";
    if (shape.audio)
        arguments << "-c:a"
                  << "aac"
                  << "-b:a"
                  << "64k";
    return arguments;
}

void Publisher::start(const QString& url, FeedShape shape) {
    stop();
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -re paces each input; it goes before the inputs it applies to.
    QStringList ordered = sourceArguments(shape);
    for (int i = 0; i < ordered.size(); ++i)
        if (ordered[i] == "-f" && i + 1 < ordered.size() && ordered[i + 1] == "lavfi")
            ordered.insert(i++, "-re");
    ordered << "-f"
            << "flv" << url;
    process_->start("ffmpeg", ordered);
    process_->waitForStarted();
}

void Publisher::stop() {
    if (!process_)
        return;
    process_->kill();
    process_->waitForFinished(5000);
    process_.reset();
}

QByteArray generatedFlv(const QString& folder, double seconds, FeedShape shape) {
    const QString path = folder + "/generated.flv";
    QStringList arguments = Publisher::sourceArguments(shape);
    arguments << "-t" << QString::number(seconds) << "-y"
              << "-f"
              << "flv" << path;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start("ffmpeg", arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ScriptedHttpServer::ScriptedHttpServer(Reply reply, QByteArray body, int durationMs)
    : reply_(reply), body_(std::move(body)), durationMs_(durationMs) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                if (!socket->property("answered").toBool() && socket->readAll().contains("\r\n\r\n")) {
                    socket->setProperty("answered", true);
                    serve(socket);
                }
            });
    });
}

QString ScriptedHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(server_.serverPort()).arg(path);
}

void ScriptedHttpServer::serve(QTcpSocket* socket) {
    const QByteArray streamHeaders = "HTTP/1.1 200 OK\r\nContent-Type: video/x-flv\r\nConnection: close\r\n\r\n";
    switch (reply_) {
    case Reply::NotFound:
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        break;
    case Reply::Stall:
        socket->write(streamHeaders);
        break;
    case Reply::Cut:
        socket->write(streamHeaders + body_.left(body_.size() / 3));
        socket->disconnectFromHost();
        break;
    case Reply::Stream: {
        socket->write(streamHeaders);
        auto* timer = new QTimer(socket);
        const qsizetype step = std::max<qsizetype>(1, body_.size() * 50 / std::max(durationMs_, 1));
        connect(timer, &QTimer::timeout, socket, [this, socket, timer, step, sent = qsizetype(0)]() mutable {
            socket->write(body_.mid(sent, step));
            sent += step;
            if (sent >= body_.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(50);
        break;
    }
    }
}
