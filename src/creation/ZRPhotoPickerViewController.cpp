/*
 * Hands on the framed picture when the confirm step is tapped: a live cover goes straight to the
 * delegate, while a web page picture is uploaded first and its address passed on. A null picture
 * ends the cover path silently, but shows the failure alert on the upload path.
 */
#include "creation/ZRPhotoPickerViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QBuffer>

ZRPhotoPickerViewController::ZRPhotoPickerViewController(QObject* parent)
    : BasePickerViewController(viewIn("Chengyutai.Creation", "PhotoPickerView.qml"), parent) {}

void ZRPhotoPickerViewController::btnNextClick() {
    if (isLoading())
        return;
    if (fromPublishLive_ && type_ == LiveCover) {
        const QImage image = captureImage();
        if (image.isNull())
            return;
        // The picker may go with its stack: what the delegate needs is copied first.
        const Delegate delegate = delegate_;
        dismiss();
        if (delegate)
            delegate(image);
        return;
    }
    if (type_ == WebPage && extraViewHeight() == 0)
        uploadForWebPage(captureImage());
}

void ZRPhotoPickerViewController::uploadForWebPage(const QImage& image) {
    showLoading();
    setProgressText(QStringLiteral("0%"));
    // The loading state is already on here, so an early exit has to go through failed, which turns
    // it off again.
    if (image.isNull() || !ZRLiveHttpClient::hasSharedInstance()) {
        failed();
        return;
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // A quality of 0.6 becomes 60 on Qt's scale of 0 to 100.
    image.save(&buffer, "JPEG", static_cast<int>(kWebPageQuality * 100));
    ZRLiveHttpClient::sharedInstance().getH5UploadFileWithSuccess(
        jpeg,
        {.context = this,
         .success =
             [this](const QString& address) {
                 stopLoading();
                 // Copied to a local first, since dismiss may take the picker and its uploaded_
                 // member with it.
                 const std::function<void(const QString&)> uploaded = uploaded_;
                 dismiss();
                 if (uploaded)
                     uploaded(address);
             },
         .failure = [this](const ApiError&) { failed(); }},
        [this](double done) { setProgressText(QStringLiteral("%1%").arg(static_cast<int>(done * 100))); });
}

void ZRPhotoPickerViewController::failed() {
    stopLoading();
    Alerts::showAlertWithMessage(QStringLiteral("发布相片失败>_<"), {}, {QStringLiteral("确定")});
}
