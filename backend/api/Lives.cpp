/*
 * Keeps live broadcasts and photo posts in one SQLite table, with visits, praise, topics and
 * banners beside it, and answers the HTTP routes that create, list, edit, end and delete them. A
 * post goes in through create(), and nearly every answer that shows one is built by record(),
 * which joins the stored row with the author's account, the room's current counts and the stream's
 * addresses. The feeds differ just in the filter and order they hand to page(), which turns the
 * matching ids into records. A live ends either in finish() or when its anchor starts another one;
 * both set the status first and then call ended(), which checks the recording, settles the wallet
 * and notifies the anchor. The room, streams, wallet and comments areas are tested before use, so
 * those steps are skipped where an area is absent.
 */
#include "backend/api/Lives.h"

#include "backend/api/Accounts.h"
#include "backend/api/Areas.h"
#include "backend/api/Comments.h"
#include "backend/api/Social.h"
#include "backend/api/Wallet.h"
#include "backend/room/RoomServer.h"

#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShares, "backend.shares")

namespace backend {

namespace {

/// How soon a home feed asks again.
constexpr int kFeedRefreshSeconds = 60;

// Runs at each start, so each statement has to tolerate a store that already has it. The primary
// keys of visits and praisers hold one row for each member and post, which addVisit() and
// addPraise() rely on to tell a first time from a repeat. AUTOINCREMENT hands out the stored
// sequence plus one, hence the seed of 10000, and does not give a deleted live's id out again.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS lives (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    scid TEXT NOT NULL UNIQUE,
    member INTEGER NOT NULL,
    kind INTEGER NOT NULL DEFAULT 0,
    status INTEGER NOT NULL,
    title TEXT NOT NULL DEFAULT '',
    about TEXT NOT NULL DEFAULT '',
    topic TEXT NOT NULL DEFAULT '',
    address TEXT NOT NULL DEFAULT '',
    cover TEXT NOT NULL DEFAULT '',
    stream TEXT NOT NULL,
    width INTEGER NOT NULL DEFAULT 368,
    height INTEGER NOT NULL DEFAULT 640,
    praises INTEGER NOT NULL DEFAULT 0,
    hits INTEGER NOT NULL DEFAULT 0,
    max_online INTEGER NOT NULL DEFAULT 0,
    comments INTEGER NOT NULL DEFAULT 0,
    income INTEGER NOT NULL DEFAULT 0,
    start_time INTEGER NOT NULL,
    end_time INTEGER
);
CREATE INDEX IF NOT EXISTS lives_by_member ON lives(member);
CREATE TABLE IF NOT EXISTS visits (
    scid TEXT NOT NULL,
    member INTEGER NOT NULL,
    time INTEGER NOT NULL,
    PRIMARY KEY (scid, member)
);
CREATE TABLE IF NOT EXISTS topics (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    topic TEXT NOT NULL UNIQUE,
    about TEXT NOT NULL DEFAULT '',
    picture TEXT NOT NULL DEFAULT '',
    link TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS banners (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    cover TEXT NOT NULL,
    link TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS praisers (
    scid TEXT NOT NULL,
    member INTEGER NOT NULL,
    count INTEGER NOT NULL,
    time INTEGER NOT NULL,
    PRIMARY KEY (scid, member)
);
CREATE TABLE IF NOT EXISTS fans_at_start (
    scid TEXT PRIMARY KEY,
    fans INTEGER NOT NULL
);
-- Live ids start at 10001.
INSERT INTO sqlite_sequence (name, seq) SELECT 'lives', 10000
    WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'lives');
)";

// record() reads these columns by position, from 0 for scid to 18 for end_time. A new column
// belongs at the end, or the indexes there must move with it.
const char* kColumns = "scid, member, kind, status, title, about, topic, address, cover, stream, width, height, "
                       "praises, hits, max_online, comments, income, start_time, end_time";

// The values go into the recorded events as their "type", so recordings already made depend on
// these numbers.
enum EventType { CommentEvent = 0, PraiseEvent = 1, SystemEvent = 3 };

} // namespace

// Takes the text between the first two '#' signs, trimmed: "#海边日落#今天的晚霞" has them at 0 and 5 and
// gives the four characters between. No sign, a single one or "##" gives an empty string, which
// callers take as "no topic". Later pairs are not looked at.
QString topicOf(const QString& title) {
    const qsizetype open = title.indexOf('#');
    const qsizetype close = open < 0 ? -1 : title.indexOf('#', open + 1);
    return close > open + 1 ? title.mid(open + 1, close - open - 1).trimmed() : QString{};
}

Lives::Lives(const QString& folder, Areas& areas) : areas_(areas), db_(folder + "/lives.sqlite") {
    db_.exec(kSchema);
    // Stores made before topics had a picture and a reward page gain the columns, empty.
    if (db_.number("SELECT count(*) FROM pragma_table_info('topics') WHERE name = 'picture'") == 0)
        db_.transaction([&] {
            // Both columns come in one transaction because the test above looks for picture alone:
            // a store left with picture but without link would not be upgraded at the next start.
            db_.exec("ALTER TABLE topics ADD COLUMN picture TEXT NOT NULL DEFAULT ''");
            db_.exec("ALTER TABLE topics ADD COLUMN link TEXT NOT NULL DEFAULT ''");
        });
}

// Doubles as the test whether a post exists, whatever its kind or status: an unknown scid gives an
// empty optional where record() would throw.
std::optional<qint64> Lives::anchorOf(const QString& scid) {
    Statement query = db_.prepare("SELECT member FROM lives WHERE scid = ?1");
    if (!query.bind(scid).next())
        return std::nullopt;
    return query.integer(0);
}

// The column alone, without the praise the room is still holding for a running live; record()
// shows the sum of the two.
qint64 Lives::storedPraises(const QString& scid) {
    return db_.number("SELECT praises FROM lives WHERE scid = ?1", scid);
}

bool Lives::isRunning(const QString& scid) {
    return db_.prepare("SELECT 1 FROM lives WHERE scid = ?1 AND status = ?2").bind(scid, int(Running)).next();
}

bool Lives::isEmpty() {
    return !db_.prepare("SELECT 1 FROM lives LIMIT 1").next();
}

QStringList Lives::running() {
    Statement query = db_.prepare("SELECT scid FROM lives WHERE status = ?1 ORDER BY id");
    query.bind(int(Running));
    QStringList lives;
    while (query.next())
        lives.append(query.text(0));
    return lives;
}

// The addition is done inside the UPDATE, not on a value read earlier, and the new total is then
// read back for the caller.
qint64 Lives::addIncome(const QString& scid, qint64, qint64 coins) {
    db_.prepare("UPDATE lives SET income = income + ?2 WHERE scid = ?1").bind(scid, coins).run();
    return db_.number("SELECT income FROM lives WHERE scid = ?1", scid);
}

// An empty string means that no such live exists, since create() gives each row a stream name.
QString Lives::streamOf(const QString& scid) {
    Statement query = db_.prepare("SELECT stream FROM lives WHERE scid = ?1");
    return query.bind(scid).next() ? query.text(0) : QString();
}

// Adds an event to the recording of a running live, so that a playback can show it at its time.
// Events for an ended live, a photo or an unknown scid are dropped without an error, and so is the
// comment count that goes with them.
void Lives::addEvent(const QString& scid, const QString& kind, const QJsonObject& body) {
    Statement live = db_.prepare("SELECT stream FROM lives WHERE scid = ?1 AND status = ?2");
    if (!live.bind(scid, int(Running)).next() || !areas_.streams)
        return;
    const QString stream = live.text(0);
    // Works on a copy because the type is decided here from `kind`, replacing any "type" the
    // caller's body carried.
    QJsonObject event = body;
    if (kind == "bullet" || kind == "comment") {
        event.insert("type", CommentEvent);
    } else if (kind == "praise") {
        event.insert("type", PraiseEvent);
    } else {
        // Every other kind is shown as a system line. A body without its own text is read as a
        // gift: nickname 小满 and name 玫瑰 become "小满 送出了 玫瑰".
        event.insert("type", SystemEvent);
        if (!event.contains("content"))
            event.insert(
                "content",
                QStringLiteral("%1 送出了 %2").arg(body.value("nickname").toString(), body.value("name").toString()));
    }
    areas_.streams->recordEvent(stream, event);
    if (kind == "bullet" || kind == "comment")
        db_.prepare("UPDATE lives SET comments = comments + 1 WHERE scid = ?1").bind(scid).run();
}

// Zero and negative counts do nothing, and one call adds at most 1000: a count of 2500 raises both
// the post's total and the member's own row by 1000. The scid is not checked here, and the
// praisers row would be written even for an unknown one, so callers check it first. On a running
// live the praise also becomes a playback event.
void Lives::addPraise(const QString& scid, qint64 memberId, qint64 count) {
    if (count <= 0)
        return;
    db_.prepare("UPDATE lives SET praises = praises + ?2 WHERE scid = ?1")
        .bind(scid, std::min<qint64>(count, 1000))
        .run();
    // Who liked what, so that each viewer's feeds show his own likes and each author hears of them.
    db_.prepare("INSERT INTO praisers (scid, member, count, time) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (scid, member) DO UPDATE SET count = count + excluded.count, time = excluded.time")
        .bind(scid, memberId, std::min<qint64>(count, 1000), nowSeconds())
        .run();
    const QJsonObject member = areas_.accounts->row(memberId);
    addEvent(
        scid, "praise",
        QJsonObject{{"memberid", member.value("memberid")}, {"nickname", member.value("nickname")}, {"content", ""}});
}

// Counts a member once for each live. The insert is ignored when he has been here before, and
// changes() then reports 0, so it has to be read straight after that insert and before any other
// write.
void Lives::addVisit(const QString& scid, qint64 memberId) {
    db_.prepare("INSERT OR IGNORE INTO visits (scid, member, time) VALUES (?1, ?2, ?3)")
        .bind(scid, memberId, nowSeconds())
        .run();
    if (db_.changes() > 0)
        db_.prepare("UPDATE lives SET hits = hits + 1 WHERE scid = ?1").bind(scid).run();
}

// Counts a comment whatever the live's status. addEvent() raises the same column for the bullets
// and comments it records, so a remark passed to both would count twice on a running live.
void Lives::addComment(const QString& scid) {
    db_.prepare("UPDATE lives SET comments = comments + 1 WHERE scid = ?1").bind(scid).run();
}

// Adds a member's current live and newest four posts to a row the caller has begun. "live" is an
// empty object when nothing is running. "pictures" takes lives as well as photos, and the running
// live can appear there too; lives without a replay are left out.
void Lives::addShowcase(QJsonObject& row, qint64 memberId) {
    constexpr int kPictures = 4;
    row.insert("live", runningOf(memberId).value_or(QJsonObject{}));
    Statement query =
        db_.prepare("SELECT scid FROM lives WHERE member = ?1 AND status != ?3 ORDER BY id DESC LIMIT ?2");
    query.bind(memberId, kPictures, int(Unrecorded));
    QStringList scids;
    while (query.next())
        scids.append(query.text(0));
    // The ids are read to the end before record() starts queries of its own on the same database.
    // The other lists in this class are built in the same two steps.
    QJsonArray pictures;
    for (const QString& scid : scids)
        pictures.append(record(scid, std::nullopt));
    row.insert("pictures", pictures);
}

// The record is built without a viewer, so it carries neither "has_praise" nor the anchor's
// publishing details, even if it is shown to the anchor himself.
std::optional<QJsonObject> Lives::runningOf(qint64 memberId) {
    Statement query = db_.prepare("SELECT scid FROM lives WHERE member = ?1 AND status = ?2 AND kind = 0 LIMIT 1");
    if (!query.bind(memberId, int(Running)).next())
        return std::nullopt;
    return record(query.text(0), std::nullopt);
}

// Looks the post up first because record() throws a Refusal for an unknown scid; callers of this
// method get an empty optional instead.
std::optional<QJsonObject> Lives::post(const QString& scid) {
    if (!anchorOf(scid))
        return std::nullopt;
    return record(scid, std::nullopt);
}

// One page of the praise others gave to the anchor's posts, newest first; his own is left out of
// both the rows and the total. `total` must point to a number and receives the count over all
// pages. A member who praises the same post again has his one row move up to the new time.
QList<Lives::Praise> Lives::praisesOf(qint64 anchor, qint64 offset, qint64 limit, qint64* total) {
    *total = db_.number("SELECT count(*) FROM praisers JOIN lives USING (scid) WHERE lives.member = ?1 "
                        "AND praisers.member != ?1",
                        anchor);
    Statement query = db_.prepare("SELECT scid, praisers.member, praisers.time FROM praisers JOIN lives USING (scid) "
                                  "WHERE lives.member = ?1 AND praisers.member != ?1 "
                                  // Within one second, the later praise first.
                                  "ORDER BY praisers.time DESC, praisers.rowid DESC LIMIT ?2 OFFSET ?3");
    query.bind(anchor, limit, offset);
    QList<Praise> praises;
    while (query.next())
        praises.append({query.text(0), query.integer(1), query.integer(2)});
    return praises;
}

// Counts by rowid, not by time. With a mark of 40, rows 41 and 43 from other members count 2,
// while row 42 from the anchor himself does not. Praising a post again updates the row in place
// and keeps its rowid, so it is not news a second time; an INSERT OR REPLACE in addPraise() would
// change that.
qint64 Lives::praisesAfter(qint64 anchor, qint64 mark) {
    return db_.number("SELECT count(*) FROM praisers JOIN lives USING (scid) WHERE lives.member = ?1 "
                      "AND praisers.member != ?1 AND praisers.rowid > ?2",
                      anchor, mark);
}

// The mark to hand to praisesAfter() later, or 0 when nobody has praised the anchor yet. His own
// praise may set the mark, which does no harm because praisesAfter() leaves those rows out anyway.
qint64 Lives::praiseMark(qint64 anchor) {
    return db_.number("SELECT coalesce(max(praisers.rowid), 0) FROM praisers JOIN lives USING (scid) "
                      "WHERE lives.member = ?1",
                      anchor);
}

// Both kinds and every status, so lives without a replay are listed here although page() and
// addShowcase() hide them.
QStringList Lives::postsOf(qint64 memberId) {
    Statement query = db_.prepare("SELECT scid FROM lives WHERE member = ?1 ORDER BY start_time DESC, id DESC");
    query.bind(memberId);
    QStringList scids;
    while (query.next())
        scids << query.text(0);
    return scids;
}

// Stores a post and answers its scid, which is the row id as text. Everything happens in one
// transaction, so no reader meets a row that still lacks its scid. A start time of 0 means now,
// and the topic is taken from the title, not from the description.
QString Lives::create(const NewLive& live) {
    return db_.transaction([&] {
        // The scid goes in empty because the id is known only after the insert. The column is
        // UNIQUE, so two rows could not wait in that state side by side.
        db_.prepare("INSERT INTO lives (scid, member, kind, status, title, about, topic, address, cover, stream, "
                    "width, height, praises, hits, start_time) "
                    "VALUES ('', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)")
            .bind(live.anchor, live.kind, live.status, live.title, live.desc, topicOf(live.title), live.address,
                  Areas::stored(live.cover), live.stream, live.width, live.height, live.praises, live.hits,
                  live.startTime ? live.startTime : nowSeconds())
            .run();
        const qint64 id = db_.lastInsertId();
        QString scid = QString::number(id);
        // A post without a stream name takes its scid as one: the first live of a new store gets
        // id 10001, scid "10001" and stream "10001". A name given by the caller, as for the demo's
        // streams, stays and may be shared by several posts.
        db_.prepare("UPDATE lives SET scid = ?1, stream = CASE stream WHEN '' THEN ?1 ELSE stream END WHERE id = ?2")
            .bind(scid, id)
            .run();
        if (const QString topic = topicOf(live.title); !topic.isEmpty())
            db_.prepare("INSERT OR IGNORE INTO topics (topic) VALUES (?1)").bind(topic).run();
        return scid;
    });
}

// Builds the JSON of one post as `viewer` may see it. An empty viewer gets no "has_praise" field.
// It begins with the anchor's account row and adds the post's fields to it, so a field of the same
// name there is replaced by the post's. An unknown scid throws NotFound, which lists avoid by
// passing ids they have just read.
QJsonObject Lives::record(const QString& scid, std::optional<qint64> viewer) {
    Statement query = db_.prepare((QByteArray("SELECT ") + kColumns + " FROM lives WHERE scid = ?1").constData());
    if (!query.bind(scid).next())
        throw Refusal{Result::NotFound, QStringLiteral("直播不存在")};
    const qint64 anchor = query.integer(1);
    const int status = static_cast<int>(query.integer(3));
    const QString stream = query.text(9);
    const QString cover = areas_.url(query.text(8));
    const RoomCounts counts = areas_.room ? areas_.room->counts(scid) : RoomCounts{};
    QJsonObject record = areas_.accounts->row(anchor);
    if (areas_.social)
        record.insert("isfocus", areas_.social->relation(viewer, anchor));
    record.insert("scid", scid);
    record.insert("type", query.integer(2));
    record.insert("status", status);
    record.insert("title", query.text(4));
    // Without a description of its own the post repeats its title here.
    record.insert("desc", query.text(5).isEmpty() ? query.text(4) : query.text(5));
    record.insert("topic", query.text(6));
    record.insert("address", query.text(7));
    record.insert("cover", cover);
    record.insert("covers", QJsonObject{{"b", cover}, {"m", cover}, {"s", cover}});
    record.insert("width", query.integer(10));
    record.insert("height", query.integer(11));
    // Praise the room has gathered is added to the stored count: 200 stored and 12 in the room
    // show as 212. finish() moves the room's share into the column.
    record.insert("praise_count", query.integer(12) + counts.praises);
    record.insert("hits", query.integer(13));
    record.insert("views", query.integer(13));
    record.insert("looks", query.integer(13));
    record.insert("online", counts.online);
    record.insert("comment_count", query.integer(15));
    record.insert("goldcoins", query.integer(16));
    record.insert("createtime", query.integer(17));
    if (viewer)
        record.insert(
            "has_praise",
            db_.prepare("SELECT 1 FROM praisers WHERE scid = ?1 AND member = ?2").bind(scid, *viewer).next() ? 1 : 0);
    record.insert("starttime", query.integer(17));
    if (!query.isNull(18))
        record.insert("endtime", query.integer(18));
    // Videos get playing addresses. A photo gets its cover as "linkurl" instead, and so does a
    // video when there is no streams area.
    if (query.integer(2) == Video && areas_.streams) {
        const StreamAddresses addresses = areas_.streams->addressesFor(stream);
        // An ended live plays as its replay wherever an address is read; the live address would find no stream.
        record.insert("playurl", status == Running ? addresses.playurl : addresses.m3u8url);
        if (!addresses.m3u8url.isEmpty())
            record.insert("m3u8url", addresses.m3u8url);
        // Only the anchor, and only while the live runs, gets the address and settings to publish
        // with. An empty optional does not equal any member number, so a caller without a session
        // does not get them either.
        if (viewer == anchor && status == Running) {
            record.insert("rtmpurl", addresses.rtmpurl);
            // A key frame every second: a viewer who joins waits for the next one before the first picture.
            record.insert("videorate", 800000);
            // The group length and the frame rate belong together: 15 frames at 15 a second make
            // one second between key frames. Doubling the group alone would let a new viewer wait
            // up to two seconds.
            record.insert("videogop", 15);
            record.insert("videofps", 15);
            record.insert("videowidth", query.integer(10));
            record.insert("videoheight", query.integer(11));
        }
    } else {
        record.insert("linkurl", cover);
    }
    return record;
}

// Works for a new topic and a known one alike. Inserting with IGNORE and then updating keeps the
// topic's id and description, which a REPLACE would lose.
void Lives::describeTopic(const QString& topic, const QString& picture, const QString& link) {
    db_.transaction([&] {
        db_.prepare("INSERT OR IGNORE INTO topics (topic) VALUES (?1)").bind(topic).run();
        db_.prepare("UPDATE topics SET picture = ?2, link = ?3 WHERE topic = ?1")
            .bind(topic, Areas::stored(picture), Areas::stored(link))
            .run();
    });
}

// The link is kept as compact JSON text; the ranking feed returns it both as that text and parsed
// into an object.
void Lives::addBanner(const QString& cover, const QJsonObject& link) {
    db_.prepare("INSERT INTO banners (cover, link) VALUES (?1, ?2)")
        .bind(Areas::stored(cover), QString::fromUtf8(QJsonDocument(link).toJson(QJsonDocument::Compact)))
        .run();
}

// Common body of the feeds: counts the matches, reads one page of ids and turns each into a record
// for the calling member. No match at all is refused with EmptyList, whereas a page past the end
// of a filled list answers with no rows and the true total.
QJsonObject Lives::page(const Call& call, const QString& where, const QVariant& value, const QString& order,
                        qint64 limit, Count countAs) {
    const qint64 page = call.page();
    limit = call.pageSize("limit", limit);
    // `where` and `order` are fragments of this file, never a caller's text; the values are bound. The filter's
    // value, if any, is ?1; the page's are ?2 and ?3.
    // An ended live without a replay has nothing to show.
    const QString shown = QStringLiteral("(%1) AND status != %2").arg(where).arg(int(Unrecorded));
    // `where` stands in parentheses inside the condition, so that a filter with an OR in it could
    // not slip past the status test. The count and the page share the same condition, which keeps
    // the total in step with the rows.
    Statement count = db_.prepare(("SELECT count(*) FROM lives WHERE " + shown).toUtf8().constData());
    if (value.isValid())
        count.bindAt(1, value);
    const qint64 total = count.next() ? count.integer(0) : 0;
    if (total == 0)
        throw Refusal{Result::EmptyList, QStringLiteral("暂无内容")};
    Statement query = db_.prepare(
        ("SELECT scid FROM lives WHERE " + shown + " ORDER BY " + order + " LIMIT ?2 OFFSET ?3").toUtf8().constData());
    if (value.isValid())
        query.bindAt(1, value);
    // Pages count from 1: page 3 with a limit of 20 skips 40 rows. The places stay ?2 and ?3 even
    // when a feed has no filter value and ?1 does not occur.
    query.bindAt(2, limit).bindAt(3, (page - 1) * limit);
    QStringList scids;
    while (query.next())
        scids.append(query.text(0));
    QJsonArray rows;
    for (const QString& scid : scids)
        rows.append(record(scid, call.member));
    QJsonObject data = pagedList(rows, page, total, {{"limit", limit}});
    // Feeds that ask for Count::All also carry the total as "count" and the seconds until the next
    // refresh.
    if (countAs == Count::All) {
        data.insert("count", total);
        data.insert("expire", kFeedRefreshSeconds);
    }
    return success(data);
}

// A topic may be named by id or by text, and the id wins when both are given. An id is passed on
// unchecked; topic() refuses it if it does not exist.
qint64 Lives::topicId(const Call& call) {
    if (!call.text("topicid").isEmpty())
        return call.integer("topicid", 0);
    Statement query = db_.prepare("SELECT id FROM topics WHERE topic = ?1");
    if (!query.bind(call.required("topic")).next())
        throw Refusal{Result::NotFound, QStringLiteral("话题不存在")};
    return query.integer(0);
}

// The page of one topic. "live_total" counts posts of every status, so it can be higher than the
// total of the topic's feed, which leaves out lives without a replay. With `withLives` the three
// newest posts come along, built without a viewer.
QJsonObject Lives::topic(qint64 id, bool withLives) {
    Statement query = db_.prepare("SELECT topic, about, picture, link FROM topics WHERE id = ?1");
    if (!query.bind(id).next())
        throw Refusal{Result::NotFound, QStringLiteral("话题不存在")};
    const QString name = query.text(0);
    const qint64 lives = db_.number("SELECT count(*) FROM lives WHERE topic = ?1", name);
    QJsonObject info{{"topicid", QString::number(id)},
                     {"topic", name},
                     {"desc", query.text(1).isEmpty() ? QStringLiteral("一起来聊聊#%1#").arg(name) : query.text(1)},
                     {"bgm", areas_.url(query.text(2))},
                     {"share_link", areas_.url(query.text(3))},
                     {"live_total", QString::number(lives)},
                     {"type", 2}};
    if (withLives) {
        Statement latest = db_.prepare("SELECT scid FROM lives WHERE topic = ?1 ORDER BY id DESC LIMIT 3");
        latest.bind(name);
        QStringList scids;
        while (latest.next())
            scids.append(latest.text(0));
        QJsonArray some;
        for (const QString& scid : scids)
            some.append(record(scid, std::nullopt));
        info.insert("lives", some);
    }
    return info;
}

// To be called before a route changes a post: it refuses an unknown scid with NotFound and someone
// else's post with Session, and otherwise answers the caller's own number.
qint64 Lives::ownLive(const Call& call, const QString& scid) {
    const qint64 member = call.memberId();
    const std::optional<qint64> anchor = anchorOf(scid);
    if (!anchor)
        throw Refusal{Result::NotFound, QStringLiteral("直播不存在")};
    if (*anchor != member)
        throw Refusal{Result::Session, QStringLiteral("只能修改自己的直播")};
    return member;
}

// Takes the replay status back from a video when the streams area reports no recording for it.
// Without a streams area the status stays as the caller set it.
void Lives::keepReplay(const QString& scid) {
    if (areas_.streams && !areas_.streams->liveEnded(streamOf(scid)))
        db_.prepare("UPDATE lives SET status = ?2 WHERE scid = ?1 AND kind = ?3")
            .bind(scid, int(Unrecorded), int(Video))
            .run();
}

// What follows the end of a live, by whichever way it ended. The caller must have set the status
// to Replay already: keepReplay() may lower it to Unrecorded, and the notice below reads the
// result to decide whether it links to the live.
void Lives::ended(const QString& scid) {
    keepReplay(scid);
    if (areas_.wallet)
        areas_.wallet->returnUnclaimed(scid);
    // Read only after keepReplay(), so that `status` is the settled one. The title is put in 「」,
    // or replaced by 你的直播 when empty.
    Statement live = db_.prepare("SELECT member, title, hits, status FROM lives WHERE scid = ?1");
    if (areas_.comments && live.bind(scid).next()) {
        const QString title = live.text(1).isEmpty() ? QStringLiteral("你的直播") : "「" + live.text(1) + "」";
        // A live with a replay leads to it; one without leads nowhere.
        const QString link = live.integer(3) == Replay ? QStringLiteral(R"({"t":5,"d":"%1"})").arg(scid) : QString();
        areas_.comments->notify(live.integer(0), "ended",
                                QStringLiteral("%1已结束，共有%2人次观看。").arg(title).arg(live.integer(2)), link);
    }
}

// Brings the ended videos back in line with the recordings that exist, in both directions: a lost
// one becomes Unrecorded and one that is found becomes Replay again. Running lives are not
// touched. The changes are collected first, so that the table is not updated while the query still
// walks over it.
void Lives::settleReplays() {
    if (!areas_.streams)
        return;
    Statement query = db_.prepare("SELECT scid, stream, status FROM lives WHERE kind = ?1 AND status IN (?2, ?3)");
    query.bind(int(Video), int(Replay), int(Unrecorded));
    QList<std::pair<QString, int>> changed;
    while (query.next()) {
        const int status = areas_.streams->liveEnded(query.text(1)) ? Replay : Unrecorded;
        if (status != query.integer(2))
            changed.append({query.text(0), status});
    }
    for (const auto& [scid, status] : changed)
        db_.prepare("UPDATE lives SET status = ?2 WHERE scid = ?1").bind(scid, status).run();
}

// Goes by stream, not by scid, because several posts can share a recording and all of them lose it
// together. A live running on the same stream keeps its status.
void Lives::replayLost(const QString& stream) {
    db_.prepare("UPDATE lives SET status = ?2 WHERE stream = ?1 AND status = ?3 AND kind = ?4")
        .bind(stream, int(Unrecorded), int(Replay), int(Video))
        .run();
}

// Ends the anchor's live and answers its figures. Calling it again for an ended live changes
// nothing and answers the stored figures, because the closing steps sit behind isRunning().
QJsonObject Lives::finish(const Call& call) {
    const QString scid = call.required("scid");
    ownLive(call, scid);
    // Taken once, before anything is changed, so that removing the scripted viewers further down
    // cannot alter the praise and the peak that are stored.
    const RoomCounts counts = areas_.room ? areas_.room->counts(scid) : RoomCounts{};
    if (isRunning(scid)) {
        // The end is told while the stored praise is still the count before this live's: the room adds its own.
        if (areas_.room) {
            Statement facts = db_.prepare("SELECT start_time, income FROM lives WHERE scid = ?1");
            facts.bind(scid).next();
            areas_.room->pushLiveInfo(scid, 1, LiveFacts{facts.integer(0), facts.integer(1)});
        }
        // The room's praise is added to the column, 200 stored and 35 in the room giving 235, and
        // the peak replaces max_online only if it is higher.
        db_.prepare("UPDATE lives SET status = ?2, end_time = ?3, praises = praises + ?4, "
                    "max_online = max(max_online, ?5) WHERE scid = ?1")
            .bind(scid, int(Replay), nowSeconds(), counts.praises, counts.peak)
            .run();
        if (areas_.room)
            areas_.room->removeScriptedViewers(scid);
        ended(scid);
    }
    Statement stats = db_.prepare("SELECT hits, income, comments, max_online, member FROM lives WHERE scid = ?1");
    stats.bind(scid).next();
    // create_live_video noted the fans when the live began; the gain is the difference, never
    // below zero. From 45 to 48 fans gives 3, from 45 to 43 gives 0.
    const qint64 fansAtStart = db_.number("SELECT fans FROM fans_at_start WHERE scid = ?1", scid);
    QJsonObject anchor;
    if (areas_.social)
        areas_.social->describe(anchor, stats.integer(4), std::nullopt);
    return success(
        QJsonObject{{"scid", scid},
                    {"hits", stats.integer(0)},
                    {"goldcoins", stats.integer(1)},
                    {"comments", stats.integer(2)},
                    {"max_online", stats.integer(3)},
                    {"incr_fans", std::max<qint64>(0, anchor.value("fanstotal").toInteger() - fansAtStart)}});
}

// The handlers keep `this`, so this object has to live as long as the server may call them.
// Refusals thrown inside them are left for the server to answer, apart from the one the topic
// feeds translate.
void Lives::addRoutes(ApiServer& server) {
    server.route("/live/api/create_live_video", Seal::None, [this](const Call& call) {
        const qint64 member = call.memberId();
        // One live at a time: a new one ends what the anchor left running.
        Statement left = db_.prepare("SELECT scid FROM lives WHERE member = ?1 AND status = ?2");
        left.bind(member, int(Running));
        // The running lives are listed before the UPDATE, which would leave nothing for this query
        // to find. The list hides the method of the same name, hence this->ended() in the loop
        // below.
        QStringList ended;
        while (left.next())
            ended.append(left.text(0));
        db_.prepare("UPDATE lives SET status = ?2, end_time = ?3 WHERE member = ?1 AND status = ?4")
            .bind(member, int(Replay), nowSeconds(), int(Running))
            .run();
        for (const QString& scid : ended)
            this->ended(scid);
        NewLive live;
        live.anchor = member;
        live.title = call.text("title").left(100);
        live.desc = call.text("desc").left(200);
        // A topic sent in its own field is written into the title, since create() reads it from
        // there: topic 海边日落 and title 今天 become "#海边日落#今天". A title that already names a topic
        // keeps it, and the field is ignored.
        if (call.has("topic") && !call.text("topic").isEmpty() && topicOf(live.title).isEmpty())
            live.title = '#' + call.text("topic").left(20) + '#' + live.title;
        live.address = call.text("address").left(100);
        const QString scid = create(live);
        // The older start screen gives the cover with the live.
        if (call.has("cover") && !call.text("cover").isEmpty())
            db_.prepare("UPDATE lives SET cover = ?2 WHERE scid = ?1")
                .bind(scid, Areas::stored(call.text("cover")))
                .run();
        QJsonObject counts;
        if (areas_.social)
            areas_.social->describe(counts, member, std::nullopt);
        // The count that finish() later subtracts to tell how many fans the live brought.
        db_.prepare("INSERT OR REPLACE INTO fans_at_start (scid, fans) VALUES (?1, ?2)")
            .bind(scid, counts.value("fanstotal").toInteger())
            .run();
        // The stream's name is read back because create() chose it. The streams area and the
        // liveStarted hook are told last, when the row, its cover and the fan count can already be
        // read.
        if (areas_.streams)
            areas_.streams->liveStarted(streamOf(scid));
        if (areas_.liveStarted)
            areas_.liveStarted(scid);
        // Passing the anchor as the viewer is what puts the publishing address into this answer.
        return success(record(scid, member));
    });
    // Changes just the fields that were sent. Unlike at creation, a cover sent empty is stored as
    // such. The description does not affect the title or the topic.
    server.route("/live/api/edit_live_video", Seal::None, [this](const Call& call) {
        const QString scid = call.required("scid");
        ownLive(call, scid);
        if (call.has("cover"))
            db_.prepare("UPDATE lives SET cover = ?2 WHERE scid = ?1")
                .bind(scid, Areas::stored(call.text("cover")))
                .run();
        if (call.has("desc"))
            db_.prepare("UPDATE lives SET about = ?2 WHERE scid = ?1").bind(scid, call.text("desc").left(200)).run();
        return success(record(scid, call.member));
    });
    server.route("/live/api/finish_live_video", Seal::None, [this](const Call& call) { return finish(call); });
    server.route("/live/api/get_live_video", Seal::None,
                 [this](const Call& call) { return success(record(call.required("scid"), call.member)); });
    server.route("/live/api/get_picture", Seal::None,
                 [this](const Call& call) { return success(record(call.required("scid"), call.member)); });
    // Serves both delete routes, whichever kind the post has. The stream and the kind are read
    // before the row goes, because nothing could tell them afterwards.
    const auto remove = [this](const Call& call) {
        const QString scid = call.required("scid");
        ownLive(call, scid);
        const QString stream = streamOf(scid);
        const bool video =
            db_.prepare("SELECT 1 FROM lives WHERE scid = ?1 AND kind = ?2").bind(scid, int(Video)).next();
        // Visits, praisers and the fan count stay behind. The praise lists join with lives and so
        // no longer show them, and as ids are not reused they cannot attach to a later post.
        db_.prepare("DELETE FROM lives WHERE scid = ?1").bind(scid).run();
        // A demo stream may stand behind more than one post.
        if (video && areas_.streams && !db_.prepare("SELECT 1 FROM lives WHERE stream = ?1").bind(stream).next())
            areas_.streams->liveDeleted(stream);
        return success();
    };
    server.route("/live/api/delete_live_video", Seal::None, remove);
    server.route("/live/api/delete_picture", Seal::None, remove);
    server.route("/live/api/create_picture", Seal::None, [this](const Call& call) {
        NewLive photo;
        photo.anchor = call.memberId();
        photo.kind = Photo;
        // A photo is never running; it is stored as Replay so that the feeds, which hide just
        // Unrecorded posts, show it.
        photo.status = Replay;
        photo.desc = call.text("desc").left(200);
        photo.title = photo.desc;
        photo.cover = call.required("linkurl");
        return success(record(create(photo), call.member));
    });
    server.route("/live/api/edit_picture", Seal::None, [this](const Call& call) {
        const QString scid = call.required("scid");
        ownLive(call, scid);
        // The topic is taken from the whole text, before it is cut to 200 characters. A caption
        // that no longer names one clears the photo's topic.
        const QString topic = topicOf(call.text("desc"));
        db_.prepare("UPDATE lives SET about = ?2, title = ?2, topic = ?3 WHERE scid = ?1")
            .bind(scid, call.text("desc").left(200), topic)
            .run();
        if (!topic.isEmpty())
            db_.prepare("INSERT OR IGNORE INTO topics (topic) VALUES (?1)").bind(topic).run();
        return success(record(scid, call.member));
    });

    server.route("/live/api_open/get_weibo_check_lives", Seal::None, [this](const Call& call) {
        return page(call, "kind = 0 AND status = 10", {}, "start_time DESC, id DESC", 50);
    });
    // `status = 10` is 1 or 0 in SQLite, so sorting it DESC puts the matching rows first. The id
    // at the end settles ties, without which equal rows could change places between two pages.
    server.route("/live/api/get_new_live_videos", Seal::None, [this](const Call& call) {
        return page(call, "kind = 0", {}, "status = 10 DESC, start_time DESC, id DESC");
    });
    // Ranks by the stored counts, so praise still held by the room does not lift a running live
    // until finish() stores it. The banners come with each page, but not when there are no posts,
    // since page() then throws first.
    server.route("/live/api/get_rank_live_videos", Seal::None, [this](const Call& call) {
        QJsonObject reply =
            page(call, "kind = 0", {}, "status = 10 DESC, hits + praises DESC, id DESC", 20, Count::All);
        // value() gives a copy, so the extended object has to be put back into the reply below.
        QJsonObject data = reply.value("data").toObject();
        QJsonArray sliders;
        Statement banners = db_.prepare("SELECT cover, link, id FROM banners ORDER BY id");
        while (banners.next())
            sliders.append(QJsonObject{{"slideid", QString::number(banners.integer(2))},
                                       {"cover", areas_.url(banners.text(0))},
                                       {"data", banners.text(1)},
                                       {"linkInfo", QJsonDocument::fromJson(banners.text(1).toUtf8()).object()}});
        data.insert("sliders", sliders);
        reply.insert("data", data);
        return reply;
    });
    server.route("/live/api/get_rank_pictures", Seal::None,
                 [this](const Call& call) { return page(call, "kind = 1", {}, "praises DESC, id DESC"); });
    server.route("/live/api/get_follow_member_lives", Seal::None, [this](const Call& call) {
        // For someone who follows 3 and 12 the text is ",3,12,": member 12 is found as ",12,",
        // while member 1 is not, because ",1," does not occur. Following nobody gives ",,", which
        // matches no one and ends in the EmptyList refusal.
        const qint64 member = call.memberId();
        QStringList ids;
        for (const qint64 friendId : areas_.social->followed(member))
            ids.append(QString::number(friendId));
        // The followed ids travel as one bound text; instr() matches whole ids between commas.
        return page(call, "instr(?1, ',' || member || ',') > 0", ',' + ids.join(',') + ',',
                    "status = 10 DESC, start_time DESC, id DESC", 20, Count::All);
    });
    server.route("/live/api/get_live_member_content_list", Seal::None, [this](const Call& call) {
        return page(call, "member = ?1", call.memberNamed("memberid"), "start_time DESC, id DESC");
    });

    server.route("/topic/api/get_rank_topics", Seal::None, [this](const Call& call) {
        const qint64 page = call.page();
        const qint64 limit = call.pageSize("limit", 20);
        // Topics without any post are not counted here, and the join below drops them too, so the
        // total fits the pages.
        const qint64 total = db_.number("SELECT count(*) FROM topics WHERE topic IN (SELECT topic FROM lives)");
        if (total == 0)
            throw Refusal{Result::EmptyList, QStringLiteral("暂无话题")};
        Statement query = db_.prepare("SELECT topics.id FROM topics JOIN lives ON lives.topic = topics.topic "
                                      "GROUP BY topics.id ORDER BY count(*) DESC, sum(lives.hits) DESC, topics.id "
                                      "LIMIT ?1 OFFSET ?2");
        query.bind(limit, (page - 1) * limit);
        QList<qint64> ids;
        while (query.next())
            ids.append(query.integer(0));
        QJsonArray rows;
        for (const qint64 id : ids)
            rows.append(topic(id, true));
        return success(pagedList(rows, page, total, {{"limit", limit}}));
    });
    // instr() takes the key literally, so '%' and '_' are ordinary characters, as they would not
    // be with LIKE. No match answers an empty list, not a refusal.
    server.route("/topic/so_api/search_topic_tip", Seal::None, [this](const Call& call) {
        Statement query = db_.prepare("SELECT id FROM topics WHERE instr(topic, ?1) > 0 ORDER BY id LIMIT 20");
        query.bind(call.text("key"));
        QList<qint64> ids;
        while (query.next())
            ids.append(query.integer(0));
        QJsonArray rows;
        for (const qint64 id : ids)
            rows.append(topic(id, false));
        return success(pagedList(rows, 1, rows.size()));
    });
    server.route("/topic/api/get_topic_info", Seal::None, [this](const Call& call) {
        return success(QJsonObject{{"topic_info", topic(topicId(call), false)}});
    });
    // Makes the handler for one order of a topic's posts. The handler keeps the pointer, not a
    // copy of the text, so `order` must be a string literal or live equally long.
    const auto topicLives = [this](const char* order) {
        return [this, order](const Call& call) {
            // Posts carry their topic by name, so an id is first turned into the name; an unknown
            // topic is refused here, before the feed is tried.
            const QString name = topic(topicId(call), false).value("topic").toString();
            try {
                return page(call, "topic = ?1", name, order);
            } catch (const Refusal& refusal) {
                // A topic without lives answers 501, which its screen shows as "nothing yet".
                if (refusal.code == Result::EmptyList)
                    throw Refusal{Result::NothingMore, QStringLiteral("新鲜话题在等你参与哦~")};
                throw;
            }
        };
    };
    server.route("/topic/api/get_topic_lives", Seal::None,
                 topicLives("status = 10 DESC, hits + praises DESC, id DESC"));
    server.route("/topic/api/get_topic_new_lives", Seal::None, topicLives("start_time DESC, id DESC"));

    // Posts the caller has praised, sorted by when they began and not by when he praised them.
    server.route("/live/api/get_member_praise_lives", Seal::None, [this](const Call& call) {
        return page(call, "scid IN (SELECT scid FROM praisers WHERE member = ?1)", call.memberId(),
                    "start_time DESC, id DESC", 30);
    });

    // The audience comes from the room's memory, not from the visits table, and can differ from
    // one page to the next. Page 2 starts at index 20; a page past the end, or no room at all,
    // gives no rows.
    server.route("/live/api/get_live_online_members", Seal::None, [this](const Call& call) {
        const QString scid = call.required("scid");
        const qint64 page = call.page();
        constexpr qint64 kLimit = 20;
        const std::vector<qint64> members = areas_.room ? areas_.room->membersIn(scid) : std::vector<qint64>{};
        QJsonArray rows;
        for (std::size_t i = (page - 1) * kLimit; i < members.size() && rows.size() < kLimit; ++i)
            rows.append(areas_.social->row(members[i], call.member));
        return success(pagedList(rows, page, static_cast<qint64>(members.size())));
    });
    // The counterpart for a replay: those recorded by addVisit(), first visitor first, with the
    // member number settling equal seconds.
    server.route("/live/api/get_live_playback_members", Seal::None, [this](const Call& call) {
        const QString scid = call.required("scid");
        const qint64 page = call.page();
        constexpr qint64 kLimit = 20;
        const qint64 total = db_.number("SELECT count(*) FROM visits WHERE scid = ?1", scid);
        Statement query =
            db_.prepare("SELECT member FROM visits WHERE scid = ?1 ORDER BY time, member LIMIT ?2 OFFSET ?3");
        query.bind(scid, kLimit, (page - 1) * kLimit);
        QList<qint64> members;
        while (query.next())
            members.append(query.integer(0));
        QJsonArray rows;
        for (const qint64 member : members)
            rows.append(areas_.social->row(member, call.member));
        return success(pagedList(rows, page, total));
    });
    // Reads back what addEvent() recorded under the live's stream. A negative `ts` counts as 0,
    // and an unknown live gives an empty list instead of a refusal.
    server.route("/live/api/get_playback_event", Seal::None, [this](const Call& call) {
        const QString scid = call.required("scid");
        const qint64 from = std::max<qint64>(0, call.integer("ts", 0));
        const QString stream = streamOf(scid);
        const QJsonArray events =
            stream.isEmpty() || !areas_.streams ? QJsonArray{} : areas_.streams->eventWindow(stream, from);
        return success(pagedList(events, 1, events.size()));
    });
    server.route("/praise/api/add_praise", Seal::None, [this](const Call& call) {
        const QString scid = call.required("scid");
        if (!anchorOf(scid))
            throw Refusal{Result::NotFound, QStringLiteral("直播不存在")};
        const qint64 count = call.integer("praises", 1);
        // Praise without a session raises just the total, with the same limit of 1000: there is no
        // member to enter among the praisers or to name in an event.
        if (call.member)
            addPraise(scid, *call.member, count);
        else if (count > 0)
            db_.prepare("UPDATE lives SET praises = praises + ?2 WHERE scid = ?1")
                .bind(scid, std::min<qint64>(count, 1000))
                .run();
        return success();
    });
    server.route("/live/api/get_shareinfo", Seal::None, [this](const Call& call) {
        const QJsonObject live = record(call.required("scid"), call.member);
        // Both values go into one arg() call, which fills the places in a single pass, so a "%2"
        // inside a nickname is not replaced by the title.
        const QString text = QStringLiteral("%1正在澄屿台直播：%2")
                                 .arg(live.value("nickname").toString(), live.value("title").toString());
        // One title for each target: the microblog's post, a chat's and the moments' titles, QQ's and QZone's.
        return success(
            QJsonObject{{"weibo", text}, {"weixin", text}, {"weixinCircle", text}, {"qq", text}, {"qZone", text}});
    });
    // Only the anchor announces his own live.
    server.route("/live/api/share_weibo_live_video", Seal::None, [this](const Call& call) {
        // Called for its refusals alone; the route stores nothing.
        ownLive(call, call.required("scid"));
        return success();
    });
    // Each share that reached an outside application, as the share road reports it.
    server.route("/live/api/share_live_report", Seal::None, [](const Call& call) {
        // The report goes to the log and nowhere else. A missing sharetype is logged as -1, and a
        // missing type counts as 0, a video.
        qCInfo(lcShares).noquote() << "shared" << call.text("scid") << "to target" << call.integer("sharetype", -1)
                                   << (call.integer("type", 0) == 0 ? "as a video" : "as a picture") << "by member"
                                   << (call.member ? QString::number(*call.member) : QStringLiteral("unknown"));
        return success();
    });
}

} // namespace backend
