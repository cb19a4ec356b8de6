#include "creation/photo/BasePhotoAlbumTableView.h"

#include "platform/HandOver.h"
#include "platform/ThreadReaper.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

BasePhotoAlbumTableView::BasePhotoAlbumTableView(QObject* parent) : QAbstractListModel(parent) {}

void BasePhotoAlbumTableView::loadAlbumsNewWay() {
    // The listing is quick; sorting reads every picture's header, which a large library makes slow, so that runs
    // on a thread of its own and the rows arrive once it is done. The latest load wins.
    const quint64 generation = ++generation_;
    QPointer<BasePhotoAlbumTableView> self(this);
    ThreadReaper::shared().retire(
        std::jthread([self, generation, catalogue = PhotoLibrary::sharedInstance().catalogue()] {
            QList<PhotoLibrary::AlbumContent> albums = PhotoLibrary::sortIntoAlbums(catalogue);
            handOver(QCoreApplication::instance(), [self, generation, albums = std::move(albums)] {
                if (self && self->generation_ == generation)
                    self->show(albums);
            });
        }));
}

void BasePhotoAlbumTableView::show(const QList<PhotoLibrary::AlbumContent>& albums) {
    beginResetModel();
    albums_ = albums;
    endResetModel();
    emit loaded();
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
