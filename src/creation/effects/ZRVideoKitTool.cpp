/*
 * Joins file names to bundle paths under one resource folder: the override while one is set, else
 * the folder relative to the program. The folder is asked for anew at each lookup, so a new
 * override counts from the next call on.
 */
#include "creation/effects/ZRVideoKitTool.h"

#include "creation/export/ZRVideoTool.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <mutex>

namespace {

std::mutex folderMutex;
QString folderOverride;

} // namespace

QString ZRVideoKitTool::resourceFolder() {
    {
        const std::lock_guard lock(folderMutex);
        if (!folderOverride.isEmpty())
            return folderOverride;
    }
    return QCoreApplication::applicationDirPath() + "/../resources";
}

// An empty folder brings the default back, since resourceFolder() takes an empty override as
// unset.
void ZRVideoKitTool::setResourceFolder(const QString& folder) {
    const std::lock_guard lock(folderMutex);
    folderOverride = folder;
}

QString ZRVideoKitTool::getFileFromSDKBundle(const QString& name) {
    return getFile(name, QString::fromLatin1(kBundleName));
}

QString ZRVideoKitTool::getFile(const QString& name, const QString& bundleName) {
    const QString bundle = resourceFolder() + '/' + bundleName + ".bundle";
    if (!QFileInfo(bundle).isDir())
        return {};
    return bundle + '/' + name;
}

bool ZRVideoKitTool::validateVideoPath(const QString& path) {
    return ZRVideoTool::isCorrectVideo(path);
}
