/*
 * Turns a confirmed crop into one of three results. btnNextClick captures the image once, then
 * hands it to the delegate as a cover, uploads it for a web page, or publishes it as a post,
 * depending on the type, on isFromPublishLive() and on the height of the description strip. The
 * two uploads share the loading overlay, which goes down again on success or through failed. The
 * description edited through textTapped is kept in photoDesc_ and read when the post is sent.
 */
#include "creation/photo/ZRPhotoPickerViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "shell/AnalyticsEvents.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "social/ZRInputSignatureViewController.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QBuffer>

namespace {

// The quality is a fraction that becomes the encoder's 0 to 100 scale, so 0.9 is saved as 90.
QByteArray jpegOf(const QImage& image, double quality) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG stores no transparency, so the image is first brought to a format without an alpha
    // channel.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", static_cast<int>(quality * 100));
    return jpeg;
}

} // namespace

ZRPhotoPickerViewController::ZRPhotoPickerViewController(QObject* parent)
    : BasePickerViewController(viewIn("Chengyutai.Creation", "PublishPhotoView.qml"), parent) {
    updateTitles();
    // The button's title depends on the strip's height, so it is worked out again whenever that
    // height changes.
    connect(this, &BasePickerViewController::extraViewHeightChanged, this, &ZRPhotoPickerViewController::updateTitles);
}

ZRPhotoPickerViewController* ZRPhotoPickerViewController::forPicturePost() {
    auto* picker = new ZRPhotoPickerViewController;
    // A height of 46 instead of 0 is what gives the button its publishing title and sends
    // btnNextClick to publishPost.
    picker->presetExtraViewHeight(kDescriptionStripHeight);
    picker->setIsFromPublishLive(false);
    picker->setType(PublishPhoto);
    return picker;
}

void ZRPhotoPickerViewController::setType(int type) {
    type_ = type;
    updateTitles();
}

void ZRPhotoPickerViewController::updateTitles() {
    setRightButtonTitle(extraViewHeight() > 0 ? QStringLiteral("发布") : QStringLiteral("完成"));
    switch (type_) {
    case WebPage:
        setTitle(QStringLiteral("选择照片"));
        break;
    case PublishPhoto:
        setTitle(QStringLiteral("发布照片"));
        break;
    case LiveCover:
        setTitle(QStringLiteral("选择封面"));
        break;
    default:
        setTitle({});
        break;
    }
}

void ZRPhotoPickerViewController::doSomethingWhenAlbumIndicatorTap() {
    // The turn is added to the last one: starting at 0, a tap with the albums shown gives 180, and
    // the next with them hidden gives 0 again.
    rotation_ += albumsShown() ? 180 : -180;
    emit indicatorRotationChanged();
}

void ZRPhotoPickerViewController::textTapped() {
    NavigationStack* stack = navigationStack();
    if (!stack)
        return;
    // The editor's callback can outlive the picker, so it holds a guarded pointer that reads null
    // once the picker is destroyed.
    QPointer<ZRPhotoPickerViewController> self(this);
    auto* editor = new ZRInputSignatureViewController(ZRInputSignatureViewController::Mode::Description, photoDesc_,
                                                      [self](const QString& text) {
                                                          if (self)
                                                              self->editVideoDescDone(text);
                                                      });
    stack->push(editor);
    analytics::event("PhotoDescTapped");
}

void ZRPhotoPickerViewController::editVideoDescDone(const QString& text) {
    if (text == photoDesc_)
        return;
    photoDesc_ = text;
    emit photoDescChanged();
}

void ZRPhotoPickerViewController::btnNextClick() {
    // A second tap during an upload is ignored, so the same picture is not sent twice.
    if (isLoading())
        return;
    analytics::event("PublishPhoto");
    const QImage image = captureImage();
    if (isFromPublishLive() && type_ == LiveCover) {
        // A cover needs no overlay and no request. The picker may go with its stack: the delegate is copied first.
        if (image.isNull() || !delegate_)
            return;
        const Delegate delegate = delegate_;
        dismiss();
        delegate(image);
        return;
    }
    // The overlay goes up before the null check because failed takes it down again on both paths.
    showLoading();
    setLoadingText(QStringLiteral("图片发布中,请稍后..."));
    if (image.isNull()) {
        // An empty library has nothing to publish: no blank square goes out.
        failed(this);
        return;
    }
    // Both conditions are needed for the web page route: a WebPage picker with a strip of 46 still
    // goes to publishPost.
    if (extraViewHeight() == 0 && type_ == WebPage)
        uploadForWebPage(image);
    else
        publishPost(image);
}

void ZRPhotoPickerViewController::publishPost(const QImage& image) {
    // The request's context is the shared notification centre and not the picker, so the callbacks
    // may run after the picker is gone and test self before using it.
    QPointer<ZRPhotoPickerViewController> self(this);
    // The post outlives the picker: once it is made, the lists hear of it even when the user has left.
    ZRLiveHttpClient::sharedInstance().uploadPhotoWithData(
        jpegOf(image, kPostQuality), photoDesc_,
        {.context = &ZRLiveNotificationCenter::sharedInstance(),
         .success =
             [self](const ZRLiveModel& post) {
                 emit ZRLiveNotificationCenter::sharedInstance().homePostCreated(QVariant::fromValue(post));
                 if (self) {
                     self->stopLoading();
                     self->dismiss();
                 }
                 analytics::event("PublishPhotoSuccess");
             },
         .failure = [self](const ApiError&) { failed(self); }},
        [self](double done) {
            if (self)
                self->setProgress(done);
        });
}

// Here the picker itself is the context and the callbacks use it directly, so they may run only
// while it exists.
void ZRPhotoPickerViewController::uploadForWebPage(const QImage& image) {
    ZRLiveHttpClient::sharedInstance().getH5UploadFileWithSuccess(
        jpegOf(image, kWebPageQuality),
        {.context = this,
         .success =
             [this](const QString& address) {
                 stopLoading();
                 // Copied before dismiss, which may destroy the picker and its uploaded_ member
                 // with it.
                 const std::function<void(const QString&)> uploaded = uploaded_;
                 dismiss();
                 if (uploaded)
                     uploaded(address);
             },
         .failure = [this](const ApiError&) { failed(this); }},
        [this](double done) { setProgress(done); });
}

// Static, and given a guarded pointer, so that the alert still appears when the picker was
// destroyed before the request failed.
void ZRPhotoPickerViewController::failed(const QPointer<ZRPhotoPickerViewController>& picker) {
    if (picker)
        picker->stopLoading();
    Alerts::showAlertWithMessage(kFailed, {}, {QStringLiteral("确定")});
}
