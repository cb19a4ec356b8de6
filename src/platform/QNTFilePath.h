#pragma once

#include "platform/Service.h"

#include <QList>
#include <QString>
#include <QStringList>

/// The folders of one profile, and the photo library it shares with the desktop. The profile's folders exist once
/// this object does; no path ends in a slash.
class QNTFilePath : public Service<QNTFilePath> {
public:
    static constexpr auto kOwnAlbum = "澄屿台";

    /// `picturesRoot` is the photo library: on a desktop the user's pictures folder.
    QNTFilePath(QString dataRoot, QString cacheRoot, QString picturesRoot);

    QString dataRoot() const { return dataRoot_; }
    QString documentsPath() const { return dataRoot_ + "/Documents"; }
    QString videoPath() const { return documentsPath() + "/video"; }
    QString cachesPath() const { return cacheRoot_ + "/Caches"; }
    QString tmpPath() const { return cacheRoot_ + "/tmp"; }
    /// The photo library's folder (`PhotoLibrary` reads and writes it).
    QString photoLibraryPath() const { return picturesRoot_; }
    /// Where the application saves photos into the library: a folder of its own there, made by whoever writes first.
    QString photoPath() const { return picturesRoot_ + '/' + kOwnAlbum; }

private:
    const QString dataRoot_;
    const QString cacheRoot_;
    const QString picturesRoot_;
};
