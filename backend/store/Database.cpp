/*
 * Wraps SQLite so that failures surface as StoreError. A Database opens and configures the
 * connection, and prepare() hands out a Statement that owns its compiled SQL but only borrows the
 * connection, from which it reads error texts. Values are bound first, next() then moves to a row,
 * and the column readers apply to that row until the next step.
 */
#include "backend/store/Database.h"

#include <sqlite3.h>

#include <chrono>

namespace backend {

namespace {
// How long SQLite keeps retrying a locked database before the call fails as busy; it is passed on
// as 10000 ms.
constexpr std::chrono::milliseconds kBusyWait = std::chrono::seconds(10);
}

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

void Database::Closer::operator()(sqlite3* db) const {
    // The v2 close puts off the real closing until the last unfinalized statement is gone.
    sqlite3_close_v2(db);
}

Statement::Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}

// Fits calls whose only success code is SQLITE_OK, such as binding. Stepping succeeds with other
// codes, so next() sorts those out itself.
void Statement::check(int code) const {
    if (code != SQLITE_OK)
        throw StoreError(sqlite3_errmsg(db_));
}

void Statement::bindOne(int index, const QVariant& value) {
    sqlite3_stmt* s = statement_.get();
    // Under Qt 6 a variant holding a null QString is not itself null, so it passes this test and
    // is bound as empty text.
    if (value.isNull()) {
        check(sqlite3_bind_null(s, index));
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        check(sqlite3_bind_int64(s, index, value.toLongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        check(sqlite3_bind_double(s, index, value.toDouble()));
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which it must, since the
        // local array dies at the end of this block. The explicit size keeps embedded zero bytes.
        check(sqlite3_bind_blob64(s, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                  SQLITE_TRANSIENT));
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        check(sqlite3_bind_text64(s, index, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                  SQLITE_TRANSIENT, SQLITE_UTF8));
    }
    }
}

bool Statement::next() {
    const int code = sqlite3_step(statement_.get());
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    throw StoreError(sqlite3_errmsg(db_));
}

void Statement::run() {
    while (next()) {
    }
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
}

QString Statement::text(int column) const {
    // The text is fetched before its size, because fetching may convert the value and the size has
    // to be that of the UTF-8 form. A NULL column gives a null QString.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(statement_.get(), column));
}

// NULL reads as 0 here, so isNull() is what tells the two apart.
qint64 Statement::integer(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(statement_.get(), column);
}

QByteArray Statement::blob(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_.get(), column));
    return QByteArray(bytes, sqlite3_column_bytes(statement_.get(), column));
}

Database::Database(const QString& path) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Ownership is taken before the code is checked: SQLite usually returns a handle even when
    // opening fails, and it must still be closed.
    db_.reset(db);
    if (code != SQLITE_OK)
        throw StoreError(db ? sqlite3_errmsg(db) : "cannot open the store");
    sqlite3_busy_timeout(db, static_cast<int>(kBusyWait.count()));
    exec("PRAGMA journal_mode = WAL");
    exec("PRAGMA synchronous = NORMAL");
    exec("PRAGMA foreign_keys = ON");
}

void Database::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied first, because the next line frees SQLite's buffer.
        const std::string text = error ? error : sqlite3_errmsg(db_.get());
        sqlite3_free(error);
        throw StoreError(text);
    }
}

Statement Database::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &statement, nullptr) != SQLITE_OK)
        throw StoreError(sqlite3_errmsg(db_.get()));
    return Statement(db_.get(), statement);
}

qint64 Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_.get());
}

int Database::changes() const {
    return sqlite3_changes(db_.get());
}

} // namespace backend
