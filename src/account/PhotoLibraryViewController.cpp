#include "account/PhotoLibraryViewController.h"

#include "platform/QNTFilePath.h"

#include <QDir>

PhotoLibraryViewController::PhotoLibraryViewController(std::function<void(const QString& path)> picked)
    : CKBaseViewController(viewIn("Chengyutai.Account", "PhotoLibraryView.qml")), picked_(std::move(picked)) {
    setTitle(QStringLiteral("手机相册"));
    const QDir folder(QNTFilePath::sharedInstance().photoPath());
    for (const QFileInfo& file : folder.entryInfoList({"*.jpg", "*.jpeg", "*.png"}, QDir::Files, QDir::Time))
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
