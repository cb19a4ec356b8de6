/*
 * Reads the photo library's albums once, at construction, and serves them to a QML view as strings
 * and file addresses. Two indexes hold the choice: the open album and the picture in it, with -1
 * for none. Titles, addresses and the cropped image are derived from them on each call. State
 * changes before its signal goes out, so a binding that reads again sees the new value.
 */
#include "creation/BasePickerViewController.h"

#include "platform/QNTFilePath.h"

#include <QDir>
#include <QImageReader>

// At least one album is needed: the first is read here and stays current until another is chosen.
BasePickerViewController::BasePickerViewController(QUrl view, QObject* parent)
    : CKBaseViewController(std::move(view), parent), rightButtonTitle_(QStringLiteral("完成")) {
    setNavigationBarHidden(true);
    for (QNTFilePath::PhotoAlbum& album : QNTFilePath::sharedInstance().photoAlbums())
        albums_.push_back({std::move(album.name), std::move(album.paths)});
    if (!albums_.front().paths.isEmpty())
        selected_ = 0;
}

QStringList BasePickerViewController::albums() const {
    QStringList names;
    for (const Album& album : albums_)
        names << QStringLiteral("%1 (%2)").arg(album.name).arg(album.paths.size());
    return names;
}

QString BasePickerViewController::albumTitle() const {
    return albums_[album_].name;
}

QStringList BasePickerViewController::photos() const {
    QStringList urls;
    for (const QString& path : albums_[album_].paths)
        urls << QUrl::fromLocalFile(path).toString();
    return urls;
}

QUrl BasePickerViewController::selectedPhoto() const {
    const QStringList& paths = albums_[album_].paths;
    // An empty album leaves the index at -1, which gives an empty address here and so a null image
    // from captureImage().
    return selected_ >= 0 && selected_ < paths.size() ? QUrl::fromLocalFile(paths.at(selected_)) : QUrl();
}

void BasePickerViewController::presetExtraViewHeight(int points) {
    if (points == extraViewHeight_ || points < 0)
        return;
    extraViewHeight_ = points;
    emit extraViewHeightChanged();
}

void BasePickerViewController::titleTapped() {
    if (loading_)
        return;
    // The hook runs before the flag flips, so an override still sees the old albumsShown(); called
    // from selectAlbum(), it finds the list already closed.
    doSomethingWhenAlbumIndicatorTap();
    albumsShown_ = !albumsShown_;
    emit albumsShownChanged();
}

void BasePickerViewController::selectAlbum(int index) {
    if (index < 0 || index >= int(albums_.size()))
        return;
    album_ = index;
    selected_ = albums_[album_].paths.isEmpty() ? -1 : 0;
    emit albumChanged();
    emit selectionChanged();
    if (albumsShown_) {
        albumsShown_ = false;
        emit albumsShownChanged();
    }
    doSomethingWhenAlbumIndicatorTap();
}

void BasePickerViewController::selectPhoto(int index) {
    if (index < 0 || index >= albums_[album_].paths.size() || index == selected_)
        return;
    selected_ = index;
    emit selectionChanged();
}

QImage BasePickerViewController::captureImage() const {
    const QUrl photo = selectedPhoto();
    if (photo.isEmpty())
        return {};
    QImageReader reader(photo.toLocalFile());
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isEmpty())
        return {};
    // Only the middle square is decoded, and only as large as the cover needs.
    const int side = std::min(size.width(), size.height());
    // The rectangle is in stored pixels, before auto-rotation; a centred square stays centred when
    // turned. A 4000x3000 picture gives side 3000 at (500, 0), scaled to 640; a 500x300 one gives
    // 300 at (100, 0) and is not enlarged.
    reader.setClipRect(QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side));
    const int out = std::min(side, kCaptureSide);
    reader.setScaledSize(QSize(out, out));
    return reader.read();
}

void BasePickerViewController::showLoading() {
    if (loading_)
        return;
    loading_ = true;
    // stopLoading() leaves the old text behind, so a new run resets it.
    progressText_ = QStringLiteral("0%");
    emit loadingChanged();
}

void BasePickerViewController::stopLoading() {
    if (!loading_)
        return;
    loading_ = false;
    emit loadingChanged();
}

void BasePickerViewController::setProgressText(const QString& text) {
    if (text == progressText_)
        return;
    progressText_ = text;
    emit loadingChanged();
}

void BasePickerViewController::setRightButtonTitle(const QString& title) {
    if (title == rightButtonTitle_)
        return;
    rightButtonTitle_ = title;
    emit rightButtonTitleChanged();
}
