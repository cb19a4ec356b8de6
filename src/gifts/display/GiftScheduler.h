#pragma once

#include "api/Records.h"
#include "gifts/display/ComboBanner.h"
#include "gifts/display/FrameDecoder.h"
#include "gifts/display/LargeBanner.h"
#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

class PackStore;

/// The room's display queue of gift events and the rules that hand each to exactly one presenter: star entrance,
/// frame animation, love, the large banner (`giftStyle3`), a floating gift or the two combo banners (`giftView2`
/// above, `giftView3` below). A 0.1 s tick on the platform clock drains it; nothing here needs a view.
///
/// An event's presenter follows from its `animationtype` (ZRGiftTypeModel::Animation) and, for a large gift, its
/// `childtype` (ZRGiftTypeModel::Child, whether it plays its pack). Each tick runs these steps in order; a step
/// that ends the tick ends it before the steps below it:
///
/// 1. `recoverFromFrames`: frames whose time is up end, and the banners show again. Takes nothing.
/// 2. `presentEntranceOrFrames`: walks from the head, dropping entrances of another name, to the first star
///    entrance (shown unless frames or an entrance are on show, else the tick ends) or frame gift (played when
///    nothing is on show and its pack is present). The tick ends while frames play.
/// 3. `presentLove`: the first love gift, unless love is on show.
/// 4. `presentLarge`: the first large gift that does not play its pack, while no love is on show and the banner
///    is free.
/// 5. `expireCombos`: a combo banner 5.5 s past its last step goes. Takes nothing.
/// 6. `presentFloating`: the first floating gift, unless one floats. The tick ends when the queue is empty.
/// 7. `presentOnLowerBanner`: the next step of the combo it shows, else the head (a combo, or anything but a large
///    gift or an entrance) while no frames nor love are on show. The tick ends at a combo head that the upper
///    banner shows.
/// 8. `presentOnUpperBanner`: the next step of the combo it shows, else the first combo not on the lower banner.
class GiftScheduler : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a gift manager")
    Q_PROPERTY(ComboBanner* giftView2 READ giftView2 CONSTANT)
    Q_PROPERTY(ComboBanner* giftView3 READ giftView3 CONSTANT)
    Q_PROPERTY(LargeBanner* giftStyle3 READ giftStyle3 CONSTANT)
    Q_PROPERTY(bool isShowingFrameAnimation READ isShowingFrameAnimation NOTIFY framesChanged)
    Q_PROPERTY(int frameIndex READ frameIndex NOTIFY framesChanged)
    Q_PROPERTY(int frameCount READ frameCount NOTIFY framesChanged)
    Q_PROPERTY(bool isShowingLove READ isShowingLove NOTIFY loveChanged)
    Q_PROPERTY(int loveSerial READ loveSerial NOTIFY loveChanged)
    Q_PROPERTY(QVariantMap caption READ caption NOTIFY captionChanged)
    Q_PROPERTY(bool captionShown READ isCaptionShown NOTIFY captionChanged)

public:
    static constexpr std::chrono::milliseconds kTick{100};
    static constexpr std::chrono::milliseconds kFrame{100};
    static constexpr std::chrono::milliseconds kComboLife{5500};
    /// The love letters fly until 2.8 s; the caption fades 0.15 s after.
    static constexpr std::chrono::milliseconds kLove{2950};
    static constexpr std::chrono::milliseconds kFloatStep{30};
    static constexpr int kFloatSteps = 150;
    static constexpr int kBusyWaiting = 3;
    /// A caption over frames stays 4.5 s, over a star's entrance 2 s.
    static constexpr std::chrono::milliseconds kCaptionLife{4500};
    static constexpr std::chrono::milliseconds kStarCaptionLife{2000};
    /// The name that marks an entrance event, and the sub-names that say whose entrance it is.
    static const QString kStarEntrance;
    static const QString kStarSubName;
    static const QString kRichSubName;

    /// Who enters a room with a full-screen entrance: a star, or a rich user.
    struct Entrant {
        QString memberId;
        QString nickname;
        QString avatar;
        int level = 1;
        bool star = false;
    };
    /// The event that queues the entrant's entrance, marked the way the tick recognises it.
    static ZRGiftModel starEntranceFor(const Entrant& entrant);

    explicit GiftScheduler(PackStore* packs, QObject* parent = nullptr);

    /// Starts and stops the tick, as the room comes on and off screen.
    void start();
    void stop();
    void tick();

    /// What may wait to be shown: a busy room pushes gifts faster than banners show them, and a queue without end
    /// would grow for as long as the room is open and lag ever further behind.
    static constexpr qsizetype kMaxQueued = 200;

    /// Once the queue holds kMaxQueued, the oldest ordinary gift waiting goes to make room (star entrances and
    /// frame animations stay while there is any other).
    void addModelToQueue(const ZRGiftModel& model);
    /// The buyer's own gift: the next event the tick sees.
    void insertAtHead(const ZRGiftModel& model);
    void cleanQueue();
    QList<ZRGiftModel> queue() const;

    void addWaitingCount() { ++waiting_; }
    void reduceWaitingCount() { waiting_ = std::max(0, waiting_ - 1); }
    void setWaitingCount(int count) { waiting_ = count; }
    int waitingCount() const { return waiting_; }
    /// Too much waits to take more comments in.
    bool need_stopReceiveComment() const { return waiting_ > kBusyWaiting; }
    /// Takes the first queued event of the gift and sender out; whether there was one.
    bool needRepeatShow(const ZRGiftModel& model);

    ComboBanner* giftView2() { return &giftView2_; }
    ComboBanner* giftView3() { return &giftView3_; }
    LargeBanner* giftStyle3() { return &giftStyle3_; }
    FrameDecoder* frameDecoder() { return &decoder_; }

    bool isShowingFrameAnimation() const { return frameCount_ > 0; }
    int frameIndex() const { return frameIndex_; }
    int frameCount() const { return frameCount_; }
    bool isShowingLove() const { return loveModel_.has_value(); }
    int loveSerial() const { return loveSerial_; }
    bool isShowingStarInAnimation() const { return starShowing_; }
    bool isPiaoing() const { return floating_.has_value(); }
    /// Who sent the frame animation, love or entrance on show: for the caption over it.
    QVariantMap caption() const { return caption_; }
    /// The caption over frames or an entrance is up.
    bool isCaptionShown() const { return captionTimer_.isValid(); }

    /// The room's entrance view ended.
    void starEntranceEnded();
    /// Ends the floating gift's spawns.
    void stopPiao();
    /// Leaving or paging: everything on show stops and the queue empties.
    void clear();
    Q_INVOKABLE void captionTapped();

signals:
    void framesChanged();
    void loveChanged();
    void captionChanged();
    /// The room shows a star or rich user's entrance and calls starEntranceEnded() after.
    void starEntranceRequested(const ZRGiftModel& model);
    /// One flying picture of a floating gift: a frame of its pack, or its cover.
    void floatSpawned(const QString& image);
    /// A sender's head was tapped in a banner or caption.
    void headTapped(const ZRGiftModel& model);

private:
    struct Queued {
        quint64 serial;
        ZRGiftModel model;
    };
    using Iterator = QList<Queued>::iterator;
    ZRGiftModel take(Iterator at);

    // The tick's steps, in order; false ends the tick.
    void recoverFromFrames();
    bool presentEntranceOrFrames();
    void presentLove();
    void presentLarge();
    void expireCombos();
    void presentFloating();
    bool presentOnLowerBanner();
    void presentOnUpperBanner();

    /// Drops the oldest waiting model, ordinary gifts first, while the queue is over its bound; the head is kept.
    void trimQueue();
    bool framesPresent(const ZRGiftModel& model) const;
    void setBannersHidden(bool hidden);
    void showFrameAnimationWithModel(const ZRGiftModel& model);
    void endFrames();
    void showLovingWithModel(const ZRGiftModel& model);
    void setCaption(const std::optional<ZRGiftModel>& model);
    /// A caption that takes itself away after its time.
    void showCaptionFor(const ZRGiftModel& model, std::chrono::milliseconds life);
    void piaoStep();
    bool comboWalk(ComboBanner& banner);
    static bool sameCombo(const ZRGiftModel& shown, const ZRGiftModel& queued);

    PackStore* packs_;
    QList<Queued> queue_;
    quint64 nextSerial_ = 0;
    int waiting_ = 0;
    ComboBanner giftView2_;
    ComboBanner giftView3_;
    LargeBanner giftStyle3_;
    FrameDecoder decoder_;
    ZRLiveTimer tick_;

    std::optional<ZRGiftModel> frameModel_;
    int frameIndex_ = 0;
    int frameCount_ = 0;
    ZRLiveTimer frames_;

    std::optional<ZRGiftModel> loveModel_;
    int loveSerial_ = 0;
    ZRLiveTimer love_;

    bool starShowing_ = false;
    std::optional<ZRGiftModel> captionModel_;
    QVariantMap caption_;
    ZRLiveTimer captionTimer_;

    struct Floating {
        QString giftid;
        QString cover;
        int steps = 0;
    };
    std::optional<Floating> floating_;
    ZRLiveTimer piao_;
};
