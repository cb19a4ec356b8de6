/*
 * Replaces the signed-in member's avatar and then moves on to the publish form. A picture from the
 * camera or the library enters through uploadPicture, which uploads the thumbnail, then the full
 * picture, then sends the changed record, each step started by the success of the one before.
 * uploading_ is raised for the whole chain and must be lowered on each way out, through
 * stopAnimating, or the screen would take no further picture. The form opens only after the new
 * record has been archived.
 */
#include "profiles/me/ZRChangeHeaderViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "creation/photo/ZRCapturePhotoViewController.h"
#include "creation/photo/ZRPhotoPickerViewController.h"
#include "platform/Permissions.h"
#include "platform/QNTFilePath.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/navigation/Navigator.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QBuffer>
#include <QPainter>

namespace {

// The bytes are written through a buffer because QImage saves to a device. A picture that cannot
// be encoded leaves the array empty.
QByteArray jpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

} // namespace

ZRChangeHeaderViewController::ZRChangeHeaderViewController(ZRLiveHttpClient& api, QString topic, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Profiles", "ChangeHeaderView.qml"), parent), api_(api),
      topic_(std::move(topic)) {
    setTitle(QStringLiteral("更换头像"));
    setNavigationBarHidden(true);
    // Read once: the avatar property is constant, so the old avatar stays on show behind any
    // picked picture.
    if (const auto user = ZRLiveLoginUser::loginUser())
        avatar_ = user->avatar;
}

ZRChangeHeaderViewController::~ZRChangeHeaderViewController() = default;

QImage ZRChangeHeaderViewController::reSizeImage(const QImage& image, QSize size) {
    // The proportions are not kept: a 4000 × 3000 picture becomes 160 × 160 by squeezing its width
    // more than its height.
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ZRChangeHeaderViewController::changeBtnTag() {
    if (uploading_)
        return;
    // The sheet, the camera and the picker can call back after this screen has been destroyed. The
    // QPointer turns null then, so each callback tests it before use.
    QPointer<ZRChangeHeaderViewController> screen(this);
    Alerts::actionSheetWithBlock(
        [screen](int index) {
            if (!screen)
                return;
            // The index follows the order of the titles given below: 0 is the camera, 1 the album.
            // Any other value does nothing.
            if (index == 0) {
                ZRCapturePhotoViewController::presentForOnePicture([screen](const QImage& image) {
                    if (screen)
                        screen->uploadPicture(image);
                });
            } else if (index == 1) {
                auto* picker = new ZRPhotoPickerViewController;
                picker->setIsFromPublishLive(true);
                picker->setType(ZRPhotoPickerViewController::LiveCover);
                picker->setDelegate([screen](const QImage& image) {
                    if (screen)
                        screen->uploadPicture(image);
                });
                Navigator::sharedInstance().present(picker, false);
            }
        },
        {QStringLiteral("拍照上传"), QStringLiteral("手机相册上传")})
        ->show();
}

void ZRChangeHeaderViewController::closeBtnTag() {
    dismiss();
}

void ZRChangeHeaderViewController::uploadPicture(const QImage& image) {
    // uploading_ is tested again here because changeBtnTag tested it when the sheet opened, and a
    // picture may arrive much later. A second chain would overwrite dict_ and the images of the
    // first.
    if (image.isNull() || uploading_)
        return;
    currentImage_ = reSizeImage(image, {kThumbnailSide, kThumbnailSide});
    currentHeadImage_ = image;
    // The frame shows the picked picture at once, from a file of its own.
    if (QNTFilePath::hasSharedInstance()) {
        const QString path = QNTFilePath::sharedInstance().cachesPath() + "/change-header.png";
        if (currentImage_.save(path, "PNG")) {
            picked_ = QUrl::fromLocalFile(path);
            // The path is the same for every picture, so the time in the query makes the address
            // differ; otherwise QML could go on showing the earlier picture from its cache.
            picked_.setQuery(QString::number(QDateTime::currentMSecsSinceEpoch()));
        }
    }
    uploading_ = true;
    // One signal serves both picked and uploading, so it is sent after both have been set.
    emit changed();
    // The fields are gathered across several callbacks, hence a member and not a local. Clearing
    // it keeps the addresses of a failed earlier attempt out of this one.
    dict_.clear();
    if (const auto user = ZRLiveLoginUser::loginUser(); user && !user->nickname.isNull())
        dict_["nickname"] = user->nickname;
    // The uploads run one after the other, and the record is sent only when both addresses are
    // known: the small picture under "avatar", the large one under "icon". If either upload fails,
    // the chain ends and the member's record is not touched.
    upload(jpeg(currentImage_, 60), "headface.jpg", [this](const QString& small) {
        dict_["avatar"] = small;
        upload(jpeg(currentHeadImage_, 90), "icon.jpg", [this](const QString& big) {
            dict_["icon"] = big;
            modifyUserInfoWithDict();
        });
    });
}

void ZRChangeHeaderViewController::upload(const QByteArray& jpeg, const QString& name,
                                          std::function<void(const QString&)> next) {
    // The continuation is moved into the callback because it has to outlive this call. It runs
    // only with an address that is not empty; the other two outcomes show a tip and lower
    // uploading_.
    api_.uploadFile(ZRLiveHttpClient::Upload::Avatar, jpeg, name, "image/jpeg",
                    {.context = this,
                     .success =
                         [this, next = std::move(next)](const QString& url) {
                             // An upload that names no address saved nothing.
                             if (url.isEmpty()) {
                                 ZRLiveTool::showTips(kUploadFailed);
                                 stopAnimating();
                                 return;
                             }
                             next(url);
                         },
                     .failure =
                         [this](const ApiError&) {
                             ZRLiveTool::showTips(kUploadFailed);
                             stopAnimating();
                         }});
}

void ZRChangeHeaderViewController::modifyUserInfoWithDict() {
    // The record is read again, since the member may have signed out while the pictures went up.
    // In that case the chain ends without a tip.
    const auto user = ZRLiveLoginUser::loginUser();
    if (!user) {
        stopAnimating();
        return;
    }
    api_.modifyUserInfo(dict_, user->memberid,
                        {.context = this,
                         .success = [this](const ZRLiveLoginUser& reply) { saved(reply); },
                         .failure =
                             [this](const ApiError& error) {
                                 ZRLiveTool::showTips(error.kind == ApiError::Kind::Server && !error.message.isEmpty()
                                                          ? error.message
                                                          : kSaveFailed);
                                 stopAnimating();
                             }});
}

void ZRChangeHeaderViewController::saved(const ZRLiveLoginUser& reply) {
    // Called before the checks, so the failures below leave the screen ready for another try.
    stopAnimating();
    // The reply's profile over the signed-in record, which keeps its session and the way its member signed in; a
    // reply without the large avatar saved nothing that going live could use.
    const auto user = ZRLiveLoginUser::loginUser();
    if (!user || reply.icon.isEmpty()) {
        ZRLiveTool::showTips(kSaveFailed);
        return;
    }
    if (!user->withProfileOf(reply).archiver()) {
        ZRLiveTool::showTips(kSaveFailed);
        return;
    }
    // Announced after archiving, so that listeners who read the signed-in record find the new
    // avatar.
    emit ZRLiveNotificationCenter::sharedInstance().userInfoDidChange();
    ZRLiveTool::showTips(QStringLiteral("修改成功"));
    // Copied first, so that opening the form does not depend on this screen outliving dismiss().
    const QString topic = topic_;
    dismiss();
    ZRLiveAppEnvironment::sharedInstance().open(route::PublishLive{topic});
}

void ZRChangeHeaderViewController::stopAnimating() {
    uploading_ = false;
    emit changed();
}
