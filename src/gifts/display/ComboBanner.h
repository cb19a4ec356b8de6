#pragma once

#include "api/Records.h"
#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

/// The banner that announces a received gift and counts a combo up ("GiftStyle1"). Its rules run on the platform
/// clock; the view only follows `phase`, `count` and `popSerial`.
class ComboBanner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the gift scheduler")
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(bool isShowing READ isShowing NOTIFY changed)
    Q_PROPERTY(bool hidden READ isHidden NOTIFY changed)
    Q_PROPERTY(bool counterVisible READ counterVisible NOTIFY changed)
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)
    Q_PROPERTY(int band READ band NOTIFY changed)
    Q_PROPERTY(int popSerial READ popSerial NOTIFY changed)
    Q_PROPERTY(bool withLevel READ withLevel NOTIFY changed)
    Q_PROPERTY(QString nickname READ nickname NOTIFY changed)
    Q_PROPERTY(QString giftText READ giftText NOTIFY changed)
    Q_PROPERTY(QString cover READ cover NOTIFY changed)
    Q_PROPERTY(QString avatar READ avatar NOTIFY changed)
    Q_PROPERTY(int level READ level NOTIFY changed)
    Q_PROPERTY(int ytypevt READ ytypevt NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kEntrance{500};
    static constexpr std::chrono::milliseconds kPop{500};
    static constexpr std::chrono::milliseconds kSlideOut{200};
    static constexpr std::chrono::milliseconds kForcedDelay{700};
    static constexpr std::chrono::milliseconds kForcedFade{800};
    static constexpr std::chrono::milliseconds kTapDelay{300};

    /// Where the banner is: off to the left, sliding in or on show, sliding out, or fading away upwards.
    enum class Phase { Free, In, Out, Away };
    Q_ENUM(Phase)

    explicit ComboBanner(QObject* parent = nullptr) : QObject(parent) {}

    void showWithModel(const ZRGiftModel& model);
    void addMaxCount();
    void addMassMaxCount(int more);
    void repeatShow();
    void disMiss();
    void dismissToMakeRoom();
    /// Hidden while a frame or love animation plays; a hidden banner steps without counting.
    void setHidden(bool hidden);
    /// A tap on the sender's head, which the room answers with the user card.
    Q_INVOKABLE void tappedHeadView();

    Phase phase() const { return phase_; }
    bool isShowing() const { return isShowing_; }
    bool isHidden() const { return hidden_; }
    bool isDismissing() const { return dismissing_; }
    const std::optional<ZRGiftModel>& model() const { return model_; }
    std::chrono::milliseconds startDate() const { return startDate_; }
    int count() const { return count_; }
    int maxCount() const { return maxCount_; }
    bool counterVisible() const { return counterVisible_; }
    QString counterText() const { return counterText_; }
    int band() const { return bandOf(count_); }
    int popSerial() const { return popSerial_; }
    bool withLevel() const { return withLevel_; }
    QString nickname() const { return model_ ? model_->nickname : QString(); }
    QString giftText() const { return model_ ? QStringLiteral("送出%1").arg(model_->name) : QString(); }
    QString cover() const { return model_ ? model_->cover : QString(); }
    QString avatar() const { return model_ ? model_->avatar : QString(); }
    int level() const { return model_ ? model_->level : 0; }
    int ytypevt() const { return model_ ? model_->ytypevt : 0; }

    /// The count band: 0 for 0-49, then 50-99, 100-499, 500-999 and 1000 up.
    static int bandOf(int count);

signals:
    void changed();
    void headTapped(const ZRGiftModel& model);

private:
    bool isCombo() const { return model_ && model_->isbursts == 1; }
    bool isFloating() const { return model_ && model_->animationtype == 3; }
    void countIncrease();
    void entered();
    void step();
    void pop(bool thenRepeat);
    void clear();

    std::optional<ZRGiftModel> model_;
    Phase phase_ = Phase::Free;
    bool isShowing_ = false;
    bool hidden_ = false;
    bool dismissing_ = false;
    bool canjumpInto_ = false;
    bool counterVisible_ = false;
    bool withLevel_ = false;
    int count_ = 0;
    int maxCount_ = 0;
    int increaseUnit_ = 1;
    int popSerial_ = 0;
    QString counterText_;
    std::chrono::milliseconds startDate_{0};
    ZRLiveTimer motion_;
    ZRLiveTimer dismissal_;
};
