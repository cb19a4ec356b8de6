#pragma once

#include "backend/api/Areas.h"
#include "backend/http/ApiServer.h"
#include "backend/store/Database.h"

#include <QJsonArray>

namespace backend {

/// Lives, replays and photo posts with their counts: lives.sqlite. Their timed events are kept by the stream relay,
/// beside the replays.
class Lives {
public:
    /// Above 10 the client offers a replay; an ended live that has none is below 10, and lists leave it out.
    enum Status { Unrecorded = 1, Running = 10, Replay = 11 };
    enum Kind { Video = 0, Photo = 1 };

    Lives(const QString& folder, Areas& areas);

    void addRoutes(ApiServer& server);

    std::optional<qint64> anchorOf(const QString& scid);
    bool isRunning(const QString& scid);
    /// The praise kept for a live; a running live's room counts its own on top.
    qint64 storedPraises(const QString& scid);
    /// Adds a purchase's coins to the live's income; answers the income so far.
    qint64 addIncome(const QString& scid, qint64 buyer, qint64 coins);
    /// Keeps an event of a running live for its replay, at its time since the start: "comment" and "bullet" are
    /// comments, "praise" praise, anything else (a gift, an envelope) a system text.
    void addEvent(const QString& scid, const QString& kind, const QJsonObject& body);
    void addPraise(const QString& scid, qint64 memberId, qint64 count);
    /// A member was seen in the live's room.
    void addVisit(const QString& scid, qint64 memberId);
    void addComment(const QString& scid);
    /// Praise of all the member's posts.
    qint64 praiseTotal(qint64 memberId) {
        return db_.number("SELECT coalesce(sum(praises), 0) FROM lives WHERE member = ?1", memberId);
    }
    /// Adds to a member's row what a rank cell shows: `live` (the running live, or {}) and `pictures` (the newest
    /// posts).
    void addShowcase(QJsonObject& row, qint64 memberId);
    /// The member's running live, if any.
    std::optional<QJsonObject> runningOf(qint64 memberId);
    /// The post as anyone sees it; nothing when it is gone.
    std::optional<QJsonObject> post(const QString& scid);

    struct Praise {
        QString scid;
        qint64 member = 0;
        qint64 time = 0;
    };
    /// Praise given to the anchor's posts, newest first.
    QList<Praise> praisesOf(qint64 anchor, qint64 offset, qint64 limit, qint64* total);
    /// Praise whose mark is above the given one, and the highest mark now (as Social::fansAfter).
    qint64 praisesAfter(qint64 anchor, qint64 mark);
    qint64 praiseMark(qint64 anchor);

    struct NewLive {
        qint64 anchor = 0;
        QString title;
        QString desc;
        QString address;
        QString cover;
        QString stream; ///< the stream's name on the relay; the scid when empty
        int status = Running;
        int kind = Video;
        int width = 368;
        int height = 640;
        qint64 praises = 0;
        qint64 hits = 0;
        qint64 startTime = 0;
    };
    QString create(const NewLive& live);
    /// The member's lives, replays and photos, newest first.
    QStringList postsOf(qint64 memberId);
    /// A banner of the hot list: its picture and the link it opens ({"t": link type, "d": link data}).
    void addBanner(const QString& cover, const QJsonObject& link);
    /// Gives a topic, made when new, the picture of its page's header and the address of its reward page (empty
    /// for none).
    void describeTopic(const QString& topic, const QString& picture, const QString& link);
    bool isEmpty();
    /// Running lives, for the room server's scripted viewers.
    QStringList running();
    /// Asks the relay again about every ended live, when the process starts: a replay that a restart cut short is
    /// finished, and a live that has none is marked so.
    void settleReplays();
    /// The relay could not make the ended live's replay.
    void replayLost(const QString& stream);

private:
    QJsonObject record(const QString& scid, std::optional<qint64> viewer);
    /// The live's stream name on the relay; empty for an unknown live.
    QString streamOf(const QString& scid);
    /// How a list's "count" reads: the rows of this reply, or (for the home feeds) all rows, with "expire".
    enum class Count { ThisPage, All };
    QJsonObject page(const Call& call, const QString& where, const QVariant& value, const QString& order,
                     qint64 limit = 20, Count count = Count::ThisPage);
    qint64 ownLive(const Call& call, const QString& scid);
    qint64 topicId(const Call& call);
    QJsonObject topic(qint64 id, bool withLives);
    QJsonObject finish(const Call& call);
    /// The live has just ended: its replay is kept and its envelopes return what nobody took.
    void ended(const QString& scid);
    /// The live has just ended: the relay keeps its recording as its replay, or says that there is none.
    void keepReplay(const QString& scid);

    Areas& areas_;
    Database db_;
};

/// The topic a title names between two "#", or nothing.
QString topicOf(const QString& title);

} // namespace backend
