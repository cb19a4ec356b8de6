#pragma once

#include "platform/Service.h"
#include "platform/media/Camera.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

/// Opens the phone's cameras and microphone: the desktop's own devices when it has them and the platform may use
/// them, else stand-ins. The stand-in camera plays a video file when one is set, else draws a moving face (front)
/// or a street (back), or shows a still picture when one is set; the stand-in microphone plays a tone. Stand-ins are
/// paced in real time.
class CaptureDevices : public Service<CaptureDevices> {
public:
    explicit CaptureDevices(bool useDesktop = false) : useDesktop_(useDesktop) {}

    /// Null when the phone has no camera there.
    std::unique_ptr<Camera> openCamera(Camera::Position position) const;
    /// Null when the phone has no microphone.
    std::unique_ptr<Microphone> openMicrophone() const;
    /// Whether a camera opened now draws its pictures: the desktop has none (or may not be used) and no file is set.
    bool drawsCamera() const;

    /// Settable from tests and benchmarks.
    QString cameraFile;
    /// A still picture that the stand-in cameras show instead, when set (a code to scan, say).
    QImage cameraPicture;
    QList<Camera::Position> standInCameras{Camera::Position::Back, Camera::Position::Front};
    bool standInMicrophone = true;
    /// The largest picture a stand-in camera delivers.
    QSize standInLargest{1280, 720};

private:
    const bool useDesktop_;
};
