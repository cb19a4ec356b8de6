/*
 * Makes media for tests and delivers it in two ways: `ffmpeg` pushing a live feed to an address,
 * and a loopback HTTP server answering from bytes held in memory. The live feed and the FLV files
 * take their inputs and codecs from `sourceArguments`, so one shape gives the same kind of content
 * either way. `joinedFlv` then chains two FLV recordings by walking their tags and rewriting the
 * times. The server has its port once constructed, replies once per connection and paces a
 * streamed body with a timer.
 */
#include "media_kit/tests/StreamFeeds.h"

#include <QFile>
#include <QTcpSocket>

#include <algorithm>

QStringList Publisher::sourceArguments(FeedShape shape) {
    QStringList arguments{"-hide_banner", "-loglevel", "error", "-nostdin"};
    // At 25 pictures a second one picture lasts 0.04 s, so `lt(mod(t,1),0.04)` holds for just the
    // first picture of a second. The tone below uses the same test and so covers exactly that
    // picture.
    if (shape.video && shape.colourful)
        arguments << "-f"
                  << "lavfi"
                  << "-i" << QStringLiteral("testsrc2=s=%1x%2:r=25").arg(shape.width).arg(shape.height);
    else if (shape.video)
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
    // The inputs must all stand before the codec options, which belong to the output. `-g 25` at
    // 25 pictures a second puts a key frame at least once a second.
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
    // A second start replaces the running feed.
    stop();
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -re paces each input; it goes before the inputs it applies to.
    QStringList ordered = sourceArguments(shape);
    // `insert(i++, ...)` steps over the new `-re`, and the loop's own `++i` then passes the `-f`
    // it was put before; otherwise the same `-f` would be found again without end. The output's
    // `-f flv` is added after the loop and gets no `-re`.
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
    // Waiting here lets the process be gone before its QProcess is destroyed.
    process_->waitForFinished(5000);
    process_.reset();
}

QByteArray generatedFlv(const QString& folder, double seconds, FeedShape shape) {
    const QString path = folder + "/generated.flv";
    QStringList arguments = Publisher::sourceArguments(shape);
    // The generators have no end of their own, so `-t` sets the length. Without `-re` the file is
    // made as fast as the encoder runs, not in real time.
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

namespace {

constexpr int kFlvHeader = 13; // The file header and the first "previous tag size".

/// Calls `tag` with the offset and time of every tag.
template <typename Call>
void forEachTag(const QByteArray& flv, Call tag) {
    // A tag is an 11-byte header, `size` bytes of data and a 4-byte trailer with the tag's size.
    // The walk stops when no whole header is left, so empty input gives no calls, but the last
    // tag's data may be cut short.
    for (qsizetype at = kFlvHeader; at + 11 <= flv.size();) {
        const auto byte = [&](qsizetype i) { return static_cast<std::uint8_t>(flv[at + i]); };
        const int size = byte(1) << 16 | byte(2) << 8 | byte(3);
        // The time's top 8 bits are stored after its lower 24, hence byte 7 first.
        const int time = byte(7) << 24 | byte(4) << 16 | byte(5) << 8 | byte(6);
        tag(at, time, size);
        at += 11 + size + 4;
    }
}

} // namespace

int lastFlvTimestamp(const QByteArray& flv) {
    int last = 0;
    // The maximum is taken because sound and picture tags interleave and the last one need not be
    // the latest. Without tags the result is 0.
    forEachTag(flv, [&](qsizetype, int time, int) { last = std::max(last, time); });
    return last;
}

QByteArray joinedFlv(const QByteArray& first, const QByteArray& second, int gapMs) {
    QByteArray joined = first;
    // With a last time of 4000 and a gap of 40, a tag of `second` at 0 moves to 4040. The times of
    // `second` are taken to start near 0.
    const int offset = lastFlvTimestamp(first) + gapMs;
    forEachTag(second, [&](qsizetype at, int time, int size) {
        if (second[at] == 18) // Script data: the first part's stays.
            return;
        // The size trailer is copied unchanged, since only the time is rewritten. The file header
        // of `second` is left out because the walk starts behind it.
        QByteArray tag = second.mid(at, 11 + size + 4);
        const int moved = time + offset;
        // For 70000 (0x011170) bytes 4 to 6 become 01, 11, 70 and byte 7 becomes 0.
        tag[4] = static_cast<char>(moved >> 16);
        tag[5] = static_cast<char>(moved >> 8);
        tag[6] = static_cast<char>(moved);
        tag[7] = static_cast<char>(moved >> 24);
        joined += tag;
    });
    return joined;
}

ScriptedHttpServer::ScriptedHttpServer(Reply reply, QByteArray body, int durationMs, qsizetype pauseAt, int pauseMs)
    : reply_(reply), body_(std::move(body)), durationMs_(durationMs), pauseAt_(pauseAt), pauseMs_(pauseMs) {
    // Port 0 lets the system choose a free port, which `url` reads back.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                if (socket->property("answered").toBool())
                    return;
                // A request may arrive in pieces, so they are gathered on the socket until the
                // blank line that ends the headers. Once answered, further input such as a request
                // body is ignored.
                const QByteArray heard = socket->property("heard").toByteArray() + socket->readAll();
                socket->setProperty("heard", heard);
                if (heard.contains("\r\n\r\n")) {
                    socket->setProperty("answered", true);
                    requests_ << QString::fromLatin1(heard.left(heard.indexOf("\r\n")));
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
        // No length is announced in the headers, so the client learns of the end only from the
        // closing connection. `disconnectFromHost` still sends what was written before it closes.
        socket->write(streamHeaders + body_.left(body_.size() / 3));
        socket->disconnectFromHost();
        break;
    case Reply::Stream: {
        socket->write(streamHeaders);
        auto* timer = new QTimer(socket);
        // Bytes per 50 ms tick: 100000 bytes over 5000 ms give 1000 a tick, so 100 ticks. At least
        // 1 byte keeps a short body moving.
        const qsizetype step = std::max<qsizetype>(1, body_.size() * 50 / std::max(durationMs_, 1));
        connect(timer, &QTimer::timeout, socket, [this, socket, timer, step, sent = qsizetype(0)]() mutable {
            // The step before the pause is shortened so that `sent` lands exactly on `pauseAt_`:
            // with 2500 and steps of 1000 it goes 1000, 2000, 2500. The default of -1 is never
            // reached.
            const qsizetype next = pauseAt_ > sent ? std::min(step, pauseAt_ - sent) : step;
            socket->write(body_.mid(sent, next));
            sent += next;
            if (sent == pauseAt_) {
                timer->stop();
                QTimer::singleShot(pauseMs_, timer, [timer] { timer->start(50); });
            }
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
