#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>

#include <memory>

/// What a generated test stream carries. Its first picture of every second is white and the rest black, and its
/// sound is a short tone at the start of every second and silence otherwise, so sound and picture can be matched.
struct FeedShape {
    bool audio = true;
    bool video = true;
    int width = 368;
    int height = 640;
    /// Sound stops after this many seconds while pictures go on; 0 for no end.
    int audioSeconds = 0;
    /// A moving, colourful test picture in place of the white and black one, for pictures of the screen.
    bool colourful = false;
};

/// `ffmpeg` publishing a generated live stream in real time to an RTMP address.
class Publisher {
public:
    ~Publisher() { stop(); }
    void start(const QString& url, FeedShape shape = {});
    void stop();
    bool isRunning() const { return process_ && process_->state() != QProcess::NotRunning; }

    /// The arguments that generate the stream, before the output options.
    static QStringList sourceArguments(FeedShape shape);

private:
    std::unique_ptr<QProcess> process_;
};

/// Writes a few seconds of the generated stream into an FLV file; empty on failure.
QByteArray generatedFlv(const QString& folder, double seconds, FeedShape shape = {});

/// The tags of `second` appended to `first`, their times moved to follow `first`'s last one by `gapMs`.
QByteArray joinedFlv(const QByteArray& first, const QByteArray& second, int gapMs);
/// The time of the last tag of an FLV stream, in milliseconds.
int lastFlvTimestamp(const QByteArray& flv);

/// An HTTP server on a free loopback port that answers every request the same scripted way.
class ScriptedHttpServer : public QObject {
public:
    enum class Reply {
        NotFound, ///< 404
        Stall,    ///< Headers of a stream, then nothing, never closing.
        Stream,   ///< The body, paced at its own duration, then the connection closes.
        Cut,      ///< The first part of the body at once, then the connection closes.
    };

    /// A streamed body is sent at `durationMs` for the whole; with `pauseAt`, it stops there for `pauseMs`.
    explicit ScriptedHttpServer(Reply reply, QByteArray body = {}, int durationMs = 0, qsizetype pauseAt = -1,
                                int pauseMs = 0);
    QString url(const QString& path = "live/s.flv") const;
    /// The request lines heard so far ("POST /open/1 HTTP/1.1"), one per connection.
    const QStringList& requests() const { return requests_; }

private:
    void serve(class QTcpSocket* socket);

    Reply reply_;
    QByteArray body_;
    int durationMs_;
    qsizetype pauseAt_;
    int pauseMs_;
    QTcpServer server_;
    QStringList requests_;
};
