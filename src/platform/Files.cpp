/*
 * Replaces files whole: content goes to a second file first, and a rename puts it in place only
 * when the steps before it have succeeded. write() and writeImage() leave this to QSaveFile, while
 * AsideFile hands out a path for others to write to and does the rename itself in commit().
 */
#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    // The order matters: permissions are narrowed before any content is written, and a short write
    // stops the chain before commit(), so the old file stays.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         (access == Access::Default || file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) &&
                         file.write(content) == content.size() && file.commit();
    if (!written)
        qCWarning(lcFiles) << "Cannot write" << path << file.errorString();
    return written;
}

bool files::writeImage(const QString& path, const QImage& image, const char* format, int quality) {
    if (image.isNull())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && image.save(&file, format, quality) && file.commit();
    if (!written)
        qCWarning(lcFiles) << "Cannot write the picture" << path << file.errorString();
    return written;
}

files::AsideFile::AsideFile(QString target) : target_(std::move(target)) {
    const QFileInfo info(target_);
    QDir().mkpath(info.absolutePath());
    // The suffix stays, so that writers that choose their format by it still do.
    const QString stem = "." + info.completeBaseName() + "." + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // "/a/clip.mp4" becomes "/a/.clip." with twelve hex digits and ".mp4". Sharing the folder
    // keeps both names on one file system, as rename(2) requires.
    aside_ = info.absolutePath() + "/" + stem + (info.suffix().isEmpty() ? QString() : "." + info.suffix());
}

files::AsideFile::~AsideFile() {
    if (!committed_)
        QFile::remove(aside_);
}

bool files::AsideFile::commit() {
    if (committed_ || !QFileInfo::exists(aside_))
        return false;
    // rename(2) replaces the target in one step; QFile::rename would refuse an existing one.
    if (std::rename(QFile::encodeName(aside_).constData(), QFile::encodeName(target_).constData()) != 0) {
        qCWarning(lcFiles) << "Cannot put" << target_ << "in place:" << std::strerror(errno);
        return false;
    }
    // From here the destructor leaves the aside path alone and a second commit() returns false.
    committed_ = true;
    return true;
}

QString files::digestName(const QString& text) {
    // Always 64 characters from 0-9 and a-f, so slashes or great length in the text cannot spoil
    // the name.
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex();
}
