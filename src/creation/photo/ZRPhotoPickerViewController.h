#pragma once

#include "creation/photo/BasePickerViewController.h"

#include <functional>

/// The picker the rest of the application opens to choose one picture. What confirming does depends on the caller:
/// a picture post from the tab bar (the crop with its description, while the percentage rises), a cover or an
/// avatar handed back to the delegate, or an upload for a web page whose address goes back. The square in the crop
/// area is always what is published, handed back or uploaded.
class ZRPhotoPickerViewController : public BasePickerViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Presented by the screens that want a picture")
    Q_PROPERTY(int type READ type CONSTANT)
    Q_PROPERTY(QString photoDesc READ photoDesc NOTIFY photoDescChanged)
    /// The description line: the description, or the invitation to write one.
    Q_PROPERTY(QString descText READ descText NOTIFY photoDescChanged)
    /// The turn of the arrow beside the title, in degrees.
    Q_PROPERTY(qreal indicatorRotation READ indicatorRotation NOTIFY indicatorRotationChanged)

public:
    /// What the picture is for; other values give no title.
    enum Type { WebPage = 0, PublishPhoto = 1, LiveCover = 2 };
    using Delegate = std::function<void(const QImage& image)>;
    static constexpr double kWebPageQuality = 0.6;
    static constexpr double kPostQuality = 0.9;
    /// The strip of the tab bar's picker, which holds the description.
    static constexpr int kDescriptionStripHeight = 46;
    static inline const QString kPlaceholder = QStringLiteral("请描述一下这张照片...");
    static inline const QString kFailed = QStringLiteral("发布相片失败>_<");

    explicit ZRPhotoPickerViewController(QObject* parent = nullptr);
    /// The tab bar's picker for a picture post.
    static ZRPhotoPickerViewController* forPicturePost();

    void setType(int type);
    int type() const { return type_; }
    /// For a cover or an avatar: the picture, after which the picker closes.
    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    /// For a web page: the uploaded picture's address, after which the picker closes.
    void setUploaded(std::function<void(const QString& address)> uploaded) { uploaded_ = std::move(uploaded); }
    QString photoDesc() const { return photoDesc_; }
    QString descText() const { return photoDesc_.isEmpty() ? kPlaceholder : photoDesc_; }
    qreal indicatorRotation() const { return rotation_; }

    /// The description line's tap: the editor, starting from the description.
    Q_INVOKABLE void textTapped();
    void editVideoDescDone(const QString& text);
    void btnNextClick() override;

signals:
    void photoDescChanged();
    void indicatorRotationChanged();

protected:
    void doSomethingWhenAlbumIndicatorTap() override;

private:
    void updateTitles();
    void publishPost(const QImage& image);
    void uploadForWebPage(const QImage& image);
    /// The overlay goes and the alert says the picture was not published; the picker stays for another try.
    static void failed(const QPointer<ZRPhotoPickerViewController>& picker);

    int type_ = WebPage;
    QString photoDesc_;
    qreal rotation_ = 0;
    Delegate delegate_;
    std::function<void(const QString&)> uploaded_;
};
