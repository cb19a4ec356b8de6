/*
 * Builds reply JSON: success() and failure() make whole envelopes, pagedList() only the data to
 * hand to success().
 */
#include "backend/http/Envelope.h"

namespace backend {

QJsonObject success(const QJsonValue& data, const QString& msg) {
    return {{"result", 1}, {"msg", msg}, {"data", data}};
}

QJsonObject failure(Result code, const QString& msg) {
    return {{"result", static_cast<int>(code)}, {"msg", msg}, {"data", QJsonObject{}}};
}

QJsonObject pagedList(const QJsonArray& rows, qint64 page, qint64 total, const QJsonObject& more) {
    // Copied first, so the paging names replace equal names in it.
    QJsonObject data = more;
    data.insert("list", rows);
    data.insert("page", page);
    data.insert("count", rows.size());
    data.insert("total", total);
    return data;
}

} // namespace backend
