#pragma once

#include "platform/media/Camera.h"

#include <functional>
#include <memory>

/// The camera as the publisher runs it: the front or back camera of the platform at 1280 x 720 or 640 x 480, each
/// picture handed to the delivery on the camera's thread. Set-up, switch, torch and stop are for the main thread.
class VideoRecorder {
public:
    /// BGRA pixels of camWidth x camHeight, rows `bytesPerLine` apart; the camera's until the call returns.
    using VideoDelivery = std::function<void(const std::uint8_t* bgra, int bytesPerLine, QSize size)>;

    VideoRecorder() = default;
    ~VideoRecorder();

    void setVideoDataDelegate(VideoDelivery delivery) { delivery_ = std::move(delivery); }

    /// 0, or -1 when the camera cannot be opened. Above 640 wide it asks for 1280 x 720 where the camera has it.
    int startVideoRecorder(int orientation, int width, int fps, int camId);
    /// The preview's orientation.
    int setVideoOrientation(int orientation);
    /// Whether a camera can deliver 1280 x 720; true before any start.
    bool checkSupport1080Width() const;
    /// The new camera id, or the old position less one when the other camera cannot be opened.
    int switchCamera();
    int stopVideoRecorder();
    /// The requested value, or -1 when the camera has no torch.
    int setFlashEnable(bool on);

    int camId = 1;
    int camWidth = 0;
    int camHeight = 0;
    int camSize = 0;
    int ori = 1;

private:
    std::unique_ptr<Camera> open(Camera::Position position);

    std::unique_ptr<Camera> camera_;
    VideoDelivery delivery_;
    int fps_ = 25;
};
