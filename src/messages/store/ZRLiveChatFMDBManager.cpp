/*
 * Keeps chat messages in a SQLite file, one table per pair of signed-in member and partner, and
 * turns rows back into CLMessage values. An operation on one conversation builds the table name
 * from the two ids, which comes out empty for a malformed id, and then calls makeReady, which
 * opens the file and adds its schema on first use. Table names are written into the statement text
 * because SQLite cannot bind them, while message values are bound. tables_ and unreadCounts_
 * remember what was learnt about the open file, so they last only until close.
 */
#include "messages/store/ZRLiveChatFMDBManager.h"

#include <QRegularExpression>

namespace {

using chat_store::readBack;
using chat_store::stored;

// Accepts 1 to 19 ASCII digits, so an empty id, a sign or a text of 20 digits is refused. The id
// stays a text throughout and is never converted to a number, so "7" and "07" name different
// members.
bool isMemberId(const QString& id) {
    static const QRegularExpression digits("^[0-9]{1,19}$");
    return digits.match(id).hasMatch();
}

/// A conversation table's name, which alone may be written into a statement.
bool isConversationTable(const QString& name) {
    // Both ids need at least one digit: "from12to34" passes, while "from12to" and
    // "ZRLiveChatUserList" do not.
    static const QRegularExpression safe("^from[0-9]+to[0-9]+$");
    return safe.match(name).hasMatch();
}

// The schema of a new file; no operation of this store reads these tables and views afterwards.
const chat_store::SchemaObject kCreationSchema[] = {
    {"zr_member", "CREATE TABLE 'zr_member' ( 'memberid' INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, 'nickname' TEXT "
                  "DEFAULT 0, 'sex' integer DEFAULT 0, 'avatar' TEXT, 'level' integer DEFAULT 0, 'vtype' integer "
                  "DEFAULT 0, 'lastvisitortime' integer DEFAULT 0)"},
    {"zr_member_relation",
     "CREATE TABLE 'zr_member_relation' ( 'memberid' INTEGER NOT NULL DEFAULT 0, 'friendid' INTEGER NOT NULL DEFAULT "
     "0, 'relation' TEXT, 'tmprelation' integer DEFAULT 0, 'updatetime' integer, 'unreadmessagecount' integer, "
     "'lastdisplaytext' TEXT,PRIMARY KEY('memberid','friendid'))"},
    {"zr_message", "CREATE TABLE 'zr_message' ( 'messageid' INTEGER PRIMARY KEY AUTOINCREMENT, 'sendmemberid' INTEGER, "
                   "'friendidmemberid' INTEGER, 'loginmemberid' INTEGER, 'sendstatus' integer, 'readstatus' integer "
                   "DEFAULT 0, 'messagetype' integer, 'message' integer, 'progress' TEXT, 'createtime' integer)"},
    {"zr_member_realtion_view",
     "CREATE VIEW 'zr_member_realtion_view' AS SELECT zr_member_relation.memberid, zr_member_relation.friendid, "
     "zr_member_relation.updatetime, zr_member_relation.unreadmessagecount, zr_member_relation.lastdisplaytext, "
     "zr_member.nickname, zr_member.sex, zr_member.avatar, zr_member.level, zr_member.vtype FROM zr_member_relation, "
     "zr_member WHERE zr_member.memberid =zr_member_relation.friendid"},
    {"zr_message_view",
     "CREATE VIEW 'zr_message_view' AS SELECT zr_message.messageid, zr_message.sendmemberid, "
     "zr_message.friendidmemberid, zr_message.loginmemberid, zr_message.sendstatus, zr_message.readstatus, "
     "zr_message.messagetype, zr_message.message, zr_message.progress, zr_message.createtime, zr_member.nickname, "
     "zr_member.sex, zr_member.avatar, zr_member.level, zr_member.vtype FROM zr_message, zr_member WHERE memberid = "
     "zr_message.friendidmemberid;"},
};

// The 43 columns that an insert fills. Their order must match the values bound in
// insertLiveChatFMDBData, and a new column also has to be added in createTable and
// assignFromResultSet. The id is left out so that SQLite assigns it.
constexpr auto kColumns =
    "fromid,userID,nickname,avatarURL,vType,level,isfocus,msgIdentifier,toAvatar,toNickname,toYtypevt,toLevel,date,"
    "dateString,messageType,ownerTyper,readState,sendState,messageSizeW,messageSizeH,cellHeight,cellIndentify,msgtext,"
    "imagePath,imageURL,webImageSizeW,webImageSizeH,coordinateL,coordinateH,address,voiceSeconds,voiceUrl,voicePath,"
    "sysText,customIdentifier,otherStr,giftID,giftName,giftUrl,giftNum,isChatGiftAtLive,draftSring,ackId";

// A real message, not a draft.
constexpr auto kMessages = "draftSring is '(null)'";

/// The screen width that sizes stored rows, as the device reports it.
constexpr double kScreenWidth = 375;

} // namespace

// Only keeps the path. The file is not touched until makeReady runs, so constructing the store
// cannot fail because of it.
ZRLiveChatFMDBManager::ZRLiveChatFMDBManager(QString path) : path_(std::move(path)) {}

ZRLiveChatFMDBManager* ZRLiveChatFMDBManager::shareLiveChatFMDBManager() {
    return chat_store::readyInstance<ZRLiveChatFMDBManager>();
}

QString ZRLiveChatFMDBManager::dbPath() {
    return chat_store::documentsFile(kFileName);
}

// Remembers the outcome in made_, failure included: after a failed opening each later call answers
// false at once, and the file is tried again only after close has reset made_. createTableAndView
// runs only if openDB succeeded.
bool ZRLiveChatFMDBManager::makeReady() {
    if (!made_) {
        made_ = openDB() && createTableAndView();
    }
    return *made_;
}

// Searches the member's conversation tables directly and does not consult ZRLiveChatUserList, so a
// conversation that has a table but no list entry is covered too. The order is by row id within
// one partner; the partners come in the order in which the tables were found.
std::vector<std::pair<QString, CLMessage>> ZRLiveChatFMDBManager::unansweredSent(const QString& login) {
    std::vector<std::pair<QString, CLMessage>> found;
    if (!isMemberId(login) || !makeReady())
        return found;
    // The closing "to" is part of the prefix so that one id cannot match the start of a longer
    // one: for login 12 the prefix "from12to" fits "from12to34" but not "from123to4".
    const QString prefix = QStringLiteral("from%1to").arg(login);
    QStringList tables;
    // The LIKE pattern only narrows the search, since its wildcards accept any characters.
    // isConversationTable then checks the exact form before a name is written into the next
    // statement.
    chat_store::Query names =
        db_.prepare("select name from sqlite_master where type = 'table' and name like 'from%to%'");
    while (names.next())
        if (const QString name = names.text(0); isConversationTable(name) && name.startsWith(prefix))
            tables << name;
    for (const QString& table : std::as_const(tables)) {
        // A message still waits for its answer when it is one's own, its state is still Normal and
        // it has no server id. The missing id may be a null, an empty text or the stored absent
        // text, so all three are matched.
        chat_store::Query rows =
            db_.prepare(QStringLiteral("select * from %1 where ownerTyper=?1 and sendState=?2 and %2 and "
                                       "(customIdentifier is null or customIdentifier in ('', ?3)) order by id")
                            .arg(table, kMessages));
        rows.bind(qint64(CLMessage::Sent), qint64(CLMessage::Normal), chat_store::kAbsent);
        // Cutting off the prefix leaves the partner's id: "from12to34" without its first 8
        // characters is "34".
        while (rows.next())
            found.emplace_back(table.mid(prefix.size()), assignFromResultSet(rows));
    }
    return found;
}

// The filter on drafts applies here too, so the row id of a draft gives nothing even though the
// row exists.
std::optional<CLMessage> ZRLiveChatFMDBManager::messageAt(const QString& login, const QString& other,
                                                          qint64 messageID) {
    const QString table = tableName(login, other);
    if (table.isEmpty() || !makeReady() || !isTableExist(table))
        return std::nullopt;
    chat_store::Query row = db_.prepare(QStringLiteral("select * from %1 where id=?1 and %2").arg(table, kMessages));
    row.bind(messageID);
    if (!row.next())
        return std::nullopt;
    return assignFromResultSet(row);
}

// Opens the file without setting made_ or adding the schema. makeReady is the call that does all
// of it, and the operations on conversations rely on that one.
bool ZRLiveChatFMDBManager::openDB() {
    return db_.open(path_);
}

// The prepared counts are dropped before the connection, because SQLite does not let go of a
// connection while statements on it are unfinalized. Destruction keeps the same order, as
// unreadCounts_ is declared after db_. Resetting made_ lets the next operation open the file
// again, and clearing tables_ makes it look the tables up afresh.
bool ZRLiveChatFMDBManager::close() {
    unreadCounts_.clear();
    tables_.clear();
    db_.close();
    made_.reset();
    return true;
}

bool ZRLiveChatFMDBManager::createTableAndView() {
    return db_.transaction([this] { return db_.createMissing(kCreationSchema); });
}

// The pair is ordered, with the signed-in member first: logins 1 and 2 talking to each other on
// one device use "from1to2" and "from2to1". Callers take the empty result as the sign of a bad id
// and must test it before they build a statement.
QString ZRLiveChatFMDBManager::tableName(const QString& login, const QString& other) {
    if (!isMemberId(login) || !isMemberId(other))
        return {};
    return QStringLiteral("from%1to%2").arg(login, other);
}

// Running it for an existing table changes nothing, since each statement says IF NOT EXISTS.
// AUTOINCREMENT matters to the rest of the class: a row id is never given out twice, even after
// deletions, so sorting by id gives the order of storing and an id held by a caller cannot come to
// mean another message. The name is not entered in tables_ here; the next isTableExist does that.
bool ZRLiveChatFMDBManager::createTable(const QString& tableName) {
    if (!isConversationTable(tableName))
        return false;
    // The indexes keep the unread count and the delivery check as quick for a long conversation as for a short one.
    return db_.exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id integer primary key autoincrement,fromid text,userID "
                       "text,nickname text,avatarURL text,vType integer,level integer,isfocus integer,msgIdentifier "
                       "text,toAvatar text,toNickname text,toYtypevt text,toLevel text,date integer,dateString "
                       "text,messageType integer,ownerTyper integer,readState integer,sendState integer,messageSizeW "
                       "float,messageSizeH float,cellHeight float,cellIndentify text,msgtext text,imagePath "
                       "text,imageURL text,webImageSizeW float,webImageSizeH float,coordinateL float,coordinateH "
                       "float,address text,voiceSeconds integer,voiceUrl text,voicePath text,sysText "
                       "text,customIdentifier text,otherStr text,giftID text,giftName text,giftUrl text,giftNum "
                       "text,isChatGiftAtLive text,draftSring text,ackId text);"
                       "CREATE INDEX IF NOT EXISTS %1_unread ON %1 (readState, ownerTyper);"
                       "CREATE INDEX IF NOT EXISTS %1_server ON %1 (customIdentifier);"
                       "CREATE INDEX IF NOT EXISTS %1_sender ON %1 (ackId);")
            .arg(tableName));
}

// Rows that were there before the column get a null in it, which equals no value, so
// hasSenderReference never finds them. The index has to follow the new column in the same batch
// because it is built on it.
bool ZRLiveChatFMDBManager::addSenderReference(const QString& tableName) {
    chat_store::Query column =
        db_.prepare(QStringLiteral("select count(*) from pragma_table_info('%1') where name = 'ackId'").arg(tableName));
    // A count yields a row even when nothing matches, so no row means the query itself failed. The
    // false makes isTableExist answer that the table is missing.
    if (!column.next())
        return false;
    if (column.integer(0) > 0)
        return true;
    return db_.transaction([&] {
        return db_.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN ackId text;"
                                       "CREATE INDEX IF NOT EXISTS %1_sender ON %1 (ackId);")
                            .arg(tableName));
    });
}

bool ZRLiveChatFMDBManager::createChatListTable() {
    return db_.exec(
        "CREATE TABLE IF NOT EXISTS ZRLiveChatUserList (id integer primary key autoincrement,fromid text,toid text)");
}

// Only a positive answer is remembered. A missing table may be created at any moment, and a table
// whose ackId column could not be added is not entered either, so the next call tries it again.
// For a conversation table this call can therefore change the file, not just read it.
bool ZRLiveChatFMDBManager::isTableExist(const QString& tableName) {
    if (tables_.contains(tableName))
        return true;
    chat_store::Query query =
        db_.prepare("select count(name) as countNum from sqlite_master where type = 'table' and name = ?1");
    query.bind(tableName);
    bool exists = query.next() && query.integer(0) == 1;
    // A conversation of a file of before the senders' references gets their column the first time it is met.
    if (exists && isConversationTable(tableName))
        exists = addSenderReference(tableName);
    if (exists)
        tables_.insert(tableName);
    return exists;
}

// The list table has no unique constraint, so the search beforehand is what keeps a pair from
// being listed twice. An already listed pair counts as success.
bool ZRLiveChatFMDBManager::insertUserId(const QString& login, const QString& other) {
    chat_store::Query found = db_.prepare("SELECT id from ZRLiveChatUserList where fromid=?1 AND toid=?2");
    found.bind(login, other);
    if (found.next())
        return true;
    return db_.prepare("insert into ZRLiveChatUserList (fromid,toid) values (?1,?2)").bind(login, other).run();
}

void ZRLiveChatFMDBManager::insertLiveChatFMDBOtherUserID(const QString& login, const QString& other) {
    const QString table = tableName(login, other);
    if (table.isEmpty() || !makeReady())
        return;
    // The list table must exist before insertUserId reads it, hence the order. isTableExist may
    // start a transaction of its own inside this one, when it adds the ackId column to an older
    // table.
    db_.transaction([&] {
        return (isTableExist(kListTable) || createChatListTable()) && insertUserId(login, other) &&
               (isTableExist(table) || createTable(table));
    });
}

// Makes the conversation's table if needed but does not list the pair.
// fetchLiveChatFMDBOtherUserID will not report the conversation until
// insertLiveChatFMDBOtherUserID has been called for it. When storing fails, the message's msgID
// stays as it was.
bool ZRLiveChatFMDBManager::insertLiveChatFMDBData(CLMessage& message, const QString& login, const QString& other) {
    const QString table = tableName(login, other);
    if (table.isEmpty() || !makeReady() || (!isTableExist(table) && !createTable(table)))
        return false;
    // Sizes are worked out for the fixed width of kScreenWidth, not for the current window, so
    // rows stored at different times are measured alike.
    const QSizeF size = message.messageSize(kScreenWidth);
    const double height = message.cellHeight(kScreenWidth);
    QStringList marks;
    // Builds the placeholders ?1 to ?43. The bound must equal the number of names in kColumns and
    // of values bound below; all three change together.
    for (int i = 1; i <= 43; ++i)
        marks << QStringLiteral("?%1").arg(i);
    chat_store::Query insert =
        db_.prepare(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, kColumns, marks.join(',')));
    // The values follow kColumns one by one. The user id comes twice because it fills both fromid
    // and userID. The date is stored in seconds with its fraction, so 1500 ms becomes 1.5, and an
    // invalid date becomes 0.
    insert.bind(
        stored(message.from.userID), stored(message.from.userID), stored(message.from.nikename),
        stored(message.from.avatarURL), message.from.vType, message.from.level, message.toIsfocus,
        stored(message.msgIdentifier), stored(message.toAvatar), stored(message.toNickname), stored(message.toYtypevt),
        stored(message.toLevel), message.date().isValid() ? double(message.date().toMSecsSinceEpoch()) / 1000 : 0.0,
        stored(message.dateString), message.messageType(), message.ownerTyper, message.readState, message.sendState,
        size.width(), size.height(), height, stored(message.cellIndentify), stored(message.text()),
        stored(message.imagePath), stored(message.imageURL), message.webImageSize.width(),
        message.webImageSize.height(), message.coordinate.x(), message.coordinate.y(), stored(message.address),
        message.voiceSeconds, stored(message.voiceUrl), stored(message.voicePath), stored(message.sysText),
        stored(message.customIdentifier), stored(message.otherStr), stored(message.giftID), stored(message.giftName),
        stored(message.giftUrl), stored(message.giftNum), stored(message.isChatGiftAtLive), stored(message.draftSring),
        stored(message.ackId));
    if (!insert.run())
        return false;
    // SQLite reports the last insert of the whole connection, so this has to be read before
    // another row is stored.
    message.msgID = db_.lastInsertId();
    return true;
}

// An existing conversation without matching rows gives an empty list, which differs from the
// nothing given for a missing table or a bad id. Values below 1 count as not given, negative ones
// included.
std::optional<QList<CLMessage>> ZRLiveChatFMDBManager::fetchLiveChatAllMessage(const QString& login,
                                                                               const QString& other, qint64 lastID,
                                                                               qint64 count) {
    const QString table = tableName(login, other);
    if (table.isEmpty() || !makeReady() || !isTableExist(table))
        return std::nullopt;
    chat_store::Query query;
    if (lastID >= 1 && count >= 1) {
        // Counts forward from the given row: with messages 1 to 10, lastID 4 and count 3 give 5, 6
        // and 7.
        query = db_.prepare(
            QStringLiteral("select * from %1 where id > ?1 and %2 order by id limit 0,?2").arg(table, kMessages));
        query.bind(lastID, count);
    } else if (lastID >= 1) {
        query = db_.prepare(QStringLiteral("select * from %1 where id > ?1 and %2 order by id").arg(table, kMessages));
        query.bind(lastID);
    } else if (count >= 1) {
        // The inner select picks the newest rows and the outer one restores their order: with
        // messages 1 to 10 and count 3 it takes 10, 9, 8 and returns 8, 9, 10. Sorting upwards
        // straight away would have limited the result to the oldest rows.
        query = db_.prepare(QStringLiteral("select * from (select * from %1 where %2 order by id desc limit 0,?1) "
                                           "order by id asc")
                                .arg(table, kMessages));
        query.bind(count);
    } else {
        return std::nullopt;
    }
    QList<CLMessage> rows;
    while (query.next())
        rows.append(assignFromResultSet(query));
    return rows;
}

// To page backwards, pass the smallest id of the page just received as beforeID. With messages 1
// to 10 and count 3, a beforeID of 0 gives 8 to 10, then 8 gives 5 to 7. A count below 1 gives
// nothing.
std::optional<QList<CLMessage>> ZRLiveChatFMDBManager::fetchPageBefore(const QString& login, const QString& other,
                                                                       qint64 beforeID, qint64 count) {
    const QString table = tableName(login, other);
    if (table.isEmpty() || count < 1 || !makeReady() || !isTableExist(table))
        return std::nullopt;
    // Two statements, so that the row id bounds each search rather than a scan of the whole conversation.
    chat_store::Query query;
    if (beforeID > 0) {
        query = db_.prepare(QStringLiteral("select * from (select * from %1 where id < ?1 and %2 order by id desc "
                                           "limit 0,?2) order by id asc")
                                .arg(table, kMessages));
        query.bind(beforeID, count);
    } else {
        query = db_.prepare(
            QStringLiteral("select * from (select * from %1 where %2 order by id desc limit 0,?1) order by id asc")
                .arg(table, kMessages));
        query.bind(count);
    }
    QList<CLMessage> rows;
    while (query.next())
        rows.append(assignFromResultSet(query));
    return rows;
}

// Has no limit, so an afterID of 0 reads the entire conversation without its drafts. Passing the
// last id already held gives just what was stored since.
std::optional<QList<CLMessage>> ZRLiveChatFMDBManager::fetchAfter(const QString& login, const QString& other,
                                                                  qint64 afterID) {
    const QString table = tableName(login, other);
    if (table.isEmpty() || !makeReady() || !isTableExist(table))
        return std::nullopt;
    chat_store::Query query =
        db_.prepare(QStringLiteral("select * from %1 where id > ?1 and %2 order by id").arg(table, kMessages));
    query.bind(afterID);
    QList<CLMessage> rows;
    while (query.next())
        rows.append(assignFromResultSet(query));
    return rows;
}

std::optional<QList<ZRLiveChatListEntry>> ZRLiveChatFMDBManager::fetchLiveChatFMDBOtherUserID(const QString& login) {
    if (!isMemberId(login) || !makeReady())
        return std::nullopt;
    QList<ZRLiveChatListEntry> entries;
    // Without the list table no pair has been listed yet, which is an empty list and not a
    // failure. Nothing is returned only for a bad id or a store that could not be made ready.
    if (!isTableExist(kListTable))
        return entries;
    chat_store::Query query =
        db_.prepare("select id, fromid, toid from ZRLiveChatUserList where fromid=?1 order by id");
    query.bind(login);
    while (query.next())
        entries.append({query.integer(0), query.text(1), query.text(2)});
    return entries;
}

// Only the login is checked for its form. The partner's id is bound as a value and never becomes
// part of a table name, so a malformed one merely has to match a listed text. The newest entry
// wins if a pair is listed more than once.
std::optional<ZRLiveChatListEntry> ZRLiveChatFMDBManager::isExitChatHistoryID(const QString& login,
                                                                              const QString& other) {
    if (!isMemberId(login) || !makeReady() || !isTableExist(kListTable))
        return std::nullopt;
    chat_store::Query query =
        db_.prepare("select id, fromid, toid from ZRLiveChatUserList where fromid=?1 and toid=?2 order by id desc");
    query.bind(login, other);
    if (!query.next())
        return std::nullopt;
    return ZRLiveChatListEntry{query.integer(0), query.text(1), query.text(2)};
}

void ZRLiveChatFMDBManager::updateIndexData(const QString& login, const QString& other, qint64 messageID) {
    const QString table = tableName(login, other);
    if (!table.isEmpty() && makeReady())
        db_.prepare(QStringLiteral("update %1 set readState=1 where id=?1").arg(table)).bind(messageID).run();
}

// The condition limits the writing to rows that are still unread, which the index on readState
// finds without going through the whole conversation.
void ZRLiveChatFMDBManager::updateAllStatusIndexData(const QString& login, const QString& other) {
    const QString table = tableName(login, other);
    if (!table.isEmpty() && makeReady())
        db_.prepare(QStringLiteral("update %1 set readState=1 where readState=0").arg(table)).run();
}

// Moving the state away from Normal also takes the message out of what unansweredSent returns, so
// it is no longer among those to be sent again.
bool ZRLiveChatFMDBManager::updateMessageSendStatus(const QString& login, const QString& other, qint64 messageID,
                                                    quint64 sendStatus) {
    const QString table = tableName(login, other);
    return !table.isEmpty() && makeReady() &&
           db_.prepare(QStringLiteral("update %1 set sendState=?1 where id=?2").arg(table))
               .bind(sendStatus, messageID)
               .run();
}

// The update has no condition on purpose of the data layout: isfocus is stored with each message,
// so a change has to reach all rows of the conversation.
bool ZRLiveChatFMDBManager::updateFocusStatusIndexData(const QString& login, const QString& other, qint64 toFocus) {
    const QString table = tableName(login, other);
    return !table.isEmpty() && makeReady() &&
           db_.prepare(QStringLiteral("update %1 set isfocus=?1").arg(table)).bind(toFocus).run();
}

bool ZRLiveChatFMDBManager::deleteLoginUserID(const QString& login, const QString& other, qint64 messageID) {
    const QString table = tableName(login, other);
    return !table.isEmpty() && makeReady() &&
           db_.prepare(QStringLiteral("delete from %1 where id=?1").arg(table)).bind(messageID).run();
}

// Empties the table but leaves it in place, and leaves the pair in ZRLiveChatUserList, so the
// conversation is still listed afterwards. Ids go on from where they were: after rows 1 to 5 are
// deleted the next one is 6.
void ZRLiveChatFMDBManager::deleteAllData(const QString& login, const QString& other) {
    const QString table = tableName(login, other);
    if (!table.isEmpty() && makeReady())
        db_.prepare(QStringLiteral("delete from %1").arg(table)).run();
}

void ZRLiveChatFMDBManager::deleteLiveChatFMDBOtherUserID(const QString& login, const QString& other) {
    const QString table = tableName(login, other);
    if (table.isEmpty() || !makeReady())
        return;
    // Removes the list entry and the rows together. The table itself stays, which keeps tables_
    // and the prepared count in unreadCounts_ valid. A pair without a table passes as already
    // emptied.
    db_.transaction([&] {
        return db_.prepare("delete from ZRLiveChatUserList where fromid=?1 and toid=?2").bind(login, other).run() &&
               (!isTableExist(table) || db_.prepare(QStringLiteral("delete from %1").arg(table)).run());
    });
}

qint64 ZRLiveChatFMDBManager::unreadCountOfLoginUserID(const QString& login, const QString& other) {
    const QString table = tableName(login, other);
    if (table.isEmpty() || !makeReady() || !isTableExist(table))
        return 0;
    // The statement is prepared on the first request for a table and kept. It can be prepared only
    // once the table exists, which is why isTableExist is asked before.
    auto found = unreadCounts_.find(table);
    if (found == unreadCounts_.end()) {
        // Only what the partner sent can be unread: one's own messages and the time rows never are.
        chat_store::Query query = db_.prepare(
            QStringLiteral("select count(*) as cellCount from %1 where readState=0 and ownerTyper=?1 and id > 1 and %2")
                .arg(table, kMessages));
        query.bind(quint64(CLMessage::Received));
        found = unreadCounts_.emplace(table, std::move(query)).first;
    }
    chat_store::Query& query = found->second;
    // A reset starts the kept statement from the beginning and leaves its bound value in place, so
    // Received is bound just once. The second reset, after the count is read, ends the read; a
    // statement left in the middle would hold SQLite's read lock on the file.
    query.reset();
    const qint64 count = query.next() ? query.integer(0) : 0;
    query.reset();
    return count;
}

// The condition is the exact opposite of kMessages. Because IS NOT treats null as an ordinary
// value, a row with a null draftSring counts as a draft here and is left out of the messages
// there. Of several drafts the newest is returned.
std::optional<CLMessage> ZRLiveChatFMDBManager::queryDraft(const QString& login, const QString& other) {
    const QString table = tableName(login, other);
    if (table.isEmpty() || !makeReady() || !isTableExist(table))
        return std::nullopt;
    chat_store::Query query = db_.prepare(
        QStringLiteral("select * from %1 where draftSring is not '(null)' order by id desc limit 0,1").arg(table));
    if (!query.next())
        return std::nullopt;
    return assignFromResultSet(query);
}

bool ZRLiveChatFMDBManager::hasServerMessage(const QString& login, const QString& other, const QString& serverId) {
    const QString table = tableName(login, other);
    if (table.isEmpty() || serverId.isEmpty() || !makeReady() || !isTableExist(table))
        return false;
    // One matching row is enough, so the query selects a constant and reads no message. The index
    // on customIdentifier serves this search.
    chat_store::Query query = db_.prepare(QStringLiteral("select 1 from %1 where customIdentifier=?1").arg(table));
    query.bind(serverId);
    return query.next();
}

bool ZRLiveChatFMDBManager::hasSenderReference(const QString& login, const QString& other, const QString& ackId) {
    const QString table = tableName(login, other);
    // An absent reference is stored as the absent text: it keys no message.
    if (table.isEmpty() || ackId.isEmpty() || ackId == chat_store::kAbsent || !makeReady() || !isTableExist(table))
        return false;
    // Sent messages store their ackId in the same column, so the sender's side is checked as well:
    // one's own message with an equal reference is not a delivery.
    chat_store::Query query =
        db_.prepare(QStringLiteral("select 1 from %1 where ackId=?1 and ownerTyper=?2").arg(table));
    query.bind(ackId, qint64(CLMessage::Received));
    return query.next();
}

// Once stored, the id makes hasServerMessage recognise the message and takes it out of
// unansweredSent. An empty id does not, since unansweredSent counts an empty text as no id.
bool ZRLiveChatFMDBManager::setServerId(const QString& login, const QString& other, qint64 messageID,
                                        const QString& serverId) {
    const QString table = tableName(login, other);
    return !table.isEmpty() && makeReady() &&
           db_.prepare(QStringLiteral("update %1 set customIdentifier=?1 where id=?2").arg(table))
               .bind(serverId, messageID)
               .run();
}

// The query must stand on a row, that is, next() has just returned true. Columns are looked up by
// name, so the result of "select *" is read correctly whatever the order of the table's columns,
// but each name used here has to be in the result.
CLMessage ZRLiveChatFMDBManager::assignFromResultSet(chat_store::Query& row) {
    // Texts go through readBack, the counterpart of the stored used on insert, so that the absent
    // text does not appear as the content of a message.
    const auto text = [&](const char* name) { return readBack(row.text(row.column(name))); };
    const auto integer = [&](const char* name) { return row.integer(row.column(name)); };
    const auto real = [&](const char* name) { return row.real(row.column(name)); };
    CLMessage message;
    message.msgID = integer("id");
    message.from.userID = text("userID");
    message.from.nikename = text("nickname");
    message.from.avatarURL = text("avatarURL");
    message.from.vType = integer("vType");
    message.from.level = integer("level");
    message.toIsfocus = static_cast<qint64>(real("isfocus"));
    message.msgIdentifier = text("msgIdentifier");
    message.toAvatar = text("toAvatar");
    message.toNickname = text("toNickname");
    message.toYtypevt = text("toYtypevt");
    message.toLevel = text("toLevel");
    // Whole seconds: the fraction of a second that was stored is dropped.
    message.setStoredDate(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(real("date"))));
    message.dateString = text("dateString");
    message.setMessageType(integer("messageType"));
    message.ownerTyper = quint64(integer("ownerTyper"));
    message.readState = quint64(integer("readState"));
    message.sendState = quint64(integer("sendState"));
    message.setMessageSize(QSizeF(real("messageSizeW"), real("messageSizeH")));
    message.setCellHeight(real("cellHeight"));
    message.cellIndentify = text("cellIndentify");
    message.setText(text("msgtext"));
    message.imagePath = text("imagePath");
    message.imageURL = text("imageURL");
    message.webImageSize = QSizeF(real("webImageSizeW"), real("webImageSizeH"));
    message.coordinate = QPointF(real("coordinateL"), real("coordinateH"));
    message.address = text("address");
    message.voiceSeconds = quint64(integer("voiceSeconds"));
    message.voiceUrl = text("voiceUrl");
    message.voicePath = text("voicePath");
    message.sysText = text("sysText");
    message.customIdentifier = text("customIdentifier");
    message.otherStr = text("otherStr");
    message.giftID = text("giftID");
    message.giftName = text("giftName");
    message.giftUrl = text("giftUrl");
    message.giftNum = text("giftNum");
    message.isChatGiftAtLive = text("isChatGiftAtLive");
    message.draftSring = text("draftSring");
    message.ackId = text("ackId");
    return message;
}
