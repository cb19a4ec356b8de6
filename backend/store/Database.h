#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

/// A store operation that failed; its text is SQLite's.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// One prepared statement. Values are always bound, never spliced into the text.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* statement);

    /// Binds the values to ?1, ?2... in order. A null QVariant binds NULL.
    template <typename... Values>
    Statement& bind(const Values&... values) {
        int index = 0;
        (bindOne(++index, QVariant(values)), ...);
        return *this;
    }

    /// Binds one value to ?index.
    Statement& bindAt(int index, const QVariant& value) {
        bindOne(index, value);
        return *this;
    }

    /// Steps once; true while a row is there to read.
    bool next();
    /// Steps to the end, for statements that return no rows.
    void run();

    bool isNull(int column) const;
    QString text(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QByteArray blob(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    void bindOne(int index, const QVariant& value);
    void check(int code) const;

    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

/// A connection to one SQLite file, used from one thread.
class Database {
public:
    /// Opens or creates the file, with write-ahead logging and foreign keys on.
    explicit Database(const QString& path);

    void exec(const char* sql);
    Statement prepare(const char* sql);
    /// The first column of the first row as a number; 0 when there is no row.
    template <typename... Values>
    qint64 number(const char* sql, const Values&... values) {
        Statement statement = prepare(sql);
        statement.bind(values...);
        return statement.next() ? statement.integer(0) : 0;
    }
    qint64 lastInsertId() const;
    int changes() const;

    /// Runs the work inside one write transaction taken at once (so two connections never both read a balance and
    /// then both write it); an exception rolls it back and goes on up.
    template <typename Work>
    auto transaction(Work&& work) {
        exec("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                exec("COMMIT");
            } else {
                auto result = work();
                exec("COMMIT");
                return result;
            }
        } catch (...) {
            exec("ROLLBACK");
            throw;
        }
    }

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

} // namespace backend
