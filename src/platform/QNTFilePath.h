#pragma once

#include "platform/Service.h"

#include <QString>

/// The folders of one profile. They exist once this object does; no path ends in a slash.
class QNTFilePath : public Service<QNTFilePath> {
public:
    QNTFilePath(QString dataRoot, QString cacheRoot);

    QString dataRoot() const { return dataRoot_; }
    QString documentsPath() const { return dataRoot_ + "/Documents"; }
    QString photoPath() const { return documentsPath() + "/photo"; }
    QString videoPath() const { return documentsPath() + "/video"; }
    QString cachesPath() const { return cacheRoot_ + "/Caches"; }
    QString tmpPath() const { return cacheRoot_ + "/tmp"; }

private:
    const QString dataRoot_;
    const QString cacheRoot_;
};
