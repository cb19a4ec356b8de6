#include "messages/room_chat/ChatPhotoPicker.h"

#include <QImageReader>

ChatPhotoPicker::ChatPhotoPicker(Picked picked, QObject* parent)
    : BasePickerViewController(viewIn("Chengyutai.Creation", "PhotoPickerView.qml"), parent),
      picked_(std::move(picked)) {
    setTitle(QStringLiteral("相机胶卷"));
    setRightButtonTitle(QStringLiteral("发送"));
}

void ChatPhotoPicker::btnNextClick() {
    const QUrl photo = selectedPhoto();
    if (!photo.isLocalFile())
        return;
    QImageReader reader(photo.toLocalFile());
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    // The picker may go with its stack: what the chat needs is copied first.
    const Picked picked = picked_;
    dismiss();
    if (picked)
        picked({image});
}
