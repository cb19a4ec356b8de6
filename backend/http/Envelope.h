#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace backend {

/// The `result` codes of the reply envelope; docs/protocol.md lists what each means.
enum class Result : int {
    Ok = 1,
    NotFound = 404,
    Empty = 500,
    NothingMore = 501,
    Internal = 900,
    NewAccount = 4000,
    BadField = 4001,
    WrongPassword = 4002,
    Session = 4003,
    WrongCode = 4004,
    Taken = 4005,
    EmptyList = 4006,
    NoSuchMember = 4007,
    NotEnoughCoins = 4008,
    AlreadyDone = 4009,
    Seal = 4010,
    OutsideToken = 4011,
};

/// A handler's refusal: it becomes a reply with that code and text, and changes nothing.
struct Refusal {
    Result code;
    QString msg;
};

/// The envelope {"result": 1, "msg": "", "data": ...}.
QJsonObject success(const QJsonValue& data = QJsonObject{}, const QString& msg = {});
/// A paged list: {"list": [...], "page": page, "count": rows on this page, "total": rows in all}, with `more`
/// merged in beside them.
QJsonObject pagedList(const QJsonArray& rows, qint64 page, qint64 total, const QJsonObject& more = {});
QJsonObject failure(Result code, const QString& msg);

} // namespace backend
