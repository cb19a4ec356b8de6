/*
 * Wraps a SQLite connection and its prepared statements so that handles are released by their
 * owners and errors become return values. SqliteFile opens the database, runs plain SQL and
 * prepares a Query; the Query is bound, stepped with next or run, and read by column. A failure is
 * logged or latched in failed_, and a Query without a statement simply yields no rows.
 */
#include "messages/store/SqliteFile.h"

#include "platform/QNTFilePath.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcChatStore, "chengyutai.messages.store")

namespace chat_store {

void Query::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

void SqliteFile::Closer::operator()(sqlite3* db) const {
    // The v2 form lets a Query outlive its SqliteFile: SQLite frees the connection once the last
    // statement is finalized.
    sqlite3_close_v2(db);
}

Query::Query(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}

// A failed bind is remembered, so calls can be chained and the error shows when next or run
// returns false. Rebinding a statement that has been stepped needs reset first, or SQLite refuses
// it.
Query& Query::bindAt(int index, qint64 value) {
    if (statement_ && sqlite3_bind_int64(statement_.get(), index, value) != SQLITE_OK)
        failed_ = true;
    return *this;
}

Query& Query::bindAt(int index, double value) {
    if (statement_ && sqlite3_bind_double(statement_.get(), index, value) != SQLITE_OK)
        failed_ = true;
    return *this;
}

Query& Query::bindAt(int index, const QString& value) {
    if (!statement_)
        return *this;
    int code = SQLITE_OK;
    // A null QString is stored as SQL NULL, an empty one as an empty text.
    if (value.isNull()) {
        code = sqlite3_bind_null(statement_.get(), index);
    } else {
        const QByteArray text = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because `text` is gone before the
        // statement is stepped.
        code = sqlite3_bind_text64(statement_.get(), index, text.constData(), sqlite3_uint64(text.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (code != SQLITE_OK)
        failed_ = true;
    return *this;
}

bool Query::next() {
    if (!statement_ || failed_)
        return false;
    const int code = sqlite3_step(statement_.get());
    if (code == SQLITE_ROW)
        return true;
    // Reaching the end leaves failed_ unset, which is how run tells a finished statement from a
    // broken one.
    if (code != SQLITE_DONE) {
        failed_ = true;
        qCWarning(lcChatStore) << "a store statement failed:" << sqlite3_errmsg(db_);
    }
    return false;
}

bool Query::run() {
    while (next()) {
    }
    return statement_ && !failed_;
}

// Bound values survive a reset, so only those that change need binding again.
void Query::reset() {
    if (statement_)
        sqlite3_reset(statement_.get());
    failed_ = false;
}

int Query::column(const char* name) const {
    const int count = statement_ ? sqlite3_column_count(statement_.get()) : 0;
    for (int i = 0; i < count; ++i)
        if (qstrcmp(sqlite3_column_name(statement_.get(), i), name) == 0)
            return i;
    // The readers below take -1 as a null column and return an empty text or 0.
    return -1;
}

QString Query::text(int column) const {
    if (column < 0 || isNull(column))
        return {};
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    // The byte count is asked for after the text, so that it is the length of the UTF-8 form.
    return QString::fromUtf8(bytes, sqlite3_column_bytes(statement_.get(), column));
}

qint64 Query::integer(int column) const {
    return column < 0 ? 0 : sqlite3_column_int64(statement_.get(), column);
}

double Query::real(int column) const {
    return column < 0 ? 0 : sqlite3_column_double(statement_.get(), column);
}

bool Query::isNull(int column) const {
    return column < 0 || sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
}

bool SqliteFile::open(const QString& path) {
    // An open file stays as it is, whatever path is passed.
    if (db_)
        return true;
    // SQLite creates the file but not its folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3* db = nullptr;
    const int code =
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands out a handle even when opening fails, so it is owned before the code is
    // checked and gets closed either way.
    db_.reset(db);
    if (code != SQLITE_OK) {
        qCWarning(lcChatStore) << "a chat store cannot be opened:" << path << sqlite3_errstr(code);
        db_.reset();
        return false;
    }
    // Waits up to 5 seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 5000);
    // A write survives the application ending at any moment without waiting for the disk each time.
    exec("PRAGMA journal_mode = WAL");
    exec("PRAGMA synchronous = NORMAL");
    return true;
}

bool SqliteFile::exec(const QString& sql) {
    if (!db_)
        return false;
    char* message = nullptr;
    const int code = sqlite3_exec(db_.get(), sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        qCWarning(lcChatStore) << "a store statement failed:" << (message ? message : "");
        // The message is allocated by SQLite and must go back through its own free, after it is
        // logged.
        sqlite3_free(message);
        return false;
    }
    return true;
}

Query SqliteFile::prepare(const QString& sql) {
    if (!db_)
        return {};
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    // Only the first statement of `sql` is compiled; use exec for several.
    if (sqlite3_prepare_v2(db_.get(), text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        qCWarning(lcChatStore) << "a store statement does not compile:" << sqlite3_errmsg(db_.get());
        sqlite3_finalize(statement);
        return {};
    }
    return {db_.get(), statement};
}

qint64 SqliteFile::lastInsertId() const {
    return db_ ? sqlite3_last_insert_rowid(db_.get()) : 0;
}

int SqliteFile::changes() const {
    return db_ ? sqlite3_changes(db_.get()) : 0;
}

bool SqliteFile::hasObject(const QString& name) {
    // Indexes and triggers are not looked up, so createMissing would run their SQL at each call.
    Query query = prepare("select count(name) from sqlite_master where type in ('table', 'view') and name = ?1");
    query.bind(name);
    return query.next() && query.integer(0) == 1;
}

QString documentsFile(const char* fileName) {
    return QNTFilePath::sharedInstance().documentsPath() + "/" + fileName;
}

// Objects are created in the given order up to the first failure, and earlier ones remain. An
// existing table is matched by name alone, so a changed definition does not reach it.
bool SqliteFile::createMissing(std::span<const SchemaObject> objects) {
    for (const SchemaObject& object : objects)
        if (!hasObject(object.name) && !exec(object.sql))
            return false;
    return true;
}

} // namespace chat_store
