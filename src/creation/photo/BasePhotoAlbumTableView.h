#pragma once

#include "platform/PhotoLibrary.h"

#include <QAbstractListModel>
#include <QQmlEngine>

#include <functional>

/// The drop-down list of the photo library's smart albums: a row per album with its newest picture and
/// "name（count）". Loaded once; choosing a row hands that album's pictures, newest first, to the picker.
class BasePhotoAlbumTableView : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a picker")

public:
    enum Role { TitleRole = Qt::UserRole + 1, ThumbnailRole, CountRole };
    static constexpr int kRowHeight = 110;
    static constexpr int kThumbnailPixels = 480;

    using Selected = std::function<void(const QList<PhotoLibrary::Asset>& assets)>;

    explicit BasePhotoAlbumTableView(QObject* parent = nullptr);

    void setNewWaySelectedBlock(Selected block) { selected_ = std::move(block); }
    /// Loads the albums off the main thread; the rows arrive from the event loop, then `loaded` is emitted.
    void loadAlbumsNewWay();
    const QList<PhotoLibrary::AlbumContent>& albums() const { return albums_; }

    Q_INVOKABLE void select(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void loaded();

private:
    void show(const QList<PhotoLibrary::AlbumContent>& albums);

    QList<PhotoLibrary::AlbumContent> albums_;
    quint64 generation_ = 0;
    Selected selected_;
};
