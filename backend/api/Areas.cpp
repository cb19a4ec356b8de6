/*
 * Cuts addresses of this server's own files down to port-free paths for storage and puts the
 * current base back for replies. picture() builds on stored() and refuses whatever it could not
 * cut down, while url() undoes the cut.
 */
#include "backend/api/Areas.h"

#include "backend/http/Envelope.h"

#include <QRegularExpression>

namespace backend {

QString Areas::stored(const QString& url) {
    // The names the file servers serve: in at most three folders, with no "." but before the extension.
    static const QRegularExpression own(
        QStringLiteral("^http://127\\.0\\.0\\.1:[0-9]{1,5}(/files/(?:[A-Za-z0-9_-]{1,64}/"
                       "){0,3}[A-Za-z0-9_-]{1,64}\\.[a-z0-9]{1,4})$"));
    const QRegularExpressionMatch match = own.match(url);
    return match.hasMatch() ? match.captured(1) : url;
}

QString Areas::picture(const QString& url) {
    static const QRegularExpression file(
        QStringLiteral("^/files/(?:[A-Za-z0-9_-]{1,64}/){0,3}[A-Za-z0-9_-]{1,64}\\.[a-z0-9]{1,4}$"));
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString own = stored(trimmed);
    // stored() returns a foreign address unchanged, so it fails here; one already in stored form,
    // such as /files/a/b.png, passes.
    if (!file.match(own).hasMatch())
        throw Refusal{Result::BadField, QStringLiteral("图片地址不正确")};
    return own;
}

QString Areas::url(const QString& stored) const {
    return stored.startsWith("/files/") ? apiBase + stored : stored;
}

} // namespace backend
