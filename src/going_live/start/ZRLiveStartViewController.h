#pragma once

#include "api/Records.h"
#include "creation/photo/BasePickerViewController.h"
#include "going_live/publish/WeiboSwitch.h"

#include <optional>

class ZRLiveHttpClient;

/// The simpler way to go live: a cover picked in the photo picker, the microblog switch, and "开始直播", which
/// makes the live with that cover (or gives a live handed in its cover), posts the live on the microblog when the
/// switch is on, and opens the anchor's room.
class ZRLiveStartViewController : public BasePickerViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by whoever offers the older start")
    Q_PROPERTY(bool weiboOn READ weiboOn NOTIFY weiboChanged)
    /// The turn of the arrow beside the title, in degrees.
    Q_PROPERTY(qreal indicatorRotation READ indicatorRotation NOTIFY indicatorRotationChanged)

public:
    static inline const QString kTitle = QStringLiteral("直播");
    static inline const QString kDescription = QStringLiteral("来看我啊");

    /// With a live, going live gives that live its cover instead of making one.
    explicit ZRLiveStartViewController(ZRLiveHttpClient& api, std::optional<ZRLiveModel> liveModel = std::nullopt,
                                       QObject* parent = nullptr);

    bool weiboOn() const { return weibo_.isOn(); }
    qreal indicatorRotation() const { return rotation_; }

    Q_INVOKABLE void switchChange(bool on);
    /// "开始直播": the permissions, then the live.
    void btnNextClick() override;

signals:
    void weiboChanged();
    void indicatorRotationChanged();

protected:
    void doSomethingWhenAlbumIndicatorTap() override;

private:
    void judge(int kind, const QString& title, const QString& message, std::function<void()> granted);
    void goLive();
    void succeed(const ZRLiveModel& live, const QImage& cover);
    void fail();
    void synchronousWeiBo(const ZRLiveModel& live);

    ZRLiveHttpClient& api_;
    std::optional<ZRLiveModel> liveModel_;
    WeiboSwitch weibo_;
    qreal rotation_ = 0;
};
