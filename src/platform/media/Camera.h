#pragma once

#include <QSize>

#include <cstdint>
#include <functional>

/// A camera of the phone: BGRA pictures (B, G, R, A in memory) of one landscape size, at a steady rate, delivered on
/// a thread of the camera's own. As a phone's sensor sees a scene held in portrait, the picture shows it a quarter
/// turn to the left: turned a quarter right it stands upright. A delivery that runs late makes the camera discard
/// pictures, never queue them.
class Camera {
public:
    /// Numbered as the phone numbers them: a camera id is the position less one.
    enum class Position { Back = 1, Front = 2 };
    /// The pixels are the camera's until the call returns.
    using Delivery = std::function<void(const std::uint8_t* bgra, int bytesPerLine, QSize size)>;

    virtual ~Camera() = default;

    virtual Position position() const = 0;
    /// Whether the camera can deliver pictures of that size.
    virtual bool supports(QSize size) const = 0;
    /// Starts delivering; false when the camera cannot run at that size.
    virtual bool start(QSize size, int fps, Delivery delivery) = 0;
    /// Returns at once: no picture is delivered after a delivery that is under way ends.
    virtual void stop() = 0;
    /// Torch on or off; false when the camera has none.
    virtual bool setTorch(bool on) {
        Q_UNUSED(on);
        return false;
    }
};

/// The phone's microphone: blocks of signed 16-bit interleaved samples, each `frames` frames long, at the sample
/// rate, on a thread of the microphone's own.
class Microphone {
public:
    using Delivery = std::function<void(const std::int16_t* samples, int frames)>;

    virtual ~Microphone() = default;

    virtual bool start(int sampleRate, int channels, int frames, Delivery delivery) = 0;
    /// Returns at once, as Camera::stop() does.
    virtual void stop() = 0;
};
