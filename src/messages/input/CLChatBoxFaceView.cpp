/*
 * Backs the face keyboard, the more panel and the emoji keyboard with the lists and page numbers
 * that QML shows, and turns taps into signals. Choosing a face group refills the token and picture
 * lists from the shared catalogue and then goes to its first page. A tap in the more panel is
 * reported by index, after the permission step when the item needs the camera. The emoji lists are
 * filled once, at construction.
 */
#include "messages/input/CLChatBoxFaceView.h"

#include "messages/input/CLFaceHelper.h"
#include "platform/Permissions.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/text/PropertyList.h"
#include "ui_kit/text/ZRRichTextView.h"

#include <cmath>

CLChatBoxFaceView::CLChatBoxFaceView(QObject* parent) : QObject(parent) {
    selectGroup(0);
}

QStringList CLChatBoxFaceView::groupImages() const {
    QStringList images;
    for (const CLFaceGroup& group : CLFaceHelper::sharedFaceHelper().faceGroupArray())
        images.append(group.groupImageName);
    return images;
}

// An index outside the catalogue leaves the current group and page as they are.
void CLChatBoxFaceView::selectGroup(int index) {
    CLFaceHelper& helper = CLFaceHelper::sharedFaceHelper();
    if (index < 0 || index >= helper.faceGroupArray().size())
        return;
    faces_.clear();
    pictures_.clear();
    for (const CLFace& face : helper.facesOf(index)) {
        faces_.append(face.faceName);
        pictures_.append(ZRRichTextView::facePicture(face.faceName));
    }
    faceType_ = helper.faceGroupArray().at(index).faceType;
    curGroup_ = index;
    // With -1 here, the call for page 0 below is not taken for the page already shown, so
    // curPageChanged goes out even when the old group stood on page 0.
    curPage_ = -1;
    emit groupChanged();
    showFacePageAtIndex(0);
}

void CLChatBoxFaceView::showFacePageAtIndex(int page) {
    // Page 0 is let through even for an empty group, whose page count is 0. With 41 faces of type
    // 0, (41 + 19) / 20 gives 3 pages, so 0 to 2 are accepted.
    if (page == curPage_ || page < 0 || (page >= pageCount() && page != 0))
        return;
    curPage_ = page;
    emit curPageChanged();
}

void CLChatBoxFaceView::selectFace(int index) {
    if (index >= 0 && index < faces_.size())
        emit chatBoxFaceViewDidSelectedFace(faces_.at(index), faceType_);
}

void CLChatBoxMoreView::setItems(QList<CLChatBoxMoreItem> items) {
    items_ = std::move(items);
    emit itemsChanged();
}

QVariantList CLChatBoxMoreView::itemList() const {
    QVariantList list;
    for (const CLChatBoxMoreItem& item : items_)
        list.append(QVariant::fromValue(item));
    return list;
}

QVariantList CLChatBoxMoreView::itemsOnPage(int page) const {
    // The slice is cut at the end of the list: of 10 items, page 1 starts at 8 and holds two, and
    // a later page is empty.
    return itemList().mid(qsizetype(page) * kPerPage, kPerPage);
}

void CLChatBoxMoreView::didSelectedItem(int tag) {
    if (tag < 0 || tag >= items_.size())
        return;
    // Without a shared Permissions object there is nothing to ask, so a camera item is reported at
    // once like the others.
    if (!items_.at(tag).needsCamera || !Permissions::hasSharedInstance()) {
        emit chatBoxMoreViewDidSelectItem(tag);
        return;
    }
    Permissions& permissions = Permissions::sharedInstance();
    if (permissions.status(Permissions::Kind::Camera) == Permissions::Status::Denied) {
        ZRLiveTool::showTips(kCameraRefused, std::chrono::seconds(2));
        return;
    }
    permissions.request(Permissions::Kind::Camera, this, [this, tag](bool granted) {
        if (granted)
            emit chatBoxMoreViewDidSelectItem(tag);
        else
            ZRLiveTool::showTips(kCameraRefused, std::chrono::seconds(2));
    });
}

ZREmoji::ZREmoji(QObject* parent, const QString& file) : QObject(parent) {
    for (const QVariant& entry : property_list::read(file).toMap().value("emoticons").toList()) {
        const QVariantMap emoji = entry.toMap();
        // Both lists grow together, so one index names the same entry in each.
        tokens_.append(emoji.value("chs").toString());
        images_.append(emoji.value("png").toString());
    }
}

QStringList ZREmoji::pictures() const {
    QStringList pictures;
    for (const QString& token : tokens_)
        pictures.append(ZRRichTextView::facePicture(token));
    return pictures;
}

int ZREmoji::pageAt(double offset, double pageWidth) {
    // With a width of 320, offset 159 gives floor(-1 / 320) + 1 = 0 and offset 160 gives 1. The
    // result is not clamped: offset -200 gives -1. A width of 0 or less gives page 0 instead of a
    // division by zero.
    return pageWidth <= 0 ? 0 : int(std::floor((offset - pageWidth / 2) / pageWidth)) + 1;
}

void ZREmoji::selectEmoji(int index) {
    if (index >= 0 && index < tokens_.size())
        emit selectedEmoji(tokens_.at(index), images_.at(index));
}
