#pragma once

#include "comments/envelopes/ZRLiveRedEnvelopRappedList.h"
#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

#include <memory>

class CommentsRoom;

/// One red-envelope card over the room. A grab card shows a received envelope, opens it on the server and then
/// shows the amount and the lucky list; a hand-out card lets the anchor buy the catalogue's envelope. The view
/// only binds to it; the card says when it came on screen and when it went, and what the room should do.
class ZRLiveRedEnvelopView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the room's red-envelope queue")
    Q_PROPERTY(Style style READ style CONSTANT)
    Q_PROPERTY(Mode mode READ mode NOTIFY changed)
    Q_PROPERTY(bool closing READ closing NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString nickname READ nickname CONSTANT)
    Q_PROPERTY(QString avatar READ avatar CONSTANT)
    Q_PROPERTY(QString badge READ badge CONSTANT)
    Q_PROPERTY(QString briefText READ briefText CONSTANT)
    Q_PROPERTY(QString rappedNickname READ rappedNickname NOTIFY changed)
    Q_PROPERTY(QString amountDigits READ amountDigits NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
    Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
    Q_PROPERTY(ZRLiveRedEnvelopRappedList* luckyList READ luckyList CONSTANT)
    Q_PROPERTY(QString priceDigits READ priceDigits CONSTANT)
    Q_PROPERTY(QString toast READ toast NOTIFY toastChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(bool phoneValid READ phoneValid NOTIFY phoneChanged)
    Q_PROPERTY(bool couponIssued READ couponIssued NOTIFY changed)
    Q_PROPERTY(QString couponAmount READ couponAmount NOTIFY changed)
    Q_PROPERTY(QString couponExpiry READ couponExpiry NOTIFY changed)

public:
    enum class Style { Grab = 0, HandOut = 1 };
    Q_ENUM(Style)
    enum class Mode {
        Normal,       ///< the closed envelope and its grab button
        Grabbing,     ///< the open request is out; the button turns
        FetchingLast, ///< an envelope opened before: its current result is asked for
        Rapped,       ///< the amount and the lucky list
        Failed,       ///< emptied: the taxi coupon offer
    };
    Q_ENUM(Mode)

    static constexpr std::chrono::seconds kSelfClose{8};
    static constexpr std::chrono::milliseconds kShrink{300};
    static constexpr std::chrono::seconds kToastTime{1};

    /// A grab card for the envelope; nothing for none.
    static std::unique_ptr<ZRLiveRedEnvelopView> grabCard(std::shared_ptr<ZRRedEnvelopModel> envelope,
                                                          CommentsRoom& room);
    /// The anchor's hand-out card at the catalogue's price.
    static std::unique_ptr<ZRLiveRedEnvelopView> handOutCard(CommentsRoom& room);
    ~ZRLiveRedEnvelopView() override;

    Style style() const { return style_; }
    Mode mode() const { return mode_; }
    bool closing() const { return closing_; }
    bool busy() const { return busy_; }
    /// Set from the moment the card is shown until it goes; a hand-out card never counts as showing.
    bool isShowing() const { return showing_; }
    QString nickname() const;
    QString avatar() const;
    QString badge() const;
    QString briefText() const;
    QString rappedNickname() const;
    QString amountDigits() const;
    QString amountText() const;
    QString countLine() const;
    ZRLiveRedEnvelopRappedList* luckyList() { return &luckyList_; }
    QString priceDigits() const;
    QString toast() const { return toast_; }
    const std::shared_ptr<ZRRedEnvelopModel>& envelope() const { return envelope_; }

    /// Puts the card on screen: `shown` first; an envelope opened before then asks for its current result.
    void show();
    /// The grab button.
    Q_INVOKABLE void rapBtnClick();
    /// The hand-out card's send button: buys the envelope; success closes the card, a refusal shows why.
    Q_INVOKABLE void sendBtnClick();
    /// The cover, the close buttons and the timer: shrinks, then goes.
    Q_INVOKABLE void tapBgView();
    /// Goes at once, without the shrink.
    void remove();
    /// The emptied look with its coupon offer.
    Q_INVOKABLE void p_rapFailed();

    QString phone() const { return phone_; }
    void setPhone(const QString& phone);
    /// Eleven digits of a mobile number; nothing else.
    bool phoneValid() const;
    Q_INVOKABLE void getCoupons();
    bool couponIssued() const { return coupon_.has_value(); }
    QString couponAmount() const { return coupon_ ? coupon_->amount : QString(); }
    QString couponExpiry() const { return coupon_ ? coupon_->expiry : QString(); }

    /// The design width of a rapped nickname line, in points.
    static constexpr double kNicknameWidth = 307;

signals:
    void changed();
    void toastChanged();
    void phoneChanged();
    void shown();
    /// The card went, by whatever path; emitted once.
    void dismissed();
    /// Every successful opening answers the viewer's gift income.
    void incomeUpdated(qint64 giftgetgoldcoin);
    /// Coins were grabbed from the anchor's own envelope: the room follows the anchor.
    void followAnchorRequested();

private:
    ZRLiveRedEnvelopView(Style style, std::shared_ptr<ZRRedEnvelopModel> envelope, CommentsRoom& room);
    void open(bool again);
    void opened(const RedEnvelopeOpening& reply, bool again);
    void showToast(const QString& text, std::chrono::milliseconds time);

    const Style style_;
    const std::shared_ptr<ZRRedEnvelopModel> envelope_;
    CommentsRoom& room_;
    const QString scid_;
    const QString anchorId_;
    Mode mode_ = Mode::Normal;
    bool showing_ = false;
    bool closing_ = false;
    bool busy_ = false;
    bool gone_ = false;
    ZRLiveRedEnvelopRappedList luckyList_;
    QString toast_;
    QString phone_;
    std::optional<CouponIssued> coupon_;
    ZRLiveTimer selfClose_;
    ZRLiveTimer shrink_;
    ZRLiveTimer toastTimer_;
};
