#pragma once

#include "media_kit/publisher/CamPreviewView.h"
#include "platform/media/Camera.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QImage>

#include <functional>
#include <memory>

/// The camera screen for a square picture: the camera's picture upright and square, a button to switch cameras
/// (shown only when the phone has two), a close button and the shutter. A shot is written to the photo library and
/// then handed with the camera that took it to the delegate; the delegate closes the screen. Refused the camera,
/// the screen says where to allow it and closes.
class ZRCapturePhotoViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Presented by the screens that want a picture")
    Q_PROPERTY(CamPreviewView* preview READ preview CONSTANT)
    Q_PROPERTY(bool usingBackCamera READ usingBackCamera NOTIFY cameraChanged)
    Q_PROPERTY(bool canSwitch READ canSwitch NOTIFY cameraChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    using Delegate = std::function<void(const QImage& image, bool backCamera)>;

    /// `lastSelectedImage` is what was picked before, if anything; the camera starts at the back unless the caller
    /// asks for the front before the screen shows.
    explicit ZRCapturePhotoViewController(const QImage& lastSelectedImage = {}, QObject* parent = nullptr);
    ~ZRCapturePhotoViewController() override;

    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    /// Presents the camera for one picture, which goes to `taken` before the camera closes. With the camera refused,
    /// an alert says where to allow it, and nothing opens.
    static void presentForOnePicture(std::function<void(const QImage& image)> taken);
    /// Whether the camera starts at the front; read when the camera is first opened.
    void setIsUseFrontCamera(bool front);
    CamPreviewView* preview() const { return preview_; }
    bool usingBackCamera() const { return position_ == Camera::Position::Back; }
    /// The phone has a second camera to switch to.
    bool canSwitch() const { return hasOther_; }
    /// A picture has arrived from the camera.
    bool ready() const { return ready_; }
    /// The photo the shutter took last, as the library keeps it; empty before.
    QString lastSavedPath() const { return lastSavedPath_; }

    Q_INVOKABLE void toggleCamera();
    /// The shutter: the picture on show goes to the library and then to the delegate.
    Q_INVOKABLE void takePhoto();

    /// A camera's picture, which lies a quarter turn to the left, turned upright and cut to its middle square.
    static QImage uprightSquare(const std::uint8_t* bgra, int bytesPerLine, QSize size);

signals:
    void cameraChanged();
    void readyChanged();

protected:
    /// The camera runs only while the screen is on show.
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void askThenStart();
    void startCamera();
    void stopCamera();

    struct Shot;
    std::shared_ptr<Shot> shot_;
    std::unique_ptr<Camera> camera_;
    Camera::Position position_ = Camera::Position::Back;
    CamPreviewView* preview_ = nullptr;
    bool allowed_ = false;
    /// The screen has gone from show; it opens the camera again when it comes back.
    bool away_ = false;
    bool hasOther_ = false;
    bool ready_ = false;
    QImage lastSelectedImage_;
    QString lastSavedPath_;
    Delegate delegate_;
};
