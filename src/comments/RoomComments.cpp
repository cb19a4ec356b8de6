/*
 * Routes what happens in a live room to the comment table, the bullet queue and the envelope
 * queue, and passes what the room must act on back as signals. Channel events come in through the
 * room's signals and are filtered by live and by sender; a replay's events come from its own
 * player and skip those filters. The viewer's own comments and bullets are shown from the input
 * directly, so their echoes are dropped on arrival. When the live changes, everything shown is
 * emptied and the replay player is rebuilt for the new one.
 */
#include "comments/RoomComments.h"

#include "api/ZRLiveHttpClient.h"
#include "comments/CommentsRoom.h"

namespace {

constexpr std::chrono::seconds kToastTime{1};

/// The message kinds the room shows in panels and states of its own, not as rows.
bool isRoomState(int type) {
    return type == RoomSystemMessage::Info || type == RoomSystemMessage::MadeController ||
           type == RoomSystemMessage::ControllerWithdrawn || type == RoomSystemMessage::Blacklisted ||
           type == RoomSystemMessage::BlacklistLifted;
}

RoomPerson writerOf(const RoomComment& comment) {
    return {.memberId = comment.memberId,
            .nickname = comment.nickname,
            .avatar = comment.avatar,
            .level = comment.level,
            .ytypevt = comment.ytypevt,
            .roomController = comment.isControl};
}

} // namespace

// The room is asked for its viewer, and for a replay also its API client and live id, while this
// runs, so it must be able to answer by then. It is kept by reference here and in the lambdas
// below, so it has to outlive this object.
RoomComments::RoomComments(CommentsRoom& room, Kind kind, QObject* parent)
    : QObject(parent), room_(room), table_(room.viewer().memberId),
      input_(true,
             [&room] {
                 // Looked up at each call rather than stored, so a catalogue that loads later
                 // still counts; until then the price is 0.
                 const std::optional<ZRGiftModel> price = room.bulletPrice();
                 return price ? price->price : 0;
             }),
      envelopes_(room) {
    if (kind == Kind::Replay) {
        replay_ = std::make_unique<ZRPlayBackClass>(room.api(), room.scid());
        connect(replay_.get(), &ZRPlayBackClass::playBackInfo, this, &RoomComments::replayed);
    }
    connect(&room, &CommentsRoom::commentReceived, this, &RoomComments::received);
    connect(&room, &CommentsRoom::giftReceived, this, &RoomComments::receivedGift);
    connect(&room, &CommentsRoom::systemMessageReceived, this, &RoomComments::receivedSystemMessage);
    connect(&room, &CommentsRoom::liveChanged, this, &RoomComments::liveChanged);

    input_.setSendGate([&room] { return room.allowsSpeaking(); });
    connect(&input_, &ZRLiveCommentInputView::sendmsg, this, [this](const QString& text) {
        // Shown at once; the channel's echo of it is not shown again.
        table_.appendComment(room_.viewer(), text);
        emit commentToSend(text);
    });
    connect(&input_, &ZRLiveCommentInputView::senddanmumsg, this, &RoomComments::sendBullet);

    connect(&table_, &ZRLiveCommentTable::avatarSelected, this, &RoomComments::userTapped);
    connect(&bullets_, &ZRBulletQueue::avatarSelected, this, &RoomComments::userTapped);
    // A tapped envelope row stays inside this object and goes straight to the envelope queue,
    // unlike avatar taps, which go out to the room.
    connect(&table_, &ZRLiveCommentTable::envelopeRowSelected, &envelopes_, &ZRLiveRedEnvelopQueue::showFromRow);
    connect(&envelopes_, &ZRLiveRedEnvelopQueue::incomeUpdated, this, &RoomComments::incomeUpdated);
    connect(&envelopes_, &ZRLiveRedEnvelopQueue::followAnchorRequested, this, &RoomComments::followAnchorRequested);
    connect(&envelopes_, &ZRLiveRedEnvelopQueue::overlaysReleased, this, &RoomComments::overlaysReleased);
    connect(&envelopes_, &ZRLiveRedEnvelopQueue::envelopeArrived, this, &RoomComments::overlayHeld);
}

RoomComments::~RoomComments() = default;

void RoomComments::received(const RoomComment& comment) {
    // A comment that names no live is taken as belonging to this one. In live "A", comments marked
    // "A" or unmarked pass, and one marked "B" is dropped.
    if (comment.scid != room_.scid() && !comment.scid.isEmpty())
        return;
    // Stands before the split into bullets and rows because both kinds of one's own were already
    // shown on sending. The empty check keeps a comment without a sender id from passing for one's
    // own while the viewer has no id either.
    const bool own = !comment.memberId.isEmpty() && comment.memberId == room_.viewer().memberId;
    if (own)
        return;
    if (comment.isDanmaku)
        bullets_.append({.sender = writerOf(comment), .message = comment.content});
    else
        table_.appendComment(writerOf(comment), comment.content);
}

void RoomComments::receivedGift(const RoomGift& gift) {
    // Gifts other than envelopes are ignored here; the live id is matched as for comments.
    if (!gift.isEnvelope() || (gift.scid != room_.scid() && !gift.scid.isEmpty()))
        return;
    const std::shared_ptr<ZRRedEnvelopModel> queued =
        envelopes_.handleRedEnvelopGift(ZRRedEnvelopModel::fromJson(JsonView(gift.record)));
    // The queue may return nothing, and then there is no row. A low-end device skips just the row:
    // the envelope has already gone to the queue. The row gets the same model object that the
    // queue returned.
    if (queued && !room_.isLowEnd())
        table_.appendRedEnvelopInfo(queued);
}

void RoomComments::receivedSystemMessage(const RoomSystemMessage& message) {
    if (isRoomState(message.type))
        return;
    // A background colour marks a styled message, built from the whole record; without one the
    // plain text is enough.
    if (!message.bgColor.isEmpty())
        table_.appendSysInfoWithDic(StyledSystemMessage::fromJson(JsonView(message.record)));
    else
        table_.appendSysInfo(message.message);
}

// The viewer's id is not compared here, so comments the viewer wrote during the live show up in
// its replay. Event types not listed are passed over.
void RoomComments::replayed(const ReplayEvent& event) {
    switch (event.type) {
    case ReplayEvent::Comment:
        table_.appendComment({.memberId = event.memberid,
                              .nickname = event.nickname,
                              .avatar = event.avatar,
                              .level = event.level,
                              .ytypevt = event.ytypevt,
                              .roomController = event.isControl},
                             event.content);
        break;
    case ReplayEvent::Heart:
        emit praiseReplayed();
        break;
    case ReplayEvent::SystemText:
        table_.appendSysInfo(event.content);
        break;
    default:
        break;
    }
}

void RoomComments::sendBullet(const QString& text) {
    // One's own bullet flies next, while it is being paid for.
    bullets_.insertFront({.sender = room_.viewer(), .message = text});
    room_.purchases().buyBullet(room_.scid(), room_.anchorMemberId(), text, this,
                                [this](std::optional<QString> failure) {
                                    // No value means the bullet was bought. An empty text means a
                                    // failure without a server message and gets the general
                                    // network text; any other text is shown as it is. The bullet
                                    // is not withdrawn on failure.
                                    if (failure)
                                        showToast(failure->isEmpty() ? QStringLiteral("网络错误") : *failure);
                                });
}

// The nickname goes in twice, as a field of its own and inside the sentence: for "Ming" the
// message reads "Ming关注了主播".
void RoomComments::appendFollowNotice() {
    const QString nickname = room_.viewer().nickname;
    StyledSystemMessage notice{.nickname = nickname,
                               .message = QStringLiteral("%1关注了主播").arg(nickname),
                               .bg_color = "#FFFFFF",
                               .bg_alpha = "0.0",
                               .message_color = "#ffb72e",
                               .preffix_color = "#FFFFFF"};
    table_.appendSysInfoWithDic(notice);
}

// The room must already report the new live when it emits this signal, because the viewer and the
// live id are read again here.
void RoomComments::liveChanged() {
    table_.clean();
    table_.setOwnMemberId(room_.viewer().memberId);
    bullets_.clear();
    envelopes_.cleanRedEnvelop();
    input_.setDanmuClose();
    if (replay_) {
        // The old player is destroyed along with its connection, so the new one has to be
        // connected again. A pointer taken from replay() before this is no longer valid.
        replay_ = std::make_unique<ZRPlayBackClass>(room_.api(), room_.scid());
        connect(replay_.get(), &ZRPlayBackClass::playBackInfo, this, &RoomComments::replayed);
    }
}

// An empty toast_ means that none is up, so the signal goes out twice for each toast: when the
// text is set and when the timer clears it.
void RoomComments::showToast(const QString& text) {
    toast_ = text;
    emit toastChanged();
    toastTimer_.startOnce(kToastTime, [this] {
        toast_.clear();
        emit toastChanged();
    });
}
