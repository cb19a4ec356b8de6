/*
 * Decides which red-envelope cards are over the room. A pushed envelope waits as a shared record,
 * and the oldest becomes a grab card once no other grab card is showing; comment rows and the
 * anchor's button bring up cards without queueing. Cards enter through present() and leave through
 * cardGone(), which brings up the next envelope, or through cleanRedEnvelop(), which drops them
 * together with the queue. The close lock follows the cards held.
 */
#include "comments/envelopes/ZRLiveRedEnvelopQueue.h"

#include "comments/CommentsRoom.h"

ZRLiveRedEnvelopQueue::ZRLiveRedEnvelopQueue(CommentsRoom& room, QObject* parent) : QObject(parent), room_(room) {}

ZRLiveRedEnvelopQueue::~ZRLiveRedEnvelopQueue() {
    for (const auto& card : cards_)
        card->disconnect(this);
}

std::shared_ptr<ZRRedEnvelopModel> ZRLiveRedEnvelopQueue::handleRedEnvelopGift(const ZRRedEnvelopModel& envelope) {
    if (envelope.count <= 0 || envelope.packetGoldCoin <= 0)
        return nullptr;
    auto record = std::make_shared<ZRRedEnvelopModel>(envelope);
    emit envelopeArrived();
    queue_.push_back(record);
    displayRedEnvelop();
    return record;
}

void ZRLiveRedEnvelopQueue::displayRedEnvelop() {
    if (queue_.empty() || isShowing())
        return;
    std::shared_ptr<ZRRedEnvelopModel> next = queue_.front();
    // Off the queue before the card is presented: present() emits signals synchronously, and a
    // call back into this method must not find the same envelope again.
    queue_.pop_front();
    present(ZRLiveRedEnvelopView::grabCard(std::move(next), room_));
}

void ZRLiveRedEnvelopQueue::showFromRow(const std::shared_ptr<ZRRedEnvelopModel>& envelope) {
    // A tap while a grab card is up is dropped, not queued.
    if (!envelope || isShowing())
        return;
    emit envelopeArrived();
    present(ZRLiveRedEnvelopView::grabCard(envelope, room_));
}

void ZRLiveRedEnvelopQueue::handOutRedEnvelop() {
    present(ZRLiveRedEnvelopView::handOutCard(room_));
}

void ZRLiveRedEnvelopQueue::cleanRedEnvelop() {
    queue_.clear();
    // Removing a card brings up no other: nothing waits any more.
    std::vector<std::unique_ptr<ZRLiveRedEnvelopView>> cards = std::move(cards_);
    cards_.clear();
    emit cardsChanged();
    for (auto& card : cards) {
        // Disconnected first, so the dismissed signal from remove() does not reach cardGone().
        card->disconnect(this);
        card->remove();
        card.release()->deleteLater();
    }
    setCloseLocked(false);
}

QList<QObject*> ZRLiveRedEnvelopQueue::cards() const {
    QList<QObject*> list;
    for (const auto& card : cards_)
        list << card.get();
    return list;
}

QQmlListProperty<ZRLiveRedEnvelopView> ZRLiveRedEnvelopQueue::cardList() {
    using List = QQmlListProperty<ZRLiveRedEnvelopView>;
    return List(
        this, &cards_, [](List* list) { return qsizetype(static_cast<decltype(cards_)*>(list->data)->size()); },
        [](List* list, qsizetype i) { return static_cast<decltype(cards_)*>(list->data)->at(size_t(i)).get(); });
}

bool ZRLiveRedEnvelopQueue::canHandOut() const {
    const std::optional<ZRGiftModel> gift = room_.anchorEnvelope();
    return gift && gift->price > 0;
}

bool ZRLiveRedEnvelopQueue::isShowing() const {
    return std::any_of(cards_.begin(), cards_.end(), [](const auto& card) { return card->isShowing(); });
}

void ZRLiveRedEnvelopQueue::present(std::unique_ptr<ZRLiveRedEnvelopView> card) {
    if (!card)
        return;
    ZRLiveRedEnvelopView* shown = card.get();
    // Connected before show(), which emits shown synchronously; connected later, the close lock
    // would miss it.
    connect(shown, &ZRLiveRedEnvelopView::shown, this, [this] { setCloseLocked(true); });
    connect(shown, &ZRLiveRedEnvelopView::dismissed, this, [this, shown] { cardGone(shown); });
    connect(shown, &ZRLiveRedEnvelopView::incomeUpdated, this, &ZRLiveRedEnvelopQueue::incomeUpdated);
    connect(shown, &ZRLiveRedEnvelopView::followAnchorRequested, this, &ZRLiveRedEnvelopQueue::followAnchorRequested);
    cards_.push_back(std::move(card));
    emit cardsChanged();
    shown->show();
}

void ZRLiveRedEnvelopQueue::cardGone(ZRLiveRedEnvelopView* card) {
    const auto found =
        std::find_if(cards_.begin(), cards_.end(), [card](const auto& held) { return held.get() == card; });
    if (found == cards_.end())
        return;
    // The card is still inside its own signal: it goes once that has returned.
    (*found)->disconnect(this);
    // Released before the erase, since erasing an owning pointer would delete the card at once.
    found->release()->deleteLater();
    cards_.erase(found);
    emit cardsChanged();
    // With one card gone and one envelope waiting, the lock opens here and shuts again when
    // displayRedEnvelop() shows the next card; overlaysReleased then stays unsent because a card
    // is held again.
    setCloseLocked(!cards_.empty());
    displayRedEnvelop();
    if (queue_.empty() && cards_.empty())
        emit overlaysReleased();
}

void ZRLiveRedEnvelopQueue::setCloseLocked(bool locked) {
    if (closeLocked_ == locked)
        return;
    closeLocked_ = locked;
    emit closeLockedChanged();
}
