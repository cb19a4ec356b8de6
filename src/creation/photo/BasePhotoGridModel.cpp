/*
 * Feeds a grid whose item numbers run one ahead of the picture list while the camera cell is
 * there. `assetAt` makes that shift, and `data` knows the camera cell by its having no picture.
 * `reset` swaps the whole content, while `setSelected` refreshes just the cells that lose and gain
 * the mark.
 */
#include "creation/photo/BasePhotoGridModel.h"

#include <QUrl>

BasePhotoGridModel::BasePhotoGridModel(QObject* parent) : QAbstractListModel(parent) {}

void BasePhotoGridModel::reset(const QList<PhotoLibrary::Asset>& assets, bool cameraCell, int selected) {
    beginResetModel();
    assets_ = assets;
    const bool changed = std::exchange(cameraCell_, cameraCell) != cameraCell;
    selected_ = selected;
    endResetModel();
    // Sent after the reset is closed, so that listeners find the new rows in place.
    if (changed)
        emit cameraCellChanged();
}

void BasePhotoGridModel::setSelected(int item) {
    if (item == selected_)
        return;
    const int old = std::exchange(selected_, item);
    // Either item may be -1 or beyond the list and then has no cell to refresh.
    for (const int changed : {old, item})
        if (changed >= 0 && changed < rowCount())
            emit dataChanged(index(changed), index(changed), {SelectedRole});
}

const PhotoLibrary::Asset* BasePhotoGridModel::assetAt(int item) const {
    // With the camera cell, item 0 gives photo -1 and so null, item 1 the first picture. The
    // pointer reaches into `assets_` and holds until the next `reset`.
    const int photo = item - firstPhotoItem();
    return photo >= 0 && photo < assets_.size() ? &assets_.at(photo) : nullptr;
}

int BasePhotoGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(assets_.size()) + (cameraCell_ ? 1 : 0);
}

QVariant BasePhotoGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PhotoLibrary::Asset* asset = assetAt(index.row());
    switch (role) {
    case CameraRole:
        return asset == nullptr;
    case SourceRole:
        return asset ? QUrl::fromLocalFile(asset->path) : QUrl();
    case SelectedRole:
        return index.row() == selected_;
    default:
        return {};
    }
}

QHash<int, QByteArray> BasePhotoGridModel::roleNames() const {
    return {{CameraRole, "camera"}, {SourceRole, "photo"}, {SelectedRole, "selected"}};
}
