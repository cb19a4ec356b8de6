/*
 * Turns the index of a tapped row into the menu item it stands for and reports that item once,
 * after the closing signal; one shared flag makes later taps and dismissals do nothing.
 */
#include "social/ZRPhotoMoreView.h"

ZRPhotoMoreView::ZRPhotoMoreView(QVariantMap card, std::function<void(int)> dismissMoreBlock, QObject* parent)
    : QObject(parent), card_(std::move(card)), dismissMoreBlock_(std::move(dismissMoreBlock)) {}

bool ZRPhotoMoreView::hasEdit() const {
    return card_.value("postType").toInt() == 1;
}

QStringList ZRPhotoMoreView::items() const {
    QStringList titles{QStringLiteral("分享"), QStringLiteral("删除")};
    if (hasEdit())
        titles << QStringLiteral("编辑");
    return titles << QStringLiteral("取消");
}

double ZRPhotoMoreView::panelHeight() const {
    return hasEdit() ? 240 : 180;
}

void ZRPhotoMoreView::btnMoreClick(int index) {
    if (done_)
        return;
    int item = Cancel;
    // Rows 0 and 1 become 1 and 2, Share and Delete. Index 2 is Edit for a photo but stays Cancel
    // otherwise, where 取消 has moved up.
    if (index == 0 || index == 1)
        item = index + 1;
    else if (index == 2 && hasEdit())
        item = Edit;
    dismiss();
    if (dismissMoreBlock_)
        dismissMoreBlock_(item);
}

void ZRPhotoMoreView::dismiss() {
    if (done_)
        return;
    done_ = true;
    emit dismissed();
}
