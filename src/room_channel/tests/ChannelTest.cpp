/*
 * Drives chat managers and bare clients against local servers to check login, room entry,
 * messages, heartbeat and reconnection. The tests against the room server look at both ends: what
 * the listeners recorded and whom the server counts in the room. Scripted and silent servers cover
 * what a well-behaved server would not show, such as a login reply without a key or a peer that
 * stops reading. Timing tests step the clock to just before a limit, check that nothing has
 * happened, and then take the last step.
 */
#include "room_channel/tests/ChannelFixture.h"

using room_frame::Command;

namespace {

bool inRoom(Member& member) {
    return member.manager.hasLoginLiveRoom();
}

std::vector<QString> idsOf(const RoomEntry& entry) {
    std::vector<QString> ids;
    for (const RoomAudienceMember& member : entry.members)
        ids.push_back(member.memberId);
    return ids;
}

/// Both log in and enter the room.
void enterBoth(Member& a, Member& b, const QString& scid = "live1") {
    // Setting the room before the start lets the manager enter it by itself once its login is
    // answered; no loginLiveRoom() call is needed.
    for (Member* member : {&a, &b}) {
        member->manager.setCurrentLiveId(scid);
        member->manager.startChatServer();
    }
    ASSERT_TRUE(waitUntil([&] { return inRoom(a) && inRoom(b); }));
}

} // namespace

TEST_F(ChannelTest, twoMembersInARoomSeeEachOthersEntryCommentsAndPraise) {
    Member anchor(1001, host());
    Member viewer(1002, host());

    // One enters before the connection is up, the other while it is.
    anchor.manager.setCurrentLiveId("live1");
    // Waiting for the anchor before the viewer acts fixes the order of entries, on which the
    // counts and id lists below depend.
    anchor.manager.startChatServer();
    ASSERT_TRUE(waitUntil([&] { return inRoom(anchor); }));
    // False means that the entry was not sent now, not that it is forgotten: the viewer makes no
    // startChatServer() call, yet the next wait expects it in the room.
    EXPECT_TRUE(viewer.manager.loginLiveRoom("live1") == false); // not connected yet: the login goes first
    // The anchor hears two entries, its own and the viewer's.
    ASSERT_TRUE(waitUntil([&] { return inRoom(viewer) && anchor.listener.entries.size() == 2; }));

    // The one who enters gets the full list of those present, while the anchor's last entry has
    // the newcomer at its head.
    EXPECT_EQ(idsOf(viewer.listener.entries.back()), (std::vector<QString>{"1001", "1002"}));
    const RoomAudienceMember& newcomer = anchor.listener.entries.back().members.at(0);
    EXPECT_EQ(newcomer.memberId, "1002");
    EXPECT_EQ(newcomer.nickname, "观众1002");
    EXPECT_EQ(newcomer.scid, "live1");
    EXPECT_EQ(newcomer.online, 2);
    EXPECT_EQ(newcomer.hits, 2);

    EXPECT_TRUE(anchor.manager.sendComment("live1", 1001, "欢迎 👋", 0));
    ASSERT_TRUE(waitUntil([&] { return viewer.listener.comments.size() == 1; }));
    EXPECT_EQ(viewer.listener.comments[0].memberId, "1001");
    EXPECT_EQ(viewer.listener.comments[0].nickname, "观众1001");
    EXPECT_EQ(viewer.listener.comments[0].content, "欢迎 👋");
    EXPECT_FALSE(viewer.listener.comments[0].isDanmaku);

    // Praise comes back as the room's running total.
    EXPECT_TRUE(viewer.manager.sendPraise("live1", 1002, 3));
    EXPECT_TRUE(viewer.manager.sendPraise("live1", 1002, 2));
    // Both totals are awaited before either is read: 3 after the first praise, then 3 + 2 = 5. The
    // sender's id travels with the total.
    ASSERT_TRUE(waitUntil([&] { return anchor.listener.praises.size() == 2; }));
    EXPECT_EQ(anchor.listener.praises[0].praises, 3);
    EXPECT_EQ(anchor.listener.praises[1].praises, 5);
    EXPECT_EQ(anchor.listener.praises[1].memberId, "1002");

    EXPECT_TRUE(viewer.manager.logoutLiveRoom());
    ASSERT_TRUE(waitUntil([&] { return !anchor.listener.exits.empty(); }));
    EXPECT_EQ(anchor.listener.exits[0].memberId, "1002");
    EXPECT_EQ(anchor.listener.exits[0].online, 1);
    // Checks the server's own list too, since the exit heard by the anchor is only a message about
    // it.
    EXPECT_EQ(server.membersIn("live1"), std::vector<qint64>{1001});

    // Without a room there is nothing to send to.
    EXPECT_FALSE(viewer.manager.sendComment("live1", 1002, "还在吗", 0));
}

TEST_F(ChannelTest, membersLogInAndRejoinByThemselvesWhenTheServerComesBack) {
    Member a(1001, host());
    Member b(1002, host());
    enterBoth(a, b);
    // An ASSERT inside enterBoth() leaves that helper but not this test, so the failure has to be
    // checked here before going on.
    ASSERT_FALSE(HasFatalFailure());

    // Read before the stop, because the members keep the host with this port and can find the
    // server again only if it returns on the same one.
    const quint16 port = server.port();
    server.stop();
    // Both ends must have noticed the loss before the server returns; otherwise the waits below
    // could be met by the old connection's state.
    ASSERT_TRUE(waitUntil([&] { return !a.manager.hasConnectServer() && !b.manager.hasConnectServer(); }));
    EXPECT_EQ(a.listener.statuses.back(), SXChatTextClient::Failed);
    ASSERT_TRUE(server.start(port));

    // Nothing but the clock is moved here: the retry, the login and the room entry have to follow
    // without a call from the test.
    advance(SXChatTextClient::kRetryInterval);
    ASSERT_TRUE(waitUntil([&] { return server.membersIn("live1").size() == 2 && inRoom(a) && inRoom(b); }));
    // One accepted login for each of the two connections; 1 is the code of success.
    EXPECT_EQ(a.listener.logins, (std::vector<std::uint16_t>{1, 1}));

    // Emptied so that the size of 1 awaited below can come only from the comment sent after the
    // return.
    a.listener.comments.clear();
    EXPECT_TRUE(b.manager.sendComment("live1", 1002, "回来了", 0));
    ASSERT_TRUE(waitUntil([&] { return a.listener.comments.size() == 1; }));
    EXPECT_EQ(a.listener.comments[0].content, "回来了");
}

TEST_F(ChannelTest, aNewMemberOnALiveConnectionLogsInAndSignOutForgetsTheLogin) {
    Member member(1001, host());
    member.manager.setCurrentLiveId("live1");
    member.manager.startChatServer();
    ASSERT_TRUE(waitUntil([&] { return inRoom(member); }));

    // Changing the login while connected sends a new login at once, and its reply is the second in
    // the list.
    member.manager.setLoginMemberIdAndAccessToken(loginOf(1003));
    ASSERT_TRUE(waitUntil([&] { return member.listener.logins.size() == 2; }));
    EXPECT_EQ(member.listener.logins[1], 1);
    EXPECT_TRUE(member.manager.loginLiveRoom("live1"));
    // Comparing the whole list also proves that 1001 has left the room: with both still in it, the
    // list would have two ids and the wait would fail.
    ASSERT_TRUE(waitUntil([&] { return server.membersIn("live1") == std::vector<qint64>{1003}; }));

    // Stopping also clears the stored login. That is why the start below has nothing to log in
    // with, and the status stays Closed even after a full retry interval.
    member.manager.stopChatServer();
    EXPECT_TRUE(member.manager.loginMemberIdAndAccessToken().isEmpty());
    EXPECT_EQ(member.listener.statuses.back(), SXChatTextClient::Closed);
    member.manager.startChatServer();
    advance(SXChatTextClient::kRetryInterval);
    EXPECT_EQ(member.manager.client().status(), SXChatTextClient::Closed);
    EXPECT_FALSE(member.manager.sendComment("live1", 1003, "我走了", 0));
}

TEST_F(ChannelTest, aRefusedLoginIsReportedAndNoRoomIsEntered) {
    Member member(1001, host());
    // Replaces the valid login from the Member constructor before the start. The token "stolen"
    // differs from "token-1001", so checkLogin refuses it.
    member.manager.setLoginMemberIdAndAccessToken("1001_stolen");
    member.manager.setCurrentLiveId("live1");
    member.manager.startChatServer();
    ASSERT_TRUE(waitUntil([&] { return !member.listener.logins.empty(); }));
    EXPECT_EQ(member.listener.logins[0], 4003);
    EXPECT_TRUE(member.manager.loginMemberAccessKey().isEmpty());
    // Gives a wrongly sent room entry time to reach the server; without it the empty room could
    // just mean that the test looked too early.
    drainEvents();
    EXPECT_TRUE(server.membersIn("live1").empty());
}

TEST_F(ChannelTest, anOverlongCommentIsRefusedAndTheConnectionGoesOn) {
    Member a(1001, host());
    Member b(1002, host());
    enterBoth(a, b);
    ASSERT_FALSE(HasFatalFailure());

    // A frame's length is a 16-bit field, at most 65535 including 17 bytes of head and tail, so
    // 70000 characters cannot fit. The refusal shows in the return value and must leave the
    // connection usable for the next comment.
    EXPECT_FALSE(a.manager.sendComment("live1", 1001, QString(70000, 'x'), 0));
    EXPECT_TRUE(a.manager.sendComment("live1", 1001, "短的", 0));
    ASSERT_TRUE(waitUntil([&] { return b.listener.comments.size() == 1; }));
    EXPECT_EQ(b.listener.comments[0].content, "短的");
}

TEST_F(ChannelTest, pingsASilentServerAndHearsItsAnswer) {
    Member member(1001, host());
    member.manager.startChatServer();
    ASSERT_TRUE(waitUntil([&] { return member.listener.logins.size() == 1; }));

    // 29 s is one second short of the 30 s of silence that bring a ping. Draining the events first
    // makes sure that an early ping's answer would be seen.
    advance(std::chrono::seconds(29));
    drainEvents();
    EXPECT_EQ(member.listener.pings, 0);
    advance(std::chrono::seconds(1));
    // The listener counts answers, so this covers the whole round trip. An answered ping leaves
    // the failure count at 0.
    ASSERT_TRUE(waitUntil([&] { return member.listener.pings == 1; }));
    EXPECT_EQ(member.manager.client().heartBeatFailCount(), 0);
    EXPECT_TRUE(member.manager.client().canWriteable());
}

TEST_F(ChannelTest, aLoginWithoutAKeyIsTriedAgainOnlyAfterFiveSeconds) {
    // The empty key makes the server answer the login with an empty body.
    ScriptedServer scripted({});
    Member member(1001, scripted.host());
    member.manager.setCurrentLiveId("live1");
    member.manager.startChatServer();
    ASSERT_TRUE(waitUntil([&] { return member.listener.logins.size() == 1; }));
    drainEvents();
    EXPECT_EQ(scripted.count(Command::Login), 1);

    // 4900 ms + 100 ms = 5000 ms. The count must still be 1 after the first step, which rules out
    // a retry on some earlier beat of the clock.
    advance(std::chrono::milliseconds(4900));
    drainEvents();
    EXPECT_EQ(scripted.count(Command::Login), 1);
    advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(waitUntil([&] { return scripted.count(Command::Login) == 2; }));
    // Room entry needs the key from the login reply, so two logins without one lead to no entry
    // although a room is set.
    EXPECT_EQ(scripted.count(Command::EnterRoom), 0);
}

TEST_F(ChannelTest, roomMessagesGoOutAsPrettyJson) {
    ScriptedServer scripted("key");
    Member member(1001, scripted.host());
    member.manager.setCurrentLiveId("live1");
    member.manager.startChatServer();
    ASSERT_TRUE(waitUntil([&] { return scripted.count(Command::EnterRoom) == 1; }));

    EXPECT_TRUE(member.manager.sendComment("live1", 1001, "你好", 0));
    EXPECT_TRUE(member.manager.sendLiveInfo("live1", 10));
    // The four frames in order: login, room entry, comment, live info. The indices below rely on
    // that order.
    ASSERT_TRUE(waitUntil([&] { return scripted.frames.size() == 4; }));
    // Room entry carries the bare room id as its body, not JSON.
    EXPECT_EQ(room_frame::bodyOf(scripted.frames[1]), "live1");
    // Keys come in alphabetical order, indented by four spaces, and no newline follows the closing
    // brace.
    EXPECT_EQ(room_frame::bodyOf(scripted.frames[2]),
              "{\n    \"content\": \"你好\",\n    \"memberid\": 1001,\n    \"scid\": \"live1\",\n    \"ts\": 0\n}");
    EXPECT_EQ(room_frame::bodyOf(scripted.frames[3]), "{\n    \"scid\": \"live1\",\n    \"status\": 10\n}");
    EXPECT_EQ(room_frame::decodeHead(scripted.frames[3]).sdkCode, 10);
}

TEST_F(ChannelTest, dropsAConnectionWhoseHeartbeatKeepsFailing) {
    Member member(1001, host());
    // A read limit beyond the all-time limit: no ping goes out, so the silence counts as failures.
    member.manager.setBreathHeartInterval(1, 100, 0, 10, 3);
    member.manager.startChatServer();
    ASSERT_TRUE(waitUntil([&] { return member.listener.logins.size() == 1; }));
    drainEvents();

    // With an all-time limit of 10 s, 40 s of silence make four failures, one more than the 3
    // allowed. The connection still stands at that moment and is dropped on the next second.
    advance(std::chrono::seconds(40));
    EXPECT_EQ(member.manager.client().heartBeatFailCount(), 4);
    EXPECT_TRUE(member.manager.hasConnectServer());
    advance(std::chrono::seconds(1));
    EXPECT_FALSE(member.manager.hasConnectServer());
    EXPECT_EQ(member.listener.statuses.back(), SXChatTextClient::Failed);

    // The retry cycle brings it back.
    advance(SXChatTextClient::kRetryInterval);
    ASSERT_TRUE(waitUntil([&] { return member.listener.logins.size() == 2; }));
}

namespace {

/// A server that takes every connection and never says a word; it reads what comes only when told to.
class SilentServer : public QObject {
public:
    explicit SilentServer(bool reads = true) {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this, reads] {
            QTcpSocket* socket = server_.nextPendingConnection();
            ++connections;
            if (reads)
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { received += socket->readAll(); });
            else
                socket->setReadBufferSize(1);
        });
    }

    quint16 port() const { return server_.serverPort(); }

    int connections = 0;
    QByteArray received;

private:
    QTcpServer server_;
};

struct StatusRecorder : SXChatTextClientDelegate {
    void onServiceConnectStatusChanged(qint64 status) override { statuses.push_back(status); }
    std::vector<qint64> statuses;
};

} // namespace

TEST_F(ChannelTest, aServerThatAcceptsAndThenSaysNothingIsDroppedAndConnectedAgain) {
    SilentServer silent;
    StatusRecorder recorder;
    SXChatTextClient client;
    client.setDelegate(&recorder);
    client.connectHost("127.0.0.1", silent.port());
    ASSERT_TRUE(waitUntil([&] { return client.status() == SXChatTextClient::Connected; }));
    // Small frames go out at once rather than wait for the server's acknowledgement of the last.
    auto* socket = client.findChild<QTcpSocket*>();
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);

    // The default timings: a ping after 30 s of silence, and one failure for each 45 s that nothing is heard.
    tick(std::chrono::seconds(30));
    ASSERT_TRUE(waitUntil([&] { return silent.received.size() > 0; }));
    // A bare client sends no login, so the first bytes the server receives are the head of the
    // ping.
    EXPECT_EQ(room_frame::decodeHead(silent.received.toStdString()).command,
              static_cast<std::int16_t>(room_frame::Command::KeepAlive));
    tick(std::chrono::seconds(15));
    EXPECT_EQ(client.heartBeatFailCount(), 1);
    // Pings go out and are written, but only the server's own word counts.
    tick(std::chrono::seconds(135));
    EXPECT_EQ(client.heartBeatFailCount(), 4);
    EXPECT_EQ(client.status(), SXChatTextClient::Connected);
    EXPECT_TRUE(waitUntil([&] { return silent.received.count("\r\n") == 6; })) << "a ping each 30 s";
    tick(std::chrono::seconds(1));
    EXPECT_EQ(client.status(), SXChatTextClient::Failed);
    EXPECT_FALSE(client.canWriteable());

    // The retry cycle connects again, to a server that may have come back to its senses.
    tick(SXChatTextClient::kRetryInterval);
    ASSERT_TRUE(waitUntil([&] { return client.status() == SXChatTextClient::Connected && silent.connections == 2; }));
    // A new connection starts with no failures; otherwise the old count of 4 would weigh on it at
    // once.
    EXPECT_EQ(client.heartBeatFailCount(), 0);
    client.setDelegate(nullptr);
}

TEST_F(ChannelTest, aConnectionThatWritesNothingForTheWriteLimitIsDropped) {
    SilentServer deaf(false);
    StatusRecorder recorder;
    SXChatTextClient client;
    client.setDelegate(&recorder);
    client.connectHost("127.0.0.1", deaf.port());
    ASSERT_TRUE(waitUntil([&] { return client.status() == SXChatTextClient::Connected; }));

    // More than the system buffers between the two ends: the rest waits in the socket.
    ASSERT_TRUE(client.sendData(std::string(64 * 1024 * 1024, 'x')));
    // What the system takes leaves in the first second; the limit counts from there.
    tick(std::chrono::seconds(1));
    // 1 + 29 s is still within the limit of 30 s counted from the last write, and second 31
    // exceeds it. Heartbeat failures cannot be the cause, as they would need 181 s.
    tick(std::chrono::seconds(29));
    EXPECT_EQ(client.status(), SXChatTextClient::Connected);
    tick(std::chrono::seconds(1));
    EXPECT_EQ(client.status(), SXChatTextClient::Failed);
    client.setDelegate(nullptr);
}
