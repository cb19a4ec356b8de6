#include "creation/photo/BasePhotoAlbumTableView.h"

#include <QUrl>

BasePhotoAlbumTableView::BasePhotoAlbumTableView(QObject* parent) : QAbstractListModel(parent) {}

void BasePhotoAlbumTableView::loadAlbumsNewWay() {
    beginResetModel();
    albums_ = PhotoLibrary::sharedInstance().smartAlbums();
    endResetModel();
}

void BasePhotoAlbumTableView::select(int row) {
    if (row < 0 || row >= albums_.size() || !selected_)
        return;
    // A copy: the picker may reload the list while it takes the album.
    const QList<PhotoLibrary::Asset> assets = albums_.at(row).assets;
    selected_(assets);
}

int BasePhotoAlbumTableView::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(albums_.size());
}

QVariant BasePhotoAlbumTableView::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PhotoLibrary::AlbumContent& album = albums_.at(index.row());
    switch (role) {
    case TitleRole:
        return QStringLiteral("%1（%2）").arg(album.title).arg(album.assets.size());
    case ThumbnailRole:
        return QUrl::fromLocalFile(album.assets.first().path);
    case CountRole:
        return static_cast<int>(album.assets.size());
    default:
        return {};
    }
}

QHash<int, QByteArray> BasePhotoAlbumTableView::roleNames() const {
    return {{TitleRole, "title"}, {ThumbnailRole, "thumbnail"}, {CountRole, "count"}};
}
