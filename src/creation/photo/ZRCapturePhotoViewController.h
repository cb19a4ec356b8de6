#pragma once

#include "creation/photo/DecodedPicture.h"
#include "creation/picture/ZRImageTool.h"
#include "media_kit/publisher/CamPreviewView.h"
#include "platform/media/Camera.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QImage>

#include <functional>
#include <memory>

/// The full-screen camera for one still photo: a square live preview, the shutter, the front and back switch (shown
/// only when the phone has two), the flash switch (off on the front camera), a close button and a small picture of
/// what was chosen before. A shot is turned upright (the front camera's mirrored), cut to its middle square, written
/// to the photo library and then handed with the camera that took it to the delegate, who closes the screen.
/// Refused the camera, the screen says where to allow it and closes.
class ZRImageKitEngine;

class ZRCapturePhotoViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Presented by the screens that want a picture")
    Q_PROPERTY(CamPreviewView* preview READ preview CONSTANT)
    Q_PROPERTY(bool usingBackCamera READ usingBackCamera NOTIFY cameraChanged)
    Q_PROPERTY(bool canSwitch READ canSwitch NOTIFY cameraChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool flashEnabled READ flashEnabled NOTIFY cameraChanged)
    Q_PROPERTY(bool flashSelected READ flashSelected NOTIFY cameraChanged)
    Q_PROPERTY(bool flipping READ flipping NOTIFY cameraChanged)
    Q_PROPERTY(bool shooting READ shooting NOTIFY shootingChanged)
    Q_PROPERTY(DecodedPicture lastPicture READ lastPicture NOTIFY lastImageChanged)
    Q_PROPERTY(bool hasLastImage READ hasLastImage NOTIFY lastImageChanged)

public:
    using Delegate = std::function<void(const QImage& image, bool backCamera)>;
    enum class FlashMode { Off, Auto };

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
    bool isUseFrontCamera() const { return position_ == Camera::Position::Front; }
    CamPreviewView* preview() const { return preview_; }
    bool usingBackCamera() const { return position_ == Camera::Position::Back; }
    /// The phone has a second camera to switch to.
    bool canSwitch() const { return hasOther_; }
    /// A picture has arrived from the camera.
    bool ready() const { return ready_; }
    bool flashEnabled() const { return usingBackCamera(); }
    bool flashSelected() const { return flash_ == FlashMode::Auto; }
    FlashMode flashMode() const { return flash_; }
    /// The cover over the preview while the cameras change.
    bool flipping() const { return flipping_; }
    bool shooting() const { return shooting_; }
    QImage lastImage() const { return lastImage_; }
    DecodedPicture lastPicture() const { return {lastImage_}; }
    bool hasLastImage() const { return showsLastImage_; }
    /// The photo the shutter took last, as the library keeps it; empty before or when the library refused it.
    QString lastSavedPath() const { return lastSavedPath_; }

    Q_INVOKABLE void toggleCamera();
    Q_INVOKABLE void switchFlash();
    /// The shutter: the picture on show goes to the library and then to the delegate. Ignored during a shot.
    Q_INVOKABLE void takePhoto();

    /// A bitmap redrawn as the orientation says, so that it stands upright.
    static QImage rotateImage(const QImage& image, ZRImageTool::Orientation orientation);
    /// The same, first scaled to cover a size.
    static QImage rotateImage(const QImage& image, ZRImageTool::Orientation orientation, QSizeF resize);
    /// The picture scaled to cover a size, nothing cut.
    static QImage imageFillSize(const QImage& image, QSizeF size);
    /// A camera's picture, as the preview shows it: upright, the middle square, mirrored for the front camera.
    static QImage uprightSquare(const std::uint8_t* bgra, int bytesPerLine, QSize size, bool mirrored = false);

    /// The beauty look's name in the kit's themes.
    static constexpr auto kBeautyEffect = "MV_Filter_1_MeiYan";
    /// The picture through the beauty look, saved as Documents/output.png and put into the library, after which
    /// the delegate has it as it has a shot; the completion hears at once whether the effect and the save went.
    void exportEffectImage(const QImage& image, const std::function<void(bool success)>& completion);

signals:
    void cameraChanged();
    void readyChanged();
    void shootingChanged();
    void lastImageChanged();

protected:
    /// The camera runs only while the screen is on show.
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void askThenStart();
    void startCamera();
    void stopCamera();
    void setShooting(bool shooting);
    /// The album write's end: the delegate gets the picture.
    void saved(const QImage& square);
    /// Writes the picture into the library, once it may, then hands it over.
    void keep(const QImage& picture, bool selfie);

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
    bool flipping_ = false;
    bool shooting_ = false;
    FlashMode flash_ = FlashMode::Off;
    QImage lastImage_;
    bool showsLastImage_ = false;
    QString lastSavedPath_;
    Delegate delegate_;
    /// Made on the first beauty export and kept.
    std::unique_ptr<ZRImageKitEngine> imageEngine_;
};
