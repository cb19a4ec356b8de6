/*
 * Runs the live rooms on a loopback TCP port: bytes from a socket are cut into frames, each frame
 * is dispatched by its command, and the outcome goes back to its sender or out to the whole room.
 * A connection has to log in before it can enter a room, and a room message must name the room it
 * is in. Members the server plays are connections without a socket, so they take the same enter,
 * message and leave paths while sends to them do nothing. A connection is closed in two steps,
 * first marked and later removed from the event loop, so that loops over rooms and connections
 * never lose an element underway.
 */
#include "backend/room/RoomServer.h"

#include "backend/room/PrivateMessageRelay.h"
#include "backend/room/ScriptedAudience.h"

#include "backend/guard/RateLimiter.h"
#include "platform/ZRLiveTimer.h"
#include "room_channel/frame/RoomFrame.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <cmath>
#include <map>
#include <unordered_map>

Q_LOGGING_CATEGORY(lcRoom, "chengyutai.backend.room")

using room_frame::Command;
using std::chrono::milliseconds;

namespace {

// Response codes of refused frames; any code but 1 is a failure, with its reason as the body.
enum Refusal : std::uint16_t {
    BadFrame = 400,
    NotAllowed = 403,
    NotFound = 404,
    TooMany = 429,
    // Answers a failed login as well as a command that needs a login and comes before one.
    NotSignedIn = 4003,
};

/// Pieces that are no frame after which a connection is taken for one that does not speak the protocol.
constexpr std::uint64_t kMaxDroppedPieces = 8;
/// Praise counted from one frame at most: a client sends what a few taps made.
constexpr qint64 kMaxPraisePerFrame = 1000;

// Anything that is not an array is written as an object, so a plain number or text would come out
// as {}.
QByteArray compact(const QJsonValue& value) {
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

/// Clients' numbers, also as texts; nothing for what is no whole number in range.
std::optional<qint64> jsonNumber(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Checked before the cast, because converting a double outside the range of qint64 is
        // undefined; 9.2e18 lies just under 2^63.
        if (!std::isfinite(number) || std::abs(number) >= 9.2e18)
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    // A missing, null or boolean value turns into an empty text here, which does not parse, so it
    // gives nothing.
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// Gives the live's id as text, so that 1234 and "1234" both match the room name a connection
// holds. A missing id gives an empty text, which roomMessage refuses.
QString scidOf(const QJsonObject& object) {
    const QJsonValue value = object["scid"];
    if (value.isDouble())
        return QString::number(jsonNumber(value).value_or(0));
    return value.toString();
}

} // namespace

// One peer, or one played member. Rooms point to it without owning it, so it must be taken out of
// its room before it is destroyed.
struct RoomServer::Connection {
    // Null for a played member; send and flushOutput return early on that.
    QTcpSocket* socket = nullptr;
    // Lives as long as the connection, since a frame may be spread over several reads.
    room_frame::Reader reader;
    // Empty until a login succeeds. Whoever is in a room has one, which enterRoom relies on when
    // it lists the members.
    std::optional<qint64> memberId;
    // Empty while in no room; otherwise the key in State::rooms whose list holds this connection.
    QString room;
    // Uptime at the last bytes read, whatever they were; dropIdle measures silence from it.
    milliseconds lastHeard{0};
    // Set once and never cleared: from then on nothing more is read from or sent to this peer, and
    // its removal is on the way.
    bool dropping = false;
};

struct RoomServer::State {
    State(Hooks hooks, Limits limits)
        : hooks(std::move(hooks)), limits(limits), comments(limits.commentsPerWindow, limits.commentWindow) {}

    Hooks hooks;
    Limits limits;
    backend::RateLimiter comments; ///< by member
    QTcpServer listener;
    // What is stored per live. Its online figure is only what addCounts put there; counts() adds
    // the connections now in the room.
    QHash<QString, RoomCounts> counts;
    /// The most members seen in each room at once, so that an end counts the peak and not who stayed.
    QHash<QString, qint64> peaks;
    // The facts of the last live info push, used again when the anchor changes the status and for
    // the income shown to the played audience.
    QHash<QString, LiveFacts> facts;
    // Owns the connections that have a socket; the played ones belong to Stage::places.
    std::unordered_map<QTcpSocket*, std::unique_ptr<Connection>> connections;
    /// Members of each room, in the order they entered.
    QHash<QString, std::vector<Connection*>> rooms;
    ZRLiveTimer idleSweep;
    /// While set, pushes collect in each connection's buffer and go out together, in one write, once it is cleared.
    bool holdingOutput = false;
    // Not owned. While it is null, private message frames are refused as unknown.
    PrivateMessageRelay* privateMessages = nullptr;
    /// Declared last: the audience's timers and loads go before the places they act in.
    std::unique_ptr<Stage> stage;
    // Works on the stage above it, so it is created after the stage and destroyed before it.
    std::unique_ptr<ScriptedAudience> scripted;
};

/// What the members the server plays may do in its rooms: each has a place in a room but no connection.
struct RoomServer::Stage final : ScriptedAudience::Stage {
    explicit Stage(RoomServer& server) : server(server) {}

    Place admit(const QString& scid, qint64 memberId) override;
    void enter(Place place) override;
    void act(Place place, Command command, const QJsonObject& json) override;
    void dismissAll(const QString& scid) override;
    bool sellsGifts() const override { return bool(server.state_->hooks.scriptedGift); }
    // Calls the hook unchecked, and an empty std::function throws, so sellsGifts has to be true
    // before this is used.
    std::optional<std::pair<QJsonObject, qint64>> buyGift(qint64 memberId, const QString& scid) override {
        return server.state_->hooks.scriptedGift(memberId, scid);
    }
    QJsonObject memberJson(qint64 memberId, const QString& scid) const override {
        return server.memberJson(memberId, scid);
    }
    RoomCounts counts(const QString& scid) const override { return server.counts(scid); }
    qint64 praisesBefore(const QString& scid) const override { return server.praisesBefore(scid); }
    qint64 income(const QString& scid) const override { return server.state_->facts.value(scid).goldcoins; }
    // Returns only the praise stored here; what praisesBefore reports is not included.
    qint64 countPraise(const QString& scid) override { return ++server.state_->counts[scid].praises; }
    void fanOut(const QString& scid, Command command, const QByteArray& body) override {
        server.fanOut(scid, command, body);
    }
    void pushGift(const QString& scid, const QJsonObject& gift, qint64 goldcoins) override {
        server.pushGift(scid, gift, goldcoins);
    }
    void together(const QString& scid, const std::function<void()>& pushes) override;

    RoomServer& server;
    /// The places of the played members, by live, in the order they were given.
    std::map<QString, std::vector<std::unique_ptr<Connection>>> places;
    // Points into places without owning, so both entries have to go together, as dismissAll does.
    struct Given {
        QString scid;
        Connection* connection = nullptr;
    };
    std::unordered_map<Place, Given> given;
    // Counts up and is never reset: the first place is 1, and a number kept after dismissAll finds
    // nothing instead of someone else's place.
    Place lastPlace = 0;
};

RoomServer::RoomServer(Hooks hooks, QObject* parent) : RoomServer(std::move(hooks), Limits{}, parent) {}

RoomServer::RoomServer(Hooks hooks, Limits limits, QObject* parent)
    : QObject(parent), state_(std::make_unique<State>(std::move(hooks), limits)) {
    state_->stage = std::make_unique<Stage>(*this);
    state_->scripted = std::make_unique<ScriptedAudience>(*state_->stage);
    connect(&state_->listener, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = state_->listener.nextPendingConnection())
            accept(socket);
    });
}

RoomServer::~RoomServer() {
    stop();
}

bool RoomServer::start(quint16 port) {
    // Bound to the loopback address, so only programs on the same machine can connect directly.
    if (!state_->listener.listen(QHostAddress::LocalHost, port))
        return false;
    // A quarter of the timeout, but at least 100 ms. With a timeout of 60 s the sweep runs every
    // 15 s, so a silent peer goes after roughly 60 to 75 s.
    const milliseconds sweep = std::max<milliseconds>(state_->limits.idleTimeout / 4, milliseconds(100));
    state_->idleSweep.startRepeating(sweep, [this] { dropIdle(); });
    return true;
}

// Closes the sockets without telling anyone in the rooms. Counts, peaks, facts and the played
// members stay, so a later start carries on with them.
void RoomServer::stop() {
    state_->listener.close();
    state_->idleSweep.invalidate();
    for (auto& [socket, connection] : state_->connections) {
        // Before abort, which emits disconnected: no handler of this server should be started for
        // a connection about to be cleared.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    state_->connections.clear();
    state_->rooms.clear();
    // Members the server plays stay where they were.
    for (auto& [scid, places] : state_->stage->places)
        for (const auto& place : places)
            if (!place->room.isEmpty())
                state_->rooms[place->room].push_back(place.get());
}

bool RoomServer::isListening() const {
    return state_->listener.isListening();
}

quint16 RoomServer::port() const {
    return state_->listener.isListening() ? state_->listener.serverPort() : 0;
}

void RoomServer::accept(QTcpSocket* socket) {
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    // Left at zero, a new connection would look idle since the clock began and could fall to the
    // next sweep.
    connection->lastHeard = Clock::sharedInstance().uptime();
    // Turns off the joining of small writes in TCP, so that short frames leave without delay.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    // Queued: a write that finds the peer gone reports it at once, in the middle of a fan-out.
    connect(
        socket, &QTcpSocket::disconnected, this,
        [this, socket = QPointer(socket)] {
            if (socket)
                remove(socket);
        },
        Qt::QueuedConnection);
    state_->connections.emplace(socket, std::move(connection));
}

void RoomServer::read(QTcpSocket* socket) {
    const auto found = state_->connections.find(socket);
    if (found == state_->connections.end())
        return;
    // The reference holds through the loop although a handler may drop this connection, because
    // drop only marks it and leaves the erasing to the event loop.
    Connection& connection = *found->second;
    while (!connection.dropping && socket->bytesAvailable() > 0) {
        const QByteArray bytes = socket->read(64 * 1024);
        connection.lastHeard = Clock::sharedInstance().uptime();
        connection.reader.append(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        while (!connection.dropping) {
            const auto frame = connection.reader.next();
            if (!frame)
                break;
            handle(connection, *frame);
        }
        // Looked at after the whole frames of this chunk are handled. A count of 8 is still borne,
        // 9 closes the connection.
        if (connection.reader.dropped() > kMaxDroppedPieces) {
            qCWarning(lcRoom) << "closing a connection that sends no frames";
            drop(connection);
        }
    }
}

void RoomServer::handle(Connection& connection, std::string_view frame) {
    const room_frame::Head head = room_frame::decodeHead(frame);
    const std::string_view bytes = room_frame::bodyOf(frame);
    // A copy, so the handlers do not depend on the reader's buffer.
    const QByteArray body(bytes.data(), qsizetype(bytes.size()));
    const auto command = static_cast<Command>(head.command);

    // Allowed before login. A body starting with byte 0 is answered with a byte 1; any other gets
    // no answer, but has already counted as a sign of life in read.
    if (command == Command::KeepAlive) {
        if (!body.isEmpty() && body[0] == 0)
            send(connection, Command::KeepAlive, QByteArray(1, '\1'));
        return;
    }
    if (command == Command::Login) {
        login(connection, QString::fromUtf8(body));
        return;
    }
    // Everything below dereferences memberId, so this check has to stay ahead of the switch.
    if (!connection.memberId) {
        refuse(connection, head.command, NotSignedIn, "未登录");
        return;
    }
    switch (command) {
    case Command::Logout:
        // Leaves first, because the notice to the room carries the member's id, which would be 0
        // after the reset. The socket stays open for another login.
        leaveRoom(connection);
        connection.memberId.reset();
        send(connection, Command::Logout, "ok");
        return;
    case Command::EnterRoom:
        enterRoom(connection, QString::fromUtf8(body).trimmed());
        return;
    case Command::LeaveRoom:
        if (connection.room.isEmpty())
            refuse(connection, head.command, BadFrame, "不在房间里");
        else
            leaveRoom(connection);
        return;
    case Command::Comment:
    case Command::Praise:
    case Command::LiveInfo:
        // A body that is no JSON object becomes an empty one, has no scid and is refused as being
        // for another room.
        roomMessage(connection, command, QJsonDocument::fromJson(body).object());
        return;
    case Command::PrivateMessage:
    case Command::PrivateAck:
        privateMessage(connection, command, body);
        return;
    case Command::Gift:
        // Gifts are bought over HTTP, which pushes them; a gift frame would be a gift nobody paid for.
        refuse(connection, head.command, NotAllowed, "礼物须通过购买发送");
        return;
    default:
        refuse(connection, head.command, BadFrame, "未知命令");
    }
}

// The text is the member's id, an underscore and the token, split at the first underscore:
// "42_ab_c" gives 42 and "ab_c". Without an underscore the token is empty and the login is
// refused. The checkLogin hook is required.
void RoomServer::login(Connection& connection, const QString& text) {
    const qsizetype split = text.indexOf('_');
    bool ok = false;
    const qint64 memberId = text.left(split).toLongLong(&ok);
    const QString token = split < 0 ? QString() : text.mid(split + 1);
    if (!ok || token.isEmpty() || !state_->hooks.checkLogin(memberId, token)) {
        refuse(connection, static_cast<std::int16_t>(Command::Login), NotSignedIn, "登录已失效");
        return;
    }
    // Done while the former id is still set, so that the room hears who left. Logging in again as
    // the same member keeps the room.
    if (connection.memberId != memberId)
        leaveRoom(connection);
    connection.memberId = memberId;
    // Padded to 16 hex digits, since a small number has fewer: 0xff becomes 00000000000000ff.
    const QByteArray key = QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
    send(connection, Command::Login, key);
    // After the id is set and the login answered: the relay pushes through sendToMember, which
    // finds connections by that id, and the client gets its answer first.
    if (state_->privateMessages)
        state_->privateMessages->loggedIn(memberId);
}

// A member nobody knows still gets an object, with only memberid and scid in it.
QJsonObject RoomServer::memberJson(qint64 memberId, const QString& scid) const {
    QJsonObject json{{"memberid", memberId}, {"scid", scid}};
    std::optional<RoomMember> member;
    // Played members are asked for first, so the lookup hook is not called for them.
    if (const RoomMember* played = state_->scripted->played(memberId))
        member = *played;
    else if (state_->hooks.lookupMember)
        member = state_->hooks.lookupMember(memberId, scid);
    if (member) {
        json["nickname"] = member->nickname;
        json["avatar"] = member->avatar;
        json["level"] = member->level;
        json["ytypevt"] = member->ytypevt;
        json["ytypename"] = member->ytypename;
        json["score"] = member->score;
        json["iscontrol"] = member->isControl ? 1 : 0;
    }
    return json;
}

void RoomServer::enterRoom(Connection& connection, const QString& scid) {
    if (scid.isEmpty() || scid.size() > kMaxRoomId) {
        refuse(connection, static_cast<std::int16_t>(Command::EnterRoom), BadFrame, "缺少直播");
        return;
    }
    // Only a running live has a room: nothing is kept for one that is not.
    if (state_->hooks.isLive && !state_->hooks.isLive(scid)) {
        refuse(connection, static_cast<std::int16_t>(Command::EnterRoom), NotFound, "直播不存在");
        return;
    }
    // Entering the room one is already in counts no hit and emits nothing, but the list and the
    // notice below are sent again.
    if (connection.room != scid) {
        // Keeps a connection in one room at most.
        leaveRoom(connection);
        connection.room = scid;
        state_->rooms[scid].push_back(&connection);
        ++state_->counts[scid].hits;
        state_->peaks[scid] = std::max(state_->peaks.value(scid), counts(scid).online);
        emit entered(scid, connection.memberId.value_or(0));
    }
    // Taken once, so every entry sent for this arrival shows the same figures.
    const RoomCounts now = counts(scid);
    const auto withCounts = [&](qint64 memberId) {
        QJsonObject json = memberJson(memberId, scid);
        json["online"] = now.online;
        json["hits"] = now.hits;
        return json;
    };
    QJsonArray everyone;
    for (const Connection* member : state_->rooms[scid])
        everyone.append(withCounts(*member->memberId));
    send(connection, Command::EnterRoom, compact(everyone));
    // The others get only the new entry: when a third member comes in, he receives three entries
    // and the two already there receive one each.
    const QByteArray newcomer = compact(QJsonArray{withCounts(*connection.memberId)});
    for (Connection* member : std::vector(state_->rooms[scid]))
        if (member != &connection)
            send(*member, Command::EnterRoom, newcomer);
}

void RoomServer::leaveRoom(Connection& connection) {
    if (connection.room.isEmpty())
        return;
    // The name is moved out first: it marks the connection as outside, and the notices below still
    // need it.
    const QString scid = std::exchange(connection.room, QString());
    std::vector<Connection*>& members = state_->rooms[scid];
    std::erase(members, &connection);
    // Ends the life of the reference members, which must not be used after this. An emptied room
    // keeps no entry.
    if (members.empty())
        state_->rooms.remove(scid);
    // Counted after the removal, so online no longer includes the one who leaves.
    const QByteArray text =
        compact(QJsonObject{{"memberid", connection.memberId.value_or(0)}, {"online", counts(scid).online}});
    // Sent separately, since the fan-out no longer reaches him.
    send(connection, Command::LeaveRoom, text);
    fanOut(scid, Command::LeaveRoom, text);
}

void RoomServer::roomMessage(Connection& connection, Command command, const QJsonObject& json) {
    const QString scid = scidOf(json);
    const auto code = static_cast<std::int16_t>(command);
    if (scid.isEmpty() || scid != connection.room) {
        refuse(connection, code, BadFrame, "不在该房间");
        return;
    }
    const qint64 memberId = *connection.memberId;
    if (command == Command::Comment) {
        const QString content = json["content"].toString();
        if (content.trimmed().isEmpty()) {
            refuse(connection, code, BadFrame, "评论为空");
            return;
        }
        // Counts UTF-16 units, so a character outside the basic plane, such as most emoji, counts
        // as two.
        if (content.size() > kMaxComment) {
            refuse(connection, code, BadFrame, "评论太长了");
            return;
        }
        if (state_->hooks.mayComment && !state_->hooks.mayComment(memberId, scid)) {
            refuse(connection, code, NotAllowed, "您已经被拉黑了,将不能再进行评论");
            return;
        }
        // Asked last, so that a comment refused for another reason never reaches the limiter.
        if (!state_->comments.take(QString::number(memberId))) {
            refuse(connection, code, TooMany, "评论太快了，请稍后再发");
            return;
        }
        // The sender is the member who logged in, whatever the frame names.
        QJsonObject push = memberJson(memberId, scid);
        push["content"] = content;
        push["isDanmaku"] = false;
        fanOut(scid, Command::Comment, compact(push));
        emit commented(scid, memberId, content);
    } else if (command == Command::Praise) {
        // A missing or unreadable number counts as 1, as do zero and negatives; 5000 counts as
        // 1000.
        const qint64 count = std::clamp<qint64>(jsonNumber(json["praises"]).value_or(1), 1, kMaxPraisePerFrame);
        // Only this server's part is stored. With 40 stored, 100 from before and 3 new, 43 is kept
        // and 143 is sent.
        const qint64 total = (state_->counts[scid].praises += count) + praisesBefore(scid);
        fanOut(scid, Command::Praise, compact(QJsonObject{{"scid", scid}, {"memberid", memberId}, {"praises", total}}));
        emit praised(scid, memberId, total);
    } else {
        const auto status = jsonNumber(json["status"]);
        const auto anchor = state_->hooks.anchorOf ? state_->hooks.anchorOf(scid) : std::nullopt;
        // Without the hook or a known anchor the optional is empty and differs from any member, so
        // the change is refused.
        if (!status || anchor != memberId) {
            refuse(connection, code, NotAllowed, "只有主播能改直播状态");
            return;
        }
        emit liveStatusChanged(scid, static_cast<int>(*status));
        // The facts are read after the signal, so those a directly connected receiver has just
        // stored are the ones sent. The value is a copy, as pushLiveInfo writes to the same entry.
        pushLiveInfo(scid, static_cast<int>(*status), state_->facts.value(scid));
    }
}

// The relay stays the caller's and must outlive its use here. Its callbacks hold this server, so
// it must not call them once the server is gone.
void RoomServer::setPrivateMessages(PrivateMessageRelay* relay) {
    state_->privateMessages = relay;
    if (!relay)
        return;
    relay->setPush(
        [this](qint64 member, const QByteArray& json) { return sendToMember(member, Command::PrivateMessage, json); });
    // Comes later than the frame it answers, and goes to every open connection the member then
    // has.
    relay->setReply([this](qint64 member, const PrivateMessageRelay::Answer& answer) {
        sendToMember(member, Command::PrivateAck, answer.body, answer.code);
    });
}

void RoomServer::privateMessage(Connection& connection, Command command, const QByteArray& body) {
    PrivateMessageRelay* relay = state_->privateMessages;
    if (!relay) {
        refuse(connection, static_cast<std::int16_t>(command), BadFrame, "未知命令");
        return;
    }
    const qint64 memberId = *connection.memberId;
    if (command == Command::PrivateAck) {
        relay->acknowledge(memberId, body);
        return;
    }
    // Despite its name this may carry code 1: a message sent again that is already in the file
    // gets its old answer here. Nothing means the answer comes later through the reply, or never
    // for a message still being written twice over.
    if (const auto refusal = relay->take(memberId, body))
        send(connection, Command::PrivateAck, refusal->body, refusal->code);
}

// True when at least one connection was not being dropped; it does not say that the peer has read
// anything. Played members are not in connections and give false.
bool RoomServer::sendToMember(qint64 memberId, Command command, const QByteArray& body, std::uint16_t code) {
    bool reached = false;
    for (auto& [socket, connection] : state_->connections)
        if (connection->memberId == memberId && !connection->dropping) {
            send(*connection, command, body, code);
            reached = true;
        }
    return reached;
}

void RoomServer::send(Connection& connection, Command command, const QByteArray& body, std::uint16_t code) {
    if (connection.dropping || !connection.socket)
        return;
    std::string frame;
    const room_frame::Head head{.command = static_cast<std::int16_t>(command),
                                .responseCode = code,
                                .sendTime =
                                    static_cast<std::uint64_t>(Clock::sharedInstance().millisecondsSince1970())};
    // Only this message is lost; the connection stays open.
    if (!room_frame::appendFrame(frame, head, std::string_view(body.constData(), std::size_t(body.size())))) {
        qCWarning(lcRoom) << "a push of command" << head.command << "is too long for one frame";
        return;
    }
    connection.socket->write(frame.data(), qint64(frame.size()));
    // While output is held, the frame stays in the socket's buffer until together flushes it.
    if (!state_->holdingOutput)
        flushOutput(connection);
}

void RoomServer::flushOutput(Connection& connection) {
    if (connection.dropping || !connection.socket)
        return;
    // What the system takes at once is not waiting; what it refuses is.
    connection.socket->flush();
    // Bounds the memory a peer that does not read can take up; exactly the limit is still allowed.
    if (std::size_t(connection.socket->bytesToWrite()) > state_->limits.maxPendingOutput) {
        qCWarning(lcRoom) << "dropping member" << connection.memberId.value_or(0) << "who stopped reading";
        drop(connection);
    }
}

// The refusal goes out under the command it answers, so the client can tell which request failed.
void RoomServer::refuse(Connection& connection, std::int16_t command, std::uint16_t code, const char* reason) {
    send(connection, static_cast<Command>(command), QByteArray(reason), code);
}

// Without onlyTo it reaches everyone in the room, with it only that member's connections. A room
// that does not exist has no members, and asking with value() does not create it.
void RoomServer::fanOut(const QString& scid, Command command, const QByteArray& body, std::optional<qint64> onlyTo) {
    // A copy: a member who is dropped on the way leaves the room only after this.
    const std::vector<Connection*> members = state_->rooms.value(scid);
    for (Connection* member : members)
        if (!onlyTo || member->memberId == onlyTo)
            send(*member, command, body);
}

// Safe to repeat: only the first call queues a removal. The connection keeps its place in the room
// until that runs.
void RoomServer::drop(Connection& connection) {
    if (connection.dropping)
        return;
    connection.dropping = true;
    // Later, so that no fan-out under way sees its room change.
    QMetaObject::invokeMethod(
        this,
        [this, socket = QPointer(connection.socket)] {
            if (socket)
                remove(socket);
        },
        Qt::QueuedConnection);
}

void RoomServer::remove(QTcpSocket* socket) {
    // Both drop and the disconnected signal may queue a removal of the same socket; the second
    // finds nothing.
    const auto found = state_->connections.find(socket);
    if (found == state_->connections.end())
        return;
    // Taken out of the map but kept alive to the end of the function, since the room still points
    // to it.
    std::unique_ptr<Connection> connection = std::move(found->second);
    state_->connections.erase(found);
    connection->dropping = true;
    if (!connection->room.isEmpty()) {
        const QString scid = std::exchange(connection->room, QString());
        std::erase(state_->rooms[scid], connection.get());
        if (state_->rooms[scid].empty())
            state_->rooms.remove(scid);
        fanOut(scid, Command::LeaveRoom,
               compact(QJsonObject{{"memberid", connection->memberId.value_or(0)}, {"online", counts(scid).online}}));
    }
    // Cut off before abort, so that closing the socket does not queue yet another removal.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void RoomServer::dropIdle() {
    const milliseconds now = Clock::sharedInstance().uptime();
    for (auto& [socket, connection] : state_->connections)
        if (now - connection->lastHeard > state_->limits.idleTimeout)
            drop(*connection);
}

// scid and goldcoins replace whatever the gift holds under those names.
void RoomServer::pushGift(const QString& scid, const QJsonObject& gift, qint64 goldcoins) {
    QJsonObject push = gift;
    push["scid"] = scid;
    push["goldcoins"] = goldcoins;
    fanOut(scid, Command::Gift, compact(push));
}

// Travels as a comment and is told apart by isDanmaku. It does not pass through roomMessage, so
// none of the checks there apply.
void RoomServer::pushBullet(const QString& scid, qint64 memberId, const QString& content, qint64 goldcoins) {
    QJsonObject push = memberJson(memberId, scid);
    push["content"] = content;
    push["isDanmaku"] = true;
    push["goldcoins"] = goldcoins;
    fanOut(scid, Command::Comment, compact(push));
}

void RoomServer::pushEnvelope(const QString& scid, const QJsonObject& envelope, qint64 goldcoins) {
    QJsonObject gift = envelope;
    gift["animationtype"] = 6;
    gift["type"] = 7;
    pushGift(scid, gift, goldcoins);
}

void RoomServer::pushLiveInfo(const QString& scid, int status, const LiveFacts& facts) {
    // Kept even when nobody is in the room, so that later readers find the newest facts.
    state_->facts[scid] = facts;
    const RoomCounts now = counts(scid);
    fanOut(scid, Command::LiveInfo,
           compact(QJsonObject{{"scid", scid},
                               {"status", status},
                               {"online", now.online},
                               {"hits", now.hits},
                               {"praises", now.praises + praisesBefore(scid)},
                               {"starttime", facts.startTime},
                               {"goldcoins", facts.goldcoins}}));
}

void RoomServer::pushSystemMessage(const QString& scid, int type, const QString& message, const QString& bgColor,
                                   std::optional<qint64> onlyTo) {
    QJsonObject push{{"type", type}, {"message", message}};
    if (!bgColor.isEmpty())
        push["bg_color"] = bgColor;
    fanOut(scid, Command::Message, compact(push), onlyTo);
}

qint64 RoomServer::praisesBefore(const QString& scid) const {
    return state_->hooks.praisesBefore ? state_->hooks.praisesBefore(scid) : 0;
}

RoomCounts RoomServer::counts(const QString& scid) const {
    // A copy, so the sums below are not stored. With 200 stored and 3 in the room, online is 203;
    // a recorded peak of 250 stays 250.
    RoomCounts counts = state_->counts.value(scid);
    counts.online += qint64(state_->rooms.value(scid).size());
    counts.peak = std::max(state_->peaks.value(scid), counts.online);
    return counts;
}

// Adds to the stored base, on top of which counts() puts the real connections; the peak in more is
// not read.
void RoomServer::addCounts(const QString& scid, const RoomCounts& more) {
    RoomCounts& counts = state_->counts[scid];
    counts.online += more.online;
    counts.hits += more.hits;
    counts.praises += more.praises;
}

// In order of entry, played members included; a member in the room on two connections appears
// twice.
std::vector<qint64> RoomServer::membersIn(const QString& scid) const {
    std::vector<qint64> members;
    for (const Connection* member : state_->rooms.value(scid))
        members.push_back(member->memberId.value_or(0));
    return members;
}

void RoomServer::addScriptedViewers(const QString& scid, const std::vector<RoomMember>& viewers) {
    state_->scripted->add(scid, viewers);
}

void RoomServer::removeScriptedViewers(const QString& scid) {
    state_->scripted->remove(scid);
}

void RoomServer::setLoad(const QString& scid, int perSecond, const QJsonObject& gift) {
    state_->scripted->setLoad(scid, perSecond, gift);
}

// Only creates the place; the member is in no room until enter is called.
RoomServer::Stage::Place RoomServer::Stage::admit(const QString& scid, qint64 memberId) {
    auto place = std::make_unique<Connection>();
    place->memberId = memberId;
    const Place name = ++lastPlace;
    // Takes the raw pointer before the next line moves the ownership away.
    given.emplace(name, Given{scid, place.get()});
    places[scid].push_back(std::move(place));
    return name;
}

void RoomServer::Stage::enter(Place place) {
    if (const auto found = given.find(place); found != given.end())
        server.enterRoom(*found->second.connection, found->second.scid);
}

void RoomServer::Stage::act(Place place, Command command, const QJsonObject& json) {
    // Goes through the same checks as a client's frame, so the JSON has to name the room the place
    // is in.
    if (const auto found = given.find(place); found != given.end())
        server.roomMessage(*found->second.connection, command, json);
}

void RoomServer::Stage::dismissAll(const QString& scid) {
    const auto found = places.find(scid);
    if (found == places.end())
        return;
    // Rooms hold bare pointers to these members, so each must leave before places frees them
    // below.
    for (const auto& member : found->second)
        server.leaveRoom(*member);
    std::erase_if(given, [&](const auto& entry) { return entry.second.scid == scid; });
    places.erase(found);
}

// Five pushes to 200 members cost 200 flushes instead of 1000. Only members of scid are flushed at
// the end, so the pushes should stay within that room, and calls must not be nested, as the inner
// one would end the hold.
void RoomServer::Stage::together(const QString& scid, const std::function<void()>& pushes) {
    server.state_->holdingOutput = true;
    pushes();
    server.state_->holdingOutput = false;
    for (Connection* member : server.state_->rooms.value(scid))
        server.flushOutput(*member);
}
