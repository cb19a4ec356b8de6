/*
 * Gives the channel tests a real room server on a local port, members that talk to it through chat
 * managers of their own, and a recorder of what a manager reports. A test builds members with the
 * fixture's host(), acts on their managers and then waits until the listener's vectors show the
 * effect, because replies arrive through sockets and the event loop. ScriptedServer takes the room
 * server's place where a test has to see raw frames or choose the login reply. Timers move when
 * the test calls advance() or tick().
 */
#pragma once

#include "backend/room/RoomServer.h"
#include "room_channel/ZRLiveChatManager.h"
#include "tests/support/PlatformTest.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <string>
#include <vector>

// Has to agree with checkLogin in ChannelTest: 1001 gives "1001_token-1001", and the server takes
// id 1001 with the token "token-1001".
inline QString loginOf(qint64 id) {
    return QString("%1_token-%1").arg(id);
}

/// Records what a channel listener hears; `order` collects the names of listeners in the order they heard.
struct Listener : ZRLiveChatManagerDelegate {
    explicit Listener(std::string name = {}, std::vector<std::string>* order = nullptr)
        : name(std::move(name)), order(order) {}

    // Called for login replies alone, so `order` tells which listener got a login first. The
    // vector belongs to the test; null means that no order is kept.
    void heard() {
        if (order)
            order->push_back(name);
    }
    void onNeedRequestChatServer() override { ++hostRequests; }
    void onLoginResponse(SXLoginReplyPacket& reply) override {
        heard();
        logins.push_back(reply.responseCode);
    }
    void onLoginLiveResponse(SXLoginLiveReplyPacket& reply) override {
        // A reply that held no readable event is skipped, so the size of this vector counts parsed
        // events rather than frames. Exits, comments and praises follow the same rule.
        if (reply.entry())
            entries.push_back(*reply.entry());
    }
    void onLogoutLiveResponse(SXLogoutLiveReplyPacket& reply) override {
        if (reply.exit())
            exits.push_back(*reply.exit());
    }
    void onCommentResponse(SXCommentReplyPacket& reply) override {
        if (reply.comment())
            comments.push_back(*reply.comment());
    }
    void onPraiseResponse(SXPraiseReplyPacket& reply) override {
        if (reply.praise())
            praises.push_back(*reply.praise());
    }
    void onReceivePing() override { ++pings; }
    void onServiceStatusConnectChanged(qint64 status) override { statuses.push_back(status); }

    std::string name;
    std::vector<std::string>* order;
    int hostRequests = 0;
    int pings = 0;
    std::vector<std::uint16_t> logins;
    std::vector<qint64> statuses;
    std::vector<RoomEntry> entries;
    std::vector<RoomExit> exits;
    std::vector<RoomComment> comments;
    std::vector<RoomPraise> praises;
};

/// A room server of the test's own, whose accounts are "<id>_token-<id>" and whose members are named "观众<id>".
class ChannelTest : public PlatformTest {
protected:
    ChannelTest()
        : server({.checkLogin = [](qint64 id, const QString& token) { return token == QString("token-%1").arg(id); },
                  .lookupMember = [](qint64 id, const QString&) -> std::optional<RoomMember> {
                      return RoomMember{.memberId = id, .nickname = QString("观众%1").arg(id), .level = 3};
                  },
                  .anchorOf = [](const QString&) -> std::optional<qint64> { return 1001; }}) {
        // ASSERT_TRUE returns from its function and cannot be used in a constructor, so a failed
        // start is recorded and the test body still runs.
        EXPECT_TRUE(server.start());
    }

    QString host() const { return QString("127.0.0.1:%1").arg(server.port()); }
    /// Moves the clock a second at a time, letting the sockets speak between the ticks as they would.
    void tick(std::chrono::seconds time) {
        for (auto second = std::chrono::seconds(0); second < time; ++second)
            advance(std::chrono::seconds(1));
    }

    RoomServer server;
};

/// A member on a chat manager of its own.
struct Member {
    Member(qint64 id, const QString& host) : id(id) {
        // Attached before the host and the login are set, so the listener hears whatever those
        // calls set off.
        manager.setDelegate(&listener);
        manager.setChatTextHost(host);
        manager.setLoginMemberIdAndAccessToken(loginOf(id));
    }
    // Detaches the listener while both are still alive. The manager is declared after the listener
    // and so is destroyed before it; keep that order.
    ~Member() { manager.setDelegate(nullptr); }

    qint64 id;
    Listener listener;
    SXChatManager manager;
};

/// A stand-in server that records the frames it gets and answers each login with the given body.
class ScriptedServer : public QObject {
public:
    explicit ScriptedServer(QByteArray loginKey) : loginKey_(std::move(loginKey)) {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }

    QString host() const { return QString("127.0.0.1:%1").arg(server_.serverPort()); }
    int count(room_frame::Command command) const {
        return int(std::count_if(frames.begin(), frames.end(), [command](const std::string& frame) {
            return room_frame::decodeHead(frame).command == static_cast<std::int16_t>(command);
        }));
    }

    std::vector<std::string> frames;

private:
    void read(QTcpSocket* socket) {
        const QByteArray bytes = socket->readAll();
        // One read may bring part of a frame or several frames, hence the reader and the loop. The
        // sockets share this one reader, so let one client talk at a time.
        reader_.append(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        while (const auto frame = reader_.next()) {
            frames.emplace_back(*frame);
            if (room_frame::decodeHead(*frame).command == static_cast<std::int16_t>(room_frame::Command::Login)) {
                std::string reply;
                // The key is the whole body of the reply, so an empty key makes a login reply
                // without one.
                room_frame::appendFrame(reply, {.command = 100}, loginKey_.toStdString());
                socket->write(reply.data(), qint64(reply.size()));
            }
        }
    }

    QByteArray loginKey_;
    QTcpServer server_;
    room_frame::Reader reader_;
};
