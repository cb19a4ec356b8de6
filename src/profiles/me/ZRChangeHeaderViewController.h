#pragma once

#include "api/wire/Wire.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QImage>

class ZRLiveHttpClient;
struct ZRLiveLoginUser;

/// 更换头像: going live needs a large avatar, which becomes the live's cover. The member takes or picks a picture;
/// it goes up twice (a 160 × 160 thumbnail and the picture itself), the member's record takes both addresses, and the
/// publish form opens with the picture as its cover. The next time, going live opens the form directly.
class ZRChangeHeaderViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by going live")
    Q_PROPERTY(QString avatar READ avatar CONSTANT)
    Q_PROPERTY(QUrl picked READ picked NOTIFY changed)
    Q_PROPERTY(bool uploading READ isUploading NOTIFY changed)

public:
    static constexpr int kThumbnailSide = 160;
    static inline const QString kUploadFailed = QStringLiteral("上传头像失败！");
    static inline const QString kSaveFailed = QStringLiteral("更换失败,请检查网络!");

    explicit ZRChangeHeaderViewController(ZRLiveHttpClient& api, QString topic = {}, QObject* parent = nullptr);
    ~ZRChangeHeaderViewController() override;

    QString avatar() const { return avatar_; }
    /// The picked picture while it is on its way, as a file.
    QUrl picked() const { return picked_; }
    bool isUploading() const { return uploading_; }

    /// 更换头像: the camera or the photo library.
    Q_INVOKABLE void changeBtnTag();
    Q_INVOKABLE void closeBtnTag();
    /// The picture taken or picked: the save begins.
    void uploadPicture(const QImage& image);

    /// The picture drawn at exactly that size, stretched.
    static QImage reSizeImage(const QImage& image, QSize size);

signals:
    void changed();

private:
    void upload(const QByteArray& jpeg, const QString& name, std::function<void(const QString&)> next);
    void modifyUserInfoWithDict();
    void saved(const ZRLiveLoginUser& reply);
    void stopAnimating();

    ZRLiveHttpClient& api_;
    const QString topic_;
    QString avatar_;
    QUrl picked_;
    bool uploading_ = false;
    QImage currentImage_;
    QImage currentHeadImage_;
    wire::Fields dict_;
};
