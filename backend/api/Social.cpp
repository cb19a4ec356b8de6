/*
 * Keeps three relations between members, namely who follows whom, who has blocked whom and who is
 * a controller for which anchor, and serves the member routes that change and list them. The lists
 * share memberPage(), which dresses each id through row(), so records look alike and show the
 * relation to the caller. Routes that take several ids have ids() check the whole list before
 * anything is written. Changes to blocks and controllers are stored first and then told in the
 * live through tellInRoom(), which stays silent if there is no live to tell.
 */
#include "backend/api/Social.h"

#include "backend/api/Accounts.h"
#include "backend/api/Lives.h"
#include "backend/api/Wallet.h"
#include "backend/room/RoomServer.h"

#include <QJsonArray>

namespace backend {

namespace {

// The page size of the follow, fan and blacklist pages, and the default where a call may name its
// own limit.
constexpr qint64 kPageSize = 20;
constexpr qint64 kMaxIdsPerCall = 100;
// System message types about a member's own standing in a live.
constexpr int kMadeController = 9;
constexpr int kControllerWithdrawn = 10;
constexpr int kBlacklisted = 11;
constexpr int kBlacklistLifted = 12;

// In follows the member follows the friend, in blacks the member has blocked the black, and in
// controls the anchor has appointed the member. The paired keys make repeated inserts harmless,
// and the index serves the searches by friend. follows must keep its implicit rowid, because the
// fan marks are built on it.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS follows (
    member INTEGER NOT NULL,
    friend INTEGER NOT NULL,
    since INTEGER NOT NULL,
    PRIMARY KEY (member, friend)
);
CREATE INDEX IF NOT EXISTS follows_by_friend ON follows(friend);
CREATE TABLE IF NOT EXISTS blacks (
    member INTEGER NOT NULL,
    black INTEGER NOT NULL,
    since INTEGER NOT NULL,
    PRIMARY KEY (member, black)
);
CREATE TABLE IF NOT EXISTS controls (
    anchor INTEGER NOT NULL,
    member INTEGER NOT NULL,
    since INTEGER NOT NULL,
    PRIMARY KEY (anchor, member)
);
)";

} // namespace

Social::Social(const QString& folder, Areas& areas) : areas_(areas), db_(folder + "/social.sqlite") {
    db_.exec(kSchema);
}

// Seen from the viewer: 0 for neither, 1 if the viewer follows the other, 2 if both follow each
// other and 3 if only the other follows. Someone not signed in, or looking at themselves, gets 0.
int Social::relation(std::optional<qint64> viewer, qint64 other) {
    if (!viewer || *viewer == other)
        return 0;
    const bool following =
        db_.prepare("SELECT 1 FROM follows WHERE member = ?1 AND friend = ?2").bind(*viewer, other).next();
    const bool followed =
        db_.prepare("SELECT 1 FROM follows WHERE member = ?1 AND friend = ?2").bind(other, *viewer).next();
    return following ? (followed ? 2 : 1) : (followed ? 3 : 0);
}

// Adds to the record in place: focustotal counts those the member follows, fanstotal those who
// follow the member.
void Social::describe(QJsonObject& record, qint64 member, std::optional<qint64> viewer) {
    record.insert("isfocus", relation(viewer, member));
    record.insert("focustotal", db_.number("SELECT count(*) FROM follows WHERE member = ?1", member));
    record.insert("fanstotal", db_.number("SELECT count(*) FROM follows WHERE friend = ?1", member));
}

// iscontrol says whether the member is a controller of the viewer, not the other way round, and is
// left out when nobody is signed in.
QJsonObject Social::row(qint64 member, std::optional<qint64> viewer) {
    QJsonObject row = areas_.accounts->row(member);
    row.insert("isfocus", relation(viewer, member));
    if (viewer)
        row.insert("iscontrol", isControl(*viewer, member) ? 1 : 0);
    return row;
}

// Works in one direction: that the anchor has blocked the member says nothing about the reverse.
bool Social::isBlack(qint64 anchor, qint64 member) {
    return db_.prepare("SELECT 1 FROM blacks WHERE member = ?1 AND black = ?2").bind(anchor, member).next();
}

bool Social::isControl(qint64 anchor, qint64 member) {
    return db_.prepare("SELECT 1 FROM controls WHERE anchor = ?1 AND member = ?2").bind(anchor, member).next();
}

// Following again keeps the first time and rowid, so a repeat neither moves a fan up the list nor
// counts as a new one. The caller has to keep members from following themselves.
void Social::follow(qint64 member, qint64 friendId) {
    db_.prepare("INSERT OR IGNORE INTO follows (member, friend, since) VALUES (?1, ?2, ?3)")
        .bind(member, friendId, nowSeconds())
        .run();
}

// Leaves any follow between the two in place.
void Social::block(qint64 member, qint64 black) {
    db_.prepare("INSERT OR IGNORE INTO blacks (member, black, since) VALUES (?1, ?2, ?3)")
        .bind(member, black, nowSeconds())
        .run();
}

QList<qint64> Social::followed(qint64 member) {
    Statement query = db_.prepare("SELECT friend FROM follows WHERE member = ?1");
    query.bind(member);
    QList<qint64> friends;
    while (query.next())
        friends.append(query.integer(0));
    return friends;
}

// Newest first by rowid, which each entry carries as its third value and which works as a mark for
// fansAfter(). The total counts all fans and not just this page; the pointer is written without a
// test and must not be null.
QList<Social::Fan> Social::fans(qint64 member, qint64 offset, qint64 limit, qint64* total) {
    *total = db_.number("SELECT count(*) FROM follows WHERE friend = ?1", member);
    Statement query = db_.prepare(
        "SELECT member, since, rowid FROM follows WHERE friend = ?1 ORDER BY rowid DESC LIMIT ?2 OFFSET ?3");
    query.bind(member, limit, offset);
    QList<Fan> fans;
    while (query.next())
        fans.append({query.integer(0), query.integer(1), query.integer(2)});
    return fans;
}

// Counts the fans whose row came after the mark: with a mark of 40 and rows 38, 41 and 45 the
// answer is 2.
qint64 Social::fansAfter(qint64 member, qint64 mark) {
    return db_.number("SELECT count(*) FROM follows WHERE friend = ?1 AND rowid > ?2", member, mark);
}

// The highest rowid among the member's fans, or 0 without any; fansAfter() with 0 counts them all.
qint64 Social::fanMark(qint64 member) {
    return db_.number("SELECT coalesce(max(rowid), 0) FROM follows WHERE friend = ?1", member);
}

// Sends a notice about the member to the live named by scid. It does nothing without a room, a
// lives area or a scid, or if the caller is neither the live's anchor nor one of its controllers;
// the change that led here stands all the same.
void Social::tellInRoom(const Call& call, qint64 member, int type, const QString& message) {
    const QString scid = call.text("scid");
    if (!areas_.room || !areas_.lives || scid.isEmpty())
        return;
    const std::optional<qint64> anchor = areas_.lives->anchorOf(scid);
    const qint64 caller = call.memberId();
    if (anchor && (caller == *anchor || isControl(*anchor, caller)))
        areas_.room->pushSystemMessage(scid, type, message, {}, member);
}

// Decides whose blacklist a call changes. Without an anchorid, or with the caller's own, it is the
// caller's; a controller may name their anchor and then acts on that list. If 7 is a controller of
// 5, anchorid 5 gives 5, while anyone else naming 5 is refused.
qint64 Social::blacklistOwner(const Call& call) {
    const qint64 caller = call.memberId();
    const qint64 anchor = call.integer("anchorid", 0);
    if (anchor == 0 || anchor == caller)
        return caller;
    if (!isControl(anchor, caller))
        throw Refusal{Result::BadField, QStringLiteral("你不是该主播的场控")};
    return anchor;
}

// Reads a comma-separated list and throws at the first piece that is not an existing member, so
// the callers get either the whole list or nothing. "12, 15,,18" gives three ids. Repeated ids
// stay in the list and count towards the limit.
QList<qint64> Social::ids(const QString& text) {
    QList<qint64> ids;
    for (const QString& piece : text.split(',', Qt::SkipEmptyParts)) {
        bool isNumber = false;
        const qint64 id = piece.trimmed().toLongLong(&isNumber);
        if (!isNumber || !areas_.accounts->exists(id))
            throw Refusal{Result::NoSuchMember, QStringLiteral("用户不存在")};
        ids.append(id);
    }
    if (ids.isEmpty() || ids.size() > kMaxIdsPerCall)
        throw Refusal{Result::BadField, QStringLiteral("参数不正确")};
    return ids;
}

// countSql takes the owner as ?1; pageSql takes the owner, limit and offset as ?1 to ?3 and must
// return a member id in its first column. Rows are described as the caller sees them, who may not
// be the owner of the list.
QJsonObject Social::memberPage(const Call& call, const char* countSql, const char* pageSql, qint64 owner,
                               qint64 limit) {
    const qint64 page = call.page();
    const qint64 total = db_.number(countSql, owner);
    // Screens show their empty state for 4006 only.
    if (total == 0)
        throw Refusal{Result::EmptyList, QStringLiteral("暂无数据")};
    Statement query = db_.prepare(pageSql);
    // Page 2 at 20 rows skips the first 20. A page past the end is no refusal, but an empty list
    // with the true total.
    query.bind(owner, limit, (page - 1) * limit);
    QJsonArray rows;
    while (query.next())
        rows.append(row(query.integer(0), call.member));
    return success(pagedList(rows, page, total));
}

void Social::addRoutes(ApiServer& server) {
    server.route("/member/api/follow_friends", Seal::None, [this](const Call& call) {
        const qint64 member = call.memberId();
        QJsonObject data;
        // One transaction covers all the ids. The caller's own id is not followed but still
        // appears in the reply, with relation 0.
        db_.transaction([&] {
            for (const qint64 friendId : ids(call.required("friendids"))) {
                if (friendId != member)
                    follow(member, friendId);
                data.insert(QString::number(friendId), relation(member, friendId));
            }
        });
        return success(data);
    });
    server.route("/member/api/cancle_follow", Seal::None, [this](const Call& call) {
        const qint64 member = call.memberId();
        const qint64 friendId = call.integer("friendid", 0);
        db_.prepare("DELETE FROM follows WHERE member = ?1 AND friend = ?2").bind(member, friendId).run();
        // The relation is read after the delete, so it is 3 if the other still follows the caller
        // and 0 if not.
        return success(QJsonObject{{QString::number(friendId), relation(member, friendId)}});
    });
    server.route("/member/api/get_follows", Seal::None, [this](const Call& call) {
        const qint64 owner = call.memberNamed("memberid");
        // Follows made in one call can share the same second, so the id settles their order;
        // without it rows could shift between pages.
        return memberPage(call, "SELECT count(*) FROM follows WHERE member = ?1",
                          "SELECT friend FROM follows WHERE member = ?1 ORDER BY since DESC, friend LIMIT ?2 OFFSET ?3",
                          owner, kPageSize);
    });
    server.route("/member/api/get_fans", Seal::None, [this](const Call& call) {
        const qint64 owner = call.memberNamed("memberid");
        return memberPage(call, "SELECT count(*) FROM follows WHERE friend = ?1",
                          "SELECT member FROM follows WHERE friend = ?1 ORDER BY since DESC, member LIMIT ?2 OFFSET ?3",
                          owner, kPageSize);
    });

    server.route("/member/api/black_members", Seal::None, [this](const Call& call) {
        const qint64 member = blacklistOwner(call);
        QJsonObject data;
        db_.transaction([&] {
            for (const qint64 black : ids(call.required("blackids"))) {
                // For a controller this is the anchor's id, so the anchor cannot land on their own
                // blacklist. A skipped id is missing from the reply.
                if (black == member)
                    continue;
                block(member, black);
                data.insert(QString::number(black), 1);
            }
        });
        // The notices go out after the transaction, when the blocks are stored. Going over the
        // reply's keys tells each member once, even if the call repeated an id.
        for (const QString& black : data.keys())
            tellInRoom(call, black.toLongLong(), kBlacklisted, QStringLiteral("您已经被拉黑了"));
        return success(data);
    });
    server.route("/member/api/cancle_black", Seal::None, [this](const Call& call) {
        const qint64 member = blacklistOwner(call);
        QJsonObject data;
        for (const qint64 black : ids(call.required("blackid"))) {
            db_.prepare("DELETE FROM blacks WHERE member = ?1 AND black = ?2").bind(member, black).run();
            // 0 is the state after the call, given for an id that was not on the list too.
            data.insert(QString::number(black), 0);
            tellInRoom(call, black, kBlacklistLifted, QStringLiteral("你已被主播解除拉黑"));
        }
        return success(data);
    });
    server.route("/member/api/get_blacks", Seal::None, [this](const Call& call) {
        // Shows the caller's own blacklist; anchorid is not looked at here, so a controller does
        // not get the anchor's list this way.
        return memberPage(call, "SELECT count(*) FROM blacks WHERE member = ?1",
                          "SELECT black FROM blacks WHERE member = ?1 ORDER BY since DESC, black LIMIT ?2 OFFSET ?3",
                          call.memberId(), kPageSize);
    });

    server.route("/member/api/control_members", Seal::None, [this](const Call& call) {
        // The anchor is the caller here, so a controller cannot appoint others on the anchor's
        // behalf.
        const qint64 anchor = call.memberId();
        QJsonObject data;
        db_.transaction([&] {
            for (const qint64 member : ids(call.required("controlids"))) {
                if (member == anchor)
                    continue;
                db_.prepare("INSERT OR IGNORE INTO controls (anchor, member, since) VALUES (?1, ?2, ?3)")
                    .bind(anchor, member, nowSeconds())
                    .run();
                data.insert(QString::number(member), 1);
            }
        });
        for (const QString& member : data.keys())
            tellInRoom(call, member.toLongLong(), kMadeController, QStringLiteral("你已被主播设为场控"));
        return success(data);
    });
    server.route("/member/api/cancle_control", Seal::None, [this](const Call& call) {
        const qint64 anchor = call.memberId();
        QJsonObject data;
        for (const qint64 member : ids(call.required("controlid"))) {
            db_.prepare("DELETE FROM controls WHERE anchor = ?1 AND member = ?2").bind(anchor, member).run();
            data.insert(QString::number(member), 0);
            tellInRoom(call, member, kControllerWithdrawn, QStringLiteral("你的场控权限已被取消"));
        }
        return success(data);
    });
    server.route("/member/api/get_controls", Seal::None, [this](const Call& call) {
        // Unlike the other relation lists, this one lets the call choose its page size.
        const qint64 limit = call.pageSize("limit", kPageSize);
        return memberPage(
            call, "SELECT count(*) FROM controls WHERE anchor = ?1",
            "SELECT member FROM controls WHERE anchor = ?1 ORDER BY since DESC, member LIMIT ?2 OFFSET ?3",
            call.memberId(), limit);
    });

    server.route("/member/api/get_recommand_masters", Seal::None, [this](const Call& call) {
        // Masters are the verified members the caller does not follow yet.
        qint64 total = 0;
        QJsonArray rows;
        for (const qint64 member : areas_.accounts->search(QString(), 0, 200, &total)) {
            QJsonObject row = this->row(member, call.member);
            if (row.value("ytypevt").toInt() == 0 || row.value("isfocus").toInt() % 2 != 0 || member == call.member)
                continue;
            // The counts cost two queries for each member, so they are added only to rows that are
            // kept.
            describe(row, member, call.member);
            areas_.lives->addShowcase(row, member);
            // Without a wallet area the field is left out and not sent as 0.
            if (areas_.wallet)
                row.insert("goldcoins", areas_.wallet->received(member));
            rows.append(row);
        }
        // All kept rows go out as one page, so the total is their number and not what the search
        // reported.
        return success(pagedList(rows, 1, rows.size()));
    });
    // Suggestions while typing: at most 10 matches are asked for, with id and nickname only. The
    // total comes from the search and can differ from the number of rows.
    server.route("/member/so_api/search_member_tips", Seal::None, [this](const Call& call) {
        qint64 total = 0;
        QJsonArray rows;
        for (const qint64 member : areas_.accounts->search(call.required("key"), 0, 10, &total))
            rows.append(QJsonObject{{"memberid", QString::number(member)},
                                    {"nickname", areas_.accounts->row(member).value("nickname")}});
        return success(pagedList(rows, 1, total));
    });
    server.route("/member/so_api/search_member", Seal::None, [this](const Call& call) {
        const qint64 page = call.page();
        const qint64 limit = call.pageSize("limit", kPageSize);
        qint64 total = 0;
        QJsonArray rows;
        // Page 3 with a limit of 20 asks from offset 40. A search without matches answers with an
        // empty list here, where memberPage() would refuse.
        for (const qint64 member : areas_.accounts->search(call.required("key"), (page - 1) * limit, limit, &total))
            rows.append(row(member, call.member));
        return success(pagedList(rows, page, total));
    });
}

} // namespace backend
