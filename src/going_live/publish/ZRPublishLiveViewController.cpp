/*
 * Collects the title, place, cover and microblog choice, then publishes them in steps.
 * publishBtnTag() has judge() ask for the camera and then the microphone, createLiveModel() makes
 * the live unless liveModel_ already holds one, goLive() gives it a cover, and the private
 * openRoom() hands the result to the anchor's room. The start button is off from the tap until
 * finishAttempt() or a refusal in judge() turns it on again, so one attempt runs at a time.
 */
#include "going_live/publish/ZRPublishLiveViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "creation/photo/ZRCapturePhotoViewController.h"
#include "creation/photo/ZRPhotoPickerViewController.h"
#include "going_live/broadcast/ZRLiveAnchorScreen.h"
#include "going_live/topics/ZRLiveSelectTopicViewController.h"
#include "platform/Files.h"
#include "platform/Permissions.h"
#include "platform/QNTFilePath.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveTool.h"
#include "shell/ZRUmeng.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/navigation/Navigator.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QBuffer>
#include <QCryptographicHash>

namespace {

// One opener serves the whole application. As a static inside the function it is built on first
// use, so setRoomOpener() does not depend on the order in which globals are set up.
ZRPublishLiveViewController::RoomOpener& roomOpener() {
    static ZRPublishLiveViewController::RoomOpener opener;
    return opener;
}

const QString kPublishFailed = QStringLiteral("直播发布失败,请检查网络后重试");

} // namespace

void ZRPublishLiveViewController::setRoomOpener(RoomOpener opener) {
    roomOpener() = std::move(opener);
}

// An opener that was set may return null, so callers test the result before they push it.
CKBaseViewController* ZRPublishLiveViewController::openRoom(ZRLiveHttpClient& api, const GoLiveHandOver& handOver) {
    return roomOpener() ? roomOpener()(handOver) : new ZRLiveAnchorScreen(api, handOver);
}

ZRPublishLiveViewController::ZRPublishLiveViewController(ZRLiveHttpClient& api, const QString& topic, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.GoingLive", "PublishLiveView.qml"), parent), api_(api) {
    setTitle(QStringLiteral("发布直播"));
    setNavigationBarHidden(true);
    startLocation();
    // Without a signed-in user, or with both addresses empty, coverUrl_ stays empty, and goLive()
    // then ends the attempt unless a picture was picked.
    if (const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser())
        coverUrl_ = !user->icon.isEmpty() ? user->icon : user->avatar;
    connect(&weibo_, &WeiboSwitch::changed, this, &ZRPublishLiveViewController::weiboChanged);
    // Goes through the guard like any edit. A topic over the limit leaves the title empty, because
    // the guard has no earlier text to bring back yet.
    if (!topic.isEmpty())
        textViewDidChange(topic + ' ');
}

void ZRPublishLiveViewController::startLocation() {
    const QString known =
        ZRLiveAppEnvironment::hasSharedInstance() ? ZRLiveAppEnvironment::sharedInstance().address() : QString();
    // kLocating is more than a label: createLiveModel() compares the title with it to tell that no
    // city is known.
    addressTitle_ = known.isEmpty() ? kLocating : known;
    if (!Permissions::hasSharedInstance())
        return;
    // With location denied nothing is listened for, and the title stays at the known city or at
    // kLocating.
    if (Permissions::sharedInstance().status(Permissions::Kind::Location) == Permissions::Status::Denied) {
        QPointer<ZRPublishLiveViewController> self(this);
        // Answer 1 hides the place. The alert can outlast this screen, hence the QPointer, and the
        // flag is tested so that a place already hidden is not announced again.
        Alerts::showAlertWithTitle(QStringLiteral("无法定位"), QStringLiteral("是否开启定位服务"),
                                   [self](int index) {
                                       if (self && index == 1 && !self->addressSelected_) {
                                           self->addressSelected_ = true;
                                           emit self->addressChanged();
                                       }
                                   },
                                   {QStringLiteral("确定"), QStringLiteral("取消")});
        return;
    }
    // The environment keeps the device's place for every screen; the title follows its city as it comes.
    if (!ZRLiveAppEnvironment::hasSharedInstance())
        return;
    auto& environment = ZRLiveAppEnvironment::sharedInstance();
    connect(&environment, &ZRLiveAppEnvironment::locationChanged, this, [this] {
        // The anchor's choice to hide the place stands against a late answer.
        const QString city = ZRLiveAppEnvironment::sharedInstance().address();
        if (city.isEmpty() || city == addressTitle_)
            return;
        addressTitle_ = city;
        emit addressChanged();
    });
    // Started after the connection is made, so that an answer given during the call is not missed.
    environment.startLocationFix();
}

void ZRPublishLiveViewController::textViewDidChange(const QString& text) {
    // With “播” 45 times in the title the weight is 45; one more makes 46, and the guard answers
    // the 45 again.
    const QString guarded = guard_.afterChange(text);
    // Always told, so that a view whose text the guard refused shows the kept one again.
    title_ = guarded;
    emit titleTextChanged();
}

void ZRPublishLiveViewController::selectTopicFinish(const QString& topic) {
    const QString next = title_.isEmpty() ? topic + ' ' : title_ + ' ' + topic + ' ';
    // A topic that does not fit is refused whole rather than cut. The added spaces count too:
    // title “播” with topic “播” gives 2 + 2 + 2 = 6 non-zero bytes, so (6 + 1) / 2 = 3. Sending the
    // old title through again makes the view show it.
    if (title_rules::countTheStrLength(next) > title_rules::kMostWeight) {
        textViewDidChange(title_);
        return;
    }
    textViewDidChange(next);
}

void ZRPublishLiveViewController::topicBtnTag() {
    auto* picker = new ZRLiveSelectTopicViewController(api_);
    QPointer<ZRPublishLiveViewController> self(this);
    picker->setDelegate([self](const QString& topic) {
        if (self)
            self->selectTopicFinish(topic);
    });
    // The picker is made without a parent, so it has to be deleted here when there is no navigator
    // to present it.
    if (Navigator::hasSharedInstance())
        Navigator::sharedInstance().present(picker);
    else
        delete picker;
}

void ZRPublishLiveViewController::addressBtnTag() {
    // Selected means hidden: createLiveModel() then sends an empty address and openRoom() hands
    // over positionSwitch as false.
    addressSelected_ = !addressSelected_;
    emit addressChanged();
}

void ZRPublishLiveViewController::switchChange(bool on) {
    weibo_.change(on);
}

void ZRPublishLiveViewController::pickPhotoBtnTag() {
    QPointer<ZRPublishLiveViewController> self(this);
    Alerts::actionSheetWithBlock(
        [self](int index) {
            if (!self)
                return;
            // The index follows the order of the titles given at the end of this call: 0 is the
            // camera, 1 the album.
            if (index == 0) {
                // Only a settled refusal stops here; a permission not yet asked for goes on to the
                // camera screen.
                if (Permissions::hasSharedInstance() &&
                    Permissions::sharedInstance().status(Permissions::Kind::Camera) == Permissions::Status::Denied) {
                    Alerts::showAlertWithMessage(QStringLiteral("请到设置->“澄屿台”中打开相机的访问权限"), {},
                                                 {QStringLiteral("确定")});
                    return;
                }
                auto* capture = new ZRCapturePhotoViewController;
                // The delegate needs the camera screen to close it, and a QPointer turns null if
                // that screen is already gone. The screen is closed even when this form no longer
                // exists.
                QPointer<ZRCapturePhotoViewController> shown(capture);
                capture->setDelegate([self, shown](const QImage& image, bool backCamera) {
                    if (self)
                        self->selectedImage(image, backCamera);
                    if (shown)
                        shown->dismiss();
                });
                Navigator::sharedInstance().present(capture);
            } else if (index == 1) {
                auto* picker = new ZRPhotoPickerViewController;
                picker->presetExtraViewHeight(0);
                picker->setIsFromPublishLive(true);
                picker->setType(ZRPhotoPickerViewController::LiveCover);
                picker->setDelegate([self](const QImage& image) {
                    if (self)
                        self->dismissCurrentViewControllerWithImage(image);
                });
                Navigator::sharedInstance().present(picker);
            }
        },
        {QStringLiteral("拍照上传"), QStringLiteral("手机相册上传")})
        ->show();
}

void ZRPublishLiveViewController::selectedImage(const QImage& image, bool backCamera) {
    Q_UNUSED(backCamera); // the live starts on the front camera whichever took the cover
    dismissCurrentViewControllerWithImage(image);
}

// Takes the cover from either source and closes no screen itself. A null image leaves the earlier
// pick in place.
void ZRPublishLiveViewController::dismissCurrentViewControllerWithImage(const QImage& image) {
    if (image.isNull())
        return;
    currentImage_ = image;
    // The view shows the picture from a file named by its content, so that a new pick is never the old picture.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    const QString name = QString::fromLatin1(QCryptographicHash::hash(jpeg, QCryptographicHash::Sha256).toHex());
    const QString path = QNTFilePath::sharedInstance().cachesPath() + "/covers/" + name + ".jpg";
    // goLive() encodes currentImage_ again and does not read this file, so a failed write empties
    // the shown address but not the picture to upload.
    pickedCover_ = files::write(path, jpeg) ? QUrl::fromLocalFile(path) : QUrl();
    emit coverChanged();
}

void ZRPublishLiveViewController::closeBtnTag() {
    dismiss();
}

void ZRPublishLiveViewController::setBusy(bool busy) {
    if (busy_ != busy) {
        busy_ = busy;
        emit busyChanged();
    }
}

void ZRPublishLiveViewController::setPublishEnabled(bool enabled) {
    if (publishEnabled_ != enabled) {
        publishEnabled_ = enabled;
        emit publishEnabledChanged();
    }
}

// Runs `granted` once the permission is given, or alerts and turns the start button on again.
// `kind` is a Permissions::Kind passed as an int. The shared Permissions must exist, as it is not
// tested for here.
void ZRPublishLiveViewController::judge(int kind, const QString& title, const QString& message,
                                        std::function<void()> granted) {
    auto& permissions = Permissions::sharedInstance();
    const auto which = static_cast<Permissions::Kind>(kind);
    // Copies its texts, because the answer to the request may come after this call has returned.
    const auto refused = [this, title, message] {
        // Another try is allowed once the anchor has changed the setting.
        setPublishEnabled(true);
        Alerts::showAlertWithTitle(title, message, {}, {QStringLiteral("确定")});
    };
    if (permissions.status(which) == Permissions::Status::Denied) {
        refused();
        return;
    }
    permissions.request(which, this, [this, refused, granted = std::move(granted)](bool ok) {
        doSomethingInMainThread([refused, granted, ok] { ok ? granted() : refused(); });
    });
}

void ZRPublishLiveViewController::publishBtnTag() {
    if (!publishEnabled_)
        return;
    // Turned off before the first question, so a second tap while a question is open does nothing.
    // The microphone is asked for only after the camera is granted.
    setPublishEnabled(false);
    judge(int(Permissions::Kind::Camera), QStringLiteral("无法打开相机"),
          QStringLiteral("请为“澄屿台”开放相机权限：手机设置-隐私-相机-“澄屿台”（打开）"), [this] {
              judge(int(Permissions::Kind::Microphone), QStringLiteral("无法录制声音"),
                    QStringLiteral("请为“澄屿台”开放麦克风权限：手机设置-隐私-麦克风-“澄屿台”（打开）"), [this] {
                        // A live made before a failed cover step is used again, not made anew.
                        if (liveModel_)
                            goLive();
                        else
                            createLiveModel();
                    });
          });
}

void ZRPublishLiveViewController::createLiveModel() {
    setBusy(true);
    // A hidden place, or one still “定位中”, is sent as an empty string, and a city such as “杭州” as
    // it stands. No value at all is left for an empty title.
    std::optional<QString> address;
    if (addressSelected_ || addressTitle_ == kLocating)
        address = QString();
    else if (!addressTitle_.isEmpty())
        address = addressTitle_;
    api_.createLiveWithTitle(title_, kDescription, std::nullopt, address,
                             {.context = this,
                              .success =
                                  [this](const ZRLiveModel& live) {
                                      // Stored before goLive(), which reads the live's scid from
                                      // it.
                                      liveModel_ = live;
                                      goLive();
                                  },
                              .failure =
                                  [this](const ApiError& error) {
                                      // An error from the server is shown in its own words as a
                                      // tip; any other kind gets the general alert about the
                                      // network. Both ways end the attempt.
                                      if (error.kind == ApiError::Kind::Server) {
                                          finishAttempt();
                                          ZRLiveTool::showTips(error.text());
                                      } else {
                                          publishFailed();
                                      }
                                  }});
}

void ZRPublishLiveViewController::goLive() {
    // Set here as well, because a second try with a live already made skips createLiveModel().
    setBusy(true);
    ZRUmeng::umengEvent("PublishLive");
    // Captured by the success callback, so a picture picked while the avatar's address is being
    // sent is not handed to the room.
    const bool keptCover = currentImage_.isNull();
    if (keptCover && coverUrl_.isEmpty()) {
        finishAttempt();
        return;
    }
    // Both requests below answer with ZRCovers, so they share these callbacks.
    const Callbacks<ZRCovers> callbacks{
        .context = this,
        .success = [this, keptCover](const ZRCovers& covers) { openRoom(covers, keptCover); },
        .failure = [this](const ApiError&) { publishFailed(); }};
    // The avatar is already on the server side as an address and only that is sent; a picked
    // picture is uploaded as JPEG data.
    if (keptCover) {
        api_.editLiveVideoStartInfoWithScid(liveModel_->scid, coverUrl_, callbacks);
    } else {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        currentImage_.save(&buffer, "JPEG", 90);
        api_.updateLiveStartInfoWithScid(liveModel_->scid, jpeg, {}, callbacks);
    }
}

void ZRPublishLiveViewController::openRoom(const ZRCovers& covers, bool keptCover) {
    // Must come before the hand-over is built, since that copies the live along with its covers.
    liveModel_->covers = covers;
    GoLiveHandOver handOver{.live = *liveModel_,
                            .usingBackCamera = false,
                            .coverImage = keptCover ? QImage() : currentImage_,
                            .isSynchronousToWeiBo = weibo_.isOn(),
                            .weiBoToken = weibo_.token(),
                            .positionSwitch = !addressSelected_};
    // This form stays in the stack beneath the room, so it is made usable again before the room is
    // pushed.
    finishAttempt();
    // Sent even when there is no navigation stack to push a room on.
    emit roomRequested(handOver);
    if (navigationStack()) {
        // The two argument types pick the static openRoom(), not this method.
        if (CKBaseViewController* room = openRoom(api_, handOver))
            navigationStack()->push(room);
    }
    ZRUmeng::umengEvent("PublishLiveSuccess");
}

void ZRPublishLiveViewController::finishAttempt() {
    setBusy(false);
    setPublishEnabled(true);
}

// liveModel_ is kept, so the next tap repeats only what failed: the creation while it is empty,
// otherwise the cover step.
void ZRPublishLiveViewController::publishFailed() {
    finishAttempt();
    Alerts::showAlertWithMessage(kPublishFailed, {}, {QStringLiteral("确定")});
}
