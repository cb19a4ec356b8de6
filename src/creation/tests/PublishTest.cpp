/*
 * Runs the photo picker through its three uses: posting a picture, handing a picture to a web page
 * and choosing a live's cover. The fixture signs in, grants photo access and writes one
 * two-coloured picture, and each test then presents pickers through kit.navigator. Uploads finish
 * asynchronously, so the tests wait for a signal, a prompt or a callback before they check
 * anything. Failures are provoked by telling the backend to refuse the next upload.
 */
#include "creation/photo/ZRPhotoPickerViewController.h"
#include "platform/PhotoLibrary.h"
#include "platform/ThreadReaper.h"
#include "social/ZRInputSignatureViewController.h"
#include "tests/support/BackendFixture.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/navigation/Navigator.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

using namespace std::chrono_literals;

/// The publishing picker against the real backend, a demo member signed in and one generated photo in the library:
/// a left half orange and a right half teal, so that a crop shows where it was taken.
class PublishTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the sign-in would run against a backend that did not start.
        if (HasFatalFailure())
            return;
        signIn("13800000005");
        platform.permissions.setStatus(Permissions::Kind::Photos, Permissions::Status::Granted);
        QImage photo(1200, 900, QImage::Format_RGB32);
        photo.fill(QColor(0, 150, 150));
        for (int y = 0; y < 900; ++y)
            for (int x = 0; x < 600; ++x)
                photo.setPixelColor(x, y, QColor(250, 120, 40));
        // QImage::save does not create directories, so the library's root must exist first.
        QDir().mkpath(platform.photos.root());
        ASSERT_TRUE(photo.save(platform.photos.root() + "/harbour.jpg", "JPG", 95));
    }
    // The screens go first, then the events they left pending, and the worker threads are joined
    // last, while the fixture's members are still alive.
    void TearDown() override {
        kit.navigator.dismissAll(false);
        drainEvents();
        ThreadReaper::shared().joinAll();
    }

    // Presents the picker and waits until its crop holds a picture, since the tests scroll,
    // capture or confirm right afterwards. It uses EXPECT because a fatal assertion cannot be used
    // in a function that returns a value.
    ZRPhotoPickerViewController* openPicker(ZRPhotoPickerViewController* picker) {
        kit.navigator.present(picker, false);
        EXPECT_TRUE(waitUntil([&] { return picker->crop()->hasImage(); }));
        return picker;
    }

    // Fetches a picture with a blocking wait. After 10 seconds without an answer, or with data
    // that is no picture, the result is a null image, whose size and width fail the callers'
    // checks. The reply is a child of the local network manager, so the early return does not leak
    // it.
    QImage download(const QString& address) {
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(address)));
        if (!waitUntil([&] { return reply->isFinished(); }, 10s))
            return {};
        QImage image;
        image.loadFromData(reply->readAll());
        reply->deleteLater();
        return image;
    }

    // JPEG is lossy, so each channel may be off by up to 11. The two halves stay far apart: orange
    // has red 250 and teal has red 0.
    static bool near(QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
               std::abs(a.blue() - b.blue()) < 12;
    }

    ui_kit::Services kit{folder.path() + "/images"};
};

TEST_F(PublishTest, APicturePostCarriesItsDescriptionAndTheFeedAndOwnPageShowExactlyThatCrop) {
    auto* picker = openPicker(ZRPhotoPickerViewController::forPicturePost());
    EXPECT_EQ(picker->title(), "发布照片");
    EXPECT_EQ(picker->rightButtonTitle(), "发布");
    EXPECT_EQ(picker->extraViewHeight(), 46);
    EXPECT_EQ(picker->descText(), "请描述一下这张照片...");

    // The description comes from the editor, which the line opens.
    picker->textTapped();
    auto* editor = qobject_cast<ZRInputSignatureViewController*>(picker->navigationStack()->top());
    ASSERT_TRUE(editor);
    editor->setText("傍晚的港口");
    editor->btnDoneClick();
    drainEvents();
    EXPECT_EQ(picker->photoDesc(), "傍晚的港口");
    picker->textTapped();
    // The editor is looked up again because each tap on the line opens one, and the pointer from
    // the first round may no longer be valid.
    editor = qobject_cast<ZRInputSignatureViewController*>(picker->navigationStack()->top());
    ASSERT_TRUE(editor);
    editor->setText("");
    editor->btnDoneClick();
    drainEvents();
    EXPECT_EQ(picker->descText(), "请描述一下这张照片...") << "cleared, the invitation is back";
    picker->editVideoDescDone("傍晚的港口");

    // Panned to the orange end and zoomed: the crop is all orange.
    picker->crop()->scrollTo(0, 0);
    // A square as high as the photo would span 900 pixels and reach 300 into the teal half. At 1.5
    // it spans 900 / 1.5 = 600, the width of the orange half.
    picker->crop()->zoomTo(1.5, 0, 0);
    // Captured before the confirmation, since the picker is gone by the time the uploaded picture
    // can be compared with it.
    const QImage crop = picker->captureImage();
    QStringList progress;
    QObject::connect(picker, &BasePickerViewController::loadingChanged, picker,
                     [&] { progress << picker->progressText(); });
    std::optional<ZRLiveModel> announced;
    QObject::connect(&centre, &ZRLiveNotificationCenter::homePostCreated, &centre,
                     [&](const QVariant& post) { announced = post.value<ZRLiveModel>(); });
    // The picker is deleted after a successful post, so its end is observed through a QPointer;
    // the raw pointer must not be used after the wait.
    QPointer<ZRPhotoPickerViewController> open(picker);
    picker->btnNextClick();
    EXPECT_TRUE(picker->isLoading());
    EXPECT_EQ(picker->loadingText(), "图片发布中,请稍后...");
    picker->btnNextClick(); // a second confirmation while the upload runs is ignored
    ASSERT_TRUE(waitUntil([&] { return announced.has_value(); }, 15s));
    drainEvents();
    EXPECT_TRUE(open.isNull()) << "the picker closes";
    EXPECT_TRUE(progress.contains("100%")) << progress.join(' ').toStdString();
    EXPECT_EQ(announced->desc, "傍晚的港口");

    // The own page lists the post first, with the picture that was uploaded: exactly that crop.
    const auto page = answer<ZRPostSizedPage>([&](const auto& callbacks) {
        client->getUserLivesWithMemberid(ZRLiveLoginUser::loginUser()->memberid, 1, callbacks);
    });
    ASSERT_TRUE(page && !page->list.isEmpty());
    EXPECT_EQ(page->list.first().scid, announced->scid);
    const QImage shown = download(page->list.first().covers.b);
    // The sizes must agree before pixels are compared, or the points up to 730 could lie outside
    // the downloaded picture.
    ASSERT_EQ(shown.size(), crop.size());
    for (const QPoint at : {QPoint(20, 20), QPoint(375, 375), QPoint(730, 730)})
        EXPECT_TRUE(near(shown.pixelColor(at), crop.pixelColor(at))) << at.x();
    EXPECT_TRUE(near(shown.pixelColor(730, 730), QColor(250, 120, 40))) << "the orange end, zoomed";
}

TEST_F(PublishTest, AFailedUploadAndAnEmptyLibraryShowTheAlertAndTheCoverGoesBackWithoutARequest) {
    PromptCenter& prompts = kit.prompts;
    auto* picker = openPicker(ZRPhotoPickerViewController::forPicturePost());
    // The fault applies to one request, so it is used up by the next confirmation and later
    // uploads reach the real handler.
    ASSERT_TRUE(
        backend.setFaults(R"([{"path": "/common/api/upload_file", "action": "refuse", "result": 0, "times": 1}])"));
    picker->btnNextClick();
    ASSERT_TRUE(waitUntil([&] { return prompts.current() != nullptr; }, 15s));
    EXPECT_EQ(prompts.current()->message(), "发布相片失败>_<");
    EXPECT_FALSE(picker->isLoading()) << "the picker stays for another try";
    // The alert has to be answered here, because the next wait looks for a current prompt and
    // would otherwise be satisfied by this old one.
    prompts.current()->choose(0);

    // A web page's upload whose successful reply carries no address is a failure, not a success.
    auto* web = new ZRPhotoPickerViewController;
    web->presetExtraViewHeight(0);
    web->setType(ZRPhotoPickerViewController::WebPage);
    QStringList addresses;
    web->setUploaded([&](const QString& address) { addresses << address; });
    openPicker(web);
    // Here the refusal carries result 1, the success code, but no address, so the picker has to
    // look at the address as well as the result.
    ASSERT_TRUE(backend.setFaults(
        R"([{"path": "/common/api/upload_file", "action": "refuse", "result": 1, "msg": "ok", "times": 1}])"));
    web->btnNextClick();
    ASSERT_TRUE(waitUntil([&] { return prompts.current() != nullptr; }, 15s));
    EXPECT_EQ(prompts.current()->message(), "发布相片失败>_<");
    EXPECT_TRUE(addresses.isEmpty());
    prompts.current()->choose(0);
    // Answered properly, the page gets the picture's address.
    web->btnNextClick();
    ASSERT_TRUE(waitUntil([&] { return !addresses.isEmpty(); }, 15s));
    EXPECT_TRUE(download(addresses.first()).width() > 0);

    // A cover: no overlay, no request; the delegate gets the crop.
    auto* cover = new ZRPhotoPickerViewController;
    cover->presetExtraViewHeight(0);
    cover->setIsFromPublishLive(true);
    cover->setType(ZRPhotoPickerViewController::LiveCover);
    QImage handed;
    cover->setDelegate([&](const QImage& image) { handed = image; });
    openPicker(cover);
    EXPECT_EQ(cover->title(), "选择封面");
    EXPECT_EQ(cover->rightButtonTitle(), "完成");
    cover->btnNextClick();
    // Checked straight after the click without any wait: the delegate is called during
    // btnNextClick itself.
    EXPECT_EQ(handed.size(), QSize(750, 750));

    // An empty library posts no blank square: the alert, and nothing goes out.
    QFile::remove(platform.photos.root() + "/harbour.jpg");
    // A new picker is needed to see the changed library. It is presented without openPicker, whose
    // wait for a picture would run out here.
    picker = ZRPhotoPickerViewController::forPicturePost();
    kit.navigator.present(picker, false);
    drainEvents();
    ASSERT_EQ(picker->state(), BasePickerViewController::State::Empty);
    picker->btnNextClick();
    ASSERT_TRUE(prompts.current());
    EXPECT_EQ(prompts.current()->message(), "发布相片失败>_<");
    EXPECT_FALSE(picker->isLoading());
}

} // namespace
