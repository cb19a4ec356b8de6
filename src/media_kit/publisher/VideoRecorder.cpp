/*
 * Runs one camera at a time and keeps its size, rate and id for the feed. Starting stops any
 * running camera, then settles the size on the front camera and holds the back one to it.
 * Switching keeps that size, so the published dimensions stay valid for the whole session.
 */
#include "media_kit/publisher/VideoRecorder.h"

#include "platform/Permissions.h"
#include "platform/media/CaptureDevices.h"

namespace {
constexpr QSize kLarge(1280, 720);
constexpr QSize kSmall(640, 480);
} // namespace

VideoRecorder::~VideoRecorder() {
    stopVideoRecorder();
}

std::unique_ptr<Camera> VideoRecorder::open(Camera::Position position) {
    // Only an explicit denial refuses here; with any other status, or no permissions object yet,
    // the platform is still asked to open the camera.
    if (Permissions::hasSharedInstance() &&
        Permissions::sharedInstance().status(Permissions::Kind::Camera) == Permissions::Status::Denied)
        return nullptr;
    return CaptureDevices::sharedInstance().openCamera(position);
}

int VideoRecorder::startVideoRecorder(int orientation, int width, int fps, int id) {
    stopVideoRecorder();
    ori = orientation;
    fps_ = fps > 0 ? fps : 25;
    // The front camera is opened first; the back one replaces it when asked for and present.
    std::unique_ptr<Camera> camera = open(Camera::Position::Front);
    if (!camera)
        return -1;
    camId = 1;
    // A width of 641 gives 1280 x 720 if the front camera supports it; 640 gives 640 x 480.
    const QSize size = width > 640 && camera->supports(kLarge) ? kLarge : kSmall;
    if (id == 0) {
        if (std::unique_ptr<Camera> back = open(Camera::Position::Back); back && back->supports(size)) {
            camera = std::move(back);
            camId = 0;
        }
    }
    if (!camera->start(size, fps_, delivery_))
        return -1;
    // Stored only after a successful start, so a failed one leaves camera_ null and later switch
    // or torch calls do nothing.
    camera_ = std::move(camera);
    camWidth = size.width();
    camHeight = size.height();
    // Four bytes per BGRA pixel: 1280 x 720 gives 3,686,400.
    camSize = camWidth * camHeight * 4;
    return 0;
}

int VideoRecorder::setVideoOrientation(int orientation) {
    ori = orientation;
    return 0;
}

bool VideoRecorder::checkSupport1080Width() const {
    return !camera_ || camera_->supports(kLarge);
}

int VideoRecorder::switchCamera() {
    if (!camera_)
        return camId;
    const Camera::Position current = camera_->position();
    const Camera::Position other = current == Camera::Position::Back ? Camera::Position::Front : Camera::Position::Back;
    std::unique_ptr<Camera> next = open(other);
    const QSize size(camWidth, camHeight);
    // Checked before the running camera is touched, so a refusal here leaves the picture
    // uninterrupted.
    if (!next || !next->supports(size))
        return static_cast<int>(current) - 1;
    // The running camera stops before the other starts; if that start fails, the old one is
    // started again with the same size and rate.
    camera_->stop();
    if (!next->start(size, fps_, delivery_)) {
        camera_->start(size, fps_, delivery_);
        return static_cast<int>(current) - 1;
    }
    camera_ = std::move(next);
    camId = static_cast<int>(other) - 1;
    return camId;
}

int VideoRecorder::stopVideoRecorder() {
    if (camera_)
        camera_->stop();
    camera_.reset();
    return 0;
}

int VideoRecorder::setFlashEnable(bool on) {
    if (!camera_ || !camera_->setTorch(on))
        return -1;
    return on ? 1 : 0;
}
