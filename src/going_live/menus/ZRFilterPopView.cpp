/*
 * Serves two small menus from one list model, the filter menu and the camera menu, told apart by
 * camera_. The view reads rows through data() and sends clicks to btnClick(), which moves the
 * selection in the filter menu, closes the menu and passes a number to the delegate.
 */
#include "going_live/menus/ZRFilterPopView.h"

namespace {

struct Row {
    const char16_t* title;
    const char* icon; ///< The normal picture; the filter rows add "_gray" or "_white".
};

constexpr Row kFilterRows[] = {{u"磨皮", "ZRFilter_VQ"}, {u"美白", "ZRFilter_QN"}, {u"无", "ZRFilter_None"}};
constexpr Row kCameraRows[] = {{u"反转", "ZRLiveCamera"}, {u"镜像", "jingxiang"}};
constexpr int kFilterTag = 1000;
constexpr int kCameraTag = 2000;

} // namespace

// The size of enabled_ is also the row count, so 2 and 3 must match the lengths of kCameraRows and
// kFilterRows.
ZRFilterPopView::ZRFilterPopView(bool camera, QObject* parent)
    : QAbstractListModel(parent), camera_(camera), enabled_(camera ? 2 : 3, true) {}

ZRFilterPopView* ZRFilterPopView::buildPopView(QObject* parent) {
    return new ZRFilterPopView(false, parent);
}

ZRFilterPopView* ZRFilterPopView::buildPopView_CameraTag(QObject* parent) {
    return new ZRFilterPopView(true, parent);
}

int ZRFilterPopView::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(enabled_.size());
}

QVariant ZRFilterPopView::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const Row& entry = camera_ ? kCameraRows[row] : kFilterRows[row];
    switch (role) {
    case TitleRole:
        return QString::fromUtf16(entry.title);
    case IconRole:
        if (camera_)
            return QString::fromLatin1(entry.icon);
        return QString::fromLatin1(entry.icon) + (row == selected_ ? "_white" : "_gray");
    case SelectedRole:
        return !camera_ && row == selected_;
    case EnabledRole:
        return enabled_.at(row);
    case TagRole:
        return (camera_ ? kCameraTag : kFilterTag) + row;
    default:
        return {};
    }
}

QHash<int, QByteArray> ZRFilterPopView::roleNames() const {
    return {{TitleRole, "title"},
            {IconRole, "icon"},
            {SelectedRole, "selected"},
            {EnabledRole, "rowEnabled"},
            {TagRole, "tag"}};
}

void ZRFilterPopView::setRowEnabled(int row, bool enabled) {
    if (row < 0 || row >= enabled_.size() || enabled_[row] == enabled)
        return;
    enabled_[row] = enabled;
    emit dataChanged(index(row), index(row), {EnabledRole});
}

void ZRFilterPopView::show() {
    if (!shown_) {
        shown_ = true;
        emit shownChanged();
    }
}

void ZRFilterPopView::dismiss() {
    if (shown_) {
        shown_ = false;
        emit shownChanged();
    }
}

void ZRFilterPopView::btnClick(int row) {
    if (row < 0 || row >= rowCount() || !enabled_.at(row))
        return;
    const int tag = (camera_ ? kCameraTag : kFilterTag) + row;
    // Camera rows are actions without a selection, so the same one can be chosen again and again.
    if (!camera_) {
        // The chosen filter again: nothing happens and the menu stays.
        if (row == selected_)
            return;
        const int before = selected_;
        selected_ = row;
        // No roles are named, so the view rereads them all; both the icon and the selected flag
        // depend on selected_.
        emit dataChanged(index(before), index(before));
        emit dataChanged(index(row), index(row));
    }
    dismiss();
    // The filter base is subtracted for both menus, which keeps their numbers apart: filter row 1
    // gives 1001 - 1000 = 1, camera row 1 gives 2001 - 1000 = 1001.
    if (delegate_)
        delegate_(tag - kFilterTag);
}
