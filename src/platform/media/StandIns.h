#pragma once

#include "platform/media/Camera.h"

#include <QImage>
#include <QString>

#include <memory>

/// The stand-in devices that CaptureDevices hands out where the desktop has none.
namespace stand_ins {

/// A moving face with skin texture (front) or a street (back), drawn for every picture.
std::unique_ptr<Camera> drawnCamera(Camera::Position position, QSize largest);
/// The pictures of a video file, looped, scaled to the size asked.
std::unique_ptr<Camera> fileCamera(Camera::Position position, const QString& path, QSize largest);
/// A still picture held before the camera, such as a code to scan.
std::unique_ptr<Camera> pictureCamera(Camera::Position position, const QImage& picture, QSize largest);
/// A 440 Hz tone with a little noise.
std::unique_ptr<Microphone> toneMicrophone();

} // namespace stand_ins
