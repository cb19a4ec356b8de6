/*
 * Keeps a camera running behind a square preview and turns its latest picture into a shot. The
 * camera's callback stores the raw picture in Shot, under its mutex, and sends an upright square
 * to the preview; takePhoto copies the stored picture, turns and cuts it, and passes it through
 * keep and saved to the delegate. exportEffectImage joins that path at keep with a picture run
 * through an effect. startCamera does nothing until allowed_ is set, and ready_ holds the shutter
 * back until a picture has come.
 */
#include "creation/photo/ZRCapturePhotoViewController.h"

#include "creation/picture/ZRImageKitEngine.h"
#include "media_kit/publisher/CamPreviewView.h"
#include "platform/Clock.h"
#include "platform/DeviceFacts.h"
#include "platform/HandOver.h"
#include "platform/Permissions.h"
#include "platform/PhotoLibrary.h"
#include "platform/QNTFilePath.h"
#include "platform/media/CaptureDevices.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/navigation/Navigator.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QCoreApplication>

#include <libyuv.h>

#include <cstring>
#include <mutex>

namespace {

constexpr QSize kCaptureSize{640, 480};
constexpr int kFramesPerSecond = 15;

Camera::Position other(Camera::Position position) {
    return position == Camera::Position::Front ? Camera::Position::Back : Camera::Position::Front;
}

} // namespace

/// The last upright square from the camera thread, for the shutter. A stopped camera's thread is retired rather
/// than joined and may still deliver a picture: only the camera of the current generation is taken.
struct ZRCapturePhotoViewController::Shot {
    std::mutex mutex;
    /// The camera's own picture, as it lies.
    QImage latest;
    // Goes up by one at each start. If the back camera started as 1 and a switch starts the front
    // one as 2, a late picture still carrying 1 is dropped.
    quint64 generation = 0;
};

// The middle is cut before turning, by pointing at its first pixel and keeping the source stride.
// For 640 by 480 the side is 480, so no rows and (640 - 480) / 2 = 80 pixels, or 320 bytes, are
// skipped. A size without area gives a null image.
QImage ZRCapturePhotoViewController::uprightSquare(const std::uint8_t* bgra, int bytesPerLine, QSize size,
                                                   bool mirrored) {
    const int side = std::min(size.width(), size.height());
    if (side <= 0)
        return {};
    QImage square(side, side, QImage::Format_ARGB32);
    const std::uint8_t* middle =
        bgra + std::size_t(size.height() - side) / 2 * bytesPerLine + std::size_t(size.width() - side) / 2 * 4;
    libyuv::ARGBRotate(middle, bytesPerLine, square.bits(), int(square.bytesPerLine()), side, side, libyuv::kRotate90);
    if (mirrored)
        libyuv::ARGBMirror(square.constBits(), int(square.bytesPerLine()), square.bits(), int(square.bytesPerLine()),
                           side, side);
    return square;
}

QImage ZRCapturePhotoViewController::rotateImage(const QImage& image, ZRImageTool::Orientation orientation) {
    return ZRImageTool::rotateImage(image, orientation);
}

QImage ZRCapturePhotoViewController::rotateImage(const QImage& image, ZRImageTool::Orientation orientation,
                                                 QSizeF resize) {
    // Scaling comes before turning, so `resize` is measured against the image as it lies, not as
    // it will stand.
    return rotateImage(imageFillSize(image, resize), orientation);
}

QImage ZRCapturePhotoViewController::imageFillSize(const QImage& image, QSizeF size) {
    if (image.isNull() || size.isEmpty())
        return {};
    // The larger factor covers both sides: 640 by 480 into 300 by 300 gives 0.469 and 0.625, so
    // the result is 400 by 300.
    const double factor = std::max(size.width() / image.width(), size.height() / image.height());
    return ZRImageTool::scaleToSize(image, (QSizeF(image.size()) * factor).toSize());
}

ZRCapturePhotoViewController::ZRCapturePhotoViewController(const QImage& lastSelectedImage, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Creation", "CapturePhotoView.qml"), parent),
      shot_(std::make_shared<Shot>()), preview_(new CamPreviewView(this)), lastImage_(lastSelectedImage),
      showsLastImage_(!lastSelectedImage.isNull()) {
    setTitle(QStringLiteral("拍照"));
    setNavigationBarHidden(true);
    // Full screen: the status bar goes too.
    hideStatusBar(true);
    // With access already granted, this can open the camera before the caller has set a delegate
    // or chosen the front.
    askThenStart();
}

ZRCapturePhotoViewController::~ZRCapturePhotoViewController() {
    stopCamera();
}

void ZRCapturePhotoViewController::switchFlash() {
    if (!flashEnabled())
        return;
    flash_ = flash_ == FlashMode::Off ? FlashMode::Auto : FlashMode::Off;
    emit cameraChanged();
}

void ZRCapturePhotoViewController::setShooting(bool shooting) {
    if (shooting == shooting_)
        return;
    shooting_ = shooting;
    // Interaction stays off for the whole shot, so each way out of takePhoto has to end in
    // setShooting(false), here or through saved.
    setUserInteractionEnabled(!shooting);
    emit shootingChanged();
}

void ZRCapturePhotoViewController::setIsUseFrontCamera(bool front) {
    const auto position = front ? Camera::Position::Front : Camera::Position::Back;
    if (position == position_)
        return;
    // A camera opened by the constructor has to be exchanged, not just renamed; toggleCamera
    // leaves it as it is when there is no second one.
    if (camera_) {
        toggleCamera();
        return;
    }
    position_ = position;
    emit cameraChanged();
}

void ZRCapturePhotoViewController::askThenStart() {
    // Without a Permissions instance the camera counts as allowed.
    if (!Permissions::hasSharedInstance() ||
        Permissions::sharedInstance().status(Permissions::Kind::Camera) == Permissions::Status::Granted) {
        allowed_ = true;
        startCamera();
        return;
    }
    // Asked for the first time or refused before: the answer comes once the screen is on its way.
    Permissions::sharedInstance().request(Permissions::Kind::Camera, this, [this](bool granted) {
        // If the answer comes while the screen is away, only allowed_ is recorded, and
        // viewWillAppear opens the camera later.
        if (granted) {
            allowed_ = true;
            if (!away_)
                startCamera();
            return;
        }
        Alerts::showAlertWithMessage(QStringLiteral("请到设置->“澄屿台”中打开相机的访问权限"), {},
                                     {QStringLiteral("确定")});
        dismiss();
    });
}

void ZRCapturePhotoViewController::startCamera() {
    // The constructor, the permission answer, viewWillAppear and toggleCamera all come here, so a
    // call with a camera already open must change nothing.
    if (camera_ || !allowed_ || !CaptureDevices::hasSharedInstance())
        return;
    const auto& devices = CaptureDevices::sharedInstance();
    camera_ = devices.openCamera(position_);
    if (!camera_) {
        // A phone with only the other camera still takes photos with that one.
        position_ = other(position_);
        camera_ = devices.openCamera(position_);
    }
    // The second camera is opened only to learn whether it exists; it is not started or kept.
    hasOther_ = camera_ && devices.openCamera(other(position_)) != nullptr;
    emit cameraChanged();
    if (!camera_) {
        ZRLiveTool::showTips(QStringLiteral("没有可用的相机"));
        return;
    }
    const QSize size = camera_->supports(kCaptureSize) ? kCaptureSize : QSize(1280, 720);
    QPointer<CamPreviewView> preview(preview_);
    QPointer<ZRCapturePhotoViewController> self(this);
    std::shared_ptr<Shot> shot = shot_;
    quint64 generation = 0;
    {
        std::lock_guard lock(shot->mutex);
        generation = ++shot->generation;
        shot->latest = {};
    }
    const bool mirrored = position_ == Camera::Position::Front;
    // The callback holds shot by shared ownership and the screen and preview by guarded pointers,
    // because it may run after the screen is gone. The mirroring and the number are copied, since
    // position_ and the shared number change with the next switch.
    const bool started = camera_->start(
        size, kFramesPerSecond,
        [shot, preview, self, mirrored, generation](const std::uint8_t* bgra, int stride, QSize picture) {
            const QImage square = uprightSquare(bgra, stride, picture, mirrored);
            if (square.isNull())
                return;
            // The shutter takes the camera's own picture and turns it itself.
            QImage raw(picture, QImage::Format_ARGB32);
            // Copied row by row because the stride may exceed the picture's width: a row 640
            // pixels wide takes 2560 bytes, and any padding after it is left behind.
            for (int y = 0; y < picture.height(); ++y)
                std::memcpy(raw.scanLine(y), bgra + std::size_t(y) * stride, std::size_t(picture.width()) * 4);
            bool first = false;
            {
                std::lock_guard lock(shot->mutex);
                // A picture from an earlier start stops here and reaches neither the shutter nor
                // the preview.
                if (shot->generation != generation)
                    return;
                first = shot->latest.isNull();
                shot->latest = std::move(raw);
            }
            // Shown after the lock is released, so a shutter copying the held picture need not
            // wait for the preview.
            CamPreviewView::show(preview, square.constBits(), square.width(), square.height());
            // Only the first picture after a start is announced. After a switch it makes the
            // shutter ready again and lifts the cover; after a mere return to the screen ready_ is
            // still set and nothing changes.
            if (first && QCoreApplication::instance())
                handOver(QCoreApplication::instance(), [self] {
                    if (self && !self->ready_) {
                        self->ready_ = true;
                        emit self->readyChanged();
                        if (std::exchange(self->flipping_, false))
                            emit self->cameraChanged();
                    }
                });
        });
    if (!started) {
        // Left set, camera_ would make the next startCamera return at once instead of trying
        // again.
        camera_.reset();
        ZRLiveTool::showTips(QStringLiteral("没有可用的相机"));
    }
}

void ZRCapturePhotoViewController::viewWillAppear() {
    away_ = false;
    startCamera();
}

void ZRCapturePhotoViewController::viewWillDisappear() {
    away_ = true;
    stopCamera();
}

void ZRCapturePhotoViewController::stopCamera() {
    if (camera_)
        camera_->stop();
    camera_.reset();
}

void ZRCapturePhotoViewController::toggleCamera() {
    if (!canSwitch())
        return;
    // The old camera must go first, since startCamera returns at once while camera_ is set.
    stopCamera();
    // The shutter waits for the other camera's first picture.
    {
        std::lock_guard lock(shot_->mutex);
        shot_->latest = {};
    }
    if (std::exchange(ready_, false))
        emit readyChanged();
    position_ = other(position_);
    // The front camera has no flash.
    if (position_ == Camera::Position::Front)
        flash_ = FlashMode::Off;
    // The cover lies over the preview until the other camera's first picture.
    flipping_ = true;
    emit cameraChanged();
    startCamera();
}

void ZRCapturePhotoViewController::takePhoto() {
    // Until the camera on show has sent its first picture, the one held may be the other camera's.
    if (shooting_ || !ready_)
        return;
    setShooting(true);
    QImage raw;
    {
        std::lock_guard lock(shot_->mutex);
        // A deep copy, so the camera thread can go on replacing the held picture while this one is
        // worked on.
        raw = shot_->latest.copy();
    }
    // This can happen even with ready_ set: coming back to the screen restarts the camera and
    // empties the held picture, but leaves ready_ alone.
    if (raw.isNull()) {
        // No picture from the camera: back to the shutter, without a word.
        setShooting(false);
        return;
    }
    if (camera_ && flash_ == FlashMode::Auto)
        camera_->setTorch(true);
    const bool front = isUseFrontCamera();
    const QImage upright =
        rotateImage(raw, front ? ZRImageTool::Orientation::RightMirrored : ZRImageTool::Orientation::Right);
    // A 640 by 480 picture stands 480 wide and 640 high once turned, so its middle 480 by 480 is
    // kept and 80 rows go at each end.
    const QImage square = ZRImageTool::centredPart(upright, QSize(upright.width(), upright.width()))
                              .convertToFormat(QImage::Format_RGB32);
    if (camera_ && flash_ == FlashMode::Auto)
        camera_->setTorch(false);
    // Set once in the constructor: a screen opened without an earlier picture does not start
    // showing one after a shot.
    if (showsLastImage_) {
        lastImage_ = square;
        emit lastImageChanged();
    }
    keep(square, front);
}

void ZRCapturePhotoViewController::keep(const QImage& picture, bool selfie) {
    // The library asks for its access at the first write; the picture goes on even when it cannot be kept.
    lastSavedPath_.clear();
    QPointer<ZRCapturePhotoViewController> self(this);
    PhotoLibrary::sharedInstance().requestAuthorization(this, [self, picture, selfie](bool granted) {
        // If the screen is gone before the answer, the picture is neither saved nor handed on.
        if (!self)
            return;
        // A refusal or a failed write leaves lastSavedPath_ empty, as cleared above, and the
        // delegate still gets the picture.
        if (granted)
            if (const auto path = PhotoLibrary::sharedInstance().save(
                    picture, selfie ? PhotoLibrary::Kind::Selfie : PhotoLibrary::Kind::Photo,
                    Clock::sharedInstance().now()))
                self->lastSavedPath_ = *path;
        self->saved(picture);
    });
}

void ZRCapturePhotoViewController::exportEffectImage(const QImage& image, const std::function<void(bool)>& completion) {
    const ZRImageEffectModel model(QString::fromLatin1(kBeautyEffect),
                                   ZRImageEffectModel::getFileFromSDKBundle(QStringLiteral("Theme")));
    if (!imageEngine_) {
        // Off screen, the size of the preview.
        const double side = DeviceFacts::hasSharedInstance() ? DeviceFacts::sharedInstance().screenSize.width() : 375;
        // The engine is kept for later exports, so the size found at the first one stays.
        imageEngine_ = std::make_unique<ZRImageKitEngine>(QSizeF(side, side), false);
    }
    bool applied = false;
    // The result is read right after the call, so this relies on the engine calling back before it
    // returns; the same holds for saveToPath below.
    imageEngine_->applyEffect(model, image, [&](bool ok) { applied = ok; });
    const QString output = QNTFilePath::sharedInstance().documentsPath() + "/output.png";
    bool saved = false;
    if (applied)
        imageEngine_->saveToPath(output, [&](bool ok) { saved = ok; });
    // On failure nothing goes to the library or the delegate; only the completion hears of it.
    if (!saved) {
        if (completion)
            completion(false);
        return;
    }
    // The picture is read back from the file, so the library and the delegate get what was
    // written. The completion does not wait for the library's answer.
    keep(QImage(output), isUseFrontCamera());
    if (completion)
        completion(true);
}

void ZRCapturePhotoViewController::saved(const QImage& square) {
    // The shot ends before the delegate runs, because the delegate may close the screen; nothing
    // here is touched afterwards.
    setShooting(false);
    if (delegate_)
        delegate_(square, !isUseFrontCamera());
}

void ZRCapturePhotoViewController::presentForOnePicture(std::function<void(const QImage&)> taken) {
    // Only an outright refusal stops here. When access was not asked for yet, the screen opens and
    // its constructor asks.
    if (Permissions::sharedInstance().status(Permissions::Kind::Camera) == Permissions::Status::Denied) {
        Alerts::showAlertWithMessage(QStringLiteral("请到设置->“澄屿台”中打开相机的访问权限"), {},
                                     {QStringLiteral("确定")});
        return;
    }
    auto* camera = new ZRCapturePhotoViewController;
    QPointer<ZRCapturePhotoViewController> shown(camera);
    // The delegate is stored in the camera screen itself, so it refers back through a guarded
    // pointer, which also covers `taken` having removed the screen already.
    camera->setDelegate([taken = std::move(taken), shown](const QImage& image, bool) {
        if (taken)
            taken(image);
        if (shown)
            shown->dismiss();
    });
    Navigator::sharedInstance().present(camera);
}
