#include "creation/ZRCapturePhotoViewController.h"

#include "media_kit/publisher/CamPreviewView.h"
#include "platform/media/CaptureDevices.h"

#include <libyuv.h>

#include <mutex>

namespace {

constexpr QSize kCaptureSize{640, 480};
constexpr int kFramesPerSecond = 15;

} // namespace

/// The last upright square from the camera thread, for the shutter.
struct ZRCapturePhotoViewController::Shot {
    std::mutex mutex;
    QImage latest;
};

ZRCapturePhotoViewController::ZRCapturePhotoViewController(const QImage& lastSelectedImage, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Creation", "CapturePhotoView.qml"), parent),
      shot_(std::make_shared<Shot>()), preview_(new CamPreviewView(this)), lastSelectedImage_(lastSelectedImage) {
    setTitle(QStringLiteral("拍照"));
    setNavigationBarHidden(true);
    startCamera();
}

ZRCapturePhotoViewController::~ZRCapturePhotoViewController() {
    stopCamera();
}

void ZRCapturePhotoViewController::startCamera() {
    if (!CaptureDevices::hasSharedInstance())
        return;
    camera_ = CaptureDevices::sharedInstance().openCamera(position_);
    if (!camera_)
        return;
    const QSize size = camera_->supports(kCaptureSize) ? kCaptureSize : QSize(1280, 720);
    QPointer<CamPreviewView> preview(preview_);
    QPointer<ZRCapturePhotoViewController> self(this);
    std::shared_ptr<Shot> shot = shot_;
    camera_->start(size, kFramesPerSecond, [shot, preview, self](const std::uint8_t* bgra, int stride, QSize picture) {
        // The sensor's picture lies a quarter turn to the left: its middle square, turned right, stands upright.
        const int side = std::min(picture.width(), picture.height());
        if (side <= 0)
            return;
        QImage square(side, side, QImage::Format_ARGB32);
        const std::uint8_t* middle =
            bgra + std::size_t(picture.height() - side) / 2 * stride + std::size_t(picture.width() - side) / 2 * 4;
        libyuv::ARGBRotate(middle, stride, square.bits(), int(square.bytesPerLine()), side, side, libyuv::kRotate90);
        CamPreviewView::show(preview, square.constBits(), side, side);
        bool first = false;
        {
            std::lock_guard lock(shot->mutex);
            first = shot->latest.isNull();
            shot->latest = std::move(square);
        }
        if (first && QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self] {
                if (self && !self->ready_) {
                    self->ready_ = true;
                    emit self->readyChanged();
                }
            });
    });
}

void ZRCapturePhotoViewController::viewWillAppear() {
    if (!camera_)
        startCamera();
}

void ZRCapturePhotoViewController::viewWillDisappear() {
    stopCamera();
}

void ZRCapturePhotoViewController::stopCamera() {
    if (camera_)
        camera_->stop();
    camera_.reset();
}

void ZRCapturePhotoViewController::toggleCamera() {
    stopCamera();
    // The shutter waits for the other camera's first picture.
    {
        std::lock_guard lock(shot_->mutex);
        shot_->latest = {};
    }
    if (std::exchange(ready_, false))
        emit readyChanged();
    position_ = usingBackCamera() ? Camera::Position::Front : Camera::Position::Back;
    emit cameraChanged();
    startCamera();
}

void ZRCapturePhotoViewController::takePhoto() {
    QImage image;
    {
        std::lock_guard lock(shot_->mutex);
        image = shot_->latest.copy();
    }
    if (image.isNull())
        return;
    if (delegate_)
        delegate_(image.convertToFormat(QImage::Format_RGB32), usingBackCamera());
}
