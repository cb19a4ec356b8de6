#pragma once

#include "platform/Service.h"

#include <QList>
#include <QString>
#include <QStringList>

/// The folders of one profile, and the photo library it shares with the desktop. The profile's folders exist once
/// this object does; no path ends in a slash.
class QNTFilePath : public Service<QNTFilePath> {
public:
    /// One album of the photo library: a name and its pictures, newest first.
    struct PhotoAlbum {
        QString name;
        QStringList paths;
    };
    static constexpr auto kCameraRoll = "相机胶卷";
    static constexpr auto kOwnAlbum = "澄屿台";

    /// `picturesRoot` is the photo library: on a desktop the user's pictures folder.
    QNTFilePath(QString dataRoot, QString cacheRoot, QString picturesRoot);

    QString dataRoot() const { return dataRoot_; }
    QString documentsPath() const { return dataRoot_ + "/Documents"; }
    QString videoPath() const { return documentsPath() + "/video"; }
    QString cachesPath() const { return cacheRoot_ + "/Caches"; }
    QString tmpPath() const { return cacheRoot_ + "/tmp"; }
    /// The photo library, which the application reads but does not write into.
    QString photoLibraryPath() const { return picturesRoot_; }
    /// Where the application saves photos into the library: a folder of its own there, made by whoever writes first.
    QString photoPath() const { return picturesRoot_ + '/' + kOwnAlbum; }

    /// The library's albums: first the camera roll (the pictures at the library's top and those the application
    /// saved), then every folder one level down that holds pictures, by name.
    QList<PhotoAlbum> photoAlbums() const;

private:
    const QString dataRoot_;
    const QString cacheRoot_;
    const QString picturesRoot_;
};
