/*
 * Checks how the server treats requests that are too large, too slow or unfinished, and that an
 * upload leaves no temporary file. Most cases write raw bytes through a plain socket, since an
 * ordinary HTTP client would not send broken or stalled requests. Time limits are reached by
 * moving the test clock with advance, with short real waits only to let bytes arrive. What a peer
 * receives is collected in one buffer, so an answer read while waiting for the close can still be
 * examined afterwards.
 */
#include "backend/api/tests/BackendTest.h"

#include <QDir>
#include <QTcpSocket>

namespace {

/// A peer that speaks HTTP by hand, so that it can also speak it slowly or not at all.
class RawPeer {
public:
    // Waits for the connection, so a test can write at once and the server's limits are measured
    // on an open socket.
    explicit RawPeer(quint16 port) {
        socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; }));
    }
    /// The status of the first answer, once the server has said it; 0 when it closed without one.
    int status() {
        (void)waitUntil([this] {
            got += socket.readAll();
            // A blank line ends the head, which is enough to read the status; the body may still
            // be on its way.
            return got.contains("\r\n\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
        });
        // "HTTP/1.1 " is nine characters, so "HTTP/1.1 413 ..." yields 413.
        return got.startsWith("HTTP/1.1 ") ? got.mid(9, 3).toInt() : 0;
    }
    // False when the wait runs out with the connection still open. It goes on reading, so got also
    // holds an answer sent just before the close.
    bool closed() {
        return waitUntil([this] {
            got += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
    }

    QTcpSocket socket;
    QByteArray got;
};

class HttpLimitsTest : public BackendTest {};

TEST_F(HttpLimitsTest, ABodyTooLargeIsRefusedByWhatItDeclares) {
    RawPeer peer(server->api().port());
    // 300 MiB declared, none of it sent: the answer comes at once.
    peer.socket.write("POST /common/api/upload_file HTTP/1.1\r\nHost: x\r\nContent-Length: 314572800\r\n\r\n");
    EXPECT_EQ(peer.status(), 413);
    // The refusal must also end the connection, as the declared body would otherwise be awaited or
    // read as the next request.
    EXPECT_TRUE(peer.closed());

    RawPeer chunked(server->api().port());
    chunked.socket.write("POST /common/api/config HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n");
    EXPECT_EQ(chunked.status(), 411) << "a body must say its length";

    // The head has no closing blank line, so 431 has to come from its size alone, before the head
    // is complete.
    RawPeer hugeHead(server->api().port());
    hugeHead.socket.write("GET /files/x.png HTTP/1.1\r\nX: " + QByteArray(64 * 1024, 'a'));
    EXPECT_EQ(hugeHead.status(), 431);
}

// Four ways to stall: saying nothing, stopping within the head, stopping within the body, and
// sending the body a byte at a time.
TEST_F(HttpLimitsTest, SlowAndIdleConnectionsAreClosed) {
    RawPeer idle(server->api().port());
    RawPeer halfHead(server->api().port());
    halfHead.socket.write("POST /common/api/config HTTP/1.1\r\nContent-Le");
    RawPeer halfBody(server->api().port());
    halfBody.socket.write("POST /common/api/config HTTP/1.1\r\nContent-Length: 100\r\n\r\nplatform=li");
    RawPeer trickle(server->api().port());
    trickle.socket.write("POST /common/api/config HTTP/1.1\r\nContent-Length: 100\r\n\r\n");
    // The partial requests must have left the sockets before the clock moves, or the deadlines
    // would be tested on connections that look idle.
    ASSERT_TRUE(waitUntil([&] { return trickle.socket.bytesToWrite() == 0 && halfBody.socket.bytesToWrite() == 0; }));

    // A byte every few seconds keeps no request alive beyond its deadline.
    for (int i = 0; i < 6; ++i) {
        advance(std::chrono::seconds(5));
        trickle.socket.write("a");
        // Lets the server hear the byte before the clock moves on.
        (void)waitUntil([] { return false; }, std::chrono::milliseconds(50));
    }
    // Brings the total to 35 seconds. The trickling peer has sent 6 of its 100 bytes by then, so a
    // deadline that restarted with each byte would still be open.
    advance(std::chrono::seconds(5));
    for (RawPeer* peer : {&idle, &halfHead, &halfBody, &trickle})
        EXPECT_TRUE(peer->closed());
    // The idle peer is checked for the close alone; these two had begun a request and must be told
    // that it timed out.
    EXPECT_TRUE(halfHead.got.startsWith("HTTP/1.1 408"));
    EXPECT_TRUE(trickle.got.startsWith("HTTP/1.1 408")) << trickle.got.constData();
    EXPECT_EQ(client->post("/common/api/config", {}).value("result").toInt(), 1) << "the server goes on";
}

TEST_F(HttpLimitsTest, AnUploadIsSpooledToDiskAndLeavesNothingBehind) {
    const Session session = signIn("13800000005");
    // The eight bytes of the PNG signature and 2 MiB of filler, 2097160 bytes in all; only the
    // start looks like a picture.
    QByteArray picture = "\x89PNG\r\n\x1a\n" + QByteArray(2 * 1024 * 1024, 'p');
    const QByteArray boundary = "b0undary";
    // postRaw adds nothing to the body, so the client-wide fields that carry the session have to
    // be written as form parts here.
    wire::Fields fields = client->clientWide(session);
    QByteArray body;
    for (const auto& [name, value] : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n" +
                value.toUtf8() + "\r\n";
    body += "--" + boundary +
            "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\n"
            "Content-Type: image/png\r\n\r\n" +
            picture + "\r\n--" + boundary + "--\r\n";
    const QJsonObject reply =
        dataOf(client->postRaw("/common/api/upload_file", body, "multipart/form-data; boundary=" + boundary));
    const QString url = reply.value("url").toString();
    int status = 0;
    // The reply holds a full address; cutting off the base leaves the path that get expects. The
    // equal size shows that the whole file was stored.
    EXPECT_EQ(client->get(url.mid(server->api().base().size()), &status).size(), picture.size());
    // QDir::Hidden is needed because the names begin with a dot; without it the list would be
    // empty even with leftovers.
    const QStringList spooled = QDir(dataFolder() + "/files").entryList({".upload-*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(spooled.isEmpty()) << spooled.join(' ').toStdString();
}

} // namespace
