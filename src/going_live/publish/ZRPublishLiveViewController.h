#pragma once

#include "going_live/publish/GoLiveHandOver.h"
#include "going_live/publish/TitleRules.h"
#include "going_live/publish/WeiboSwitch.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QImage>
#include <QUrl>

class ZRLiveHttpClient;

/// The form before a live: title with its topic, the place, the cover and the microblog switch; its start button
/// makes the live on the server, gives it its cover and opens the anchor's room.
class ZRPublishLiveViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the going-live route")
    Q_PROPERTY(QString titleText READ titleText NOTIFY titleTextChanged)
    Q_PROPERTY(bool placeholderVisible READ placeholderVisible NOTIFY titleTextChanged)
    Q_PROPERTY(QString addressTitle READ addressTitle NOTIFY addressChanged)
    Q_PROPERTY(bool addressSelected READ addressSelected NOTIFY addressChanged)
    Q_PROPERTY(bool weiboOn READ weiboOn NOTIFY weiboChanged)
    /// The avatar's address, the cover until a picture is picked.
    Q_PROPERTY(QString coverUrl READ coverUrl CONSTANT)
    Q_PROPERTY(bool publishEnabled READ publishEnabled NOTIFY publishEnabledChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    /// The picture picked on this screen for the cover, as a file; empty while the avatar is the cover.
    Q_PROPERTY(QUrl pickedCover READ pickedCover NOTIFY coverChanged)
    Q_PROPERTY(bool coverPicked READ coverPicked NOTIFY coverChanged)

public:
    /// Opens the anchor's room for a live that is ready; set by whoever hosts the room.
    using RoomOpener = std::function<CKBaseViewController*(const GoLiveHandOver&)>;
    static void setRoomOpener(RoomOpener opener);
    /// The anchor's room for a live that is ready: the one set, or the anchor's own screen while none is.
    static CKBaseViewController* openRoom(ZRLiveHttpClient& api, const GoLiveHandOver& handOver);

    static inline const QString kLocating = QStringLiteral("定位中");
    static inline const QString kDescription = QStringLiteral("来看我啊");

    /// `topic` starts the title when it is not empty.
    explicit ZRPublishLiveViewController(ZRLiveHttpClient& api, const QString& topic = {}, QObject* parent = nullptr);

    QString titleText() const { return title_; }
    bool placeholderVisible() const { return title_.isEmpty(); }
    QString addressTitle() const { return addressTitle_; }
    bool addressSelected() const { return addressSelected_; }
    bool weiboOn() const { return weibo_.isOn(); }
    QString coverUrl() const { return coverUrl_; }
    bool publishEnabled() const { return publishEnabled_; }
    bool busy() const { return busy_; }
    QUrl pickedCover() const { return pickedCover_; }
    bool coverPicked() const { return !pickedCover_.isEmpty(); }
    const QImage& currentImage() const { return currentImage_; }
    const std::optional<ZRLiveModel>& liveModel() const { return liveModel_; }

    /// The title as the anchor edited it; the guard may answer another text, which the view then shows.
    Q_INVOKABLE void textViewDidChange(const QString& text);
    /// The topic picker's choice.
    Q_INVOKABLE void selectTopicFinish(const QString& topic);
    Q_INVOKABLE void topicBtnTag();
    Q_INVOKABLE void addressBtnTag();
    Q_INVOKABLE void switchChange(bool on);
    Q_INVOKABLE void pickPhotoBtnTag();
    /// The album picker's picture for the cover.
    void dismissCurrentViewControllerWithImage(const QImage& image);
    /// The camera screen's picture for the cover.
    void selectedImage(const QImage& image, bool backCamera);
    Q_INVOKABLE void closeBtnTag();
    Q_INVOKABLE void publishBtnTag();

signals:
    void titleTextChanged();
    void addressChanged();
    void weiboChanged();
    void publishEnabledChanged();
    void busyChanged();
    void coverChanged();
    /// The live is ready: the room opens with this.
    void roomRequested(const GoLiveHandOver& handOver);

private:
    void startLocation();
    void judge(int kind, const QString& title, const QString& message, std::function<void()> granted);
    void createLiveModel();
    void goLive();
    void finishAttempt();
    void publishFailed();
    void setBusy(bool busy);
    void setPublishEnabled(bool enabled);
    void openRoom(const ZRCovers& covers, bool keptCover);

    ZRLiveHttpClient& api_;
    title_rules::Guard guard_;
    QString title_;
    QString addressTitle_;
    bool addressSelected_ = false;
    WeiboSwitch weibo_;
    QString coverUrl_;
    QImage currentImage_;
    QUrl pickedCover_;
    bool publishEnabled_ = true;
    bool busy_ = false;
    std::optional<ZRLiveModel> liveModel_;
};
