#pragma once

#include "platform/media/Camera.h"

#include <memory>

/// The desktop's own capture devices through Qt Multimedia. They are made and stopped on the main thread, which
/// only hands what arrives to a worker that converts and delivers it.
namespace desktop_devices {

/// Null when the desktop has no camera at that position (a desktop's only camera counts as the front one).
std::unique_ptr<Camera> camera(Camera::Position position);
/// Null when the desktop has no microphone.
std::unique_ptr<Microphone> microphone();

} // namespace desktop_devices
