#include "backend/api/Areas.h"

#include <QRegularExpression>

namespace backend {

QString Areas::stored(const QString& url) {
    static const QRegularExpression own(QStringLiteral("^http://127\\.0\\.0\\.1:[0-9]{1,5}(/files/[^?#]+)$"));
    const QRegularExpressionMatch match = own.match(url);
    return match.hasMatch() ? match.captured(1) : url;
}

QString Areas::url(const QString& stored) const {
    return stored.startsWith("/files/") ? apiBase + stored : stored;
}

} // namespace backend
