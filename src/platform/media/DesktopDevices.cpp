/*
 * Captures from a camera or microphone through Qt and delivers on a worker thread. A signal
 * handler puts what arrives into a mailbox, and the worker waits there, converts or cuts it to the
 * form asked for and calls the delivery callback. Handler and worker share ownership of the
 * mailbox, and the worker captures nothing of the device object, so it doesn't depend on that
 * object's lifetime. Starting first stops an earlier run, and stopping silences the source before
 * the worker is retired.
 */
#include "platform/media/DesktopDevices.h"

#include "platform/ThreadReaper.h"
#include "platform/media/Signals.h"

#include <QAudioSource>
#include <QCamera>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <condition_variable>
#include <mutex>
#include <optional>

namespace desktop_devices {
namespace {

/// The newest thing that arrived, for a worker that only wants the latest.
template <typename T>
struct Mailbox {
    // Guards `item`; both sides hold it only to hand data over, not while converting or
    // delivering.
    std::mutex mutex;
    // The `_any` variant is needed because its wait accepts a stop token, which lets a stop
    // request wake the worker.
    std::condition_variable_any arrived;
    std::optional<T> item;

    void post(T value) {
        {
            std::lock_guard lock(mutex);
            // Replaces an item not yet taken, so a slow worker skips frames instead of falling
            // further behind.
            item = std::move(value);
        }
        arrived.notify_one();
    }
};

class DesktopCamera : public Camera {
public:
    DesktopCamera(const QCameraDevice& device, Position position) : device_(device), position_(position) {}
    ~DesktopCamera() override { stop(); }

    Position position() const override { return position_; }

    // One format that is large enough in both directions will do: for 1280x720, 1920x1080
    // qualifies and 640x480 doesn't.
    bool supports(QSize size) const override {
        const QList<QCameraFormat> formats = device_.videoFormats();
        return std::any_of(formats.begin(), formats.end(), [size](const QCameraFormat& format) {
            return format.resolution().width() >= size.width() && format.resolution().height() >= size.height();
        });
    }

    bool start(QSize size, int fps, Delivery delivery) override {
        stop();
        camera_ = std::make_unique<QCamera>(device_);
        sink_ = std::make_unique<QVideoSink>();
        session_ = std::make_unique<QMediaCaptureSession>();
        session_->setCamera(camera_.get());
        session_->setVideoSink(sink_.get());
        auto mailbox = std::make_shared<Mailbox<QVideoFrame>>();
        media_signals::connectFrames(sink_.get(), sink_.get(),
                                     [mailbox](const QVideoFrame& frame) { mailbox->post(frame); });
        worker_ = std::jthread([mailbox, size, delivery = std::move(delivery)](std::stop_token stop) {
            while (true) {
                std::unique_lock lock(mailbox->mutex);
                // The wait gives false only when a stop is asked for and the mailbox is empty, so
                // a frame that is already waiting is still delivered.
                if (!mailbox->arrived.wait(lock, stop, [&] { return mailbox->item.has_value(); }))
                    return;
                QVideoFrame frame = std::move(*mailbox->item);
                mailbox->item.reset();
                // Unlocked before the slow conversion, so that post() isn't held up on the
                // capturing side.
                lock.unlock();
                // Fill the size asked for, cutting off what overhangs, as a phone's capture preset does, and turn it
                // as a phone's sensor sees the scene.
                const QSize upright = size.transposed();
                // For 1280x720 the upright size is 720x1280. A 1920x1080 frame is scaled to
                // 2275x1280, its middle 720 columns are cut out from x = 777, and the quarter turn
                // brings the result back to 1280x720.
                const QImage picture = frame.toImage()
                                           .scaled(upright, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                           .convertToFormat(QImage::Format_ARGB32);
                const QImage cropped =
                    picture
                        .copy((picture.width() - upright.width()) / 2, (picture.height() - upright.height()) / 2,
                              upright.width(), upright.height())
                        .transformed(QTransform().rotate(-90));
                // The pixels belong to a local image, so the callback must copy what it wants to
                // keep after it returns.
                delivery(cropped.constBits(), static_cast<int>(cropped.bytesPerLine()), cropped.size());
            }
        });
        Q_UNUSED(fps);
        camera_->start();
        return camera_->error() == QCamera::NoError;
    }

    // Also runs on an object that was never started, when the pointers are null and the worker is
    // an empty thread. The session goes first because it refers to the sink and the camera.
    void stop() override {
        if (camera_)
            camera_->stop();
        session_.reset();
        sink_.reset();
        camera_.reset();
        ThreadReaper::shared().retire(std::move(worker_));
    }

    bool setTorch(bool on) override {
        // The torch can be reached only between start() and stop(), while the camera object
        // exists.
        if (!camera_ || !camera_->isTorchModeSupported(QCamera::TorchOn))
            return false;
        camera_->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
        return true;
    }

private:
    const QCameraDevice device_;
    const Position position_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QVideoSink> sink_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::jthread worker_;
};

class DesktopMicrophone : public Microphone {
public:
    explicit DesktopMicrophone(const QAudioDevice& device) : device_(device) {}
    ~DesktopMicrophone() override { stop(); }

    bool start(int sampleRate, int channels, int frames, Delivery delivery) override {
        stop();
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(channels);
        format.setSampleFormat(QAudioFormat::Int16);
        // The samples aren't converted later, so a device that can't record in exactly this format
        // is refused.
        if (!device_.isFormatSupported(format))
            return false;
        source_ = std::make_unique<QAudioSource>(device_, format);
        // The device returned belongs to the source and lives no longer than it does.
        QIODevice* input = source_->start();
        if (!input)
            return false;
        auto mailbox = std::make_shared<Mailbox<QByteArray>>();
        // With the source as context object, the connection ends when the source is destroyed, so
        // the handler doesn't use `input` after that.
        QObject::connect(input, &QIODevice::readyRead, source_.get(), [mailbox, input] {
            const QByteArray bytes = input->readAll();
            std::lock_guard lock(mailbox->mutex);
            // Appended rather than replaced as with camera frames, because a lost piece of sound
            // would be heard as a gap.
            mailbox->item = mailbox->item.value_or(QByteArray()) + bytes;
            mailbox->arrived.notify_one();
        });
        // Two bytes a sample: 480 frames of two channels make blocks of 1920 bytes.
        const qsizetype blockBytes = static_cast<qsizetype>(frames) * channels * 2;
        worker_ = std::jthread([mailbox, blockBytes, frames, delivery = std::move(delivery)](std::stop_token stop) {
            QByteArray pending;
            while (true) {
                {
                    std::unique_lock lock(mailbox->mutex);
                    if (!mailbox->arrived.wait(lock, stop, [&] { return mailbox->item.has_value(); }))
                        return;
                    pending += *mailbox->item;
                    mailbox->item.reset();
                }
                // Arrivals needn't match the block size. From 3000 bytes one block of 1920 is
                // delivered, and the other 1080 wait in `pending` for the next arrival.
                while (pending.size() >= blockBytes) {
                    delivery(reinterpret_cast<const std::int16_t*>(pending.constData()), frames);
                    pending.remove(0, blockBytes);
                }
            }
        });
        return true;
    }

    void stop() override {
        if (source_)
            source_->stop();
        source_.reset();
        ThreadReaper::shared().retire(std::move(worker_));
    }

private:
    const QAudioDevice device_;
    std::unique_ptr<QAudioSource> source_;
    std::jthread worker_;
};

} // namespace

std::unique_ptr<Camera> camera(Camera::Position position) {
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    for (const QCameraDevice& device : devices) {
        // With several cameras, one of unspecified position counts as a back camera: two such
        // cameras give null for the front and the first of them for the back.
        const bool front = device.position() == QCameraDevice::FrontFace ||
                           (device.position() == QCameraDevice::UnspecifiedPosition && devices.size() == 1);
        if ((position == Camera::Position::Front) == front)
            return std::make_unique<DesktopCamera>(device, position);
    }
    return nullptr;
}

std::unique_ptr<Microphone> microphone() {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return nullptr;
    return std::make_unique<DesktopMicrophone>(device);
}

} // namespace desktop_devices
