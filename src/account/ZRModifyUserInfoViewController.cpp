/*
 * Edits a copy of a member's record and saves it. Pickers, text screens and the picture sheet
 * write their results into fields, and `changed` tells the view. `btnDoneClick` gathers the fields
 * into `dict_`, uploads a newly picked picture in two sizes, and only then calls
 * `modifyUserInfoWithDict`, which registers an outside account or edits an existing profile.
 * `saving_` is held from the start of a save until its reply or failure. An edit from the user
 * page ends in `keepEditedProfile`, the other ways in `account::finishSignIn`.
 */
#include "account/ZRModifyUserInfoViewController.h"

#include "account/AccountTips.h"
#include "account/PhotoLibraryViewController.h"
#include "account/SignInFlow.h"
#include "api/ZRLiveHttpClient.h"
#include "creation/photo/ZRCapturePhotoViewController.h"
#include "platform/Permissions.h"
#include "platform/QNTFilePath.h"
#include "shell/AnalyticsEvents.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/navigation/Navigator.h"
#include "ui_kit/prompts/PromptCenter.h"
#include "ui_kit/prompts/ZRActionSheet.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>

namespace {

// One handler serves the three pickers and tells them apart by these tags alone, so they must stay
// distinct.
enum Picker { Sex = 1, Birthday = 2, Constellation = 3 };
// These double as keys of the title table in `ZRModifyUserInputViewController`, where 2 to 6 are
// taken by other texts.
enum Input { Nickname = 1, Signature = 7 };

// In calendar order from the sign that covers the start of January, because
// `getConstellationWithMonth` computes an index into it. The star sign wheel shows the same list.
const QStringList kSigns{"摩羯座", "水瓶座", "双鱼座", "白羊座", "金牛座", "双子座",
                         "巨蟹座", "狮子座", "处女座", "天秤座", "天蝎座", "射手座"};

QByteArray jpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

// Seconds since the epoch, read in the system's time zone: 788889600 is midnight of 1995-01-01 at
// UTC+8, but still the evening before at UTC.
QDateTime dateOf(double seconds) {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(seconds * 1000), QTimeZone::systemTimeZone());
}

} // namespace

ZRModifyUserInfoViewController::ZRModifyUserInfoViewController(const ZRLiveLoginUser& user, bool isRegister)
    : CKBaseViewController(viewIn("Chengyutai.Account", "ModifyUserInfoView.qml")), loginUser_(user),
      isRegister_(isRegister), nickname_(user.nickname), sex_(user.sex), sexGiven_(true),
      birthday_(static_cast<double>(user.birthday)), constellation_(user.constellation), desc_(user.desc) {
    setTitle(QStringLiteral("完善资料"));
}

QString ZRModifyUserInfoViewController::avatar() const {
    return loginUser_.avatar;
}

QString ZRModifyUserInfoViewController::pickedAvatar() const {
    return pickedPath_.isEmpty() ? QString() : QUrl::fromLocalFile(pickedPath_).toString();
}

// A birthday of 0 stands for "none given": it shows as empty text here, and `btnDoneClick` refuses
// to save it.
QString ZRModifyUserInfoViewController::birthdayText() const {
    return birthday_ != 0 ? dateOf(birthday_).toString("yyyy-MM-dd") : QString();
}

void ZRModifyUserInfoViewController::editNickname() {
    // The input screen keeps the callback, so it gets a guarded pointer and the edit is dropped if
    // this screen has gone.
    QPointer<ZRModifyUserInfoViewController> screen(this);
    navigationStack()->push(
        new ZRModifyUserInputViewController(Nickname, nickname_, [screen](const QString& text, int type) {
            if (screen)
                screen->editDone(text, type);
        }));
}

void ZRModifyUserInfoViewController::editSignature() {
    QPointer<ZRModifyUserInfoViewController> screen(this);
    navigationStack()->push(
        new ZRModifyUserInputViewController(Signature, desc_, [screen](const QString& text, int type) {
            if (screen)
                screen->editDone(text, type);
        }));
}

// Receives the text of both input screens; a type other than these two changes no field.
void ZRModifyUserInfoViewController::editDone(const QString& text, int type) {
    if (type == Nickname)
        nickname_ = text;
    else if (type == Signature)
        desc_ = text;
    emit changed(); // NOLINT(readability-misleading-indentation): `emit` expands to nothing, so the call looks indented
}

void ZRModifyUserInfoViewController::pickSex() {
    auto* picker = ZRPickView::initPickviewWithArray({"男", "女"}, this);
    picker->setTag(Sex);
    connect(picker, &ZRPickView::toolbarDoneBtnHaveClick, this,
            [this](ZRPickView* view, const QString& result) { toolbarDoneBtnHaveClick(view->tag(), result); });
    picker->show();
}

void ZRModifyUserInfoViewController::pickBirthday() {
    // The wheel always starts on the first of January 1995.
    auto* picker =
        ZRPickView::initDatePickWithDate(QDateTime(QDate(1995, 1, 1), QTime(0, 0)), Prompt::DateMode::Date, this);
    picker->setTag(Birthday);
    connect(picker, &ZRPickView::toolbarDoneBtnHaveClick, this,
            [this](ZRPickView* view, const QString& result) { toolbarDoneBtnHaveClick(view->tag(), result); });
    picker->show();
}

void ZRModifyUserInfoViewController::pickConstellation() {
    auto* picker = ZRPickView::initPickviewWithArray(kSigns, this);
    picker->setTag(Constellation);
    connect(picker, &ZRPickView::toolbarDoneBtnHaveClick, this,
            [this](ZRPickView* view, const QString& result) { toolbarDoneBtnHaveClick(view->tag(), result); });
    picker->show();
}

void ZRModifyUserInfoViewController::toolbarDoneBtnHaveClick(int tag, const QString& resultString) {
    if (tag == Sex) {
        // Any other text leaves the gender as it was. The stored numbers are 1 for 男 and 2 for 女,
        // and `sexText` reads them back.
        if (resultString == u"男" || resultString == u"女") {
            sex_ = resultString == u"男" ? 1 : 2;
            sexGiven_ = true;
        }
    } else if (tag == Birthday) {
        // The date wheel's result is a number of seconds as text; text that is no number becomes
        // 0, the mark for no birthday.
        birthday_ = resultString.toDouble();
        const QDate day = dateOf(birthday_).date();
        // A new birthday replaces the star sign, even one picked by hand. A sign picked afterwards
        // stands until the next birthday is picked.
        constellation_ = getConstellationWithMonth(day.month(), day.day());
    } else if (tag == Constellation) {
        constellation_ = resultString;
    }
    emit changed();
}

QString ZRModifyUserInfoViewController::getConstellationWithMonth(int month, int day) {
    // Without a year, 29 February has to count as a day; 30 February or 31 April gives a null
    // string.
    if (month < 1 || month > 12 || day < 1 || day > 31 || (month == 2 && day > 29) ||
        ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30))
        return {};
    static const QString digits = "102123444543";
    // Each digit plus 19 is the day of that month on which the next sign begins. January's digit 1
    // gives 20: the 19th is index 0, 摩羯座, and the 20th is index 1, 水瓶座.
    const int change = 19 + digits.at(month - 1).digitValue();
    const int index = day < change ? month - 1 : month;
    // From 22 December the index is 12, which wraps round to 0, 摩羯座, the sign that runs on into
    // January.
    return kSigns.at(index % 12);
}

void ZRModifyUserInfoViewController::modifyImageAction() {
    QPointer<ZRModifyUserInfoViewController> screen(this);
    Alerts::actionSheetWithBlock(
        [screen](int index) {
            if (!screen)
                return;
            // The index follows the order of the titles passed below, so the two must be changed
            // together. Any other index does nothing.
            if (index == 0) {
                // The guard is checked again inside, since the picture arrives later and this
                // screen may have closed by then.
                ZRCapturePhotoViewController::presentForOnePicture([screen](const QImage& image) {
                    if (screen)
                        screen->selectedImage(image);
                });
            } else if (index == 1) {
                Navigator::sharedInstance().present(new PhotoLibraryViewController([screen](const QString& path) {
                    if (screen)
                        screen->takePicture(path);
                }));
            }
        },
        {QStringLiteral("拍照上传"), QStringLiteral("手机相册上传")})
        ->show();
}

// A file that cannot be read as a picture gives a null image, which `selectedImage` refuses with
// false, keeping the earlier choice.
bool ZRModifyUserInfoViewController::takePicture(const QString& path) {
    return selectedImage(QImage(path));
}

bool ZRModifyUserInfoViewController::selectedImage(QImage image) {
    if (image.isNull())
        return false;
    if (image.width() != image.height()) {
        const int side = std::min(image.width(), image.height());
        // Cuts equal margins off the longer side: 1200 by 900 gives a side of 900 taken from x
        // 150, y 0.
        image = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    }
    // Both squares are kept for the upload: this one at its full cropped size, the next at 160 by
    // 160. The round picture is only for the preview.
    currentBigHeadImage_ = image;
    currentHeadImage_ = image.scaled(160, 160, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The view shows the small square as the picture it will be.
    // Drawn round, as avatars are shown.
    QImage round(currentHeadImage_.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so the corners outside the circle must be cleared
    // before drawing.
    round.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is saved.
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(round.rect());
        painter.setClipPath(circle);
        painter.drawImage(0, 0, currentHeadImage_);
    }
    // The counter gives each pick a new file name, so the address changes and the view loads the
    // new picture instead of keeping the one it has for the old address.
    pickedPath_ = QNTFilePath::sharedInstance().tmpPath() + "/avatar-preview-" + QString::number(++previews_) + ".png";
    round.save(pickedPath_);
    emit changed();
    return true;
}

void ZRModifyUserInfoViewController::btnDoneClick() {
    // One save at a time.
    if (saving_)
        return;
    if (nickname_.isEmpty() || constellation_.isEmpty() || birthday_ == 0) {
        account::tip(QStringLiteral("请先完善信息"));
        return;
    }
    // A registration starts from the parameters given through `setRegisterDict`, and the profile
    // fields are laid over them. An edit starts empty, so nothing stays from an earlier attempt.
    dict_ = isRegister_ ? registerDict_ : wire::Fields{};
    // The two requests name some fields differently, so each call gives both names. A null value
    // is left out, which keeps a missing avatar from being sent.
    const auto put = [this](const char* editing, const char* social, const QString& value) {
        if (!value.isNull())
            dict_.insert_or_assign(isRegister_ ? social : editing, value);
    };
    put("avatar", "headface", loginUser_.avatar);
    put("nickname", "nick", nickname_);
    if (sexGiven_)
        put("sex", "gender", QString::number(sex_));
    // Sent with six decimals, as in "788889600.000000".
    put("birthday", "birthday", QString::asprintf("%f", birthday_));
    put("constellation", "constellation", constellation_);
    // `put` drops null values, so a null signature is replaced by a non-null one and the field is
    // always sent.
    put("desc", "desc", desc_.isNull() ? QString("") : desc_);
    account::tip(QStringLiteral("正在提交信息"));
    analytics::event("editSelfInfoDone");
    saving_ = true;
    emit changed();
    // Without a new picture there is nothing to upload, and the avatar address put in above goes
    // out unchanged.
    if (currentHeadImage_.isNull()) {
        modifyUserInfoWithDict();
        return;
    }
    auto& client = ZRLiveHttpClient::sharedInstance();
    const auto uploadFailed = [this](const ApiError&) { failed(QStringLiteral("上传头像失败！")); };
    // The uploads run one after the other, small picture first, and the profile is sent only after
    // both. If either fails the save ends there; a retry uploads both again, as the images are
    // still held.
    client.uploadFile(ZRLiveHttpClient::Upload::Avatar, jpeg(currentHeadImage_, 60), "headface.jpg", "image/jpeg",
                      {.context = this,
                       .success =
                           [this, uploadFailed](const QString& url) {
                               // Replaces the old avatar address that `put` entered.
                               dict_.insert_or_assign(isRegister_ ? "headface" : "avatar", url);
                               ZRLiveHttpClient::sharedInstance().uploadFile(
                                   ZRLiveHttpClient::Upload::Avatar, jpeg(currentBigHeadImage_, 90), "icon.jpg",
                                   "image/jpeg",
                                   {.context = this,
                                    .success =
                                        [this](const QString& big) {
                                            dict_.insert_or_assign("icon", big);
                                            modifyUserInfoWithDict();
                                        },
                                    .failure = uploadFailed});
                           },
                       .failure = uploadFailed});
}

// Clearing `saving_` lets the member press save again; the fields and the picked picture stay.
void ZRModifyUserInfoViewController::failed(const QString& text) {
    saving_ = false;
    emit changed();
    account::tip(text);
}

void ZRModifyUserInfoViewController::modifyUserInfoWithDict() {
    auto& client = ZRLiveHttpClient::sharedInstance();
    if (isRegister_) {
        // Kept apart from the request because `outsideSignedIn` needs it along with the reply; it
        // is empty when the parameters name no type.
        const QString type = dict_.contains("type") ? dict_.at("type") : QString();
        client.login(dict_, false,
                     {.context = this,
                      .success =
                          [this, type](const SignInReply& reply) {
                              saving_ = false;
                              account::finishSignIn(account::outsideSignedIn(type, reply));
                          },
                      .failure =
                          [this](const ApiError& error) {
                              // The server's own words are shown when it sent some; every other
                              // failure gets the general text.
                              failed(error.kind == ApiError::Kind::Server && !error.message.isEmpty()
                                         ? error.message
                                         : QStringLiteral("保存失败,请检查网络!"));
                          }});
        return;
    }
    // An edit from the user page is the member's own: its success is kept even when the screen has closed by then,
    // so the request belongs to the client, and the screen only hears of it while it is there.
    QPointer<ZRModifyUserInfoViewController> screen(this);
    QObject* owner = isFromUserDetail_ ? static_cast<QObject*>(&client) : this;
    // The callbacks capture no `this`, as the screen may be gone when they run. The member's id
    // and the origin are copied when the request goes out.
    client.modifyUserInfo(dict_, loginUser_.memberid,
                          {.context = owner,
                           .success =
                               [screen, memberid = loginUser_.memberid,
                                fromUserDetail = isFromUserDetail_](const ZRLiveLoginUser& reply) {
                                   if (fromUserDetail)
                                       keepEditedProfile(memberid, reply, screen);
                                   else if (screen)
                                       screen->submitted(reply);
                               },
                           .failure =
                               [screen](const ApiError& error) {
                                   if (screen)
                                       screen->failed(error.kind == ApiError::Kind::Server && !error.message.isEmpty()
                                                          ? error.message
                                                          : QStringLiteral("保存失败,请检查网络!"));
                               }});
}

void ZRModifyUserInfoViewController::keepEditedProfile(const QString& memberid, const ZRLiveLoginUser& reply,
                                                       const QPointer<ZRModifyUserInfoViewController>& screen) {
    // The reply's profile over the archived record, unless another member has signed in since the save went out.
    const std::optional<ZRLiveLoginUser> archived = ZRLiveLoginUser::loginUser();
    if (!archived || archived->memberid != memberid) {
        if (screen)
            screen->failed(QStringLiteral("保存失败,请检查网络!"));
        return;
    }
    // Builds on the record as archived now, not on `loginUser_`, which was copied when the screen
    // was made.
    ZRLiveLoginUser user = archived->withProfileOf(reply);
    // Type 0 marks a microblog login and any other number clears that flag. A reply without a type
    // leaves both as they were.
    if (reply.type) {
        user.type = reply.type;
        user.isWeiboLogin = *reply.type == 0;
    }
    // The change counts only once it is stored, so a failed write is reported as a failed save and
    // nothing is announced.
    if (!user.archiver()) {
        if (screen)
            screen->failed(QStringLiteral("保存失败,请检查网络!"));
        return;
    }
    if (ZRLiveNotificationCenter::hasSharedInstance())
        emit ZRLiveNotificationCenter::sharedInstance().userInfoDidChange();
    account::tip(QStringLiteral("修改成功"));
    if (!screen)
        return;
    // Everything from here on concerns the open screen only. The pop comes last, so the screen is
    // not touched after it has left the stack.
    screen->saving_ = false;
    emit screen->changed();
    if (screen->navigationStack())
        screen->navigationStack()->pop();
}

// The end of a save made while signing in: the merged record is not archived here but passed to
// `finishSignIn`. `loginUser_` is the base, since it is the record this sign-in brought.
void ZRModifyUserInfoViewController::submitted(const ZRLiveLoginUser& reply) {
    saving_ = false;
    // The reply's profile over the record: phone, bindings and the session stay what they were.
    ZRLiveLoginUser user = loginUser_.withProfileOf(reply);
    if (reply.type) {
        user.type = reply.type;
        user.isWeiboLogin = *reply.type == 0;
    }
    account::finishSignIn(user);
}

ZRModifyUserInputViewController::ZRModifyUserInputViewController(int type, QString defaultStr,
                                                                 std::function<void(const QString&, int)> done)
    : CKBaseViewController(viewIn("Chengyutai.Account", "UserInputView.qml")), type_(type),
      text_(std::move(defaultStr)), done_(std::move(done)) {
    static const QHash<int, QString> titles{{Nickname, QStringLiteral("昵称")}, {2, QStringLiteral("真实姓名")},
                                            {3, QStringLiteral("QQ")},          {4, QStringLiteral("微信号")},
                                            {5, QStringLiteral("微博昵称")},    {6, QStringLiteral("学校/公司")},
                                            {Signature, QStringLiteral("简介")}};
    // A type missing from the table gives an empty title.
    setTitle(titles.value(type));
}

void ZRModifyUserInputViewController::setText(const QString& text) {
    // Setting the same text again emits nothing, so a field bound both ways to this property does
    // not set off endless updates.
    if (text == text_)
        return;
    text_ = text;
    emit textChanged();
}

void ZRModifyUserInputViewController::btnDoneClick() {
    // The text is handed over before the pop, while this screen still stands. It goes out even
    // when empty or unchanged, and without a callback the screen just closes.
    if (done_)
        done_(text_, type_);
    navigationStack()->pop();
}
