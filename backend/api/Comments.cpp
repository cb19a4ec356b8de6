/*
 * Keeps comments, read marks and system notices in one database, and serves them as comment pages
 * and as the message centre's four lists. A comment comes in through create_comment or add(),
 * which ask Lives for the post's owner and then have it count the comment; notices come in through
 * notify(). Unread counts rest on marks: unread() counts what lies above a list's mark, and
 * messagePage() sets the mark anew once its rows are built. Praise and fans are not held here but
 * fetched from Lives and Social through the shared areas, whose pointers must be set before the
 * first call.
 */
#include "backend/api/Comments.h"

#include "backend/api/Accounts.h"
#include "backend/api/Lives.h"
#include "backend/api/Social.h"

#include <QJsonArray>

namespace backend {

namespace {

constexpr qint64 kPageSize = 20;
// Counted in UTF-16 units, as QString::size() does: 300 common Chinese characters fit, but only
// 150 emoji that take a surrogate pair each.
constexpr int kMaxComment = 300;

// AUTOINCREMENT keeps SQLite from giving a deleted row's id to a new one, which the read marks
// need: with the mark at 12 and comment 12 deleted, the next comment is 13 and still counts as
// unread. `owner` is copied from the post when the comment is made, so finding the comments on a
// member's posts needs no call to Lives. `reply_to` has no foreign key, so an answer outlives the
// comment it answers.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS comments (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    scid TEXT NOT NULL,
    member INTEGER NOT NULL,
    owner INTEGER NOT NULL,
    content TEXT NOT NULL,
    type INTEGER NOT NULL DEFAULT 2,
    reply_to INTEGER,
    ts INTEGER,
    time INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS comments_by_post ON comments(scid, id);
CREATE INDEX IF NOT EXISTS comments_by_owner ON comments(owner, id);
-- What a member has read of each list of the message centre, as the highest mark of that list then.
CREATE TABLE IF NOT EXISTS reads (
    member INTEGER NOT NULL,
    list TEXT NOT NULL,
    mark INTEGER NOT NULL,
    PRIMARY KEY (member, list)
);
-- What the service tells one member: a welcome, a live's end, an envelope's coins returned.
CREATE TABLE IF NOT EXISTS notices (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    member INTEGER NOT NULL,
    kind TEXT NOT NULL,
    title TEXT NOT NULL,
    cover TEXT NOT NULL DEFAULT '',
    linkurl TEXT NOT NULL DEFAULT '',
    time INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS notices_by_member ON notices(member, id);
)";

// The comments a member is told of: those on his posts and the answers to his comments elsewhere, never his own.
const char* kToMember = "(owner = ?1 OR reply_to IN (SELECT id FROM comments WHERE member = ?1)) AND member != ?1";
// Puts the condition in place of %1. The statement must bind the member as ?1 and number its own
// parameters from ?2. The result is a temporary, so constData() may be used only within the same
// expression; a pointer kept longer would dangle.
QByteArray toMember(const char* sql) {
    return QString::fromLatin1(sql).arg(QLatin1String(kToMember)).toLatin1();
}

// Each name is both a key in the counters' JSON and the text stored in `reads`, so renaming one
// also cuts off the marks already saved. Lists are told apart by comparing these pointers, not
// their text: pass the constants themselves, not an equal literal.
const char* kPraises = "praise_count";
const char* kComments = "comment_count";
const char* kFans = "fans_count";
const char* kSystem = "sys_count";

} // namespace

Comments::Comments(const QString& folder, Areas& areas) : areas_(areas), db_(folder + "/comments.sqlite") {
    db_.exec(kSchema);
}

// Starts from the writer's row and lays the comment's fields over it, so those inserted later
// replace any of the same name. Ids go out as text, times as numbers.
QJsonObject Comments::comment(qint64 id) {
    Statement query =
        db_.prepare("SELECT id, scid, member, content, type, reply_to, ts, time FROM comments WHERE id = ?1");
    if (!query.bind(id).next())
        throw Refusal{Result::NotFound, QStringLiteral("评论不存在")};
    QJsonObject record = areas_.accounts->row(query.integer(2));
    record.insert("id", QString::number(query.integer(0)));
    record.insert("commentId", QString::number(query.integer(0)));
    record.insert("scid", query.text(1));
    record.insert("content", query.text(3));
    record.insert("type", query.integer(4));
    record.insert("createtime", query.integer(7));
    // Left out when none was stored, so that a client can tell "no ts" from a ts of 0.
    if (!query.isNull(6))
        record.insert("ts", query.integer(6));
    if (!query.isNull(5)) {
        Statement answered = db_.prepare("SELECT member FROM comments WHERE id = ?1");
        // The answered comment may have been deleted since; the record then goes out without the
        // reply fields, like that of a plain comment.
        if (answered.bind(query.integer(5)).next()) {
            const QJsonObject to = areas_.accounts->row(answered.integer(0));
            record.insert("reply_memberid", to.value("memberid"));
            record.insert("reply_nickname", to.value("nickname"));
        }
    }
    return record;
}

qint64 Comments::lastRead(qint64 memberId, const char* list) {
    return db_.number("SELECT mark FROM reads WHERE member = ?1 AND list = ?2", memberId, QString::fromLatin1(list));
}

// Saves the highest mark the list has now, whichever page was read, so everything up to this
// moment counts as read. Comments and notices use their row ids as marks; praise and fans get
// theirs from Lives and Social.
void Comments::markRead(qint64 memberId, const char* list) {
    qint64 mark = 1;
    if (list == kComments) {
        mark = db_.number(toMember("SELECT coalesce(max(id), 0) FROM comments WHERE %1").constData(), memberId);
    } else if (list == kPraises) {
        mark = areas_.lives->praiseMark(memberId);
    } else if (list == kFans) {
        mark = areas_.social->fanMark(memberId);
    } else if (list == kSystem) {
        mark = db_.number("SELECT coalesce(max(id), 1) FROM notices WHERE member = ?1", memberId);
    }
    // The primary key is (member, list), so REPLACE overwrites the former mark instead of adding a
    // second row.
    db_.prepare("INSERT OR REPLACE INTO reads (member, list, mark) VALUES (?1, ?2, ?3)")
        .bind(memberId, QString::fromLatin1(list), mark)
        .run();
}

// Writes as well as counts: welcome() goes first, so that the notice is there before the system
// messages are counted.
QJsonObject Comments::unread(qint64 memberId) {
    welcome(memberId);
    const qint64 commentCount = db_.number(toMember("SELECT count(*) FROM comments WHERE %1 AND id > ?2").constData(),
                                           memberId, lastRead(memberId, kComments));
    const qint64 praiseCount = areas_.lives->praisesAfter(memberId, lastRead(memberId, kPraises));
    const qint64 fansCount = areas_.social->fansAfter(memberId, lastRead(memberId, kFans));
    const qint64 systemCount =
        db_.number("SELECT count(*) FROM notices WHERE member = ?1 AND id > ?2", memberId, lastRead(memberId, kSystem));
    // The total is the sum of the four lists: 1 notice, 2 fans, 3 comments and 4 praises give 10.
    // "treatise_count" is a constant 0 and adds nothing.
    return {{kSystem, systemCount},    {kFans, fansCount},
            {kComments, commentCount}, {kPraises, praiseCount},
            {"treatise_count", 0},     {"total", systemCount + fansCount + commentCount + praiseCount}};
}

// The notice itself is the record that the member was welcomed, which lets this be called before
// every count or listing. Any notice of the kind "welcome" stops it, so other messages need a
// different kind.
void Comments::welcome(qint64 memberId) {
    if (db_.prepare("SELECT 1 FROM notices WHERE member = ?1 AND kind = 'welcome'").bind(memberId).next())
        return;
    // The welcome leads to the found tab, where the anchors are.
    notify(memberId, "welcome", QStringLiteral("欢迎来到澄屿台！关注喜欢的主播，开播后第一时间看到TA。"),
           QStringLiteral(R"({"t":4,"d":""})"), QStringLiteral("/files/demo/banners/1.jpg"));
}

void Comments::notify(qint64 memberId, const QString& kind, const QString& title, const QString& linkurl,
                      const QString& cover) {
    // Areas::picture() throws for an address outside this server before the insert runs, so a
    // refused cover leaves no notice behind. What is stored has no port; messagePage() adds the
    // current base with url().
    db_.prepare("INSERT INTO notices (member, kind, title, cover, linkurl, time) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(memberId, kind, title, Areas::picture(cover), linkurl, nowSeconds())
        .run();
}

// An envelope that already has an "ext" is left alone, as get_message_stat puts its counts there
// itself. Through unread() this can add the welcome notice, so even a reply to a reading call may
// write to the database.
void Comments::decorate(const Call& call, QJsonObject& envelope) {
    // Counted only when the client asks (once per its read interval), and only for a valid session.
    if (!call.member || call.text("_readmessage") != u"1" || envelope.contains("ext"))
        return;
    envelope.insert("ext", QJsonObject{{"message", unread(*call.member)}});
}

// Builds one page of the list, then marks the list read. The order matters for fans: their former
// mark separates the new from the known, so it must be read before markRead() replaces it. Pages
// count from 1, so page 3 starts at offset 40.
QJsonObject Comments::messagePage(const Call& call, const char* list) {
    const qint64 member = call.memberId();
    const qint64 page = call.page();
    const qint64 offset = (page - 1) * kPageSize;
    QJsonArray rows;
    qint64 total = 0;
    QJsonObject more;
    // A row of the praise and comment lists: the post, and who acted on it.
    const auto actionRow = [&](const QString& scid, qint64 actor, qint64 time, const QString& id) {
        // Where Lives has no such post, the row is still made with the bare scid, so that the page
        // is not a row short of its total.
        QJsonObject row = areas_.lives->post(scid).value_or(QJsonObject{{"scid", scid}});
        const QJsonObject who = areas_.accounts->row(actor);
        row.insert("id", id);
        row.insert("createtime", time);
        row.insert("comment_memberid", who.value("memberid"));
        row.insert("action_nickname", who.value("nickname"));
        row.insert("action_avatar", who.value("avatar"));
        row.insert("actoin_sex", who.value("sex"));
        row.insert("ytypevt", who.value("ytypevt"));
        return row;
    };
    if (list == kComments) {
        total = db_.number(toMember("SELECT count(*) FROM comments WHERE %1").constData(), member);
        Statement query = db_.prepare(
            toMember(
                "SELECT id, scid, member, content, time FROM comments WHERE %1 ORDER BY id DESC LIMIT ?2 OFFSET ?3")
                .constData());
        query.bind(member, kPageSize, offset);
        while (query.next()) {
            QJsonObject row =
                actionRow(query.text(1), query.integer(2), query.integer(4), QString::number(query.integer(0)));
            row.insert("comment_content", query.text(3));
            rows.append(row);
        }
    } else if (list == kPraises) {
        // A praise comes without an id of its own, so the post's scid stands in as the row's id.
        for (const Lives::Praise& praise : areas_.lives->praisesOf(member, offset, kPageSize, &total))
            rows.append(actionRow(praise.scid, praise.member, praise.time, praise.scid));
    } else if (list == kFans) {
        const qint64 seen = lastRead(member, kFans);
        QJsonArray fresh;
        // A fan lands in one of two arrays: with the mark at 8, fans marked 7 and 8 go to the
        // ordinary rows and 9 to "new_list". Both together make up the page.
        for (const Social::Fan& fan : areas_.social->fans(member, offset, kPageSize, &total)) {
            QJsonObject row = areas_.social->row(fan.member, member);
            row.insert("createtime", fan.since);
            row.insert("action_time", fan.since);
            // The same fan under the names that older clients open.
            row.insert("friendid", row.value("memberid"));
            row.insert("friendnick", row.value("nickname"));
            row.insert("friendavatar", row.value("avatar"));
            (fan.mark > seen ? fresh : rows).append(row);
        }
        more.insert("new_list", fresh);
    } else {
        // Added before the count, so that a member's first look at this list finds a message
        // instead of the refusal for an empty one.
        welcome(member);
        total = db_.number("SELECT count(*) FROM notices WHERE member = ?1", member);
        Statement query = db_.prepare("SELECT time, title, cover, linkurl FROM notices WHERE member = ?1 "
                                      "ORDER BY id DESC LIMIT ?2 OFFSET ?3");
        query.bind(member, kPageSize, offset);
        const QString memberid = QString::number(member);
        while (query.next()) {
            const QString cover = query.text(2);
            rows.append(QJsonObject{{"createtime", query.integer(0)},
                                    {"title", query.text(1)},
                                    {"cover", cover.isEmpty() ? QStringLiteral("0") : areas_.url(cover)},
                                    {"memberid", memberid},
                                    {"linkurl", query.text(3)},
                                    {"nickname", QStringLiteral("澄屿台")},
                                    {"avatvar", ""}});
        }
    }
    // Runs even for an empty list, before the refusal below. Reading page 1 covers the later pages
    // too: fans on page 2 then come among the ordinary rows.
    markRead(member, list);
    // Only a list with no entries at all is refused. Page 3 of 25 entries succeeds with no rows.
    if (total == 0)
        throw Refusal{Result::EmptyList, QStringLiteral("暂无消息")};
    return success(pagedList(rows, page, total, more));
}

// Answers 0 when the post has no owner to be found, which cannot be taken for an id, as those
// count from 1. Such a comment answers no other and has no ts.
qint64 Comments::add(const QString& scid, qint64 memberId, const QString& content) {
    const std::optional<qint64> owner = areas_.lives->anchorOf(scid);
    if (!owner)
        return 0;
    db_.prepare("INSERT INTO comments (scid, member, owner, content, type, reply_to, ts, time) "
                "VALUES (?1, ?2, ?3, ?4, 2, NULL, NULL, ?5)")
        .bind(scid, memberId, *owner, content, nowSeconds())
        .run();
    const qint64 id = db_.lastInsertId();
    areas_.lives->addComment(scid);
    return id;
}

// The handlers and the decoration hold `this`, so the object must live as long as the server may
// call them.
void Comments::addRoutes(ApiServer& server) {
    server.route("/comment/api/create_comment", Seal::None, [this](const Call& call) {
        const qint64 member = call.memberId();
        const QString scid = call.required("scid");
        const QString content = call.required("content");
        if (content.size() > kMaxComment)
            throw Refusal{Result::BadField, QStringLiteral("评论太长了")};
        const std::optional<qint64> owner = areas_.lives->anchorOf(scid);
        if (!owner)
            throw Refusal{Result::NotFound, QStringLiteral("内容不存在")};
        QVariant replyTo;
        if (!call.text("commentid").isEmpty()) {
            const qint64 answered = call.integer("commentid", 0);
            // The answered comment must belong to the same post: comment 8 of one post cannot be
            // answered under another.
            if (!db_.prepare("SELECT 1 FROM comments WHERE id = ?1 AND scid = ?2").bind(answered, scid).next())
                throw Refusal{Result::NotFound, QStringLiteral("评论不存在")};
            replyTo = answered;
        }
        // An empty QVariant stands for "answers none" and for "no ts"; comment() leaves out the
        // matching fields when it finds them null.
        db_.prepare("INSERT INTO comments (scid, member, owner, content, type, reply_to, ts, time) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
            .bind(scid, member, *owner, content, call.integer("type", 2), replyTo,
                  call.has("ts") ? QVariant(call.integer("ts", 0)) : QVariant(), nowSeconds())
            .run();
        const qint64 id = db_.lastInsertId();
        areas_.lives->addComment(scid);
        return success(comment(id));
    });
    server.route("/comment/api/delete_comment", Seal::None, [this](const Call& call) {
        const qint64 member = call.memberId();
        const qint64 id = call.integer("commentid", 0);
        // The writer of a comment and the owner of the post may take it away.
        db_.prepare("DELETE FROM comments WHERE id = ?1 AND (member = ?2 OR owner = ?2)").bind(id, member).run();
        // The right to delete is part of the DELETE's condition, so an unknown comment and someone
        // else's both end here with the same answer.
        if (db_.changes() == 0)
            throw Refusal{Result::NotFound, QStringLiteral("评论不存在")};
        return success();
    });
    server.route("/comment/api/get_comments", Seal::None, [this](const Call& call) {
        const QString scid = call.required("scid");
        const qint64 page = call.page();
        const qint64 total = db_.number("SELECT count(*) FROM comments WHERE scid = ?1", scid);
        // A post without comments is 500, which its page shows as "be the first".
        if (total == 0)
            throw Refusal{Result::Empty, QStringLiteral("还没有评论")};
        Statement query = db_.prepare("SELECT id FROM comments WHERE scid = ?1 ORDER BY id DESC LIMIT ?2 OFFSET ?3");
        query.bind(scid, kPageSize, (page - 1) * kPageSize);
        QList<qint64> ids;
        while (query.next())
            ids.append(query.integer(0));
        QJsonArray rows;
        // The ids are read out first, as comment() runs further queries on the same database for
        // each of them.
        for (const qint64 id : ids)
            rows.append(comment(id));
        return success(pagedList(rows, page, total));
    });
    // Lists comments, not posts: a post the member commented on three times comes up three times,
    // each with its own text and "commentid".
    server.route("/live/api/get_member_comment_lives", Seal::None, [this](const Call& call) {
        const qint64 member = call.memberId();
        const qint64 page = call.page();
        const qint64 limit = call.pageSize("limit", kPageSize);
        const qint64 total = db_.number("SELECT count(*) FROM comments WHERE member = ?1", member);
        if (total == 0)
            throw Refusal{Result::EmptyList, QStringLiteral("还没有评论过")};
        Statement query = db_.prepare("SELECT scid, content, time, id FROM comments WHERE member = ?1 "
                                      "ORDER BY id DESC LIMIT ?2 OFFSET ?3");
        query.bind(member, limit, (page - 1) * limit);
        QJsonArray rows;
        while (query.next()) {
            QJsonObject row = areas_.lives->post(query.text(0)).value_or(QJsonObject{{"scid", query.text(0)}});
            row.insert("comment_content", query.text(1));
            row.insert("comment_time", query.integer(2));
            row.insert("commentid", QString::number(query.integer(3)));
            rows.append(row);
        }
        return success(pagedList(rows, page, total, {{"limit", limit}}));
    });

    server.setDecoration([this](const Call& call, QJsonObject& envelope) { decorate(call, envelope); });
    // Counts whether or not the call carries "_readmessage", and gives the same numbers as data
    // and as "ext".
    server.route("/message/api/get_message_stat", Seal::None, [this](const Call& call) {
        const QJsonObject counts = unread(call.memberId());
        QJsonObject reply = success(counts);
        reply.insert("ext", QJsonObject{{"message", counts}});
        return reply;
    });
    server.route("/message/api/get_member_comments", Seal::None,
                 [this](const Call& call) { return messagePage(call, kComments); });
    server.route("/message/api/get_member_praises", Seal::None,
                 [this](const Call& call) { return messagePage(call, kPraises); });
    server.route("/message/api/get_member_new_fans", Seal::None,
                 [this](const Call& call) { return messagePage(call, kFans); });
    server.route("/message/api/get_member_system_msg", Seal::None,
                 [this](const Call& call) { return messagePage(call, kSystem); });
}

} // namespace backend
