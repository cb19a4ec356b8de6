#include "platform/media/CaptureDevices.h"

#include "platform/media/DesktopDevices.h"
#include "platform/media/StandIns.h"

#include <QAudioDevice>
#include <QCameraDevice>
#include <QMediaDevices>

std::unique_ptr<Camera> CaptureDevices::openCamera(Camera::Position position) const {
    if (useDesktop_ && !QMediaDevices::videoInputs().isEmpty())
        return desktop_devices::camera(position);
    if (!standInCameras.contains(position))
        return nullptr;
    // The order sets precedence: a still picture wins over a video file when both are set.
    if (!cameraPicture.isNull())
        return stand_ins::pictureCamera(position, cameraPicture, standInLargest);
    if (!cameraFile.isEmpty())
        return stand_ins::fileCamera(position, cameraFile, standInLargest);
    return stand_ins::drawnCamera(position, standInLargest);
}

bool CaptureDevices::drawsCamera() const {
    return !(useDesktop_ && !QMediaDevices::videoInputs().isEmpty()) && cameraFile.isEmpty() &&
           !standInCameras.isEmpty();
}

std::unique_ptr<Microphone> CaptureDevices::openMicrophone() const {
    if (useDesktop_ && !QMediaDevices::audioInputs().isEmpty())
        return desktop_devices::microphone();
    return standInMicrophone ? stand_ins::toneMicrophone() : nullptr;
}
