/*
 * Splits multipart bodies into fields and uploads, and reads a call's fields as text, numbers and
 * page bounds. The readers rest on text(), for which a missing field looks like an empty one. What
 * a reader cannot accept it throws as a Refusal, which ApiServer::call() turns into the reply.
 */
#include "backend/http/Call.h"

#include <algorithm>

namespace backend {

namespace {

/// The value of `key="..."` (or `key=...`) inside a Content-Disposition line.
QByteArray dispositionValue(const QByteArray& line, const QByteArray& key) {
    // The leading "; " in the search keeps the key "name" from matching inside `filename="a.png"`.
    const QByteArray quoted = key + "=\"";
    qsizetype at = line.indexOf("; " + quoted);
    if (at >= 0) {
        at += 2 + quoted.size();
        const qsizetype end = line.indexOf('"', at);
        return end < 0 ? QByteArray{} : line.mid(at, end - at);
    }
    at = line.indexOf("; " + key + "=");
    if (at < 0)
        return {};
    at += 3 + key.size();
    const qsizetype end = line.indexOf(';', at);
    return line.mid(at, end < 0 ? -1 : end - at).trimmed();
}

} // namespace

// When this returns false, fields and uploads may already hold the parts read before the fault.
bool parseMultipart(const QByteArray& body, const QByteArray& boundary, Fields& fields, QList<Upload>& uploads) {
    if (boundary.isEmpty())
        return false;
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    if (at < 0)
        return false;
    // Each round starts with the position on a delimiter; "--" right after it marks the last one.
    while (true) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--")
            return true;
        if (body.mid(at, 2) != "\r\n")
            return false;
        at += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        if (headersEnd < 0)
            return false;
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersEnd);
        if (next < 0)
            return false;
        QByteArray name, fileName, contentType;
        bool isFile = false;
        for (const QByteArray& line : body.mid(at, headersEnd - at).split('\n')) {
            const QByteArray header = line.trimmed();
            if (header.toLower().startsWith("content-disposition:")) {
                name = dispositionValue(header, "name");
                // The mere presence of a filename makes the part an upload, so `filename=""` still
                // counts as a file.
                isFile = header.contains("filename=");
                fileName = dispositionValue(header, "filename");
            } else if (header.toLower().startsWith("content-type:")) {
                contentType = header.mid(13).trimmed();
            }
        }
        // The 4 skips the blank line after the headers, and the line break before the next
        // delimiter is left out. An empty file has next at headersEnd + 4, so its length is 0.
        const QByteArray content = body.mid(headersEnd + 4, next - headersEnd - 4);
        // Of repeated fields the last wins, while repeated uploads are all kept and upload() finds
        // the first.
        if (isFile)
            uploads.append({QString::fromUtf8(name), QString::fromUtf8(fileName), contentType, content});
        else
            fields[QString::fromUtf8(name)] = QString::fromUtf8(content);
        at = next + 2;
    }
}

QString Call::text(const QString& name) const {
    const auto it = fields.find(name);
    return it == fields.end() ? QString{} : it->second;
}

QString Call::required(const QString& name) const {
    QString value = text(name).trimmed();
    if (value.isEmpty())
        throw Refusal{Result::BadField, QStringLiteral("缺少参数%1").arg(name)};
    return value;
}

qint64 Call::integer(const QString& name, qint64 fallback) const {
    const QString value = text(name).trimmed();
    if (value.isEmpty())
        return fallback;
    bool ok = false;
    // Tried before the double so that large whole numbers keep every digit.
    const qint64 number = value.toLongLong(&ok);
    if (ok)
        return number;
    // Numbers written with fractions ("%f") count by their whole part.
    const double real = value.toDouble(&ok);
    // "12.9" gives 12 and "-3.7" gives -3. The bound lies under the 64-bit limit of about 9.22e18,
    // past which the cast would be undefined.
    if (!ok || real > 9e18 || real < -9e18)
        throw Refusal{Result::BadField, QStringLiteral("参数%1不是数字").arg(name)};
    return static_cast<qint64>(real);
}

qint64 Call::page() const {
    // Bounded so that page times page size never overflows.
    constexpr qint64 kLastPage = 1000000;
    return std::clamp<qint64>(integer("page", 1), 1, kLastPage);
}

qint64 Call::pageSize(const QString& name, qint64 fallback) const {
    constexpr qint64 kLargestPage = 100;
    // The fallback is clamped too, so a fallback of 200 gives 100.
    return std::clamp<qint64>(integer(name, fallback), 1, kLargestPage);
}

// The reference points into this call's uploads and lives no longer than they do.
const Upload& Call::upload(const QString& field) const {
    for (const Upload& upload : uploads)
        if (upload.field == field)
            return upload;
    throw Refusal{Result::BadField, QStringLiteral("缺少文件%1").arg(field)};
}

qint64 Call::memberId() const {
    if (!member)
        throw Refusal{Result::Session, QStringLiteral("登录已失效，请重新登录")};
    return *member;
}

} // namespace backend
