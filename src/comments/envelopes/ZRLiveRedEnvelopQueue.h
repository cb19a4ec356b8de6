#pragma once

#include "comments/envelopes/ZRLiveRedEnvelopView.h"

#include <QObject>
#include <QQmlEngine>

#include <deque>
#include <vector>

class CommentsRoom;

/// The room's red envelopes: pushed ones wait in order and show one grab card at a time; the anchor's button opens
/// the hand-out card, over which an arriving envelope still shows. The room's close button is out of reach while
/// a card is up.
class ZRLiveRedEnvelopQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the room's comments")
    Q_PROPERTY(QQmlListProperty<ZRLiveRedEnvelopView> cards READ cardList NOTIFY cardsChanged)
    Q_PROPERTY(bool closeLocked READ closeLocked NOTIFY closeLockedChanged)
    Q_PROPERTY(bool canHandOut READ canHandOut CONSTANT)

public:
    explicit ZRLiveRedEnvelopQueue(CommentsRoom& room, QObject* parent = nullptr);
    ~ZRLiveRedEnvelopQueue() override;

    /// An envelope pushed to the room; one that holds no packets or no coins is left out. Answers the record
    /// queued, for the comment row.
    std::shared_ptr<ZRRedEnvelopModel> handleRedEnvelopGift(const ZRRedEnvelopModel& envelope);
    /// Shows the oldest waiting envelope unless a grab card is showing.
    void displayRedEnvelop();
    /// A red-envelope row of the comment table: its card at once when none is showing.
    void showFromRow(const std::shared_ptr<ZRRedEnvelopModel>& envelope);
    /// The anchor's red-envelope button.
    Q_INVOKABLE void handOutRedEnvelop();
    /// Leaving or paging: nothing waits any more and every card goes without its animation.
    void cleanRedEnvelop();

    QList<QObject*> cards() const;
    QQmlListProperty<ZRLiveRedEnvelopView> cardList();
    bool closeLocked() const { return closeLocked_; }
    /// The catalogue holds the anchor's envelope at a price.
    bool canHandOut() const;
    bool isShowing() const;
    size_t waiting() const { return queue_.size(); }

signals:
    void cardsChanged();
    void closeLockedChanged();
    /// An envelope arrived: the room closes its comment input and holds its lock and close buttons.
    void envelopeArrived();
    /// The last card went and nothing waits: the room may give its lock and close buttons back.
    void overlaysReleased();
    void incomeUpdated(qint64 giftgetgoldcoin);
    void followAnchorRequested();

private:
    void present(std::unique_ptr<ZRLiveRedEnvelopView> card);
    void cardGone(ZRLiveRedEnvelopView* card);
    void setCloseLocked(bool locked);

    CommentsRoom& room_;
    std::deque<std::shared_ptr<ZRRedEnvelopModel>> queue_;
    std::vector<std::unique_ptr<ZRLiveRedEnvelopView>> cards_;
    bool closeLocked_ = false;
};
