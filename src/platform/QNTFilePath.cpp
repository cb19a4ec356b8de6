#include "platform/QNTFilePath.h"

#include <QDir>

QNTFilePath::QNTFilePath(QString dataRoot, QString cacheRoot)
    : dataRoot_(std::move(dataRoot)), cacheRoot_(std::move(cacheRoot)) {
    for (const QString& path : {photoPath(), videoPath(), cachesPath(), tmpPath()})
        QDir().mkpath(path);
}
