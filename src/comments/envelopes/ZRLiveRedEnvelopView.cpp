/*
 * Runs one card from its making to its dismissal. A grab card asks the server to open its
 * envelope, by button or, for one opened before, straight from show(), and writes the reply into
 * the shared record and the lucky list. A hand-out card buys an envelope and closes on success.
 * Closing goes through tapBgView(), which shrinks first, or directly through remove(); both end in
 * a single dismissed signal, on which the owner lets the card go.
 */
#include "comments/envelopes/ZRLiveRedEnvelopView.h"

#include "api/ZRLiveHttpClient.h"
#include "comments/CommentsRoom.h"
#include "comments/TextCut.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace {

const QString kNetworkError = QStringLiteral("网络错误");

QString badgeFor(int ytypevt) {
    return ytypevt == 1   ? QStringLiteral("ZRLiveYellowVSmall")
           : ytypevt == 2 ? QStringLiteral("ZRLiveRedVSmall")
                          : QString();
}

} // namespace

// The live's id and the anchor's id are copied here, so the card's later requests and checks keep
// to the values the room had when the card was made.
ZRLiveRedEnvelopView::ZRLiveRedEnvelopView(Style style, std::shared_ptr<ZRRedEnvelopModel> envelope, CommentsRoom& room)
    : style_(style), envelope_(std::move(envelope)), room_(room), scid_(room.scid()), anchorId_(room.anchorMemberId()) {
}

ZRLiveRedEnvelopView::~ZRLiveRedEnvelopView() = default;

std::unique_ptr<ZRLiveRedEnvelopView> ZRLiveRedEnvelopView::grabCard(std::shared_ptr<ZRRedEnvelopModel> envelope,
                                                                     CommentsRoom& room) {
    if (!envelope)
        return nullptr;
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<ZRLiveRedEnvelopView> card(new ZRLiveRedEnvelopView(Style::Grab, std::move(envelope), room));
    // An envelope opened before gets no self-close timer and waits for show() to send its request.
    // A new one closes itself after eight seconds, counted from here, unless its button is
    // pressed.
    if (card->envelope_->opened)
        card->mode_ = Mode::FetchingLast;
    else
        card->selfClose_.startOnce(kSelfClose, [card = card.get()] { card->tapBgView(); });
    return card;
}

std::unique_ptr<ZRLiveRedEnvelopView> ZRLiveRedEnvelopView::handOutCard(CommentsRoom& room) {
    return std::unique_ptr<ZRLiveRedEnvelopView>(new ZRLiveRedEnvelopView(Style::HandOut, nullptr, room));
}

QString ZRLiveRedEnvelopView::nickname() const {
    // A hand-out card carries no envelope, so this getter and the ones like it must allow for
    // null.
    return envelope_ ? envelope_->gift.nickname : QString();
}

QString ZRLiveRedEnvelopView::avatar() const {
    return envelope_ ? envelope_->gift.avatar : QString();
}

QString ZRLiveRedEnvelopView::badge() const {
    return envelope_ ? badgeFor(envelope_->gift.ytypevt) : QString();
}

QString ZRLiveRedEnvelopView::briefText() const {
    return QStringLiteral("%1发了一个红包").arg(nickname());
}

QString ZRLiveRedEnvelopView::rappedNickname() const {
    // Shortened within the nickname, a character at a time, until the line fits.
    QFont font;
    font.setPixelSize(15);
    const QFontMetricsF metrics(font);
    QString whole = QStringLiteral("%1的红包").arg(nickname());
    if (metrics.horizontalAdvance(whole) <= kNicknameWidth)
        return whole;
    // The dots are measured with each shortened name: "abcd" is tried as "abc...", then "ab...",
    // each with the ending. If even the empty name is too wide, the bare dots and ending are
    // returned anyway.
    QString name = nickname();
    while (!name.isEmpty()) {
        name = text_cut::dropLast(name, 1);
        QString line = QStringLiteral("%1...的红包").arg(name);
        if (metrics.horizontalAdvance(line) <= kNicknameWidth)
            return line;
    }
    return QStringLiteral("...的红包");
}

QString ZRLiveRedEnvelopView::amountDigits() const {
    return envelope_ && envelope_->balance > 0 ? QString::asprintf("%.0f", envelope_->balance) : QString();
}

QString ZRLiveRedEnvelopView::amountText() const {
    const QString digits = amountDigits();
    return digits.isEmpty() ? QStringLiteral("红包被抢光了") : digits + QStringLiteral("金币");
}

QString ZRLiveRedEnvelopView::countLine() const {
    if (!envelope_)
        return {};
    // The first number is the packets already taken: of 10 with 3 left, the line starts 7/10.
    return QStringLiteral("%1/%2红包 共有%3金币")
        .arg(envelope_->count - envelope_->leftPacketCount)
        .arg(envelope_->count)
        .arg(envelope_->packetGoldCoin);
}

QString ZRLiveRedEnvelopView::priceDigits() const {
    const std::optional<ZRGiftModel> gift = room_.anchorEnvelope();
    return QString::number(gift ? qint32(gift->price) : 0);
}

void ZRLiveRedEnvelopView::show() {
    // Set before the signal, so whoever hears shown already finds isShowing() true. A hand-out
    // card leaves it off and therefore does not hold back waiting envelopes.
    if (style_ == Style::Grab)
        showing_ = true;
    emit shown();
    if (mode_ == Mode::FetchingLast)
        open(true);
}

void ZRLiveRedEnvelopView::rapBtnClick() {
    if (style_ != Style::Grab || mode_ != Mode::Normal || closing_)
        return;
    // Once pressed, the card stays until it is closed.
    selfClose_.invalidate();
    // Leaving Normal before the request goes out makes a second press fall through the check
    // above.
    mode_ = Mode::Grabbing;
    emit changed();
    open(false);
}

void ZRLiveRedEnvelopView::open(bool again) {
    // The envelope is not null here: both callers get this far only on a grab card, and grabCard()
    // refuses a null one.
    room_.api().rapRedEnvelop(*envelope_, scid_, room_.viewer().memberId,
                              {.context = this,
                               .success = [this, again](const RedEnvelopeOpening& reply) { opened(reply, again); },
                               .failure =
                                   [this, again](const ApiError&) {
                                       // A repeat fetch has no earlier look to fall back to, so
                                       // the card closes, its toast lasting as long as the 300 ms
                                       // shrink. A first opening returns to Normal and the button
                                       // can be pressed again; the self-close timer stays stopped.
                                       if (again) {
                                           showToast(kNetworkError, std::chrono::milliseconds(300));
                                           tapBgView();
                                           return;
                                       }
                                       mode_ = Mode::Normal;
                                       emit changed();
                                       showToast(kNetworkError, std::chrono::milliseconds(200));
                                   }});
}

void ZRLiveRedEnvelopView::opened(const RedEnvelopeOpening& reply, bool again) {
    emit incomeUpdated(reply.giftgetgoldcoin);
    luckyList_.setEntries(reply.luckylist);
    // The record is shared with whoever else holds it, so a card made for it later starts in
    // FetchingLast instead of offering the grab button.
    envelope_->opened = true;
    envelope_->luckListArray = reply.luckylist;
    envelope_->leftPacketCount = reply.leftcount;
    envelope_->balance = reply.balance;
    mode_ = Mode::Rapped;
    emit changed();
    // Asked only on the first opening that won coins, not when a result is fetched again. The
    // empty check keeps two missing ids from matching.
    if (!again && reply.balance > 0 && !anchorId_.isEmpty() && anchorId_ == envelope_->gift.memberid)
        emit followAnchorRequested();
}

void ZRLiveRedEnvelopView::sendBtnClick() {
    if (style_ != Style::HandOut || busy_ || closing_)
        return;
    busy_ = true;
    emit changed();
    // No value in failure means the purchase went through; an empty string is still a refusal,
    // only without a reason, and shows the network error.
    room_.purchases().buyAnchorEnvelope(scid_, this, [this](std::optional<QString> failure) {
        busy_ = false;
        emit changed();
        if (failure) {
            showToast(failure->isEmpty() ? kNetworkError : *failure, kToastTime);
            return;
        }
        tapBgView();
    });
}

void ZRLiveRedEnvelopView::tapBgView() {
    // A second tap during the shrink must not start it over.
    if (closing_ || gone_)
        return;
    selfClose_.invalidate();
    closing_ = true;
    emit changed();
    shrink_.startOnce(kShrink, [this] { remove(); });
}

void ZRLiveRedEnvelopView::remove() {
    if (gone_)
        return;
    // Set before the signal, so a call arriving while dismissed is handled returns at once and the
    // signal is not sent twice.
    gone_ = true;
    selfClose_.invalidate();
    shrink_.invalidate();
    showing_ = false;
    emit dismissed();
}

void ZRLiveRedEnvelopView::p_rapFailed() {
    if (style_ != Style::Grab)
        return;
    selfClose_.invalidate();
    // The only place that enters Failed, and only for a grab card, so getCoupons() can rely on
    // having an envelope.
    mode_ = Mode::Failed;
    emit changed();
}

void ZRLiveRedEnvelopView::setPhone(const QString& phone) {
    if (phone == phone_)
        return;
    phone_ = phone;
    emit phoneChanged();
}

bool ZRLiveRedEnvelopView::phoneValid() const {
    // Digits only: no comma slips in among the allowed third digits.
    static const QRegularExpression pattern(QStringLiteral("^((13[0-9])|(147)|(15[0-35-9])|(18[05-9]))[0-9]{8}$"));
    return pattern.match(phone_).hasMatch();
}

void ZRLiveRedEnvelopView::getCoupons() {
    // A coupon already issued blocks another request from this card, while a failed request clears
    // busy_ and may be repeated.
    if (mode_ != Mode::Failed || !phoneValid() || busy_ || coupon_)
        return;
    busy_ = true;
    emit changed();
    // The card says the coupon was sent only once the server has issued it.
    room_.api().getCoupon(room_.viewer().memberId, envelope_->timestamp, phone_,
                          {.context = this,
                           .success =
                               [this](const CouponIssued& coupon) {
                                   busy_ = false;
                                   coupon_ = coupon;
                                   emit changed();
                               },
                           .failure =
                               [this](const ApiError& error) {
                                   busy_ = false;
                                   emit changed();
                                   showToast(error.message.isEmpty() ? kNetworkError : error.message, kToastTime);
                               }});
}

void ZRLiveRedEnvelopView::showToast(const QString& text, std::chrono::milliseconds time) {
    toast_ = text;
    emit toastChanged();
    toastTimer_.startOnce(time, [this] {
        toast_.clear();
        emit toastChanged();
    });
}
