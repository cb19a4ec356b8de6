#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QTcpSocket;
class PrivateMessageRelay;
namespace room_frame {
enum class Command : std::int16_t;
}

/// A member as the others in a room see them; the process fills it from its accounts.
struct RoomMember {
    qint64 memberId = 0;
    QString nickname;
    QString avatar;
    int level = 0;
    int ytypevt = 0;        ///< verification type
    QString ytypename;      ///< its name
    qint64 score = 0;       ///< ranks the audience list, highest first
    bool isControl = false; ///< a room controller of the live asked about
};

/// What a room counts: members in it now, entries so far and praise so far.
struct RoomCounts {
    qint64 online = 0;
    qint64 hits = 0;
    qint64 praises = 0;
    /// The most that were in it at once, this count among them; counts() fills it in.
    qint64 peak = 0;
};

/// Facts of a live that the room server cannot know by itself; it adds its own counts when it pushes live info.
struct LiveFacts {
    qint64 startTime = 0; ///< seconds since 1970
    qint64 goldcoins = 0; ///< the anchor's income in this live
};

/// The room message server: one framed TCP connection per member, rooms keyed by live id ("scid").
///
/// It lives on one thread with an event loop, and every call is made there. Its timers come from the platform
/// clock, so the process owns a Clock before it starts the server.
class RoomServer : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        /// Whether the member id and token of a login name a signed-in account. Required.
        std::function<bool(qint64 memberId, const QString& token)> checkLogin;
        /// The member as shown in the given live; nothing for an unknown member (who is then shown by id alone).
        std::function<std::optional<RoomMember>(qint64 memberId, const QString& scid)> lookupMember;
        /// The anchor of a live, the one member who may send its status; nothing when the live is unknown.
        std::function<std::optional<qint64>(const QString& scid)> anchorOf;
        /// Whether the live is running, so that its room may be entered; when absent, every room may be.
        std::function<bool(const QString& scid)> isLive;
        /// Whether the member may comment in the live (is not blacklisted there); when absent, everyone may.
        std::function<bool(qint64 memberId, const QString& scid)> mayComment;
        /// A gift that a scripted viewer buys now, booked by the HTTP side: the gift record and the anchor's new income
        /// in the live. Nothing buys none; without the hook scripted viewers only chat and praise.
        std::function<std::optional<std::pair<QJsonObject, qint64>>(qint64 memberId, const QString& scid)> scriptedGift;
        /// The praise a live had before this server counted any, kept by the HTTP side: the totals it pushes start
        /// there, so that they are the live's own figure. Without the hook they start at 0.
        std::function<qint64(const QString& scid)> praisesBefore;
    };

    struct Limits {
        /// Output a connection may have waiting before its member is dropped as one who stopped reading.
        std::size_t maxPendingOutput = 1 << 20;
        /// Silence after which a connection is closed; members ping well within it.
        std::chrono::milliseconds idleTimeout = std::chrono::seconds(120);
        /// Comments a member may send in a window, and the window.
        int commentsPerWindow = 10;
        std::chrono::milliseconds commentWindow = std::chrono::seconds(10);
    };
    /// The longest room id and the longest comment, in characters; as the HTTP side's comments.
    static constexpr qsizetype kMaxRoomId = 64;
    static constexpr qsizetype kMaxComment = 300;

    explicit RoomServer(Hooks hooks, QObject* parent = nullptr);
    RoomServer(Hooks hooks, Limits limits, QObject* parent = nullptr);
    ~RoomServer() override;

    /// Listens on the loopback address; port 0 takes a free port. False when it cannot listen there.
    bool start(quint16 port = 0);
    /// Closes every connection and stops listening; rooms and their counts are kept for the next start.
    void stop();
    bool isListening() const;
    /// The port listened on; 0 when not listening.
    quint16 port() const;

    /// Pushes made after a purchase or a change over HTTP, to every member in the live's room.
    /// A gift record as the gift catalogue has it; the pushed text adds "scid" and the anchor's "goldcoins".
    void pushGift(const QString& scid, const QJsonObject& gift, qint64 goldcoins);
    /// A paid bullet: a comment with "isDanmaku" true.
    void pushBullet(const QString& scid, qint64 memberId, const QString& content, qint64 goldcoins);
    /// A red envelope travels as a gift whose "animationtype" is 6 and "type" 7.
    void pushEnvelope(const QString& scid, const QJsonObject& envelope, qint64 goldcoins);
    /// Live status (1 ended, 3 paused, 4 back, 10 running) with the room's counts.
    void pushLiveInfo(const QString& scid, int status, const LiveFacts& facts);
    /// A system message; `bgColor` may be empty. With `onlyTo`, it reaches that member alone.
    void pushSystemMessage(const QString& scid, int type, const QString& message, const QString& bgColor = {},
                           std::optional<qint64> onlyTo = std::nullopt);

    /// Private messages go through the relay (not owned, outliving the server); without one they are refused.
    void setPrivateMessages(PrivateMessageRelay* relay);

    /// What the room counted itself; the praise in pushes adds the hook's praisesBefore.
    RoomCounts counts(const QString& scid) const;
    /// Raises a room's counts (for lives whose audience is not all on this server).
    void addCounts(const QString& scid, const RoomCounts& more);
    /// Members in the room now, in the order they entered.
    std::vector<qint64> membersIn(const QString& scid) const;

    /// Server-side members who enter a live, chat, praise and now and then send a gift (through the scriptedGift
    /// hook) on a timer, so that a room is never empty. They are played by a ScriptedAudience.
    void addScriptedViewers(const QString& scid, const std::vector<RoomMember>& viewers);
    void removeScriptedViewers(const QString& scid);

    /// Pushes `perSecond` events a second into the live's room, from its scripted viewers and in turn two comments,
    /// two praises, an entrance and the given gift, so that a measurement can see how a room keeps up. Nothing is
    /// booked or kept for the replay. 0 stops it.
    void setLoad(const QString& scid, int perSecond, const QJsonObject& gift);

signals:
    /// The anchor sent a live status.
    void liveStatusChanged(const QString& scid, int status);
    /// A member's comment went out to the room, so that the live can keep it for its replay.
    void commented(const QString& scid, qint64 memberId, const QString& content);
    /// A member sent praise; `total` is the room's running total.
    void praised(const QString& scid, qint64 memberId, qint64 total);
    /// A member entered the live's room: a signed-in member or a scripted viewer, once per entrance.
    void entered(const QString& scid, qint64 memberId);

private:
    struct State;
    struct Connection;
    struct Stage;

    qint64 praisesBefore(const QString& scid) const;
    void accept(QTcpSocket* socket);
    void read(QTcpSocket* socket);
    void handle(Connection& connection, std::string_view frame);
    void login(Connection& connection, const QString& text);
    QJsonObject memberJson(qint64 memberId, const QString& scid) const;
    void enterRoom(Connection& connection, const QString& scid);
    void leaveRoom(Connection& connection);
    void roomMessage(Connection& connection, room_frame::Command command, const QJsonObject& json);
    void privateMessage(Connection& connection, room_frame::Command command, const QByteArray& body);
    /// Sends to every connection the member is logged in on; false when there is none.
    bool sendToMember(qint64 memberId, room_frame::Command command, const QByteArray& body, std::uint16_t code = 1);
    void send(Connection& connection, room_frame::Command command, const QByteArray& body, std::uint16_t code = 1);
    void refuse(Connection& connection, std::int16_t command, std::uint16_t code, const char* reason);
    void fanOut(const QString& scid, room_frame::Command command, const QByteArray& body,
                std::optional<qint64> onlyTo = std::nullopt);
    /// Closes the connection after the work under way; its member leaves the room then.
    /// Writes what the connection holds, and drops its member if too much of it waits.
    void flushOutput(Connection& connection);
    void drop(Connection& connection);
    void remove(QTcpSocket* socket);
    void dropIdle();

    std::unique_ptr<State> state_;
};
