/*
 * Runs the phone's camera, keeps its newest picture as an upright square and saves that as a JPEG
 * when the shutter is pressed. Permission, visibility and an open camera are tracked separately;
 * startCamera() is called from several places and returns early unless it can act. Pictures arrive
 * in a callback on the camera thread, which stores them in a mutex-guarded Shot that takePhoto()
 * copies from. Readiness is posted back to the application's thread.
 */
#include "creation/ZRCapturePhotoViewController.h"

#include "media_kit/publisher/CamPreviewView.h"
#include "platform/Clock.h"
#include "platform/Permissions.h"
#include "platform/QNTFilePath.h"
#include "platform/media/CaptureDevices.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/navigation/Navigator.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>

#include <libyuv.h>

#include <mutex>

namespace {

constexpr QSize kCaptureSize{640, 480};
constexpr int kFramesPerSecond = 15;

Camera::Position other(Camera::Position position) {
    return position == Camera::Position::Front ? Camera::Position::Back : Camera::Position::Front;
}

} // namespace

/// The last upright square from the camera thread, for the shutter.
struct ZRCapturePhotoViewController::Shot {
    // Guards latest, which the camera callback writes, takePhoto() copies and toggleCamera()
    // clears.
    std::mutex mutex;
    QImage latest;
};

QImage ZRCapturePhotoViewController::uprightSquare(const std::uint8_t* bgra, int bytesPerLine, QSize size) {
    const int side = std::min(size.width(), size.height());
    if (side <= 0)
        return {};
    QImage square(side, side, QImage::Format_ARGB32);
    // For 640x480 the side is 480, so no rows and 80 pixels, or 320 bytes, are skipped. Cutting
    // the square before turning it means that the target needs no swapped width and height.
    const std::uint8_t* middle =
        bgra + std::size_t(size.height() - side) / 2 * bytesPerLine + std::size_t(size.width() - side) / 2 * 4;
    libyuv::ARGBRotate(middle, bytesPerLine, square.bits(), int(square.bytesPerLine()), side, side, libyuv::kRotate90);
    return square;
}

ZRCapturePhotoViewController::ZRCapturePhotoViewController(const QImage& lastSelectedImage, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Creation", "CapturePhotoView.qml"), parent),
      shot_(std::make_shared<Shot>()), preview_(new CamPreviewView(this)), lastSelectedImage_(lastSelectedImage) {
    setTitle(QStringLiteral("拍照"));
    setNavigationBarHidden(true);
    askThenStart();
}

ZRCapturePhotoViewController::~ZRCapturePhotoViewController() {
    stopCamera();
}

void ZRCapturePhotoViewController::setIsUseFrontCamera(bool front) {
    const auto position = front ? Camera::Position::Front : Camera::Position::Back;
    if (position == position_)
        return;
    // With a camera already open this is a full switch, which does nothing on a phone without a
    // second one; otherwise the position is just kept for the next start.
    if (camera_) {
        toggleCamera();
        return;
    }
    position_ = position;
    emit cameraChanged();
}

void ZRCapturePhotoViewController::askThenStart() {
    if (!Permissions::hasSharedInstance() ||
        Permissions::sharedInstance().status(Permissions::Kind::Camera) == Permissions::Status::Granted) {
        allowed_ = true;
        startCamera();
        return;
    }
    // Asked for the first time or refused before: the answer comes once the screen is on its way.
    Permissions::sharedInstance().request(Permissions::Kind::Camera, this, [this](bool granted) {
        if (granted) {
            // Recorded even while the screen is away, so that viewWillAppear() can start the
            // camera later.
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
    if (camera_ || !allowed_ || !CaptureDevices::hasSharedInstance())
        return;
    const auto& devices = CaptureDevices::sharedInstance();
    camera_ = devices.openCamera(position_);
    if (!camera_) {
        // A phone with only the other camera still takes photos with that one.
        position_ = other(position_);
        camera_ = devices.openCamera(position_);
    }
    // The second camera is opened only to learn whether it is there; the object is dropped at
    // once.
    hasOther_ = camera_ && devices.openCamera(other(position_)) != nullptr;
    emit cameraChanged();
    if (!camera_) {
        ZRLiveTool::showTips(QStringLiteral("没有可用的相机"));
        return;
    }
    const QSize size = camera_->supports(kCaptureSize) ? kCaptureSize : QSize(1280, 720);
    QPointer<CamPreviewView> preview(preview_);
    QPointer<ZRCapturePhotoViewController> self(this);
    // The callback shares ownership of the shot, so a picture that comes while the screen is being
    // destroyed still has a place to go.
    std::shared_ptr<Shot> shot = shot_;
    const bool started = camera_->start(
        size, kFramesPerSecond, [shot, preview, self](const std::uint8_t* bgra, int stride, QSize picture) {
            QImage square = uprightSquare(bgra, stride, picture);
            if (square.isNull())
                return;
            // Shown before the move below, which empties the square.
            CamPreviewView::show(preview, square.constBits(), square.width(), square.height());
            bool first = false;
            {
                std::lock_guard lock(shot->mutex);
                first = shot->latest.isNull();
                shot->latest = std::move(square);
            }
            // The stored picture was null only before the first one or after a switch, so later
            // pictures post nothing. The screen may be gone when the posted call runs, hence the
            // check of self inside it.
            if (first && QCoreApplication::instance())
                QMetaObject::invokeMethod(QCoreApplication::instance(), [self] {
                    if (self && !self->ready_) {
                        self->ready_ = true;
                        emit self->readyChanged();
                    }
                });
        });
    if (!started) {
        // Dropping the camera lets a later startCamera() try again instead of returning early.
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
    // Stopping comes before the clearing so that the old camera does not fill the shot again. It
    // also empties camera_, without which startCamera() below would return early.
    stopCamera();
    // The shutter waits for the other camera's first picture.
    {
        std::lock_guard lock(shot_->mutex);
        shot_->latest = {};
    }
    if (std::exchange(ready_, false))
        emit readyChanged();
    position_ = other(position_);
    emit cameraChanged();
    startCamera();
}

void ZRCapturePhotoViewController::takePhoto() {
    QImage image;
    {
        std::lock_guard lock(shot_->mutex);
        // A deep copy keeps the lock short: conversion and JPEG encoding run after it is released.
        image = shot_->latest.copy();
    }
    if (image.isNull())
        return;
    image = image.convertToFormat(QImage::Format_RGB32);
    // Written aside and renamed, so that the library never shows half a photo. The picture is handed over even
    // when the library cannot keep it.
    const QString folder = QNTFilePath::sharedInstance().photoPath();
    QDir().mkpath(folder);
    const QString path = folder + "/IMG_" + Clock::sharedInstance().now().toString("yyyyMMdd_HHmmsszzz") + ".jpg";
    QSaveFile file(path);
    // The path changes only when opening, encoding and renaming all succeed; after a failure it
    // still names the previous photo.
    if (file.open(QIODevice::WriteOnly) && image.save(&file, "JPG", 92) && file.commit())
        lastSavedPath_ = path;
    // Called last, so the delegate can already read the new lastSavedPath().
    if (delegate_)
        delegate_(image, usingBackCamera());
}

void ZRCapturePhotoViewController::presentForOnePicture(std::function<void(const QImage&)> taken) {
    // Only a refusal stops here; if permission was never asked for, the new screen's constructor
    // asks.
    if (Permissions::sharedInstance().status(Permissions::Kind::Camera) == Permissions::Status::Denied) {
        Alerts::showAlertWithMessage(QStringLiteral("请到设置->“澄屿台”中打开相机的访问权限"), {},
                                     {QStringLiteral("确定")});
        return;
    }
    auto* camera = new ZRCapturePhotoViewController;
    QPointer<ZRCapturePhotoViewController> shown(camera);
    camera->setDelegate([taken = std::move(taken), shown](const QImage& image, bool) {
        if (taken)
            taken(image);
        // The caller's function may itself have closed and destroyed the screen, so the pointer is
        // checked again after it returns.
        if (shown)
            shown->dismiss();
    });
    Navigator::sharedInstance().present(camera);
}
