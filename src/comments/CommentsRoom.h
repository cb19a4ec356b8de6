#pragma once

#include "api/Records.h"
#include "room_channel/RoomEvents.h"

#include <QObject>

#include <functional>
#include <optional>

class ZRLiveHttpClient;

/// Someone who writes in the room, as rows, bullets and cards show them.
struct RoomPerson {
    QString memberId;
    QString nickname;
    QString avatar;
    int level = 0;
    int ytypevt = 0;
    bool roomController = false;
};

/// The purchases comments make: bullets and the anchor's envelope. The gift shop owns the one purchase road; until
/// the room hands that in, `HttpRoomPurchases` buys through the API client directly.
class RoomPurchases {
public:
    virtual ~RoomPurchases() = default;
    /// Failure gets the text to show ("网络错误" when the server gave none).
    using Outcome = std::function<void(std::optional<QString> failure)>;
    virtual void buyBullet(const QString& scid, const QString& anchorId, const QString& text, QObject* context,
                           Outcome done) = 0;
    virtual void buyAnchorEnvelope(const QString& scid, QObject* context, Outcome done) = 0;
};

/// What comments, bullets and red envelopes need of the live room they are in. The room implements it, emits the
/// channel's typed events through it, and says when the live on show changes; the comment parts answer with
/// signals of their own and never hold the room.
class CommentsRoom : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString scid() const = 0;
    /// Empty while the live's record does not name its anchor.
    virtual QString anchorMemberId() const = 0;
    /// The signed-in viewer (the anchor in the anchor's own room).
    virtual RoomPerson viewer() const = 0;
    /// The viewer's member id alone, asked of every row that arrives: a room that knows it without reading the
    /// viewer's whole record says so.
    virtual QString viewerId() const { return viewer().memberId; }
    virtual bool followsAnchor() const = 0;
    /// Low-end devices add no red-envelope rows.
    virtual bool isLowEnd() const { return false; }
    /// The catalogue's price entry of one bullet and the anchor's red envelope; nothing when it has none.
    virtual std::optional<ZRGiftModel> bulletPrice() const = 0;
    virtual std::optional<ZRGiftModel> anchorEnvelope() const = 0;
    /// Asked before one's own comment or bullet goes out; the room shows why when it says no.
    virtual bool allowsSpeaking() const { return true; }
    virtual ZRLiveHttpClient& api() const = 0;
    virtual RoomPurchases& purchases() const = 0;

signals:
    void commentReceived(const RoomComment& comment);
    void giftReceived(const RoomGift& gift);
    void systemMessageReceived(const RoomSystemMessage& message);
    /// The room pages to another live or closes: whatever belonged to the one on show goes.
    void liveChanged();
};
