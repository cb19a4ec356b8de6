#include "platform/QNTFilePath.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>

namespace {

const QStringList kPictures{"*.jpg", "*.jpeg", "*.png"};

QFileInfoList picturesIn(const QString& folder) {
    return QDir(folder).entryInfoList(kPictures, QDir::Files, QDir::Time);
}

QStringList pathsOf(QFileInfoList files) {
    std::stable_sort(files.begin(), files.end(),
                     [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    QStringList paths;
    for (const QFileInfo& file : files)
        paths << file.absoluteFilePath();
    return paths;
}

} // namespace

QNTFilePath::QNTFilePath(QString dataRoot, QString cacheRoot, QString picturesRoot)
    : dataRoot_(std::move(dataRoot)), cacheRoot_(std::move(cacheRoot)), picturesRoot_(std::move(picturesRoot)) {
    for (const QString& path : {videoPath(), cachesPath(), tmpPath()})
        QDir().mkpath(path);
}

QList<QNTFilePath::PhotoAlbum> QNTFilePath::photoAlbums() const {
    QList<PhotoAlbum> albums{{kCameraRoll, pathsOf(picturesIn(picturesRoot_) + picturesIn(photoPath()))}};
    const QDir library(picturesRoot_);
    for (const QFileInfo& folder : library.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QStringList paths = pathsOf(picturesIn(folder.absoluteFilePath()));
        if (!paths.isEmpty())
            albums.push_back({folder.fileName(), std::move(paths)});
    }
    return albums;
}
