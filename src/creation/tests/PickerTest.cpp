#include "creation/photo/ZRCapturePhotoViewController.h"
#include "creation/photo/ZRPhotoPickerViewController.h"
#include "platform/Permissions.h"
#include "platform/PhotoLibrary.h"
#include "platform/ThreadReaper.h"
#include "platform/media/CaptureDevices.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/navigation/Navigator.h"

#include <QAbstractItemModelTester>
#include <QQuickView>
#include <QTest>

namespace {

using namespace std::chrono_literals;

QImage filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

/// The photo library with, oldest first, a wide picture (left half red, right half blue), a green square in a
/// folder of its own and a tall yellow one; all generated here.
class PickerTest : public PlatformTest {
protected:
    PickerTest() {
        platform.permissions.setStatus(Permissions::Kind::Photos, Permissions::Status::Granted);
        QImage wide = filled({900, 300}, Qt::blue);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 450; ++x)
                wide.setPixelColor(x, y, Qt::red);
        put(wide, "wide.png", 30);
        put(filled({200, 200}, Qt::green), "旅行/green.png", 20);
        put(filled({300, 400}, Qt::yellow), "Screenshot_tall.png", 10);
        EXPECT_TRUE(QFile(root() + "/notes.txt").open(QIODevice::WriteOnly));
    }

    QString root() const { return platform.photos.root(); }

    void put(const QImage& image, const QString& name, int minutesAgo) {
        const QString path = root() + "/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(image.save(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime);
    }

    /// The picker made, shown and loaded; its grid keeps to the model contract for as long as it lives.
    ZRPhotoPickerViewController* openPicker(bool fromPublishLive = false) {
        auto* picker = new ZRPhotoPickerViewController;
        new QAbstractItemModelTester(picker->grid(), QAbstractItemModelTester::FailureReportingMode::Fatal, picker);
        picker->setIsFromPublishLive(fromPublishLive);
        kit.navigator.present(picker, false);
        drainEvents();
        return picker;
    }

    /// Waits for the crop area to show a photo with that colour a quarter in from its left.
    static bool cropShows(ZRPhotoPickerViewController* picker, QColor colour) {
        return waitUntil([&] {
            const QImage image = picker->crop()->image();
            return !image.isNull() && image.pixelColor(image.width() / 4, image.height() / 2) == colour;
        });
    }

public:
    ~PickerTest() override {
        kit.navigator.dismissAll(false);
        drainEvents();
        ThreadReaper::shared().joinAll();
    }

protected:
    ZRLiveNotificationCenter centre;
    ui_kit::Services kit{folder.path() + "/images"};
};

TEST_F(PickerTest, TheGridListsTheLibraryNewestFirstAndTheCropIsExactlyTheSquareShown) {
    ZRPhotoPickerViewController* picker = openPicker();
    ASSERT_EQ(picker->state(), BasePickerViewController::State::Ready);
    ASSERT_EQ(picker->photos().size(), 3) << "only pictures are listed";
    EXPECT_TRUE(picker->photos().first().endsWith("Screenshot_tall.png"));
    EXPECT_TRUE(picker->grid()->hasCameraCell());
    EXPECT_EQ(picker->selectedIndex(), 1) << "the first photo comes after the camera cell";
    ASSERT_TRUE(cropShows(picker, Qt::yellow));

    // A 3:4 photo fills the square by its width and scrolls by a quarter of its shown height.
    BaseImageScrollView& crop = *picker->crop();
    EXPECT_EQ(crop.imageSize(), QSizeF(375, 500));
    EXPECT_EQ(crop.contentY(), 62.5) << "centred";
    crop.scrollTo(0, 1000);
    EXPECT_EQ(crop.contentY(), 125);

    picker->selectPhoto(2);
    ASSERT_TRUE(cropShows(picker, Qt::red));
    // The wide photo's middle square at the screen's scale: red on its left half, blue on its right.
    QImage square = picker->captureImage();
    ASSERT_EQ(square.size(), QSize(750, 750));
    EXPECT_EQ(square.pixelColor(20, 375), QColor(Qt::red));
    EXPECT_EQ(square.pixelColor(730, 375), QColor(Qt::blue));
    // Panned to the left end and zoomed about the square's top left: only red is left.
    crop.scrollTo(0, 0);
    crop.zoomTo(2, 0, 0);
    EXPECT_EQ(crop.zoomScale(), 2);
    square = picker->captureImage();
    EXPECT_EQ(square.pixelColor(730, 730), QColor(Qt::red));
    crop.zoomTo(10, 0, 0);
    EXPECT_EQ(crop.zoomScale(), BaseImageScrollView::kMaximumZoom);

    // A square photo has no room to scroll.
    picker->selectPhoto(1);
    ASSERT_TRUE(cropShows(picker, Qt::green));
    crop.scrollTo(40, 40);
    EXPECT_EQ(crop.contentX(), 0);
    EXPECT_EQ(crop.contentY(), 0);
    EXPECT_EQ(picker->grid()->data(picker->grid()->index(2), BasePhotoGridModel::SelectedRole), true);
    EXPECT_EQ(picker->grid()->data(picker->grid()->index(1), BasePhotoGridModel::SelectedRole), false)
        << "the first photo's mark goes";
}

TEST_F(PickerTest, TheLatestChoiceWinsOverLatePicturesOfEarlierOnes) {
    // The newest photo takes long to decode; the camera's shot arrives while it is being decoded.
    put(filled({4000, 3000}, Qt::magenta), "big.jpg", 1);
    ZRPhotoPickerViewController* picker = openPicker();
    QTest::qWait(5);
    // The shot is shown at once; the load's decode, and the reload's after the shot, come too late to count.
    picker->selectedImage(filled({480, 480}, Qt::cyan), false);
    EXPECT_FALSE(picker->isUseBackCamera());
    EXPECT_EQ(picker->selectedIndex(), 1);
    QTest::qWait(1000);
    drainEvents();
    EXPECT_EQ(picker->crop()->image().pixelColor(50, 50), QColor(Qt::cyan));

    // A slow choice followed by a quick one: the quick one stays.
    picker->selectPhoto(2); // green
    picker->selectPhoto(0); // big
    picker->selectPhoto(2);
    ASSERT_TRUE(cropShows(picker, Qt::green));
    QTest::qWait(1000);
    drainEvents();
    EXPECT_EQ(picker->crop()->image().pixelColor(50, 50), QColor(Qt::green));
}

TEST_F(PickerTest, TheUpperAreaSlidesAwayByDragTapAndFling) {
    ZRPhotoPickerViewController* picker = openPicker();
    // The first photo, once shown, brings the area down: it must have come before the area is moved.
    ASSERT_TRUE(cropShows(picker, Qt::yellow));
    const double collapsed = picker->collapsedY();
    EXPECT_EQ(collapsed, -(44 + 375 - 44));
    picker->dragTapped();
    EXPECT_EQ(picker->topY(), collapsed);
    EXPECT_EQ(picker->animationMs(), 300);
    advance(300ms);
    EXPECT_FALSE(picker->extraShown()) << "settled up, the strip hides";

    struct Drag {
        double by;
        double endsAt;
    };
    // From collapsed: under 20 points springs back, 20 expands; beyond the ends a movement is ignored.
    for (const Drag drag : {Drag{19, collapsed}, Drag{20, 0}}) {
        picker->panBegan();
        EXPECT_TRUE(picker->extraShown());
        picker->panChanged(drag.by);
        picker->panChanged(-30); // above collapsed: ignored
        EXPECT_EQ(picker->topY(), collapsed + drag.by);
        picker->panEnded();
        EXPECT_EQ(picker->topY(), drag.endsAt) << drag.by;
        advance(300ms);
    }
    EXPECT_TRUE(picker->extraShown());
    picker->panBegan();
    picker->panChanged(5);
    EXPECT_EQ(picker->topY(), 0) << "lower than expanded is ignored";

    // A fling up the grid beyond the upper area collapses it over 0.4 s; one back to the top expands it.
    picker->gridWillEndDragging(900, picker->topViewHeight() + 1);
    EXPECT_EQ(picker->topY(), collapsed);
    EXPECT_EQ(picker->animationMs(), 400);
    advance(400ms);
    picker->gridWillEndDragging(-900, 0);
    EXPECT_EQ(picker->topY(), 0);
    advance(300ms);

    // A photo chosen while the area is up brings it down once shown.
    picker->dragTapped();
    advance(300ms);
    picker->selectPhoto(2);
    ASSERT_TRUE(cropShows(picker, Qt::red));
    EXPECT_EQ(picker->topY(), 0);
}

TEST_F(PickerTest, TheTitleDropsTheSmartAlbumsUnlessTheOverlayIsUp) {
    ZRPhotoPickerViewController* picker = openPicker();
    EXPECT_EQ(picker->albumsTable(), nullptr) << "made on the first opening";
    picker->titleTapped();
    ASSERT_TRUE(picker->albumsShown());
    ASSERT_NE(picker->albumsTable(), nullptr);
    QAbstractItemModelTester albumsTester(picker->albumsTable(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(picker->albums().isEmpty()) << "the headers are read off the main thread";
    ASSERT_TRUE(waitUntil([&] { return !picker->albums().isEmpty(); }));
    EXPECT_EQ(picker->albums(), QStringList({"所有照片（3）", "全景照片（1）", "屏幕快照（1）"}));
    EXPECT_EQ(picker->indicatorRotation(), -180);
    picker->titleTapped();
    EXPECT_FALSE(picker->albumsShown());

    picker->titleTapped();
    picker->selectAlbum(2);
    EXPECT_FALSE(picker->albumsShown());
    EXPECT_EQ(picker->albumTitle(), "屏幕快照");
    ASSERT_EQ(picker->photos().size(), 1);
    EXPECT_EQ(picker->selectedIndex(), 1);

    picker->showLoading();
    EXPECT_EQ(picker->progressText(), "0%");
    EXPECT_EQ(picker->loadingText(), "正在创建直播房间,请稍后...");
    picker->titleTapped();
    EXPECT_FALSE(picker->albumsShown());
    picker->stopLoading();

    // Without a camera cell the first photo is item 0.
    ZRPhotoPickerViewController* cover = openPicker(true);
    EXPECT_FALSE(cover->grid()->hasCameraCell());
    EXPECT_EQ(cover->selectedIndex(), 0);
    EXPECT_EQ(cover->grid()->rowCount(), 3);
}

TEST_F(PickerTest, ARefusedLibrarySaysHowToAllowItAndAnEmptyOneSaysSo) {
    platform.permissions.setStatus(Permissions::Kind::Photos, Permissions::Status::Denied);
    QPointer<ZRPhotoPickerViewController> picker = openPicker();
    EXPECT_EQ(picker->state(), BasePickerViewController::State::Refused);
    ASSERT_TRUE(kit.prompts.current());
    EXPECT_EQ(kit.prompts.current()->title(), "无法打开相册");
    EXPECT_EQ(kit.prompts.current()->message(), "请为“澄屿台”开放相册权限：手机设置-隐私-照片-“澄屿台”（打开）");
    kit.prompts.current()->choose(0);
    advance(std::chrono::seconds(1));
    EXPECT_TRUE(kit.navigator.presented().isEmpty()) << "the alert's button closes the picker";

    // An empty library: the camera cell alone, nothing in the square, and nothing to publish.
    platform.permissions.setStatus(Permissions::Kind::Photos, Permissions::Status::Granted);
    QDir(root()).removeRecursively();
    picker = openPicker();
    EXPECT_EQ(picker->state(), BasePickerViewController::State::Empty);
    EXPECT_EQ(picker->grid()->rowCount(), 1);
    EXPECT_TRUE(picker->captureImage().isNull()) << "no blank square";
}

TEST_F(PickerTest, TheCameraCellOpensTheCameraWithTheNewestPhotoOrSaysWhereToAllowIt) {
    ZRPhotoPickerViewController* picker = openPicker();
    platform.permissions.setStatus(Permissions::Kind::Camera, Permissions::Status::Denied);
    picker->selectItem(0);
    ASSERT_TRUE(kit.prompts.current());
    EXPECT_EQ(kit.prompts.current()->message(), "请到设置->“澄屿台”中打开相机的访问权限");
    EXPECT_EQ(kit.navigator.presented().size(), 1) << "no camera";
    kit.prompts.current()->choose(0);

    platform.permissions.setStatus(Permissions::Kind::Camera, Permissions::Status::Granted);
    picker->setPurposeType(1);
    picker->selectItem(0);
    ASSERT_EQ(kit.navigator.presented().size(), 2);
    auto* camera = qobject_cast<ZRCapturePhotoViewController*>(kit.navigator.presented().last()->top());
    ASSERT_TRUE(camera);
    EXPECT_FALSE(camera->usingBackCamera()) << "purpose 1 starts at the front";
    ASSERT_TRUE(camera->hasLastImage());
    EXPECT_EQ(camera->lastImage().width(), 125) << "a third of the screen";
    EXPECT_EQ(camera->lastImage().pixelColor(10, 10), QColor(Qt::yellow));

    ASSERT_TRUE(waitUntil([&] { return camera->ready(); }));
    camera->takePhoto();
    ASSERT_TRUE(waitUntil([&] { return kit.navigator.presented().size() == 1; })) << "the camera closes";
    EXPECT_FALSE(picker->isUseBackCamera());
    EXPECT_EQ(picker->photos().size(), 4) << "the shot is in the library";
    EXPECT_EQ(picker->crop()->image().size(), QSize(480, 480));
}

} // namespace

namespace {

/// The publishing picker in a real window, over a library of generated photos.
class PickerWindow : public PickerTest {};

TEST_F(PickerWindow, ShowsTheGridTheAlbumsTheDescriptionAndSlidesTheCropAreaAway) {
    for (int i = 0; i < 9; ++i)
        put(filled({480, 360}, QColor::fromHsv(i * 40, 150, 230)), QString("IMG_%1.jpg").arg(i), 40 + i);
    ZRPhotoPickerViewController* picker = ZRPhotoPickerViewController::forPicturePost();
    kit.navigator.present(picker, false);
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui_kit::install(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{"controller", QVariant::fromValue(static_cast<CKBaseViewController*>(picker))}});
    view.setSource(picker->view());
    for (const QQmlError& error : view.errors())
        ADD_FAILURE() << error.toString().toStdString();
    view.resize(375, 667);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(waitUntil([&] { return window_items::find(&view, "photo.3") && picker->crop()->hasImage(); }));
    EXPECT_TRUE(window_items::find(&view, "cameraCell"));
    QTest::qWait(300);
    EXPECT_TRUE(saveScreenshot(view.grabWindow(), "creation-picker.png"));

    ASSERT_TRUE(window_items::click(&view, "photo.2"));
    EXPECT_EQ(picker->selectedIndex(), 3);
    ASSERT_TRUE(window_items::click(&view, "pickerTitle"));
    ASSERT_TRUE(picker->albumsShown());
    QTest::qWait(300);
    EXPECT_TRUE(saveScreenshot(view.grabWindow(), "creation-picker-albums.png"));
    ASSERT_TRUE(window_items::click(&view, "album.0"));
    EXPECT_FALSE(picker->albumsShown());
    QTest::qWait(300); // the veil fades away

    ASSERT_TRUE(window_items::click(&view, "pickerDrag"));
    EXPECT_EQ(picker->topY(), picker->collapsedY());
    advance(300ms);
    QTest::qWait(400);
    EXPECT_TRUE(saveScreenshot(view.grabWindow(), "creation-picker-collapsed.png"));

    picker->showLoading();
    picker->setLoadingText(QStringLiteral("图片发布中,请稍后..."));
    picker->setProgress(0.5);
    EXPECT_EQ(picker->progressText(), "50%");
    QTest::qWait(200);
    EXPECT_TRUE(saveScreenshot(view.grabWindow(), "creation-picker-loading.png"));
    picker->stopLoading();
}

} // namespace
