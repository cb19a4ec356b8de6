#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>

/// Keeps a picture of a screen beside the test programs, in the build's screenshots folder; false when it fails.
inline bool saveScreenshot(const QImage& shot, const QString& fileName) {
    const QString shots = QCoreApplication::applicationDirPath() + "/../screenshots";
    return QDir().mkpath(shots) && shot.save(shots + "/" + fileName);
}
