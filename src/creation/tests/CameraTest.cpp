#include "creation/effects/ZRVideoKitTool.h"
#include "creation/photo/ZRCapturePhotoViewController.h"
#include "creation/picture/ZRImageTool.h"
#include "platform/PhotoLibrary.h"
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

using ZRImageTool::Orientation;

/// A 4 x 2 bitmap with a red top-left pixel and a green top-right one, the rest black.
QImage marked() {
    // The sides differ, so a quarter turn shows in the size, and two marks of different colours
    // show the direction and any mirroring.
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(3, 0, Qt::green);
    return image;
}

TEST(ImageTools, TurnsCutsAndDrawsAtOnePixelAPoint) {
    struct Turn {
        Orientation orientation;
        QSize size;
        QPoint red;
        QPoint green;
    };
    // Where the two marks of a 4 x 2 bitmap end up once it stands upright.
    for (const Turn turn :
         {Turn{Orientation::Up, {4, 2}, {0, 0}, {3, 0}}, Turn{Orientation::Down, {4, 2}, {3, 1}, {0, 1}},
          Turn{Orientation::Left, {2, 4}, {0, 3}, {0, 0}}, Turn{Orientation::Right, {2, 4}, {1, 0}, {1, 3}},
          Turn{Orientation::UpMirrored, {4, 2}, {3, 0}, {0, 0}},
          Turn{Orientation::DownMirrored, {4, 2}, {0, 1}, {3, 1}},
          Turn{Orientation::LeftMirrored, {2, 4}, {1, 3}, {1, 0}},
          Turn{Orientation::RightMirrored, {2, 4}, {0, 0}, {0, 3}}}) {
        // Right, for example, moves (x, y) to (1 - y, x): red goes from (0, 0) to (1, 0) and green
        // from (3, 0) to (1, 3).
        const QImage upright = ZRImageTool::rotateImage(marked(), turn.orientation);
        // Adds the orientation's number to a failure below, since the loop shares the same checks.
        SCOPED_TRACE(static_cast<int>(turn.orientation));
        EXPECT_EQ(upright.size(), turn.size);
        EXPECT_EQ(upright.pixelColor(turn.red), QColor(Qt::red));
        EXPECT_EQ(upright.pixelColor(turn.green), QColor(Qt::green));
    }

    // A crop of a picture at twice the scale cuts twice the pixels and stays 20 points wide.
    QImage sharp(100, 100, QImage::Format_RGB32);
    sharp.fill(Qt::white);
    // At a ratio of 2, pixel (20, 20) is point (10, 10), the crop's origin, so red must land at
    // (0, 0) of the cut.
    sharp.setPixelColor(20, 20, Qt::red);
    sharp.setDevicePixelRatio(2);
    const QImage cut = ZRImageTool::cropImage(sharp, Orientation::Up, QRectF(10, 10, 20, 20));
    EXPECT_EQ(cut.size(), QSize(40, 40));
    EXPECT_EQ(cut.devicePixelRatio(), 2);
    EXPECT_EQ(cut.pixelColor(0, 0), QColor(Qt::red));
    // Shown turned right, a 40 x 20 bitmap stands 20 wide, and (x, y) of it upright lies at (y, 20 - x).
    QImage lying(40, 20, QImage::Format_RGB32);
    lying.fill(Qt::white);
    // The upright square from x = 5 to 6 at y = 31 covers 14 to 15 across the lying bitmap, hence
    // pixel (31, 14).
    lying.setPixelColor(31, 14, Qt::blue);
    const QImage part = ZRImageTool::cropImage(lying, Orientation::Right, QRectF(5, 31, 1, 1));
    EXPECT_EQ(part.size(), QSize(1, 1));
    EXPECT_EQ(part.pixelColor(0, 0), QColor(Qt::blue));

    // Views drawn off screen: the frame's size in pixels, and a clip outside the view draws nothing.
    ZRImageTool::View view{.frame = QRectF(0, 0, 100, 50), .background = Qt::red};
    // The child covers the right half only, so x = 10 still shows the parent and x = 90 the child.
    view.children.push_back({.frame = QRectF(50, 0, 50, 50), .background = Qt::blue});
    const QImage drawn = ZRImageTool::imageFromView(view);
    EXPECT_EQ(drawn.size(), QSize(100, 50));
    EXPECT_EQ(drawn.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(90, 10), QColor(Qt::blue));
    const QImage clipped = ZRImageTool::imageFromView(view, QRectF(200, 200, 10, 10));
    EXPECT_EQ(clipped.size(), QSize(100, 50));
    EXPECT_EQ(clipped.pixelColor(10, 10).alpha(), 0);
    // A child turned a quarter about its centre.
    ZRImageTool::View turned{.frame = QRectF(0, 0, 40, 40)};
    // The bar spans y 10 to 30 across the full width. Turned about its centre (20, 20) it spans x
    // 10 to 30 over the full height, so (20, 2) is green and (2, 20) stays empty.
    turned.children.push_back(
        {.frame = QRectF(0, 10, 40, 20), .background = Qt::green, .transform = QTransform().rotate(90)});
    const QImage upright = ZRImageTool::imageFromView(turned);
    EXPECT_EQ(upright.pixelColor(20, 2), QColor(Qt::green));
    EXPECT_EQ(upright.pixelColor(2, 20).alpha(), 0);

    // From 4 x 2 to 9 x 3 the proportions change: the size asked for wins over the aspect ratio.
    EXPECT_EQ(ZRImageTool::scaleToSize(marked(), {9, 3}).size(), QSize(9, 3));
    // The source has a ratio of 2, but a part cut in pixels comes back at 1.
    EXPECT_EQ(ZRImageTool::getPartOfImage(sharp, QRect(20, 20, 5, 5)).devicePixelRatio(), 1);
}

TEST(ImageTools, TheScreenshotHoldsEveryWindowAtTheScreensScale) {
    // Has to run before the windows below are shown.
    EXPECT_TRUE(ZRImageTool::imageForScreen().isNull()) << "no window, no picture";
    QQuickView phone;
    phone.setColor(Qt::magenta);
    phone.setGeometry(QRect(0, 0, 375, 667));
    QQuickView sheet;
    sheet.setColor(Qt::cyan);
    // The sheet covers only the bottom 200 of 667 points, so a sample at a quarter of the height
    // sees the phone and one 10 pixels above the bottom sees the sheet.
    sheet.setGeometry(QRect(0, 467, 375, 200));
    phone.show();
    sheet.show();
    // Both windows must be exposed before the grab, or there may be nothing drawn to capture.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&phone));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const QImage shot = ZRImageTool::imageForScreen();
    // Multiplying by the window's ratio keeps the check valid on screens of any density.
    EXPECT_EQ(shot.size(), QSize(375, 667) * phone.effectiveDevicePixelRatio());
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 4), QColor(Qt::magenta));
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 10), QColor(Qt::cyan)) << "the later window on top";
}

/// A still picture before the cameras: red at its top left, the rest blue.
class CameraTest : public PlatformTest {
protected:
    CameraTest() {
        // Granted for every test here, so shots can be saved; one test withdraws it midway.
        platform.permissions.setStatus(Permissions::Kind::Photos, Permissions::Status::Granted);
        QImage still(480, 480, QImage::Format_RGB32);
        still.fill(Qt::blue);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                still.setPixelColor(x, y, Qt::red);
        platform.captureDevices.cameraPicture = still;
    }

public:
    ~CameraTest() override {
        // Runs while the fixture's members still exist: the screens are dismissed first, then
        // pending events are handled, and last the worker threads are joined, so nothing is left
        // running into the next test.
        kit.navigator.dismissAll(false);
        drainEvents();
        ThreadReaper::shared().joinAll();
    }

protected:
    /// Where the red corner lies in a shot: 0 top left, 1 top right, 2 bottom left, 3 bottom right, -1 nowhere.
    static int redCorner(const QImage& shot) {
        // The offsets come from the width and serve both axes, so the shot is expected to be
        // square.
        const int far = shot.width() * 3 / 4;
        const int near = shot.width() / 4;
        const std::array corners{QPoint(near, near), QPoint(far, near), QPoint(near, far), QPoint(far, far)};
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const QColor colour = shot.pixelColor(corners[i]);
            // Limits rather than an exact match, so a red slightly shifted by scaling or encoding
            // still counts.
            if (colour.red() > 200 && colour.blue() < 60)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Declared before kit, so it is built earlier and destroyed later.
    ZRLiveNotificationCenter centre;
    ui_kit::Services kit{folder.path() + "/images"};
};

TEST_F(CameraTest, AFrontShotArrivesUprightMirroredAndSquareAndIsInTheLibrary) {
    // Not deleted here: it is presented through the navigator, and the fixture's destructor
    // dismisses it.
    auto* capture = new ZRCapturePhotoViewController;
    capture->setIsUseFrontCamera(true);
    std::vector<std::pair<QImage, bool>> taken;
    // The flag is true for the back camera; both values are kept to check which camera took each
    // shot.
    capture->setDelegate([&](const QImage& image, bool back) { taken.emplace_back(image, back); });
    kit.navigator.present(capture, false);
    EXPECT_FALSE(capture->hasLastImage());
    EXPECT_FALSE(capture->flashEnabled()) << "the front camera has no flash";

    QQuickView view;
    // The import path, the kit's installation and the initial properties must all be in place
    // before setSource(), which loads the QML and creates the root object.
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui_kit::install(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{"controller", QVariant::fromValue(static_cast<CKBaseViewController*>(capture))}});
    view.setSource(capture->view());
    view.resize(375, 667);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(waitUntil([&] { return capture->ready(); }));
    QTest::qWait(200);
    EXPECT_TRUE(saveScreenshot(view.grabWindow(), "creation-camera.png"));

    capture->takePhoto();
    EXPECT_TRUE(capture->shooting());
    capture->takePhoto(); // while the shot is written: nothing
    ASSERT_TRUE(waitUntil([&] { return !taken.empty(); }));
    // Gives a wrongly started second shot the chance to arrive before the count is checked.
    drainEvents();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_FALSE(capture->shooting());
    EXPECT_FALSE(taken[0].second) << "the front camera took it";
    const QImage& selfie = taken[0].first;
    EXPECT_EQ(selfie.width(), selfie.height());
    EXPECT_EQ(selfie.width(), 480) << "the stand-in's 640 x 480 picture, its full width once upright";
    EXPECT_EQ(redCorner(selfie), 1) << "upright and mirrored: the red corner at the top right";
    EXPECT_FALSE(capture->hasLastImage()) << "hidden without a last picture, also after a shot";
    const QList<PhotoLibrary::AlbumContent> albums = platform.photos.smartAlbums();
    // Asserted rather than expected, because the next lines index into the list.
    ASSERT_EQ(albums.size(), 2);
    EXPECT_EQ(albums[1].album, PhotoLibrary::Album::Selfies);
    EXPECT_EQ(albums[1].assets.first().path, capture->lastSavedPath());
    // Read back from the saved file, so the mirroring is proved for the stored picture and not
    // just for the one in memory.
    EXPECT_EQ(redCorner(QImage(capture->lastSavedPath())), 1) << "the library keeps what was handed over";

    // The back camera's shot is upright, not mirrored; the flash can be chosen there.
    capture->toggleCamera();
    EXPECT_TRUE(capture->flipping()) << "the cover hides the change";
    ASSERT_TRUE(waitUntil([&] { return capture->ready(); }));
    EXPECT_FALSE(capture->flipping());
    EXPECT_TRUE(capture->flashEnabled());
    capture->takePhoto();
    ASSERT_TRUE(waitUntil([&] { return taken.size() == 2; }));
    EXPECT_TRUE(taken[1].second);
    // 0 is the top left, where the still has its red corner, so nothing was mirrored.
    EXPECT_EQ(redCorner(taken[1].first), 0);
}

TEST_F(CameraTest, TheFlashIsOffOnTheFrontAndTheLastPictureShowsTheNewShot) {
    // Only 50 pixels wide, so a width of 480 later can only come from the new shot.
    QImage last(50, 50, QImage::Format_RGB32);
    last.fill(Qt::gray);
    auto* capture = new ZRCapturePhotoViewController(last);
    int shots = 0;
    capture->setDelegate([&](const QImage&, bool) { ++shots; });
    kit.navigator.present(capture, false);
    ASSERT_TRUE(capture->hasLastImage());
    capture->switchFlash();
    EXPECT_TRUE(capture->flashSelected());
    EXPECT_EQ(capture->flashMode(), ZRCapturePhotoViewController::FlashMode::Auto);
    // Each change of camera is followed by a wait for ready() before the next toggle or shot.
    ASSERT_TRUE(waitUntil([&] { return capture->ready(); }));
    capture->toggleCamera();
    EXPECT_FALSE(capture->flashSelected()) << "the front camera turns it off";
    EXPECT_FALSE(capture->flashEnabled());
    // Tried on the front camera, where the switch must have no effect.
    capture->switchFlash();
    EXPECT_FALSE(capture->flashSelected());
    ASSERT_TRUE(waitUntil([&] { return capture->ready(); }));
    capture->toggleCamera();
    EXPECT_TRUE(capture->flashEnabled());
    EXPECT_FALSE(capture->flashSelected()) << "back again, it stays off";

    ASSERT_TRUE(waitUntil([&] { return capture->ready(); }));
    capture->takePhoto();
    ASSERT_TRUE(waitUntil([&] { return shots == 1; }));
    EXPECT_EQ(capture->lastImage().width(), 480) << "the thumbnail shows the new shot";

    // A refused library still hands the shot over.
    platform.permissions.setStatus(Permissions::Kind::Photos, Permissions::Status::Denied);
    // The delegate must still be called although saving is now refused.
    capture->takePhoto();
    ASSERT_TRUE(waitUntil([&] { return shots == 2; }));
    // The path of the earlier shot must not linger after one that was not saved.
    EXPECT_TRUE(capture->lastSavedPath().isEmpty());
}

TEST_F(CameraTest, TheBeautyExportSavesTheLookedPictureAndHandsItOverAsAShot) {
    // The folder is shared state outside the fixture and supplies what the look needs.
    ZRVideoKitTool::setResourceFolder(KIT_RESOURCE_FOLDER);
    auto* capture = new ZRCapturePhotoViewController;
    std::vector<QImage> taken;
    capture->setDelegate([&](const QImage& image, bool) { taken.push_back(image); });
    kit.navigator.present(capture, false);
    QImage face(120, 120, QImage::Format_RGB32);
    // A flat colour, so a different pixel at the centre can only come from the look.
    face.fill(QColor(150, 100, 80));
    // Empty until the callback runs, which tells "not answered" apart from "failed".
    std::optional<bool> exported;
    capture->exportEffectImage(face, [&](bool ok) { exported = ok; });
    // Reset before the first assertion, so a failure that ends the test cannot leave the folder
    // set for later ones.
    ZRVideoKitTool::setResourceFolder({});
    // No events are processed between the call and this check, so the callback must have run
    // inside exportEffectImage().
    ASSERT_EQ(exported, true) << "answered at once";
    const QString output = platform.paths.documentsPath() + "/output.png";
    const QImage saved(output);
    // A file that could not be read gives an empty size and ends the test before pixels are
    // compared.
    ASSERT_EQ(saved.size(), face.size());
    EXPECT_NE(saved.pixelColor(60, 60), face.pixelColor(60, 60)) << "the look changed the picture";
    ASSERT_TRUE(waitUntil([&] { return !taken.empty(); })) << "the delegate has it once the library has it";
    // PNG is lossless, so the delegate's picture and the saved file must agree exactly.
    EXPECT_EQ(taken.front().pixelColor(60, 60), saved.pixelColor(60, 60));
    EXPECT_FALSE(capture->lastSavedPath().isEmpty());
}

} // namespace
