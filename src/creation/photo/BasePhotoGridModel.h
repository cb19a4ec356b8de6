#pragma once

#include "platform/PhotoLibrary.h"

#include <QAbstractListModel>
#include <QQmlEngine>

/// The picker's grid: an optional camera cell first, then the album's pictures, newest first. A cell is marked
/// while its item is the one in the crop area.
class BasePhotoGridModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a picker")
    Q_PROPERTY(bool hasCameraCell READ hasCameraCell NOTIFY cameraCellChanged)

public:
    enum Role { CameraRole = Qt::UserRole + 1, SourceRole, SelectedRole };

    explicit BasePhotoGridModel(QObject* parent = nullptr);

    void reset(const QList<PhotoLibrary::Asset>& assets, bool cameraCell, int selected);
    void setSelected(int item);
    int selected() const { return selected_; }
    bool hasCameraCell() const { return cameraCell_; }
    /// The first picture's item: 1 after a camera cell, else 0.
    int firstPhotoItem() const { return cameraCell_ ? 1 : 0; }
    /// The picture of an item, or none for the camera cell and items beyond the list.
    const PhotoLibrary::Asset* assetAt(int item) const;
    const QList<PhotoLibrary::Asset>& assets() const { return assets_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void cameraCellChanged();

private:
    QList<PhotoLibrary::Asset> assets_;
    bool cameraCell_ = true;
    int selected_ = -1;
};
