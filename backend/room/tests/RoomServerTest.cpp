/*
 * Runs a RoomServer against raw clients over local TCP and checks the frames they get back, the
 * server's counts and the signals it raises. The fixture starts the server with hooks that answer
 * from the member and live ids alone, so a test picks a role by picking an id. Clients queue
 * frames without waiting, and every frame they read is kept in order of arrival. A test therefore
 * waits until a frame or a count of frames is there before it indexes into them. Timers, rate
 * windows and idle limits are driven by advancing the time, not by sleeping.
 */
#include "backend/room/RoomServer.h"
#include "room_channel/frame/RoomFrame.h"
#include "tests/support/PlatformTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpSocket>

#include <algorithm>

using room_frame::Command;

namespace {

// One frame as it arrived, with its own copy of the body, so it stays valid after the reader moves
// on.
struct Received {
    room_frame::Head head;
    QByteArray body;
    // Entrances carry an array and the other JSON bodies read here an object, so both come back as
    // one value type. A body that is no JSON gives an empty object, and a field looked up in it is
    // simply missing, so a broken body shows up as a failed field check.
    QJsonValue json() const {
        const QJsonDocument document = QJsonDocument::fromJson(body);
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }
};

/// A member that speaks frames directly, so that it can also speak them badly.
class RawMember : public QObject {
public:
    // A `readBuffer` of 0 keeps Qt's default, a buffer without limit. A connection that fails
    // within five seconds is recorded as a failure but does not stop the test, because a gtest
    // ASSERT cannot return from a constructor.
    explicit RawMember(quint16 port, qint64 readBuffer = 0) {
        if (readBuffer > 0)
            socket.setReadBufferSize(readBuffer);
        // Connected before the connection is opened, so that the first bytes are not missed. While
        // `reading` is false the bytes stay in the socket; setting it back to true reads nothing
        // by itself, but the next readyRead then takes all that has piled up.
        connect(&socket, &QTcpSocket::readyRead, this, [this] {
            if (reading)
                drain();
        });
        socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(socket.waitForConnected(5000));
    }

    void sendRaw(const QByteArray& bytes) { socket.write(bytes); }
    // Passes the body with its length, so one that holds zero bytes, such as the ping's, goes out
    // whole. The write only queues the frame; it leaves when the event loop runs.
    void send(Command command, const QByteArray& body) {
        std::string frame;
        room_frame::appendFrame(frame, {.command = static_cast<std::int16_t>(command), .sendTime = 1},
                                std::string_view(body.constData(), std::size_t(body.size())));
        socket.write(frame.data(), qint64(frame.size()));
    }
    // For 1001 this sends "1001_token-1001", as arg() fills both places. The fixture's checkLogin
    // takes just that token for that id.
    void login(qint64 id) { send(Command::Login, QString("%1_token-%1").arg(id).toUtf8()); }
    void enter(const QString& scid) { send(Command::EnterRoom, scid.toUtf8()); }

    // Answers to the member's own requests and pushes from the room share a command, so both are
    // in the result, in order of arrival. Only the response code tells a refusal from a push.
    std::vector<Received> of(Command command) const {
        std::vector<Received> found;
        for (const Received& frame : got)
            if (frame.head.command == static_cast<std::int16_t>(command))
                found.push_back(frame);
        return found;
    }
    // True for `count` frames or more. A test that needs an exact number compares the size of of()
    // itself.
    bool has(Command command, std::size_t count = 1) const { return of(command).size() >= count; }
    bool closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }

    QTcpSocket socket;
    bool reading = true;
    std::vector<Received> got;

private:
    void drain() {
        const QByteArray bytes = socket.readAll();
        reader.append(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        // One read may bring several frames or end in the middle of one, hence the loop. The
        // unfinished rest stays in `reader`, which is a member for that reason, until the next
        // read completes it.
        while (const auto frame = reader.next()) {
            const std::string_view body = room_frame::bodyOf(*frame);
            got.push_back({room_frame::decodeHead(*frame), QByteArray(body.data(), qsizetype(body.size()))});
        }
    }

    room_frame::Reader reader;
};

class RoomServerTest : public PlatformTest {
protected:
    // The ids carry the roles: 1001 is the anchor of live1, 1003 is a room controller and 1066 may
    // enter but not comment. live2 runs without an anchor, and any other live is not running. The
    // score is the id modulo 100, so 1003 has a score of 3. Derived fixtures pass tighter limits.
    explicit RoomServerTest(RoomServer::Limits limits = {})
        : server({.checkLogin = [](qint64 id, const QString& token) { return token == QString("token-%1").arg(id); },
                  .lookupMember = [](qint64 id, const QString&) -> std::optional<RoomMember> {
                      if (id == 404)
                          return std::nullopt;
                      return RoomMember{.memberId = id,
                                        .nickname = QString("观众%1").arg(id),
                                        .avatar = "a.png",
                                        .level = 5,
                                        .ytypename = "达人",
                                        .score = id % 100,
                                        .isControl = id == 1003};
                  },
                  .anchorOf = [](const QString& scid) -> std::optional<qint64> {
                      return scid == "live1" ? std::optional<qint64>(1001) : std::nullopt;
                  },
                  .isLive = [](const QString& scid) { return scid == "live1" || scid == "live2"; },
                  .mayComment = [](qint64 id, const QString&) { return id != 1066; },
                  .scriptedGift = [](qint64, const QString&) -> std::optional<std::pair<QJsonObject, qint64>> {
                      // A gift is on offer at every request, so whether a scripted viewer gives
                      // one depends only on the viewer's own turns.
                      return std::pair(QJsonObject{{"giftid", 1}, {"giftname", "小心心"}, {"type", 0}}, 10);
                  }},
                 limits) {
        EXPECT_TRUE(server.start());
    }

    /// A member who logged in and entered the room.
    std::unique_ptr<RawMember> inRoom(qint64 id, const QString& scid = "live1") {
        auto member = std::make_unique<RawMember>(server.port());
        member->login(id);
        // Sent right behind the login without waiting for its answer, which relies on the server
        // handling one connection's frames in order. The wait below looks at the command only, so
        // a refused entrance would end it too; a test that cares checks the response code.
        member->enter(scid);
        EXPECT_TRUE(waitUntil([&] { return member->has(Command::EnterRoom); }));
        return member;
    }

    RoomServer server;
};

} // namespace

TEST_F(RoomServerTest, listsTheRoomToANewcomerAndTheNewcomerToTheRoom) {
    auto anchor = inRoom(1001);
    auto viewer = inRoom(1003);
    // The anchor's first EnterRoom frame is the list it got on entering, the second announces the
    // viewer. Without this wait back() could still be the anchor's own list.
    ASSERT_TRUE(waitUntil([&] { return anchor->has(Command::EnterRoom, 2); }));

    const QJsonArray everyone = viewer->of(Command::EnterRoom).back().json().toArray();
    ASSERT_EQ(everyone.size(), 2);
    // The newcomer stands last in the list he is given, after those already there, and is counted
    // in `online` and `hits`.
    const QJsonObject self = everyone[1].toObject();
    EXPECT_EQ(self["memberid"].toInteger(), 1003);
    EXPECT_EQ(self["nickname"], "观众1003");
    EXPECT_EQ(self["avatar"], "a.png");
    EXPECT_EQ(self["level"], 5);
    EXPECT_EQ(self["ytypename"], "达人");
    EXPECT_EQ(self["scid"], "live1");
    EXPECT_EQ(self["score"], 3);
    EXPECT_EQ(self["online"], 2);
    EXPECT_EQ(self["hits"], 2);
    // The room hears of a newcomer in the same form as the list: an array, here with one entry
    // equal to the one he got himself.
    EXPECT_EQ(anchor->of(Command::EnterRoom).back().json().toArray(), QJsonArray{self});

    // Comments name the sender who logged in, whoever the frame claims, and the HTTP side hears of each.
    QSignalSpy commented(&server, &RoomServer::commented);
    // The frame claims to come from the anchor, 1001, while 1003 is logged in on this connection.
    viewer->send(Command::Comment, R"({"scid":"live1","memberid":1001,"content":"我是主播","ts":0})");
    ASSERT_TRUE(waitUntil([&] { return anchor->has(Command::Comment); }));
    const QJsonObject comment = anchor->of(Command::Comment)[0].json().toObject();
    EXPECT_EQ(comment["memberid"].toInteger(), 1003);
    EXPECT_EQ(comment["content"], "我是主播");
    EXPECT_EQ(comment["iscontrol"], 1);
    EXPECT_EQ(comment["isDanmaku"], false);
    ASSERT_EQ(commented.size(), 1);
    EXPECT_EQ(commented[0], (QVariantList{"live1", qint64(1003), "我是主播"}));

    // Destroying the client closes its socket without a leave frame, so this also covers a member
    // whose connection just ends.
    viewer.reset();
    ASSERT_TRUE(waitUntil([&] { return anchor->has(Command::LeaveRoom); }));
    const QJsonObject left = anchor->of(Command::LeaveRoom)[0].json().toObject();
    EXPECT_EQ(left["memberid"].toInteger(), 1003);
    EXPECT_EQ(left["online"], 1);
    // Hits count entrances and do not fall when someone leaves. Read here, before 1066 enters
    // below and raises them.
    EXPECT_EQ(server.counts("live1").hits, 2);
    EXPECT_EQ(server.counts("live1").peak, 2) << "the most at once, not who stayed";

    // A member blacklisted in the live is refused, and the room hears nothing.
    auto blacklisted = inRoom(1066);
    blacklisted->send(Command::Comment, R"({"scid":"live1","content":"骂人"})");
    ASSERT_TRUE(waitUntil([&] { return blacklisted->has(Command::Comment); }));
    EXPECT_EQ(blacklisted->of(Command::Comment)[0].head.responseCode, 403);
    EXPECT_EQ(anchor->of(Command::Comment).size(), 1);
    EXPECT_EQ(commented.size(), 1);
}

TEST_F(RoomServerTest, pushesWhatTheHttpSideReports) {
    auto anchor = inRoom(1001);
    auto viewer = inRoom(1002);
    auto elsewhere = inRoom(1005, "live2");

    // The live info goes out last on purpose. A connection keeps its frames in order, so once both
    // members hold it, every earlier push has reached them as well, and a frame missing from the
    // anchor's list was not sent to him.
    server.pushGift("live1", {{"giftid", 7}, {"giftname", "玫瑰"}, {"memberid", 1002}}, 120);
    server.pushEnvelope("live1", {{"envelopeid", 3}}, 150);
    server.pushBullet("live1", 1002, "飞起来", 170);
    // The last argument narrows the message to one member: the viewer gets one and the anchor
    // none.
    server.pushSystemMessage("live1", 11, "您已经被拉黑了", {}, 1002);
    server.pushLiveInfo("live1", 3, {.startTime = 1700000000, .goldcoins = 170});
    ASSERT_TRUE(waitUntil([&] { return viewer->has(Command::LiveInfo) && anchor->has(Command::LiveInfo); }));

    const auto gifts = viewer->of(Command::Gift);
    ASSERT_EQ(gifts.size(), 2);
    EXPECT_EQ(gifts[0].json()["giftname"], "玫瑰");
    EXPECT_EQ(gifts[0].json()["scid"], "live1");
    EXPECT_EQ(gifts[0].json()["goldcoins"], 120);
    // An envelope travels as a Gift frame too and is told apart by its `type` and `animationtype`.
    EXPECT_EQ(gifts[1].json()["animationtype"], 6);
    EXPECT_EQ(gifts[1].json()["type"], 7);
    const QJsonValue bullet = viewer->of(Command::Comment).at(0).json();
    EXPECT_EQ(bullet["isDanmaku"], true);
    EXPECT_EQ(bullet["nickname"], "观众1002");
    EXPECT_EQ(bullet["goldcoins"], 170);
    EXPECT_EQ(viewer->of(Command::Message).size(), 1);
    EXPECT_EQ(anchor->of(Command::Message).size(), 0);
    const QJsonValue info = anchor->of(Command::LiveInfo)[0].json();
    EXPECT_EQ(info["status"], 3);
    // The member in live2 is not counted here.
    EXPECT_EQ(info["online"], 2);
    EXPECT_EQ(info["starttime"], 1700000000);
    // Nothing is expected in live2, so there is no frame to wait for; the pending events are run
    // before looking.
    drainEvents();
    EXPECT_TRUE(elsewhere->of(Command::Gift).empty());
}

TEST_F(RoomServerTest, onlyTheAnchorSetsTheLiveStatus) {
    auto anchor = inRoom(1001);
    auto viewer = inRoom(1002);
    QSignalSpy changed(&server, &RoomServer::liveStatusChanged);

    viewer->send(Command::LiveInfo, R"({"scid":"live1","status":1})");
    ASSERT_TRUE(waitUntil([&] { return viewer->has(Command::LiveInfo); }));
    EXPECT_EQ(viewer->of(Command::LiveInfo)[0].head.responseCode, 403);
    EXPECT_EQ(changed.count(), 0);

    // Line breaks and spaces inside the JSON must be accepted, so the body is sent in indented
    // form.
    anchor->send(Command::LiveInfo, "{\n    \"scid\": \"live1\",\n    \"status\": 10\n}");
    // The viewer's first LiveInfo frame was his own refusal, so the anchor's change is the second.
    ASSERT_TRUE(waitUntil([&] { return viewer->has(Command::LiveInfo, 2); }));
    EXPECT_EQ(viewer->of(Command::LiveInfo)[1].json()["status"], 10);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][1].toInt(), 10);
}

TEST_F(RoomServerTest, refusesBadFramesAndStaysUp) {
    RawMember stranger(server.port());
    stranger.send(Command::Comment, R"({"scid":"live1","content":"hi"})");
    stranger.send(Command::KeepAlive, QByteArray(1, '\0'));
    stranger.login(1002);
    stranger.send(Command::Gift, R"({"scid":"live1","giftid":1,"giftnum":99})");
    stranger.send(Command::Comment, R"({"scid":"live9","content":"hi"})");
    stranger.send(static_cast<Command>(777), "?");
    // This member is in no room and gets no pushes, so the six frames are exactly the answers to
    // the six requests, in the order sent.
    ASSERT_TRUE(waitUntil([&] { return stranger.got.size() == 6; }));
    const std::vector<std::uint16_t> codes = [&] {
        std::vector<std::uint16_t> codes;
        for (const Received& frame : stranger.got)
            codes.push_back(frame.head.responseCode);
        return codes;
    }();
    // In turn: a comment before login gets 4003, a ping is answered even before login, the login
    // succeeds, a member may not send a Gift frame himself (403), a comment to a live he is not in
    // gets 400, and so does an unknown command.
    EXPECT_EQ(codes, (std::vector<std::uint16_t>{4003, 1, 1, 403, 400, 400}));
    EXPECT_EQ(stranger.got[1].body, QByteArray(1, '\1')); // the ping's answer

    // A peer that does not speak frames is closed; the server goes on serving.
    RawMember garbage(server.port());
    for (int i = 0; i < 20; ++i)
        garbage.sendRaw("GET / HTTP/1.1\r\n");
    ASSERT_TRUE(waitUntil([&] { return garbage.closed(); }));
    auto member = inRoom(1001);
    EXPECT_EQ(member->of(Command::EnterRoom)[0].head.responseCode, 1);
}

// A room costs something only while its live runs, and what is said there is bounded in length and rate; what is
// refused gets an answer and is neither passed on nor kept.
TEST_F(RoomServerTest, refusesUnknownRoomsLongCommentsAndFloods) {
    QSignalSpy entered(&server, &RoomServer::entered);
    RawMember stranger(server.port());
    stranger.login(1002);
    stranger.enter("invented");
    // One character over the limit. The length has its own answer, 400, apart from the 404 for a
    // live that is not running.
    stranger.enter(QString(RoomServer::kMaxRoomId + 1, 'x'));
    ASSERT_TRUE(waitUntil([&] { return stranger.of(Command::EnterRoom).size() == 2; }));
    EXPECT_EQ(stranger.of(Command::EnterRoom)[0].head.responseCode, 404);
    EXPECT_EQ(stranger.of(Command::EnterRoom)[1].head.responseCode, 400);
    EXPECT_EQ(server.counts("invented").hits, 0);
    EXPECT_TRUE(server.membersIn("invented").empty());
    // Checked before the next two members enter, since their entrances raise the signal too.
    EXPECT_EQ(entered.size(), 0);

    auto anchor = inRoom(1001);
    auto viewer = inRoom(1003);
    QSignalSpy commented(&server, &RoomServer::commented);
    const auto comment = [&](const QString& text) {
        viewer->send(Command::Comment, QJsonDocument(QJsonObject{{"scid", "live1"}, {"content", text}}).toJson());
    };
    // The limit counts QString characters, not bytes: this one takes a single unit in a QString
    // but three bytes in UTF-8. One over the limit is refused, and exactly the limit passes below.
    comment(QString(RoomServer::kMaxComment + 1, u'长'));
    ASSERT_TRUE(waitUntil([&] { return viewer->has(Command::Comment); }));
    EXPECT_EQ(viewer->of(Command::Comment)[0].head.responseCode, 400);
    comment(QString(RoomServer::kMaxComment, u'长'));
    ASSERT_TRUE(waitUntil([&] { return anchor->has(Command::Comment); }));
    EXPECT_EQ(anchor->of(Command::Comment)[0].json()["content"].toString().size(), RoomServer::kMaxComment);

    // The window already holds the comment of full length, so nine of these twelve go out and
    // three get 429. The overlong comment refused with 400 took no place in it; otherwise four
    // would be refused.
    for (int i = 0; i < 12; ++i)
        comment(QString("第%1条").arg(i));
    ASSERT_TRUE(waitUntil([&] { return viewer->of(Command::Comment).size() >= 13; }));
    int refused = 0;
    for (const Received& frame : viewer->of(Command::Comment))
        refused += frame.head.responseCode == 429;
    EXPECT_EQ(refused, 3) << "ten in the window, the long one's among them";
    EXPECT_EQ(commented.size(), 10) << "only what went out is kept";
    // After ten seconds the window is free again, and the next comment becomes the eleventh one
    // kept.
    advance(std::chrono::seconds(10));
    comment("又来了");
    EXPECT_TRUE(waitUntil([&] { return commented.size() == 11; }));
}

class SlowMemberTest : public RoomServerTest {
protected:
    // A small output limit lets a stalled member reach it after few pushes, and a known idle limit
    // gives the silence test its numbers.
    SlowMemberTest() : RoomServerTest({.maxPendingOutput = 64 * 1024, .idleTimeout = std::chrono::seconds(60)}) {}
};

TEST_F(SlowMemberTest, aMemberWhoStopsReadingIsDroppedAndHoldsUpNobody) {
    auto reader = inRoom(1001);
    auto slow = inRoom(1002);
    // Both lines are needed. Not draining alone would let Qt go on collecting bytes without limit;
    // with a bounded buffer it stops taking them from the system, so the output backs up to the
    // server.
    slow->reading = false;
    slow->socket.setReadBufferSize(1024);

    // Each text takes 12,000 bytes in UTF-8, so about six of them exceed the 64 KiB the server may
    // hold for one member, once the system's own socket buffers are full.
    const QString text(4000, QChar(u'字'));
    int pushed = 0;
    // The condition does the pushing: every check sends four more messages, until the slow member
    // is gone from the room. `pushed` counts them all, including those of the last check.
    ASSERT_TRUE(waitUntil(
        [&] {
            // Little at a time, so that the member who reads keeps up.
            for (int i = 0; i < 4; ++i, ++pushed)
                server.pushSystemMessage("live1", 0, text);
            return server.membersIn("live1") == std::vector<qint64>{1001};
        },
        std::chrono::seconds(60)));
    // The member who reads must have every message, so dropping the other one cost him nothing.
    ASSERT_TRUE(waitUntil([&] { return reader->of(Command::Message).size() == std::size_t(pushed); }));
    EXPECT_TRUE(reader->has(Command::LeaveRoom));
}

TEST_F(SlowMemberTest, aSilentConnectionIsClosed) {
    auto quiet = inRoom(1001);
    auto talking = inRoom(1002);
    // Five steps of 15 seconds make 75, past the idle limit of 60. The talking member is never
    // silent for more than 15; the quiet one has sent nothing since entering. Waiting for each
    // ping's answer makes sure the server has heard it before time moves on.
    for (int i = 0; i < 5; ++i) {
        advance(std::chrono::seconds(15));
        talking->send(Command::KeepAlive, QByteArray(1, '\0'));
        ASSERT_TRUE(waitUntil([&] { return talking->has(Command::KeepAlive, std::size_t(i + 1)); }));
    }
    ASSERT_TRUE(waitUntil([&] { return quiet->closed(); }));
    EXPECT_EQ(server.membersIn("live1"), std::vector<qint64>{1002});
}

TEST_F(RoomServerTest, scriptedViewersDriftInTalkAndLeave) {
    std::vector<qint64> entered;
    // Connected before anyone enters, so that the anchor's entrance is recorded with those of the
    // scripted viewers.
    QObject::connect(&server, &RoomServer::entered, &server, [&](const QString& scid, qint64 memberId) {
        if (scid == "live1")
            entered.push_back(memberId);
    });
    auto member = inRoom(1001);
    server.addScriptedViewers("live1",
                              {{.memberId = 2001, .nickname = "小鹿"}, {.memberId = 2002, .nickname = "阿青"}});
    // Long enough for a gift too: one act in twelve is one.
    for (int second = 1; second <= 900; ++second) {
        // Moves in single seconds, which leaves room to send the member's pings in between; one
        // leap of 900 seconds would let his connection fall silent.
        advance(std::chrono::seconds(1));
        if (second % 60 == 0) // the member keeps its connection alive
            member->send(Command::KeepAlive, QByteArray(1, '\0'));
    }
    // One frame is the member's own list, the other two are the scripted viewers' entrances.
    ASSERT_TRUE(waitUntil([&] { return member->has(Command::EnterRoom, 3); }));
    EXPECT_EQ(server.membersIn("live1").size(), 3);
    EXPECT_EQ(server.counts("live1").online, 3);
    // The order in which the two drift in is not fixed, so the ids are compared sorted.
    std::sort(entered.begin(), entered.end());
    EXPECT_EQ(entered, (std::vector<qint64>{1001, 2001, 2002})) << "scripted viewers count among the live's viewers";
    ASSERT_TRUE(
        waitUntil([&] { return member->of(Command::Comment).size() + member->of(Command::Praise).size() >= 4; }));
    ASSERT_TRUE(waitUntil([&] { return member->has(Command::Gift); }));
    const QJsonValue gift = member->of(Command::Gift)[0].json();
    EXPECT_EQ(gift["giftname"], "小心心");
    EXPECT_TRUE(gift["memberid"].toInteger() == 2001 || gift["memberid"].toInteger() == 2002);
    // The connected member never comments, so every comment in the room must carry a scripted
    // viewer's name.
    for (const Received& comment : member->of(Command::Comment)) {
        const QString nickname = comment.json()["nickname"].toString();
        EXPECT_TRUE(nickname == "小鹿" || nickname == "阿青") << nickname.toStdString();
    }

    server.removeScriptedViewers("live1");
    ASSERT_TRUE(waitUntil([&] { return member->has(Command::LeaveRoom, 2); }));
    EXPECT_EQ(server.membersIn("live1"), std::vector<qint64>{1001});
}

// The same viewers may play in two lives at once; each live keeps its own, also over a restart of the server.
TEST_F(RoomServerTest, scriptedViewersOfTwoLivesStayInTheirRoomsOverARestartAndLeaveOnlyTheirOwn) {
    const std::vector<RoomMember> viewers{{.memberId = 2001, .nickname = "小鹿"},
                                          {.memberId = 2002, .nickname = "阿青"}};
    server.addScriptedViewers("live1", viewers);
    server.addScriptedViewers("live2", viewers);
    advance(std::chrono::seconds(16)); // all have drifted in
    const auto sorted = [&](const QString& scid) {
        std::vector<qint64> members = server.membersIn(scid);
        std::sort(members.begin(), members.end());
        return members;
    };
    const std::vector<qint64> both{2001, 2002};
    EXPECT_EQ(sorted("live1"), both);
    EXPECT_EQ(sorted("live2"), both);

    // Nobody is connected at this point, so the rooms hold scripted viewers only, and what is
    // compared after the start is what the server kept of them.
    server.stop();
    ASSERT_TRUE(server.start());
    EXPECT_EQ(sorted("live1"), both) << "members the server plays stay where they were";
    EXPECT_EQ(sorted("live2"), both);

    server.removeScriptedViewers("live1");
    EXPECT_THAT(server.membersIn("live1"), testing::IsEmpty());
    EXPECT_EQ(sorted("live2"), both);
    // They still act there.
    auto member = inRoom(1001, "live2");
    // Long enough for at least one of the two to act; which kind of act comes first is left open,
    // so any of the three will do.
    advance(std::chrono::seconds(21));
    ASSERT_TRUE(waitUntil(
        [&] { return member->has(Command::Comment) || member->has(Command::Praise) || member->has(Command::Gift); }));
}

// A measured load pushes the rate asked for, in its mix, from the scripted viewers; 0 stops it.
TEST_F(RoomServerTest, aLoadPushesTheRateAskedFor) {
    auto member = inRoom(1001);
    server.addScriptedViewers("live1", {{.memberId = 2001, .nickname = "小鹿"}});
    // Two seconds at 600 make 1200 events, or 200 rounds of six: 400 comments, 400 praises, 200
    // entrances and 200 gifts. Without the entrances that leaves 1000.
    server.setLoad("live1", 600, QJsonObject{{"giftid", "1"}, {"name", "玫瑰"}});
    for (int tick = 0; tick < 200; ++tick) // two seconds
        advance(std::chrono::milliseconds(10));
    // The scripted viewer itself acts only seconds after it drifted in.
    const auto pushed = [&] {
        return member->of(Command::Comment).size() + member->of(Command::Praise).size() +
               member->of(Command::Gift).size();
    };
    ASSERT_TRUE(waitUntil([&] { return pushed() >= 1000; }));
    // The 1 is the member's own list. This is a lower bound because the scripted viewer's own
    // arrival may add an entrance, while the other kinds are exact.
    EXPECT_GE(member->of(Command::EnterRoom).size(), 1u + 200u);
    EXPECT_EQ(member->of(Command::Comment).size(), 400u);
    EXPECT_EQ(member->of(Command::Praise).size(), 400u);
    EXPECT_EQ(member->of(Command::Gift).size(), 200u);
    // The gift passed to setLoad names no giver; the nickname comes from the viewer it is pushed
    // for.
    EXPECT_EQ(member->of(Command::Gift)[0].json()["nickname"], "小鹿");
    EXPECT_EQ(member->of(Command::Praise).back().json()["praises"].toInteger(), 400) << "a running total";

    server.setLoad("live1", 0, {});
    advance(std::chrono::seconds(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(pushed(), 1000u);
}

// The busiest room measured: ten thousand pushes a second all go out, none dropped by a tick that owes many.
TEST_F(RoomServerTest, aLoadKeepsUpWithTenThousandASecond) {
    auto member = inRoom(1001);
    server.addScriptedViewers("live1", {{.memberId = 2001, .nickname = "小鹿"}});
    // Every step of 10 milliseconds owes 100 pushes, which is 16 rounds of six and 4 more, so the
    // place in the mix has to carry over from step to step.
    server.setLoad("live1", 10000, QJsonObject{{"giftid", "1"}, {"name", "玫瑰"}});
    for (int tick = 0; tick < 100; ++tick) // one second
        advance(std::chrono::milliseconds(10));
    // Stopped after exactly one second, so the total stays fixed while the frames are still on
    // their way.
    server.setLoad("live1", 0, {});
    // Of each six pushes one is an entrance, which the scripted viewer's own arrival may add to.
    const auto pushed = [&] {
        return member->of(Command::Comment).size() + member->of(Command::Praise).size() +
               member->of(Command::Gift).size();
    };
    // Of 10000 pushes, 1666 full rounds make 9996, and the last four are two comments and two
    // praises. That gives 3334 comments, 3334 praises and 1666 gifts, 8334 together.
    ASSERT_TRUE(waitUntil([&] { return pushed() >= 8334; }, std::chrono::seconds(20)));
    // Runs what is still pending, so that a push too many would show in the exact count.
    QCoreApplication::processEvents();
    EXPECT_EQ(pushed(), 8334u);
    EXPECT_EQ(member->of(Command::Gift).size(), 1666u);
}
