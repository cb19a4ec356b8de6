#include "creation/ZRCapturePhotoViewController.h"
#include "creation/ZRPhotoPickerViewController.h"
#include "platform/Permissions.h"
#include "platform/QNTFilePath.h"
#include "platform/ThreadReaper.h"
#include "platform/media/CaptureDevices.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/navigation/Navigator.h"

#include <QQuickView>
#include <QTest>

namespace {

/// The photo library with a wide picture, left half red and right half blue, and an album of one green picture.
class PickerTest : public PlatformTest {
protected:
    PickerTest() {
        const QString library = QNTFilePath::sharedInstance().photoLibraryPath();
        QDir().mkpath(library + "/旅行");
        QImage wide(900, 300, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 450; ++x)
                wide.setPixelColor(x, y, Qt::red);
        EXPECT_TRUE(wide.save(library + "/wide.png"));
        QImage green(200, 200, QImage::Format_RGB32);
        green.fill(Qt::green);
        EXPECT_TRUE(green.save(library + "/旅行/green.png"));
        EXPECT_TRUE(QFile(library + "/notes.txt").open(QIODevice::WriteOnly));
    }

    ZRLiveNotificationCenter centre;
    ui_kit::Services kit{folder.path() + "/images"};
};

TEST_F(PickerTest, AlbumsFillTheGridAndTheCropAreaTakesTheMiddleSquare) {
    auto* picker = new ZRPhotoPickerViewController;
    QImage handed;
    int calls = 0;
    picker->setDelegate([&](const QImage& image) {
        handed = image;
        ++calls;
    });
    kit.navigator.present(picker, false);
    EXPECT_EQ(picker->albums(), QStringList({"相机胶卷 (1)", "旅行 (1)"}));
    ASSERT_EQ(picker->photos().size(), 1) << "only pictures are listed";
    EXPECT_EQ(picker->selectedIndex(), 0);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui_kit::install(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{"controller", QVariant::fromValue(static_cast<CKBaseViewController*>(picker))}});
    view.setSource(picker->view());
    view.resize(375, 667);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(window_items::find(&view, "photo.0"));
    QTest::qWait(300);
    EXPECT_TRUE(saveScreenshot(view.grabWindow(), "creation-picker.png"));

    // The middle of a 900 x 300 picture: 300 x 300 from x 300, red on its left half and blue on its right.
    const QImage square = picker->captureImage();
    ASSERT_EQ(square.size(), QSize(300, 300));
    EXPECT_EQ(square.pixelColor(10, 150), QColor(Qt::red));
    EXPECT_EQ(square.pixelColor(290, 150), QColor(Qt::blue));

    picker->titleTapped();
    EXPECT_TRUE(picker->albumsShown());
    picker->selectAlbum(1);
    EXPECT_FALSE(picker->albumsShown());
    EXPECT_EQ(picker->albumTitle(), "旅行");
    EXPECT_EQ(picker->captureImage().pixelColor(100, 100), QColor(Qt::green));

    // The loading overlay holds the album list shut.
    picker->showLoading();
    EXPECT_EQ(picker->progressText(), "0%");
    picker->titleTapped();
    EXPECT_FALSE(picker->albumsShown());
    picker->stopLoading();

    // Opened for any other purpose than a live's cover, the confirm step hands nothing over.
    picker->btnNextClick();
    EXPECT_EQ(calls, 0);
    picker->setIsFromePublishLive(true);
    picker->setType(ZRPhotoPickerViewController::LiveCover);
    picker->btnNextClick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handed.pixelColor(10, 10), QColor(Qt::green));
    EXPECT_TRUE(kit.navigator.presented().isEmpty()) << "the picker closes itself";
}

TEST_F(PickerTest, TheCameraTakesAnUprightSquareFromEitherCameraIntoTheLibrary) {
    // A landscape picture of the scene a quarter turn to the left: its middle square, turned back.
    const std::uint32_t red = 0xffff0000, green = 0xff00ff00, blue = 0xff0000ff, white = 0xffffffff;
    const std::uint32_t black = 0xff000000;
    const std::uint32_t landscape[] = {black, red, green, black, black, blue, white, black};
    const QImage square =
        ZRCapturePhotoViewController::uprightSquare(reinterpret_cast<const std::uint8_t*>(landscape), 16, {4, 2});
    ASSERT_EQ(square.size(), QSize(2, 2));
    EXPECT_EQ(square.pixel(0, 0), blue);
    EXPECT_EQ(square.pixel(1, 0), red);
    EXPECT_EQ(square.pixel(0, 1), white);
    EXPECT_EQ(square.pixel(1, 1), green);

    auto* capture = new ZRCapturePhotoViewController;
    capture->setIsUseFrontCamera(true);
    std::vector<std::pair<QImage, bool>> taken;
    capture->setDelegate([&](const QImage& image, bool back) { taken.emplace_back(image, back); });
    kit.navigator.present(capture, false);
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui_kit::install(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{"controller", QVariant::fromValue(static_cast<CKBaseViewController*>(capture))}});
    view.setSource(capture->view());
    view.resize(375, 667);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    ASSERT_TRUE(waitUntil([&] { return capture->ready(); }));
    EXPECT_TRUE(capture->canSwitch());
    capture->takePhoto();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_TRUE(capture->lastSavedPath().startsWith(QNTFilePath::sharedInstance().photoPath() + "/"));
    EXPECT_EQ(QImage(capture->lastSavedPath()).size(), taken[0].first.size()) << "the library keeps the photo";
    capture->toggleCamera();
    EXPECT_TRUE(capture->usingBackCamera());
    EXPECT_FALSE(capture->ready()) << "the shutter waits for the back camera";
    capture->takePhoto();
    ASSERT_EQ(taken.size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return capture->ready(); }));
    capture->takePhoto();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_FALSE(taken[0].second);
    EXPECT_TRUE(taken[1].second);
    // The stand-in's 640 x 480 picture, its middle square turned upright.
    EXPECT_EQ(taken[0].first.size(), QSize(480, 480));
    QTest::qWait(300);
    EXPECT_TRUE(saveScreenshot(view.grabWindow(), "creation-camera.png"));
    // The camera's thread ends before the application does.
    kit.navigator.dismissAll(false);
    drainEvents();
    ThreadReaper::shared().joinAll();
}

TEST_F(PickerTest, TheCameraSaysWhereToAllowItAndUsesTheOnlyCameraThereIs) {
    // Refused, it says where to allow it and closes.
    platform.permissions.setStatus(Permissions::Kind::Camera, Permissions::Status::Denied);
    QPointer<ZRCapturePhotoViewController> open = new ZRCapturePhotoViewController;
    kit.navigator.present(open, false);
    ASSERT_TRUE(waitUntil([&] { return open.isNull(); }));
    ASSERT_TRUE(kit.prompts.current());
    EXPECT_EQ(kit.prompts.current()->message(), "请到设置->“澄屿台”中打开相机的访问权限");
    kit.prompts.current()->choose(0);

    // With the front camera alone, the back is asked for and the front used; there is nothing to switch to.
    platform.permissions.setStatus(Permissions::Kind::Camera, Permissions::Status::Granted);
    platform.captureDevices.standInCameras = {Camera::Position::Front};
    open = new ZRCapturePhotoViewController;
    kit.navigator.present(open, false);
    ASSERT_TRUE(waitUntil([&] { return open->ready(); }));
    EXPECT_FALSE(open->usingBackCamera());
    EXPECT_FALSE(open->canSwitch());
    open->toggleCamera();
    EXPECT_TRUE(open->ready()) << "the camera on show keeps going";
    kit.navigator.dismissAll(false);
    drainEvents();
    ThreadReaper::shared().joinAll();
}

} // namespace
