#pragma once

#include "api/AccountRecords.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QImage>
#include <QPointer>

/// The public profile: avatar, nickname, gender, birthday, star sign and signature. It also completes the profile
/// at the end of a sign-in, and registers a new outside account once its profile is saved.
class ZRModifyUserInfoViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pushed at the end of a sign-in or from the user page")
    Q_PROPERTY(QString avatar READ avatar NOTIFY changed)
    Q_PROPERTY(QString pickedAvatar READ pickedAvatar NOTIFY changed)
    Q_PROPERTY(QString nickname READ nickname NOTIFY changed)
    Q_PROPERTY(QString sexText READ sexText NOTIFY changed)
    Q_PROPERTY(QString birthdayText READ birthdayText NOTIFY changed)
    Q_PROPERTY(QString constellation READ constellation NOTIFY changed)
    Q_PROPERTY(QString desc READ desc NOTIFY changed)
    Q_PROPERTY(bool saving READ isSaving NOTIFY changed)

public:
    ZRModifyUserInfoViewController(const ZRLiveLoginUser& user, bool isRegister);

    void setIsFromUserDetail(bool fromUserDetail) { isFromUserDetail_ = fromUserDetail; }
    void setRegisterDict(const RegistrationParameters& parameters) { registerDict_ = parameters; }

    /// The record's avatar address, and the picture picked on this screen (drawn round), once there is one.
    QString avatar() const;
    QString pickedAvatar() const;
    QString nickname() const { return nickname_; }
    QString sexText() const { return sex_ == 2 ? QStringLiteral("女") : QStringLiteral("男"); }
    QString birthdayText() const;
    QString constellation() const { return constellation_; }
    QString desc() const { return desc_; }
    bool isSaving() const { return saving_; }
    double birthday() const { return birthday_; }

    Q_INVOKABLE void editNickname();
    Q_INVOKABLE void editSignature();
    Q_INVOKABLE void pickSex();
    Q_INVOKABLE void pickBirthday();
    Q_INVOKABLE void pickConstellation();
    /// The avatar source sheet.
    Q_INVOKABLE void modifyImageAction();
    /// A picked picture: its centred square becomes the avatar.
    Q_INVOKABLE bool takePicture(const QString& path);
    /// A picture from the camera, as `takePicture` takes one from a file.
    bool selectedImage(QImage image);
    /// A picker's result, by its tag: 1 gender, 2 birthday, 3 star sign.
    void toolbarDoneBtnHaveClick(int tag, const QString& resultString);
    void editDone(const QString& text, int type);

    /// "保存".
    Q_INVOKABLE void btnDoneClick();

    /// The star sign of a calendar day; nothing for one that is no day.
    static QString getConstellationWithMonth(int month, int day);

signals:
    void changed();

private:
    void modifyUserInfoWithDict();
    void submitted(const ZRLiveLoginUser& reply);
    /// A save from the user page that the server took: archived, and announced, whether or not the screen is still
    /// open; an open screen then closes.
    static void keepEditedProfile(const QString& memberid, const ZRLiveLoginUser& reply,
                                  const QPointer<ZRModifyUserInfoViewController>& screen);
    void failed(const QString& text);

    ZRLiveLoginUser loginUser_;
    const bool isRegister_;
    bool isFromUserDetail_ = false;
    RegistrationParameters registerDict_;
    wire::Fields dict_;
    QString nickname_;
    int sex_ = 0;
    bool sexGiven_ = false;
    double birthday_ = 0;
    QString constellation_;
    QString desc_;
    QImage currentHeadImage_;
    QImage currentBigHeadImage_;
    QString pickedPath_;
    int previews_ = 0;
    bool saving_ = false;
};

/// A one-field text entry: the nickname (type 1) and the signature (type 7); types 2 to 6 are kept for the other
/// profile texts (name, QQ, WeChat, microblog name, school or company).
class ZRModifyUserInputViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pushed by the profile")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int type READ type CONSTANT)

public:
    ZRModifyUserInputViewController(int type, QString defaultStr, std::function<void(const QString&, int)> done);

    QString text() const { return text_; }
    void setText(const QString& text);
    int type() const { return type_; }
    Q_INVOKABLE void btnDoneClick();

signals:
    void textChanged();

private:
    const int type_;
    QString text_;
    std::function<void(const QString&, int)> done_;
};
