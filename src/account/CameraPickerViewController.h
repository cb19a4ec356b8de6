#pragma once

#include "platform/media/Camera.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QImage>
#include <QMutex>
#include <QQuickPaintedItem>

#include <functional>
#include <memory>

/// The phone's camera for one still photo: a square live preview, a shutter, a switch between the back and the
/// front camera, and a cancel button. The shot is what the preview shows, upright and cut to a centred square; it
/// is written to the photo library and then handed over, after which the screen closes.
class CameraPickerViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Presented by the avatar sheet")
    Q_PROPERTY(bool ready READ isReady NOTIFY previewChanged)
    Q_PROPERTY(bool front READ isFront NOTIFY cameraChanged)
    Q_PROPERTY(bool canSwitch READ canSwitch NOTIFY cameraChanged)

public:
    /// `taken` gets the path of the photo in the library.
    explicit CameraPickerViewController(std::function<void(const QString& path)> taken);
    ~CameraPickerViewController() override;

    /// The latest picture, upright and square; null before the first one.
    QImage preview() const { return preview_; }
    /// Whether there is a picture to take.
    bool isReady() const { return !preview_.isNull(); }
    bool isFront() const { return position_ == Camera::Position::Front; }
    bool canSwitch() const;

    /// The shutter; false before the camera has shown a picture or when the library cannot keep the photo.
    Q_INVOKABLE bool takePicture();
    Q_INVOKABLE void switchCamera();
    Q_INVOKABLE void cancel() { dismiss(); }

    /// A camera's picture turned upright and cut to the centred square that the preview shows.
    static QImage uprightSquare(const std::uint8_t* bgra, int bytesPerLine, QSize size);

signals:
    void previewChanged();
    void cameraChanged();

protected:
    void viewWillAppear() override;
    void viewDidDisappear() override;

private:
    /// What the camera's thread and this screen share; the screen may go while a picture is being delivered.
    struct Shared {
        QMutex mutex;
        CameraPickerViewController* screen = nullptr;
        QImage latest;
        bool posted = false;
    };

    void start();
    void stop();
    /// On the camera's thread.
    static void deliver(Shared& shared, QImage picture);
    void showLatest();

    std::function<void(const QString&)> taken_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Camera> camera_;
    Camera::Position position_ = Camera::Position::Back;
    QImage preview_;
    bool asked_ = false;
    bool hasOther_ = false;
};

/// Draws a camera picker's preview, filling the item.
class CameraPreview : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CameraPickerViewController* camera READ camera WRITE setCamera NOTIFY cameraChanged)

public:
    explicit CameraPreview(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}

    CameraPickerViewController* camera() const { return camera_; }
    void setCamera(CameraPickerViewController* camera);
    void paint(QPainter* painter) override;

signals:
    void cameraChanged();

private:
    QPointer<CameraPickerViewController> camera_;
    QMetaObject::Connection previewChanged_;
};
