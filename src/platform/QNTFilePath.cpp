/*
 * Stores a profile's three roots and at once creates its video, cache and temporary folders,
 * parents included.
 */
#include "platform/QNTFilePath.h"

#include <QDir>

QNTFilePath::QNTFilePath(QString dataRoot, QString cacheRoot, QString picturesRoot)
    : dataRoot_(std::move(dataRoot)), cacheRoot_(std::move(cacheRoot)), picturesRoot_(std::move(picturesRoot)) {
    for (const QString& path : {videoPath(), cachesPath(), tmpPath()})
        QDir().mkpath(path);
}
