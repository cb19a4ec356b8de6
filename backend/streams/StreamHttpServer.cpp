/*
 * Serves loopback HTTP connections, each on its own thread, which reads one request, answers it
 * and shuts the socket. A POST under "/hooks/" is parsed as a form, answered at once and handed to
 * the server's thread as a signal. A GET is turned into an RTMP address, which FFmpeg opens and
 * remuxes into the socket as FLV without re-encoding. The server's thread alone touches the list
 * of connections, while the routes are shared under a lock and the relay's port is atomic. A
 * finished thread marks its connection, and the next arrival or stop() destroys it.
 */
#include "backend/streams/StreamHttpServer.h"

#include "platform/media/FFmpeg.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace backend {

bool isStreamName(const QString& name) {
    static const QRegularExpression pattern("^[A-Za-z0-9_-]{1,64}$");
    return pattern.match(name).hasMatch();
}

namespace {

// Checked after each read of up to 4096 bytes while the head's end is still missing, so the buffer
// can reach 12288 bytes before the request is refused.
constexpr int kMaxHead = 8192;
constexpr int kMaxBody = 8192;
// Covers the head and the body together, not each read.
constexpr auto kRequestTime = std::chrono::seconds(5);
constexpr auto kOpenTime = std::chrono::seconds(10);
/// A viewer that takes nothing for this long is dropped, so that it holds a thread no longer.
constexpr timeval kSendTime{10, 0};

// Repeats send() until all bytes are out, since a socket may take just part of them. MSG_NOSIGNAL
// turns a peer that went into an error; without it SIGPIPE would end the whole process. A send
// timeout also comes back as a negative result and ends the loop.
bool sendAll(int descriptor, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(descriptor, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool sendStatus(int descriptor, const char* status) {
    const QByteArray reply = QByteArray("HTTP/1.1 ") + status +
                             "\r\nContent-Length: 0\r\nConnection: close\r\nCache-Control: no-cache\r\n\r\n";
    return sendAll(descriptor, reply.constData(), static_cast<size_t>(reply.size()));
}

struct Request {
    QByteArray method;
    QByteArray path;
    QByteArray body;
};

/// Reads one request head and a short body; nothing when it is malformed, too big or too slow.
std::optional<Request> readRequest(int descriptor, const std::stop_token& stop) {
    QByteArray data;
    const QDeadlineTimer deadline(kRequestTime);
    qsizetype headEnd = -1;
    qsizetype bodySize = 0;
    // Polls in steps of 100 ms, so that a stop request or the deadline is noticed even when the
    // client sends nothing.
    while (!stop.stop_requested() && !deadline.hasExpired()) {
        // The 4 is the blank line's "\r\n\r\n": with the head's end at 100 and a body of 20, the
        // request is whole at 124 bytes. Without a Content-Length the body counts as empty.
        if (headEnd >= 0 && data.size() >= headEnd + 4 + bodySize)
            break;
        pollfd wanted{descriptor, POLLIN, 0};
        if (::poll(&wanted, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = ::recv(descriptor, buffer, sizeof buffer, 0);
        if (got <= 0)
            return std::nullopt;
        data.append(buffer, got);
        if (headEnd < 0) {
            // Searches the whole buffer again, because the four bytes may be split between two
            // reads.
            headEnd = data.indexOf("\r\n\r\n");
            if (headEnd < 0 && data.size() > kMaxHead)
                return std::nullopt;
            if (headEnd >= 0) {
                static const QRegularExpression length(R"((?im)^content-length:\s*(\d+)\s*$)");
                const auto match = length.match(QString::fromLatin1(data.left(headEnd)));
                bodySize = match.hasMatch() ? match.captured(1).toLongLong() : 0;
                if (bodySize > kMaxBody)
                    return std::nullopt;
            }
        }
    }
    // The loop also ends on a stop or at the deadline, so whether the request is whole has to be
    // asked again.
    if (headEnd < 0 || data.size() < headEnd + 4 + bodySize)
        return std::nullopt;
    const QList<QByteArray> line = data.left(data.indexOf("\r\n")).split(' ');
    if (line.size() != 3 || !line[2].startsWith("HTTP/1."))
        return std::nullopt;
    return Request{line[0], line[1], data.mid(headEnd + 4, bodySize)};
}

struct Interrupt {
    const std::stop_token* stop;
    QDeadlineTimer deadline;
};

// FFmpeg calls this during blocking input; a result of 1 makes the call in progress give up.
int interrupted(void* opaque) {
    const auto* interrupt = static_cast<Interrupt*>(opaque);
    return interrupt->stop->stop_requested() || interrupt->deadline.hasExpired() ? 1 : 0;
}

// FFmpeg's write callback: it reports the full size or an error, not a partial count, as sendAll()
// has already dealt with partial sends.
int writeToSocket(void* opaque, uint8_t* data, int size) {
    const int descriptor = *static_cast<int*>(opaque);
    return sendAll(descriptor, reinterpret_cast<const char*>(data), static_cast<size_t>(size)) ? size : AVERROR(EPIPE);
}

// Frees the buffer through the context, because FFmpeg may have replaced the one it was given, and
// avio_context_free() leaves the buffer to the caller.
struct IoContextDeleter {
    void operator()(AVIOContext* context) const {
        av_freep(&context->buffer);
        avio_context_free(&context);
    }
};

/// Plays the stream from the relay into the connection as FLV. False when the stream could not be opened, before
/// anything was sent.
bool relayFlv(int descriptor, const QString& source, const std::stop_token& stop) {
    Interrupt interrupt{&stop, QDeadlineTimer(kOpenTime)};
    AVFormatContext* opening = avformat_alloc_context();
    if (!opening)
        return false;
    // Has to be set before opening, since connecting to the relay already blocks.
    opening->interrupt_callback = {interrupted, &interrupt};
    AVDictionary* options = nullptr;
    av_dict_set(&options, "rtmp_live", "live", 0);
    av_dict_set(&options, "rw_timeout", "10000000", 0);
    const int opened = avformat_open_input(&opening, source.toUtf8().constData(), nullptr, &options);
    // Opening leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&options);
    if (opened < 0)
        return false; // avformat_open_input frees the context on failure
    const ffmpeg::FormatContextPtr input(opening);
    // Limits how much of the stream is examined to three seconds, as a viewer gets nothing until
    // that is over.
    input->max_analyze_duration = 3 * AV_TIME_BASE;
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return false;

    AVFormatContext* muxing = nullptr;
    if (avformat_alloc_output_context2(&muxing, nullptr, "flv", nullptr) < 0)
        return false;
    const ffmpeg::FormatContextPtr output(muxing);
    // Output index for each input stream, -1 for those left out: data, video, audio gives {-1, 0,
    // 1}.
    std::vector<int> map(input->nb_streams, -1);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters* parameters = input->streams[i]->codecpar;
        if (parameters->codec_type != AVMEDIA_TYPE_VIDEO && parameters->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        AVStream* stream = avformat_new_stream(output.get(), nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, parameters) < 0)
            return false;
        // The tag belongs to the source's container; 0 lets the FLV muxer choose its own.
        stream->codecpar->codec_tag = 0;
        map[i] = stream->index;
    }
    int socket = descriptor;
    constexpr int kBufferSize = 32768;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    // Write-only and without a seek function, as a socket cannot go back.
    std::unique_ptr<AVIOContext, IoContextDeleter> io(
        avio_alloc_context(buffer, kBufferSize, 1, &socket, nullptr, writeToSocket, nullptr));
    if (!io) {
        av_free(buffer);
        return false;
    }
    output->pb = io.get();
    // CUSTOM_IO marks the output as the caller's to free. FLUSH_PACKETS sends each packet on at
    // once instead of waiting for the 32768-byte buffer to fill.
    output->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_FLUSH_PACKETS;

    static const char head[] = "HTTP/1.1 200 OK\r\nContent-Type: video/x-flv\r\nConnection: close\r\n"
                               "Cache-Control: no-cache\r\n\r\n";
    // From here on the result is true even on failure: part of the reply may be out, and a 404
    // from the caller would land inside it.
    if (!sendAll(descriptor, head, sizeof head - 1))
        return true;
    AVDictionary* muxerOptions = nullptr;
    // Keeps the muxer from planning to fill in duration and file size at the end, which would need
    // seeking.
    av_dict_set(&muxerOptions, "flvflags", "no_duration_filesize", 0);
    const int written = avformat_write_header(output.get(), &muxerOptions);
    av_dict_free(&muxerOptions);
    if (written < 0)
        return true;

    // Each viewer's FLV starts at time 0, wherever the live is. What comes before the first packet, or out of order,
    // is dropped: the muxer takes only rising times.
    std::optional<int64_t> origin;
    std::vector<int64_t> last(output->nb_streams, INT64_MIN);
    const ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    // The ten seconds were for opening. Left in place, the deadline would cut off every viewer
    // shortly after the start.
    interrupt.deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    while (!stop.stop_requested() && av_read_frame(input.get(), packet.get()) >= 0) {
        // A stream that turns up after the start is not in the header, so it is left out.
        const auto index = static_cast<size_t>(packet->stream_index);
        const int target = index < map.size() ? map[index] : -1;
        if (target >= 0 && packet->dts != AV_NOPTS_VALUE) {
            // Rescaled before the origin is taken off, so audio and video are compared in the
            // muxer's units. With an origin of 90000, a packet at 90040 goes out at 40, and one at
            // 89990 becomes -10 and is dropped.
            av_packet_rescale_ts(packet.get(), input->streams[packet->stream_index]->time_base,
                                 output->streams[target]->time_base);
            if (!origin)
                origin = packet->dts;
            packet->dts -= *origin;
            if (packet->pts != AV_NOPTS_VALUE)
                packet->pts -= *origin;
            if (packet->dts >= 0 && packet->dts >= last[static_cast<size_t>(target)]) {
                last[static_cast<size_t>(target)] = packet->dts;
                packet->stream_index = target;
                // The byte position in the source means nothing in the output.
                packet->pos = -1;
                // Writes without FFmpeg's interleaving queue, so nothing is held back; the packet
                // stays ours and is released below. An error usually means that the viewer went.
                if (av_write_frame(output.get(), packet.get()) < 0)
                    break;
            }
        }
        av_packet_unref(packet.get());
    }
    return true;
}

} // namespace

// Owns one accepted socket and its thread. The thread holds a plain pointer to it, so it must stay
// at its address until the thread is joined.
struct StreamHttpServer::Connection {
    int descriptor = -1;
    std::atomic<bool> done = false;
    std::jthread thread;

    // The order matters: the shutdown wakes a thread blocked on the socket, and the descriptor is
    // closed after the join, because its number could otherwise be reused while the thread still
    // writes to it. A refused connection has no thread and is just closed.
    ~Connection() {
        if (thread.joinable()) {
            thread.request_stop();
            ::shutdown(descriptor, SHUT_RDWR);
            thread.join();
        }
        ::close(descriptor);
    }
};

StreamHttpServer::StreamHttpServer(Settings settings, QObject* parent)
    : QTcpServer(parent), settings_(std::move(settings)), relayPort_(settings_.rtmpPort) {}

StreamHttpServer::~StreamHttpServer() {
    stop();
}

// On a server that already listens this succeeds and keeps the present port, whatever port is
// given.
bool StreamHttpServer::start(quint16 port) {
    return isListening() || listen(QHostAddress::LocalHost, port);
}

// Closes the listener first so that none is added, then destroys the connections, each of which
// waits for its thread.
void StreamHttpServer::stop() {
    close();
    connections_.clear();
}

void StreamHttpServer::route(const QString& stream, const QString& application) {
    const std::lock_guard lock(routesLock_);
    routes_.insert(stream, application);
}

void StreamHttpServer::reap() {
    connections_.remove_if([](const auto& connection) { return connection->done.load(); });
}

// Takes the raw descriptor without making a QTcpSocket, so Connection has to close it.
void StreamHttpServer::incomingConnection(qintptr descriptor) {
    reap();
    auto connection = std::make_unique<Connection>();
    connection->descriptor = static_cast<int>(descriptor);
    // Finished connections were reaped just before, so they do not count towards the limit. The
    // refused one is closed on return.
    if (std::ssize(connections_) >= settings_.maxConnections) {
        sendStatus(connection->descriptor, "503 Service Unavailable");
        return;
    }
    Connection* self = connection.get();
    ::setsockopt(connection->descriptor, SOL_SOCKET, SO_SNDTIMEO, &kSendTime, sizeof kSendTime);
    connection->thread = std::jthread([this, self](std::stop_token stop) {
        const int socket = self->descriptor;
        const auto request = readRequest(socket, stop);
        if (!request) {
            sendStatus(socket, "400 Bad Request");
        } else if (request->method == "POST" && request->path.startsWith("/hooks/")) {
            const QString hook = QString::fromLatin1(request->path.mid(7));
            QMap<QString, QString> fields;
            // Forms write a space as "+", which QUrlQuery leaves alone. Replacing it before
            // decoding keeps a real plus, sent as "%2B", intact.
            QByteArray body = request->body;
            body.replace('+', ' ');
            for (const auto& [name, value] : QUrlQuery(QString::fromUtf8(body)).queryItems(QUrl::FullyDecoded))
                fields.insert(name, value);
            const bool known =
                isStreamName(fields.value("name")) && settings_.applications.contains(fields.value("app"));
            // Answered before the signal is handled, so nginx does not wait for the server's
            // thread; the status tells just whether the name and application were accepted.
            sendStatus(socket, known ? "200 OK" : "403 Forbidden");
            if (known)
                // Dropped unseen when the server is gone by the time it would run.
                QMetaObject::invokeMethod(this, [this, hook, fields] { emit hookCalled(hook, fields); });
        } else if (request->method == "GET") {
            // "/host/live/abc.flv?x=1" loses its query and splits into host, live and abc.flv:
            // application "live", stream "abc".
            const QString path = QString::fromLatin1(request->path.split('?').first());
            const QStringList parts = path.split('/', Qt::SkipEmptyParts);
            QString application = parts.size() >= 2 ? parts[parts.size() - 2] : QString();
            QString stream = parts.isEmpty() ? QString() : parts.last();
            if (stream.endsWith(".flv"))
                stream.chop(4);
            // A route applies just to requests under a known application; the application it leads
            // to is checked again below.
            if (settings_.applications.contains(application)) {
                const std::lock_guard lock(routesLock_);
                application = routes_.value(stream, application);
            }
            const QString source =
                QStringLiteral("rtmp://127.0.0.1:%1/%2/%3").arg(relayPort_.load()).arg(application, stream);
            if (!settings_.applications.contains(application) || !isStreamName(stream) ||
                !relayFlv(socket, source, stop))
                sendStatus(socket, "404 Not Found");
        } else {
            sendStatus(socket, "405 Method Not Allowed");
        }
        ::shutdown(socket, SHUT_RDWR);
        // Set last, since reap() may destroy the connection from then on; its destructor still
        // joins this thread.
        self->done = true;
    });
    connections_.push_back(std::move(connection));
}

} // namespace backend
