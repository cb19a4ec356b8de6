/*
 * Shows a live square preview from the camera and saves its newest picture as a JPEG. Pictures
 * arrive on the camera's thread, are cropped and turned there, and are left in a mutex-guarded
 * block that outlives the screen if need be; a queued call then copies the newest one into the
 * preview on the screen's own thread. Starting and stopping follow the screen's appearance, and
 * the first start waits for the camera permission.
 */
#include "account/CameraPickerViewController.h"

#include "account/AccountTips.h"
#include "platform/Clock.h"
#include "platform/Permissions.h"
#include "platform/QNTFilePath.h"
#include "platform/media/CaptureDevices.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QDateTime>
#include <QDir>
#include <QPainter>
#include <QSaveFile>

namespace {

constexpr QSize kPictureSize(640, 480);
constexpr int kFramesPerSecond = 15;

} // namespace

QImage CameraPickerViewController::uprightSquare(const std::uint8_t* bgra, int bytesPerLine, QSize size) {
    // B, G, R, A in memory is Qt's 32-bit ARGB on a little-endian machine.
    const QImage landscape(bgra, size.width(), size.height(), bytesPerLine, QImage::Format_ARGB32);
    // For 640x480 the side is 480 and the cut starts at (80, 0). The copy also detaches the pixels
    // from the camera's buffer, which the first image merely wraps, so the result stays valid
    // after the call.
    const int side = std::min(size.width(), size.height());
    const QImage square = landscape.copy((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    return square.transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_RGB32);
}

CameraPickerViewController::CameraPickerViewController(std::function<void(const QString& path)> taken)
    : CKBaseViewController(viewIn("Chengyutai.Account", "CameraPickerView.qml")), taken_(std::move(taken)),
      shared_(std::make_shared<Shared>()) {
    setTitle(QStringLiteral("拍照"));
    setNavigationBarHidden(true);
    shared_->screen = this;
}

CameraPickerViewController::~CameraPickerViewController() {
    {
        // Clearing the pointer under the lock waits for a delivery in progress and turns later
        // ones away, so none can post to a screen that is being destroyed.
        const QMutexLocker lock(&shared_->mutex);
        shared_->screen = nullptr;
    }
    stop();
}

bool CameraPickerViewController::canSwitch() const {
    return hasOther_;
}

void CameraPickerViewController::viewWillAppear() {
    // The first appearance asks for permission; later ones start the camera directly, since
    // viewDidDisappear() stopped it.
    if (asked_) {
        start();
        return;
    }
    asked_ = true;
    Permissions::sharedInstance().request(Permissions::Kind::Camera, this, [this](bool granted) {
        if (granted) {
            // The answer can come after the user has left, and the camera must not be started for
            // a hidden screen. Showing it again starts the camera through the asked_ branch.
            if (appearance() != Appearance::Disappeared && appearance() != Appearance::Disappearing)
                start();
            return;
        }
        Alerts::showAlertWithMessage(QStringLiteral("请到设置->“澄屿台”中打开相机的访问权限"), {},
                                     {QStringLiteral("确定")});
        dismiss();
    });
}

void CameraPickerViewController::viewDidDisappear() {
    stop();
}

void CameraPickerViewController::start() {
    if (camera_ || !CaptureDevices::hasSharedInstance())
        return;
    camera_ = CaptureDevices::sharedInstance().openCamera(position_);
    if (!camera_) {
        // A phone with only the other camera still takes photos with that one.
        position_ = isFront() ? Camera::Position::Back : Camera::Position::Front;
        camera_ = CaptureDevices::sharedInstance().openCamera(position_);
    }
    // The opposite camera is opened just to learn whether it exists, and the result is dropped at
    // once.
    hasOther_ = camera_ && CaptureDevices::sharedInstance().openCamera(isFront() ? Camera::Position::Back
                                                                                 : Camera::Position::Front);
    const QSize size = camera_ && camera_->supports(kPictureSize) ? kPictureSize : QSize(1280, 720);
    // The callback holds the shared block weakly, so a late picture neither keeps it alive nor
    // touches a destroyed screen.
    std::weak_ptr<Shared> weak = shared_;
    const bool started =
        camera_ && camera_->start(size, kFramesPerSecond, [weak](const std::uint8_t* bgra, int stride, QSize size) {
            if (const auto shared = weak.lock())
                deliver(*shared, uprightSquare(bgra, stride, size));
        });
    if (!started) {
        camera_.reset();
        account::tip(QStringLiteral("没有可用的相机"));
    }
    emit cameraChanged();
}

void CameraPickerViewController::deliver(Shared& shared, QImage picture) {
    const QMutexLocker lock(&shared.mutex);
    if (!shared.screen)
        return;
    shared.latest = std::move(picture);
    // One showing waits at a time, and takes the newest picture.
    if (!std::exchange(shared.posted, true))
        QMetaObject::invokeMethod(
            shared.screen, [screen = shared.screen] { screen->showLatest(); }, Qt::QueuedConnection);
}

void CameraPickerViewController::stop() {
    if (camera_)
        camera_->stop();
    camera_.reset();
}

void CameraPickerViewController::showLatest() {
    {
        const QMutexLocker lock(&shared_->mutex);
        // Cleared under the same lock that copies the picture: a delivery after this point posts a
        // new call, so its picture is not left unshown.
        shared_->posted = false;
        preview_ = shared_->latest;
    }
    emit previewChanged();
}

void CameraPickerViewController::switchCamera() {
    if (!canSwitch())
        return;
    // Stopping comes first because start() returns at once while camera_ is set.
    stop();
    position_ = isFront() ? Camera::Position::Back : Camera::Position::Front;
    start();
}

bool CameraPickerViewController::takePicture() {
    if (preview_.isNull())
        return false;
    const QString folder = QNTFilePath::sharedInstance().photoPath();
    QDir().mkpath(folder);
    const QString path = folder + "/IMG_" + Clock::sharedInstance().now().toString("yyyyMMdd_HHmmsszzz") + ".jpg";
    // Written aside and renamed, so that the library never shows half a photo.
    QSaveFile file(path);
    // The conditions run in order, and the file appears under its final name only after commit().
    // On failure the camera keeps running, so the shutter can be pressed again.
    if (!file.open(QIODevice::WriteOnly) || !preview_.save(&file, "JPG", 92) || !file.commit()) {
        account::tip(QStringLiteral("照片保存失败"));
        return false;
    }
    stop();
    // Copied to a local so that the call after dismiss() does not depend on this screen's member.
    auto taken = taken_;
    dismiss();
    if (taken)
        taken(path);
    return true;
}

void CameraPreview::setCamera(CameraPickerViewController* camera) {
    if (camera == camera_)
        return;
    disconnect(previewChanged_);
    camera_ = camera;
    if (camera_)
        previewChanged_ = connect(camera_, &CameraPickerViewController::previewChanged, this, [this] { update(); });
    emit cameraChanged();
    update();
}

void CameraPreview::paint(QPainter* painter) {
    const QImage image = camera_ ? camera_->preview() : QImage();
    if (image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Expanding fills the item and lets the excess fall outside: a 480x480 picture in a 300x200
    // item becomes 300x300, drawn from y = -50.
    const QSizeF scaled = QSizeF(image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                        scaled.height());
    painter->drawImage(target, image);
}
