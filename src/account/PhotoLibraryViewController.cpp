/*
 * Lists the device's pictures once access is granted and hands the tapped one's path to the
 * callback; without access the list stays empty.
 */
#include "account/PhotoLibraryViewController.h"

#include "platform/PhotoLibrary.h"

#include <QUrl>

PhotoLibraryViewController::PhotoLibraryViewController(std::function<void(const QString& path)> picked)
    : CKBaseViewController(viewIn("Chengyutai.Account", "PhotoLibraryView.qml")), picked_(std::move(picked)) {
    setTitle(QStringLiteral("手机相册"));
    PhotoLibrary::sharedInstance().requestAuthorization(this, [this](bool granted) {
        if (!granted)
            return;
        for (const PhotoLibrary::Asset& asset : PhotoLibrary::sharedInstance().fetchAssets())
            paths_ << asset.path;
        emit photosChanged();
    });
}

QStringList PhotoLibraryViewController::photos() const {
    QStringList urls;
    // The order is that of paths_, because select() uses the view's index to look up the local
    // path.
    for (const QString& path : paths_)
        urls << QUrl::fromLocalFile(path).toString();
    return urls;
}

void PhotoLibraryViewController::select(int index) {
    if (index < 0 || index >= paths_.size())
        return;
    // Path and callback are copied first, so nothing after dismiss() reads this screen's members.
    const QString path = paths_.at(index);
    auto picked = picked_;
    dismiss();
    if (picked)
        picked(path);
}
