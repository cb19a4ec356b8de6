/*
 * Keeps chat partners, relation rows and messages in one SQLite file, and answers conversation
 * lists, unread sums and message pages from it. The data operations first go through makeReady(),
 * which opens the file and completes its schema once, and then run bound statements, in one
 * transaction where relation rows and messages must go together. Lists and sums take the member
 * from the cached login id, which account signals mark stale and updateLoginUser() reads again;
 * the other operations take their ids from the caller. Lists and message pages read views that
 * join zr_member, so a conversation shows up there only once its partner has a member row.
 */
#include "messages/store/ZRLiveChatDBMgr.h"

#include "api/ZRLiveLoginUser.h"
#include "platform/Clock.h"
#include "shell/ZRLiveNotificationCenter.h"

namespace {

using chat_store::kAbsent;
using chat_store::readBack;

// createMissing() goes by name and makes only what the file lacks, so editing a table's text here
// changes new files but not existing ones. A column added later needs its own step, as ackId has
// in addSenderReference(). The names, odd spelling included, are the ones the queries below use
// and existing files hold, so both depend on them staying as they are.
const chat_store::SchemaObject kSchema[] = {
    {"zr_member", "CREATE TABLE 'zr_member' ( 'memberid' INTEGER NOT NULL PRIMARY KEY, 'nickname' TEXT DEFAULT 0, "
                  "'sex' integer DEFAULT -1, 'avatar' TEXT DEFAULT '', 'level' integer DEFAULT -1, 'vtype' integer "
                  "DEFAULT -1, 'lastvisitortime' double DEFAULT -1)"},
    {"zr_member_relation",
     "CREATE TABLE 'zr_member_relation' ( 'memberid' INTEGER NOT NULL DEFAULT -1, 'friendid' INTEGER NOT NULL DEFAULT "
     "-1, 'relation' INTEGER DEFAULT -1, 'tmprelation' integer DEFAULT -1, 'updatetime' double default -1, "
     "'unreadmessagecount' integer default -1, 'lastdisplaytext' TEXT DEFAULT '',PRIMARY KEY('memberid','friendid'))"},
    {"zr_message", "CREATE TABLE 'zr_message' ( 'messageid' INTEGER PRIMARY KEY AUTOINCREMENT, 'sendmemberid' INTEGER "
                   "default -1, 'friendidmemberid' INTEGER default -1, 'loginmemberid' INTEGER default -1, "
                   "'sendstatus' integer default -1, 'readstatus' integer DEFAULT -1, 'messagetype' integer default "
                   "-1, 'message' text default '', 'progress' TEXT default '', 'createtime' double default -1)"},
    {"zr_member_realtion_view",
     "CREATE VIEW 'zr_member_realtion_view' AS SELECT zr_member_relation.memberid, "
     "zr_member_relation.friendid,zr_member_relation.relation,zr_member_relation.tmprelation,zr_member_relation."
     "updatetime, zr_member_relation.unreadmessagecount, zr_member_relation.lastdisplaytext, zr_member.nickname, "
     "zr_member.sex, zr_member.avatar, zr_member.level, zr_member.vtype FROM zr_member_relation, zr_member WHERE "
     "zr_member.memberid =zr_member_relation.friendid"},
    {"zr_message_view",
     "CREATE VIEW 'zr_message_view' AS SELECT zr_message.messageid, zr_message.sendmemberid, "
     "zr_message.friendidmemberid, zr_message.loginmemberid, zr_message.sendstatus, zr_message.readstatus, "
     "zr_message.messagetype, zr_message.message, zr_message.progress, zr_message.createtime, zr_member.nickname, "
     "zr_member.sex, zr_member.avatar, zr_member.level, zr_member.vtype FROM zr_message, zr_member WHERE memberid = "
     "zr_message.friendidmemberid;"},
};

// There is no "if not exists" here, so createTableAndView() must ask hasObject() before it runs
// this.
constexpr auto kVersionTable = "create table 'zr_livechat_version' ('id' INTEGER PRIMARY KEY AUTOINCREMENT,'version' "
                               "text not null default '0','updateDate' text not null default '')";
// A conversation's newest page costs what it costs in a short history, however long the store grows.
constexpr auto kConversationIndex =
    "CREATE INDEX IF NOT EXISTS zr_message_conversation ON zr_message (loginmemberid, friendidmemberid, messageid)";

// A tmprelation of 0 or 1 overrides relation: relation=1 with tmprelation=-1 is in this group,
// relation=1 with tmprelation=0 is not, and tmprelation=1 is in it whatever relation says. The
// outer parentheses are needed because the text is appended after "memberid=?1 and"; without them
// the "or" would let in other members' rows.
constexpr auto kFriends = "((relation=1 and tmprelation != 0) or tmprelation=1)";
// Shares no row with kFriends, so getUnReadCount() can add the two sums without counting a
// conversation twice. Some rows are in neither group, such as relation=-1 with tmprelation=-1.
constexpr auto kUnknowns = "(tmprelation=0 or (relation=0 and tmprelation=-1))";

qint64 nowSeconds() {
    return Clock::sharedInstance().now().toSecsSinceEpoch();
}

// Builds the "or" terms for a list of ids, numbering placeholders without gaps. For column
// memberid, ids {5, 0, 7} and first placeholder 1 it gives "memberid=?1 or memberid=?2", as the 0
// is left out. The result has no parentheses of its own, so a caller that combines it with another
// condition must add them.
QString idList(const QString& column, const QList<qint64>& ids, int firstPlaceholder) {
    // The first id is always written, the further ones when they are 1 or more; each is bound.
    QStringList terms{QStringLiteral("%1=?%2").arg(column).arg(firstPlaceholder)};
    int placeholder = firstPlaceholder;
    for (qsizetype i = 1; i < ids.size(); ++i)
        if (ids[i] >= 1)
            terms << QStringLiteral("%1=?%2").arg(column).arg(++placeholder);
    return terms.join(" or ");
}

// Must skip the same ids as idList() and get the same first placeholder, or values land on the
// wrong numbers. With {5, 0, 7} from 1, it binds 5 to ?1 and 7 to ?2. The list must not be empty,
// since front() is read unconditionally; the callers check that first.
void bindIds(chat_store::Query& query, const QList<qint64>& ids, int firstPlaceholder) {
    int placeholder = firstPlaceholder;
    query.bindAt(placeholder, ids.front());
    for (qsizetype i = 1; i < ids.size(); ++i)
        if (ids[i] >= 1)
            query.bindAt(++placeholder, ids[i]);
}

} // namespace

// The signals are connected only if the notification centre exists at this moment; a store built
// before it does not hear of account changes. The slots merely mark the id stale, and the file is
// not opened here but on the first makeReady().
ZRLiveChatDBMgr::ZRLiveChatDBMgr(QString path, QObject* parent) : QObject(parent), path_(std::move(path)) {
    if (ZRLiveNotificationCenter::hasSharedInstance()) {
        // Every change of account, the forced sign-out among them, makes the cached id stale.
        auto& centre = ZRLiveNotificationCenter::sharedInstance();
        connect(&centre, &ZRLiveNotificationCenter::userInfoDidChange, this, &ZRLiveChatDBMgr::setNeedUpdate);
        connect(&centre, &ZRLiveNotificationCenter::signedOut, this, &ZRLiveChatDBMgr::setNeedUpdate);
        connect(&centre, &ZRLiveNotificationCenter::forcedSignOut, this, &ZRLiveChatDBMgr::setNeedUpdate);
    }
}

// Can be null, so callers have to test the result before using it.
ZRLiveChatDBMgr* ZRLiveChatDBMgr::shareLiveChatDBMgr() {
    return chat_store::readyInstance<ZRLiveChatDBMgr>();
}

QString ZRLiveChatDBMgr::dbPath() {
    return chat_store::documentsFile(kFileName);
}

// The outcome is remembered either way: after a failure later calls answer false without trying
// again, until closeDB() forgets it.
bool ZRLiveChatDBMgr::makeReady() {
    if (!made_) {
        updateLoginUser();
        // The order matters: the schema needs an open file, and an upgrade needs the version
        // table. These steps must not call makeReady() themselves, because made_ is still unset
        // while they run and the call would recurse without end.
        made_ = openDB() && createTableAndView() && upgradeDB({}, kVersion);
    }
    // The file can also be closed through the reference that file() hands out. made_ then still
    // says true, so the open state is checked as well.
    return *made_ && db_.isOpen();
}

bool ZRLiveChatDBMgr::openDB() {
    return db_.open(path_);
}

bool ZRLiveChatDBMgr::closeDB() {
    db_.close();
    // Without this reset the next makeReady() would rely on the old result and never reopen the
    // file.
    made_.reset();
    return true;
}

void ZRLiveChatDBMgr::updateLoginUser() {
    // An id of 0 is never treated as cached, so while nobody is signed in each call asks again and
    // a sign-in is noticed even without a signal.
    if (!needUpdateLoginID_ && loginUserID_ != 0)
        return;
    const auto user = ZRLiveLoginUser::loginUser();
    // With no user, or a memberid that does not parse as a number, the id becomes 0.
    loginUserID_ = user ? user->memberid.toLongLong() : 0;
    needUpdateLoginID_ = false;
}

bool ZRLiveChatDBMgr::createTableAndView() {
    // One transaction covers all of it, so a failure at any step leaves the file as it was before.
    return db_.transaction([this] {
        // The first version row is written along with its table, so a file that already has the
        // table gets no second row.
        if (!db_.hasObject("zr_livechat_version") && !(db_.exec(kVersionTable) && addNewVersion(kVersion)))
            return false;
        // The index and the added column both need zr_message, so the missing tables have to be
        // made first.
        return db_.createMissing(kSchema) && db_.exec(kConversationIndex) && addSenderReference();
    });
}

// Runs for new files too, because the zr_message text in kSchema has no ackId. SQLite refuses to
// add a column that already exists, hence the count first: 0 leads to the ALTER, 1 means there is
// nothing to do.
bool ZRLiveChatDBMgr::addSenderReference() {
    chat_store::Query column = db_.prepare("select count(*) from pragma_table_info('zr_message') where name = 'ackId'");
    if (!column.next())
        return false;
    return column.integer(0) > 0 || db_.exec("ALTER TABLE zr_message ADD COLUMN ackId TEXT DEFAULT ''");
}

// Adds a row rather than changing the last one, so the table keeps a history and the row with the
// highest id is the current version.
bool ZRLiveChatDBMgr::addNewVersion(const QString& version) {
    const QString date = Clock::sharedInstance().now().toLocalTime().toString("yyyy-MM-dd HH:mm:ss t");
    return db_.prepare("insert into zr_livechat_version (version,updateDate) values (?1,?2)").bind(version, date).run();
}

bool ZRLiveChatDBMgr::upgradeDB(const QString& statement, const QString& version) {
    // makeReady() passes no statement, so its call ends here and writes no version row.
    if (statement.isEmpty())
        return true;
    chat_store::Query newest = db_.prepare("select version from zr_livechat_version order by id desc limit 0,1");
    if (newest.next()) {
        bool number = false;
        const double stored = newest.text(0).toDouble(&number);
        // Versions compare as numbers: with "1.0" stored, a call for 1.0 stops here and a call for
        // 2.0 goes on. A stored text that is no number, a stored -1 or a missing row does not stop
        // the upgrade.
        if (number && stored != -1 && stored >= version.toDouble())
            return true;
    }
    return db_.transaction([&] { return db_.exec(statement) && addNewVersion(version); });
}

// Answers nothing for an empty id list or a store that is not ready, but an empty list when no
// member matches. The conversation lists differ: they answer nothing in that last case.
std::optional<QList<ZRLiveChatMemberModel>> ZRLiveChatDBMgr::getMemberInfo(const QList<qint64>& ids) {
    if (ids.isEmpty() || !makeReady())
        return std::nullopt;
    chat_store::Query query = db_.prepare("select * from zr_member where " + idList("memberid", ids, 1));
    bindIds(query, ids, 1);
    QList<ZRLiveChatMemberModel> members;
    while (query.next())
        members.append({.memberid = query.integer(query.column("memberid")),
                        .nickname = readBack(query.text(query.column("nickname"))),
                        .sex = query.integer(query.column("sex")),
                        .avatar = readBack(query.text(query.column("avatar"))),
                        .level = query.integer(query.column("level")),
                        .vtype = query.integer(query.column("vtype")),
                        .lastvisitortime = query.real(query.column("lastvisitortime"))});
    return members;
}

bool ZRLiveChatDBMgr::updateMemberInfo(const ZRLiveChatMemberModel& member) {
    if (member.memberid < 1 || !makeReady())
        return false;
    // An absent nickname is stored as empty text and reads back as empty, while an absent avatar
    // is stored as kAbsent and reads back as absent. Either way no NULL is bound.
    const QString nickname = member.nickname.isNull() ? QString("") : member.nickname;
    const QString avatar = member.avatar.isNull() ? kAbsent : member.avatar;
    // The numbered placeholders serve both the insert and the update, so each value is bound once.
    // An existing row has all its other columns overwritten, so the caller must pass a complete
    // record, not just the changed fields.
    return db_
        .prepare("insert into zr_member (memberid,nickname,sex,avatar,level,vtype,lastvisitortime) values "
                 "(?1,?2,?3,?4,?5,?6,?7) on conflict(memberid) do update set nickname=?2,sex=?3,avatar=?4,"
                 "level=?5,vtype=?6,lastvisitortime=?7")
        .bind(member.memberid, nickname, member.sex, avatar, member.level, member.vtype, member.lastvisitortime)
        .run();
}

bool ZRLiveChatDBMgr::addMemberFriend(qint64 memberId, qint64 friendId, qint64 relation) {
    if (memberId < 1 || friendId < 1 || !makeReady())
        return false;
    chat_store::Query count =
        db_.prepare("select count(*) as memcount from zr_member_relation where memberid=?1 and friendid=?2");
    count.bind(memberId, friendId);
    // An existing row keeps its tmprelation, unread count and last line; only relation and the
    // time change. A new row gets the default tmprelation of -1, so relation 1 puts it among
    // kFriends and relation 0 among kUnknowns.
    if (count.next() && count.integer(0) != 0)
        return db_.prepare("update zr_member_relation set relation=?1,updatetime=?2 where memberid=?3 and friendid=?4")
            .bind(relation, nowSeconds(), memberId, friendId)
            .run();
    // A new conversation starts with nothing unread, not the column's -1.
    return db_
        .prepare("insert into zr_member_relation (memberid,friendid,relation,updatetime,unreadmessagecount) values "
                 "(?1,?2,?3,?4,0)")
        .bind(memberId, friendId, relation, nowSeconds())
        .run();
}

// The new value can move the conversation between the two lists. Like the other relation updates,
// it stamps updatetime, which brings the conversation to the top of its list, and it makes no row:
// for an unknown pair it changes nothing and still answers true.
bool ZRLiveChatDBMgr::updateMemberFriendTmpRelation(qint64 memberId, qint64 friendId, qint64 tmpRelation) {
    if (memberId < 1 || friendId < 1 || !makeReady())
        return false;
    return db_.prepare("update zr_member_relation set tmprelation=?1,updatetime=?2 where memberid=?3 and friendid=?4")
        .bind(tmpRelation, nowSeconds(), memberId, friendId)
        .run();
}

bool ZRLiveChatDBMgr::updateMemberFriend(qint64 memberId, qint64 friendId, const QString& displayLastMessage) {
    if (memberId < 1 || friendId < 1 || !makeReady())
        return false;
    // An absent text goes in as kAbsent, which lastDisplayTextOf() and relations() turn back into
    // an absent one.
    return db_
        .prepare("update zr_member_relation set lastdisplaytext=?1,updatetime=?2 where memberid=?3 and friendid=?4")
        .bind(displayLastMessage.isNull() ? kAbsent : displayLastMessage, nowSeconds(), memberId, friendId)
        .run();
}

// Sets the count outright, for instance to 0 once a conversation is read;
// updateUnReadCountofMemberFriend() adds to it instead. The type of the third argument selects the
// overload, so a number goes here and a QString to the last line.
bool ZRLiveChatDBMgr::updateMemberFriend(qint64 memberId, qint64 friendId, qint64 unreadCount) {
    if (memberId < 1 || friendId < 1 || !makeReady())
        return false;
    return db_
        .prepare("update zr_member_relation set unreadmessagecount=?1,updatetime=?2 where memberid=?3 and friendid=?4")
        .bind(unreadCount, nowSeconds(), memberId, friendId)
        .run();
}

// The database does the addition in a single statement, so no count has to be read beforehand: 4
// becomes 5, and -1 becomes 1.
bool ZRLiveChatDBMgr::updateUnReadCountofMemberFriend(qint64 memberId, qint64 friendId) {
    if (memberId < 1 || friendId < 1 || !makeReady())
        return false;
    // A count left at -1 by an older writer starts again from 0.
    return db_
        .prepare("update zr_member_relation set unreadmessagecount=max(unreadmessagecount,0)+1,updatetime=?1 where "
                 "memberid=?2 and friendid=?3")
        .bind(nowSeconds(), memberId, friendId)
        .run();
}

// Reads the table rather than the view, so it also works for a partner without a member row. Both
// a missing row and a stored -1 answer 0.
qint64 ZRLiveChatDBMgr::unreadCountOf(qint64 memberId, qint64 friendId) {
    if (!makeReady())
        return 0;
    chat_store::Query query =
        db_.prepare("select max(unreadmessagecount,0) from zr_member_relation where memberid=?1 and friendid=?2");
    query.bind(memberId, friendId);
    return query.next() ? query.integer(0) : 0;
}

QString ZRLiveChatDBMgr::lastDisplayTextOf(qint64 memberId, qint64 friendId) {
    if (!makeReady())
        return {};
    chat_store::Query query =
        db_.prepare("select lastdisplaytext from zr_member_relation where memberid=?1 and friendid=?2");
    query.bind(memberId, friendId);
    return query.next() ? readBack(query.text(0)) : QString();
}

// Shared by the two lists; selection is one of the constants above and is pasted into the SQL as
// text, so it must never carry outside input. The member id is bound.
std::optional<QList<ZRLiveChatRelationViewModel>> ZRLiveChatDBMgr::relations(const char* selection) {
    if (!makeReady())
        return std::nullopt;
    // makeReady() reads the login id only on its first run, so a change of account after that is
    // picked up here.
    updateLoginUser();
    chat_store::Query query = db_.prepare(
        QStringLiteral("select * from zr_member_realtion_view where memberid=?1 and %1 order by updatetime desc")
            .arg(selection));
    query.bind(loginUserID_);
    QList<ZRLiveChatRelationViewModel> rows;
    while (query.next())
        rows.append({.memberid = query.integer(query.column("memberid")),
                     .friendid = query.integer(query.column("friendid")),
                     .relation = query.integer(query.column("relation")),
                     .tmprelation = query.integer(query.column("tmprelation")),
                     .updatetime = query.real(query.column("updatetime")),
                     .unreadmessagecount = query.integer(query.column("unreadmessagecount")),
                     .lastdisplaytext = readBack(query.text(query.column("lastdisplaytext"))),
                     .nickname = readBack(query.text(query.column("nickname"))),
                     .sex = query.integer(query.column("sex")),
                     .avatar = readBack(query.text(query.column("avatar"))),
                     .level = query.integer(query.column("level")),
                     .vtype = query.integer(query.column("vtype"))});
    if (rows.isEmpty())
        return std::nullopt;
    return rows;
}

std::optional<QList<ZRLiveChatRelationViewModel>> ZRLiveChatDBMgr::getMemberFriends() {
    return relations(kFriends);
}

std::optional<QList<ZRLiveChatRelationViewModel>> ZRLiveChatDBMgr::getMemberFriendUnknowns() {
    return relations(kUnknowns);
}

// Uses the same view and conditions as relations(), so a sum covers exactly the conversations in
// the matching list. Counts of -1, 3 and 2 add up to 5, not 4.
qint64 ZRLiveChatDBMgr::unreadSum(const char* selection) {
    if (!makeReady())
        return 0;
    updateLoginUser();
    // Counts below 0 are "never counted", not debts.
    chat_store::Query query = db_.prepare(
        QStringLiteral("select sum(max(unreadmessagecount,0)) as unreadcount from zr_member_realtion_view where "
                       "memberid=?1 and %1")
            .arg(selection));
    query.bind(loginUserID_);
    return query.next() ? query.integer(0) : 0;
}

qint64 ZRLiveChatDBMgr::getUnReadCountOfFriends() {
    return unreadSum(kFriends);
}

qint64 ZRLiveChatDBMgr::getUnReadCountOfUnknownFriends() {
    return unreadSum(kUnknowns);
}

// Removes the member's relation rows only; his messages stay in zr_message. The overload with
// friendIds removes both.
bool ZRLiveChatDBMgr::deleteMemberFriend(qint64 memberId) {
    if (memberId < 1 || !makeReady())
        return false;
    return db_.prepare("delete from zr_member_relation where memberid=?1").bind(memberId).run();
}

bool ZRLiveChatDBMgr::deleteMemberFriend(qint64 memberId, const QList<qint64>& friendIds) {
    if (memberId < 1 || friendIds.isEmpty() || !makeReady())
        return false;
    // makeReady() has to come before this, since opening and building the schema runs a
    // transaction of its own. If the caller already has a transaction open, both deletes join it,
    // and a failure here rolls back the caller's work too.
    return db_.transaction([&] {
        // The member takes ?1, so the friend ids start at 2. The parentheses keep the "or" terms
        // under the member condition; without them the later ids would match other members' rows.
        chat_store::Query relations = db_.prepare(QStringLiteral("delete from zr_member_relation where memberid=?1 "
                                                                 "and (%1)")
                                                      .arg(idList("friendid", friendIds, 2)));
        relations.bindAt(1, memberId);
        bindIds(relations, friendIds, 2);
        if (!relations.run())
            return false;
        chat_store::Query messages = db_.prepare(QStringLiteral("delete from zr_message where loginmemberid=?1 and "
                                                                "(%1)")
                                                     .arg(idList("friendidmemberid", friendIds, 2)));
        messages.bindAt(1, memberId);
        bindIds(messages, friendIds, 2);
        return messages.run();
    });
}

// The record's own messageid is ignored, as SQLite assigns the id. Absent texts are stored as
// empty ones. The relation row is not touched, so the unread count and last line need their own
// calls.
qint64 ZRLiveChatDBMgr::addMessage(const ZRLiveChatMessageModel& message) {
    if (!makeReady())
        return -1;
    const bool stored =
        db_.prepare("insert into zr_message (sendmemberid,friendidmemberid,loginmemberid,sendstatus,readstatus,"
                    "messagetype,message,progress,createtime,ackId) values (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)")
            .bind(message.sendmemberid, message.friendidmemberid, message.loginmemberid, message.sendstatus,
                  message.readstatus, message.messagetype, message.message.isNull() ? QString("") : message.message,
                  message.progress.isNull() ? QString("") : message.progress, message.createtime,
                  message.ackId.isNull() ? QString("") : message.ackId)
            .run();
    // The id is that of the connection's latest insert, so it has to be read before anything else
    // is inserted.
    return stored ? db_.lastInsertId() : -1;
}

// An empty ackId is refused because addMessage() stores an empty one for messages without a
// reference, and a search for it would match any of those.
qint64 ZRLiveChatDBMgr::messageIdOf(qint64 memberId, qint64 friendId, qint64 senderId, const QString& ackId) {
    if (memberId < 1 || friendId < 1 || ackId.isEmpty() || !makeReady())
        return 0;
    // If several rows carry the same reference, the ordering makes the oldest one the answer.
    chat_store::Query query = db_.prepare("select messageid from zr_message where loginmemberid=?1 and "
                                          "friendidmemberid=?2 and sendmemberid=?3 and ackId=?4 order by messageid");
    query.bind(memberId, friendId, senderId, ackId);
    return query.next() ? query.integer(0) : 0;
}

std::optional<QList<ZRLiveChatMsgViewModel>> ZRLiveChatDBMgr::getMessageList(qint64 memberId, qint64 friendId,
                                                                             qint64 offset, qint64 limit) {
    if (memberId < 1 || friendId < 1 || !makeReady())
        return std::nullopt;
    // SQLite reads "limit ?3,?4" as offset, then count. The inner query picks the page from the
    // newest end and the outer one turns it round: with ids 1 to 10, offset 2 and limit 3, it
    // skips 10 and 9, takes 8, 7, 6 and returns 6, 7, 8.
    chat_store::Query query =
        db_.prepare("select * from (select * from zr_message_view where loginmemberid=?1 and friendidmemberid=?2 "
                    "order by messageid desc limit ?3,?4) order by messageid");
    query.bind(memberId, friendId, offset, limit);
    QList<ZRLiveChatMsgViewModel> rows;
    while (query.next()) {
        const auto integer = [&](const char* name) { return query.integer(query.column(name)); };
        ZRLiveChatMsgViewModel row;
        // The view has no ackId column, so that field is not filled here; messageIdOf() is the way
        // to find a message by its reference.
        row.message = {.messageid = integer("messageid"),
                       .sendmemberid = integer("sendmemberid"),
                       .friendidmemberid = integer("friendidmemberid"),
                       .loginmemberid = integer("loginmemberid"),
                       .sendstatus = integer("sendstatus"),
                       .readstatus = integer("readstatus"),
                       .messagetype = integer("messagetype"),
                       .message = query.text(query.column("message")),
                       .progress = query.text(query.column("progress")),
                       .createtime = query.real(query.column("createtime"))};
        row.nickname = readBack(query.text(query.column("nickname")));
        row.sex = integer("sex");
        row.avatar = readBack(query.text(query.column("avatar")));
        row.level = integer("level");
        row.vtype = integer("vtype");
        rows.append(row);
    }
    if (rows.isEmpty())
        return std::nullopt;
    return rows;
}

// Leaves the relation row alone, so the conversation's last line can still show the deleted
// message until it is set anew.
bool ZRLiveChatDBMgr::deleteMessage(qint64 messageId) {
    return makeReady() && db_.prepare("delete from zr_message where messageid=?1").bind(messageId).run();
}

bool ZRLiveChatDBMgr::updateMessage(qint64 messageId, const QString& message) {
    return makeReady() && db_.prepare("update zr_message set message=?1 where messageid=?2")
                              .bind(message.isNull() ? kAbsent : message, messageId)
                              .run();
}

bool ZRLiveChatDBMgr::updateMessageReadStatus(qint64 messageId, qint64 status) {
    return makeReady() &&
           db_.prepare("update zr_message set readstatus=?1 where messageid=?2").bind(status, messageId).run();
}

bool ZRLiveChatDBMgr::updateMessageSendStatus(qint64 messageId, qint64 status) {
    return makeReady() &&
           db_.prepare("update zr_message set sendstatus=?1 where messageid=?2").bind(status, messageId).run();
}

// Only messages now in fromStatus change; those in other statuses keep theirs. The unread count in
// zr_member_relation is separate and stays as it is. No match is still a success.
bool ZRLiveChatDBMgr::updateMemberid(qint64 memberId, qint64 friendId, qint64 fromStatus, qint64 toStatus) {
    if (memberId < 1 || friendId < 1 || !makeReady())
        return false;
    return db_
        .prepare("update zr_message set readstatus=?1 where loginmemberid=?2 and friendidmemberid=?3 and "
                 "readstatus=?4")
        .bind(toStatus, memberId, friendId, fromStatus)
        .run();
}

// Empties the conversation but keeps its relation row, so it stays in its list with the old last
// line and unread count. Use deleteMemberFriend() with friend ids to remove both.
bool ZRLiveChatDBMgr::cleanMessage(qint64 memberId, qint64 friendId) {
    if (memberId < 1 || friendId < 1 || !makeReady())
        return false;
    return db_.prepare("delete from zr_message where loginmemberid=?1 and friendidmemberid=?2")
        .bind(memberId, friendId)
        .run();
}
