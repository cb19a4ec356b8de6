#include "creation/ZRPhotoPickerViewController.h"

ZRPhotoPickerViewController::ZRPhotoPickerViewController(QObject* parent)
    : BasePickerViewController(viewIn("Chengyutai.Creation", "PhotoPickerView.qml"), parent) {}

void ZRPhotoPickerViewController::btnNextClick() {
    if (!fromPublishLive_ || type_ != LiveCover)
        return;
    const QImage image = captureImage();
    if (image.isNull())
        return;
    // The picker may go with its stack: what the delegate needs is copied first.
    const Delegate delegate = delegate_;
    dismiss();
    if (delegate)
        delegate(image);
}
