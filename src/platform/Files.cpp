#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLoggingCategory>
#include <QSaveFile>

namespace {
Q_LOGGING_CATEGORY(lcFiles, "chengyutai.files")
}

std::optional<QByteArray> files::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool files::write(const QString& path, const QByteArray& content, Access access) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         (access == Access::Default || file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) &&
                         file.write(content) == content.size() && file.commit();
    if (!written)
        qCWarning(lcFiles) << "Cannot write" << path << file.errorString();
    return written;
}

bool files::copyReplacing(const QString& from, const QString& to, QString* error) {
    const auto fail = [&](const QString& why) {
        qCWarning(lcFiles) << "Cannot copy" << from << "to" << to << why;
        if (error)
            *error = why;
        return false;
    };
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return fail(QStringLiteral("the same file"));
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return fail(source.errorString());
    QDir().mkpath(QFileInfo(to).absolutePath());
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return fail(target.errorString());
    constexpr qint64 kPiece = 1 << 20;
    while (!source.atEnd()) {
        const QByteArray piece = source.read(kPiece);
        if (piece.isEmpty() && source.error() != QFile::NoError)
            return fail(source.errorString());
        if (target.write(piece) != piece.size())
            return fail(target.errorString());
    }
    if (!target.commit())
        return fail(target.errorString());
    return true;
}

QString files::digestName(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex();
}
