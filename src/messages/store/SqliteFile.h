#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <span>

struct sqlite3;
struct sqlite3_stmt;

namespace chat_store {

/// How the chat stores have always written an absent text, and read it back as absent.
inline const QString kAbsent = QStringLiteral("(null)");
inline QString stored(const QString& text) {
    return text.isNull() ? kAbsent : text;
}
inline QString readBack(const QString& text) {
    return text == kAbsent ? QString() : text;
}

/// The file of that name in the documents folder.
QString documentsFile(const char* fileName);

/// The store's one instance once its file is whole, or nothing when it has no owner or its file cannot be made so.
template <typename Store>
Store* readyInstance() {
    if (!Store::hasSharedInstance())
        return nullptr;
    Store& store = Store::sharedInstance();
    return store.makeReady() ? &store : nullptr;
}

/// A table or view of a store's schema.
struct SchemaObject {
    const char* name;
    const char* sql;
};

/// One statement of a chat store. Every value is bound, never written into the text; a failure is a result (the
/// stores report theirs by what they answer), never an exception.
class Query {
public:
    Query() = default;
    Query(sqlite3* db, sqlite3_stmt* statement);

    bool isValid() const { return statement_ != nullptr; }

    /// Binds to ?1, ?2... in order. An absent text binds NULL.
    template <typename... Values>
    Query& bind(const Values&... values) {
        int index = 0;
        (bindAt(++index, values), ...);
        return *this;
    }
    Query& bindAt(int index, qint64 value);
    Query& bindAt(int index, int value) { return bindAt(index, qint64(value)); }
    Query& bindAt(int index, quint64 value) { return bindAt(index, qint64(value)); }
    Query& bindAt(int index, double value);
    Query& bindAt(int index, const QString& value);
    Query& bindAt(int index, const char* value) { return bindAt(index, QString::fromUtf8(value)); }

    /// Steps once: true while a row is there.
    bool next();
    /// Steps to the end; true when the statement ran without error.
    bool run();
    /// Ready to run again, with its bindings kept until bound anew.
    void reset();

    /// Columns by name, for rows read with "select *".
    int column(const char* name) const;
    QString text(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    bool isNull(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    sqlite3* db_ = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
    bool failed_ = false;
};

/// One SQLite file, used from the main thread.
class SqliteFile {
public:
    /// Opens the file, making it and its folder when they are missing.
    bool open(const QString& path);
    void close() { db_.reset(); }
    bool isOpen() const { return db_ != nullptr; }

    /// Runs statements that return no rows; false at the first failure.
    bool exec(const QString& sql);
    /// An invalid query when the text does not compile; it then answers no rows and fails to run.
    Query prepare(const QString& sql);
    qint64 lastInsertId() const;
    int changes() const;
    /// Whether a table or view of that name exists.
    bool hasObject(const QString& name);
    /// Makes those of the objects that the file lacks, in order; false at the first failure.
    bool createMissing(std::span<const SchemaObject> objects);

    /// Runs the work in one transaction: committed when it answers true, else rolled back. Work inside a transaction
    /// already open is part of that one, and its failure fails the whole.
    template <typename Work>
    bool transaction(Work&& work) {
        if (depth_ > 0) {
            const bool done = work();
            failedInside_ = failedInside_ || !done;
            return done;
        }
        if (!exec("BEGIN IMMEDIATE"))
            return false;
        ++depth_;
        failedInside_ = false;
        const bool done = work() && !failedInside_;
        --depth_;
        if (done && exec("COMMIT"))
            return true;
        exec("ROLLBACK");
        return false;
    }

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
    int depth_ = 0;
    bool failedInside_ = false;
};

} // namespace chat_store
