#pragma once

#include "api/wire/Wire.h"
#include "backend/http/Envelope.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace backend {

using Fields = wire::Fields;

/// A file part of a multipart upload.
struct Upload {
    QString field;
    QString fileName;
    QByteArray contentType;
    QByteArray bytes;
};

/// The parts of a multipart/form-data body; false when it does not parse.
bool parseMultipart(const QByteArray& body, const QByteArray& boundary, Fields& fields, QList<Upload>& uploads);

/// One API call as a handler sees it: its fields (opened from their seal where the route has one), its files and
/// the member its session names, if that session is valid.
struct Call {
    QString path;
    Fields fields;
    QList<Upload> uploads;
    QString deviceId;
    std::optional<qint64> member;
    /// The address the call came to, for the addresses of files in replies: "http://127.0.0.1:PORT".
    QString base;
    /// The address the call came from, for limits per peer.
    QString peer;

    bool has(const QString& name) const { return fields.contains(name); }
    QString text(const QString& name) const;
    /// The field, or a refusal (4001) when it is missing or empty.
    QString required(const QString& name) const;
    /// The field read as a whole number; the fallback when it is missing, a refusal when it is not a number.
    qint64 integer(const QString& name, qint64 fallback) const;
    /// The page asked for: 1 when missing, never below 1 nor above a million.
    qint64 page() const;
    /// The page size the field asks for: the fallback when missing, never below 1 nor above 100.
    qint64 pageSize(const QString& name, qint64 fallback) const;
    /// The signed-in member, or a refusal (4003).
    qint64 memberId() const;
    /// The member the field names, or else the signed-in one.
    qint64 memberNamed(const QString& field) const { return has(field) ? integer(field, 0) : memberId(); }
    /// The upload in the named part, or a refusal (4001).
    const Upload& upload(const QString& field) const;
};

} // namespace backend
