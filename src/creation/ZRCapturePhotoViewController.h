#pragma once

#include "media_kit/publisher/CamPreviewView.h"
#include "platform/media/Camera.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QImage>

#include <functional>
#include <memory>

/// The camera screen for a square picture: the camera's picture upright and square, a button to switch cameras and
/// the shutter, which hands the picture and the camera that took it to the delegate; the delegate closes the screen.
class ZRCapturePhotoViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Presented by the screens that want a picture")
    Q_PROPERTY(CamPreviewView* preview READ preview CONSTANT)
    Q_PROPERTY(bool usingBackCamera READ usingBackCamera NOTIFY cameraChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    using Delegate = std::function<void(const QImage& image, bool backCamera)>;

    /// `lastSelectedImage` is what was picked before, if anything; the camera starts at the front.
    explicit ZRCapturePhotoViewController(const QImage& lastSelectedImage = {}, QObject* parent = nullptr);
    ~ZRCapturePhotoViewController() override;

    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    CamPreviewView* preview() const { return preview_; }
    bool usingBackCamera() const { return position_ == Camera::Position::Back; }
    /// A picture has arrived from the camera.
    bool ready() const { return ready_; }

    Q_INVOKABLE void toggleCamera();
    /// The shutter: the picture on show goes to the delegate.
    Q_INVOKABLE void takePhoto();

signals:
    void cameraChanged();
    void readyChanged();

protected:
    /// The camera runs only while the screen is on show.
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void startCamera();
    void stopCamera();

    struct Shot;
    std::shared_ptr<Shot> shot_;
    std::unique_ptr<Camera> camera_;
    Camera::Position position_ = Camera::Position::Front;
    CamPreviewView* preview_ = nullptr;
    bool ready_ = false;
    QImage lastSelectedImage_;
    Delegate delegate_;
};
