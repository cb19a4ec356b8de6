#include "account/PhotoLibraryViewController.h"

#include "platform/QNTFilePath.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>

PhotoLibraryViewController::PhotoLibraryViewController(std::function<void(const QString& path)> picked)
    : CKBaseViewController(viewIn("Chengyutai.Account", "PhotoLibraryView.qml")), picked_(std::move(picked)) {
    setTitle(QStringLiteral("手机相册"));
    // Every picture of the library once, newest first: the camera roll, then the albums' own.
    QList<QFileInfo> files;
    QSet<QString> seen;
    for (const QNTFilePath::PhotoAlbum& album : QNTFilePath::sharedInstance().photoAlbums())
        for (const QString& path : album.paths)
            if (!seen.contains(path)) {
                seen.insert(path);
                files << QFileInfo(path);
            }
    std::stable_sort(files.begin(), files.end(),
                     [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    for (const QFileInfo& file : files)
        paths_ << file.absoluteFilePath();
}

QStringList PhotoLibraryViewController::photos() const {
    QStringList urls;
    for (const QString& path : paths_)
        urls << QUrl::fromLocalFile(path).toString();
    return urls;
}

void PhotoLibraryViewController::select(int index) {
    if (index < 0 || index >= paths_.size())
        return;
    const QString path = paths_.at(index);
    auto picked = picked_;
    dismiss();
    if (picked)
        picked(path);
}
