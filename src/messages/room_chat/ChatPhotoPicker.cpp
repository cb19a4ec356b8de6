/*
 * Keeps the tapped grid items in tap order and, when the choice is sent, looks up their file paths
 * and hands them to the callback given at construction.
 */
#include "messages/room_chat/ChatPhotoPicker.h"

#include "shell/ZRLiveTool.h"

ChatPhotoPicker::ChatPhotoPicker(Picked picked, QObject* parent)
    : BasePickerViewController(viewIn("Chengyutai.Messages", "ChatPhotoPickerView.qml"), parent),
      picked_(std::move(picked)) {
    setTitle(QStringLiteral("相机胶卷"));
    setRightButtonTitle(QStringLiteral("发送"));
    setIsFromPublishLive(true);
    // Another album's grid holds other photos under the same items.
    connect(this, &BasePickerViewController::albumChanged, this, [this] {
        if (chosen_.isEmpty())
            return;
        chosen_.clear();
        emit chosenChanged();
    });
}

void ChatPhotoPicker::toggleItem(int item) {
    if (!grid()->assetAt(item))
        return;
    // Taking one out moves the later ones up: with 4, 7, 2 chosen, a tap on 7 leaves 4, 2, so item
    // 2 goes from place 2 to place 1.
    if (chosen_.removeOne(item)) {
        emit chosenChanged();
        return;
    }
    // Tested after the removal above, so a chosen photo can still be dropped when nine are chosen.
    if (chosen_.size() >= kMostPhotos) {
        ZRLiveTool::showTips(kTooMany);
        return;
    }
    chosen_.append(item);
    emit chosenChanged();
}

void ChatPhotoPicker::btnNextClick() {
    QStringList files;
    for (const int item : chosen_)
        if (const PhotoLibrary::Asset* asset = grid()->assetAt(item))
            files.append(asset->path);
    if (files.isEmpty())
        return;
    // The picker may go with its stack: what the chat needs is copied first.
    const Picked picked = picked_;
    dismiss();
    if (picked)
        picked(files);
}
