/*
 * Holds one gift model, a phase and a hidden flag, and offers them to QML through properties that
 * share one change signal. showWithModel() stores the model and starts the timed run through the
 * phases, and the getters read from that model. Hiding is kept apart from the phase, so a hidden
 * banner still counts as showing.
 */
#pragma once

#include "api/Records.h"
#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

/// One large gift in the middle of the room ("GiftStyle3"): springs in, stays 3 s and shrinks away.
class LargeBanner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the gift scheduler")
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(bool hidden READ isHidden NOTIFY changed)
    Q_PROPERTY(QString cover READ cover NOTIFY changed)
    Q_PROPERTY(QString nickname READ nickname NOTIFY changed)
    Q_PROPERTY(QString giftName READ giftName NOTIFY changed)
    Q_PROPERTY(QString avatar READ avatar NOTIFY changed)
    Q_PROPERTY(int level READ level NOTIFY changed)
    Q_PROPERTY(int ytypevt READ ytypevt NOTIFY changed)

public:
    // The phases last 500 + 3000 + 150 = 3650 ms in all: a gift shown at 0 starts to shrink at
    // 3500 ms.
    static constexpr std::chrono::milliseconds kEntrance{500};
    static constexpr std::chrono::milliseconds kHold{3000};
    static constexpr std::chrono::milliseconds kShrink{150};
    static constexpr std::chrono::milliseconds kTapDelay{300};

    enum class Phase { Idle, Entering, Holding, Leaving };
    Q_ENUM(Phase)

    explicit LargeBanner(QObject* parent = nullptr) : QObject(parent) {}

    // Replaces the model even during a show; a caller that wants the current gift to finish asks
    // isShowing() first.
    void showWithModel(const ZRGiftModel& model);
    bool isShowing() const { return phase_ != Phase::Idle; }
    /// Hiding does not stop the clock: the banner goes at its time.
    void setHidden(bool hidden);
    Q_INVOKABLE void tappedHeadView();

    Phase phase() const { return phase_; }
    bool isHidden() const { return hidden_; }
    QString cover() const { return model_ ? model_->cover : QString(); }
    QString nickname() const { return model_ ? model_->nickname : QString(); }
    QString giftName() const { return model_ ? model_->name : QString(); }
    QString avatar() const { return model_ ? model_->avatar : QString(); }
    int level() const { return model_ ? model_->level : 0; }
    int ytypevt() const { return model_ ? model_->ytypevt : 0; }

signals:
    void changed();
    void headTapped(const ZRGiftModel& model);

private:
    void enter(Phase phase, std::chrono::milliseconds lasting, std::function<void()> then);

    // Kept until Leaving ends, so the texts and pictures stay while the banner shrinks.
    std::optional<ZRGiftModel> model_;
    Phase phase_ = Phase::Idle;
    bool hidden_ = false;
    ZRLiveTimer timer_;
};
