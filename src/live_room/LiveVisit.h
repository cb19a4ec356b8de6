#pragma once

#include "api/LiveRecords.h"
#include "api/Records.h"
#include "live_room/AudienceModel.h"
#include "live_room/Entrances.h"
#include "live_room/HeartBacklog.h"
#include "live_room/Likes.h"
#include "live_room/Moderation.h"
#include "live_room/OwnStanding.h"
#include "live_room/UserCard.h"
#include "live_room/overlays/FollowPrompt.h"
#include "live_room/overlays/OverlayStack.h"
#include "live_room/overlays/RoomReport.h"
#include "room_channel/RoomEvents.h"
#include "social/ZRFollowButton.h"

#include <QObject>
#include <QQmlEngine>

#include <memory>
#include <optional>

class RoomFeed;

/// All that belongs to the one live on show: its record, counts, the audience, entrances, the viewer's
/// own hearts, and its status. The room makes one per live and destroys it when it pages on, so nothing of one live
/// survives into the next; the signals it hears from the feed die with it.
class LiveVisit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the room")
    Q_PROPERTY(QString scid READ scid CONSTANT)
    Q_PROPERTY(QString anchorId READ anchorId CONSTANT)
    Q_PROPERTY(QString anchorName READ anchorName CONSTANT)
    Q_PROPERTY(QString anchorAvatar READ anchorAvatar CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString cover READ cover CONSTANT)
    Q_PROPERTY(bool landscape READ landscape CONSTANT)
    /// The stream's height over its width; 0 when the record gives no width.
    Q_PROPERTY(double videoAspect READ videoAspect CONSTANT)
    Q_PROPERTY(qint64 online READ online NOTIFY countsChanged)
    Q_PROPERTY(qint64 totalViewers READ totalViewers NOTIFY countsChanged)
    Q_PROPERTY(qint64 hearts READ hearts NOTIFY countsChanged)
    /// "1.2万人": how many watch now; "1.2万观看": how many watched a replay in all.
    Q_PROPERTY(QString onlineText READ onlineText NOTIFY countsChanged)
    Q_PROPERTY(QString watchedText READ watchedText NOTIFY countsChanged)
    /// The anchor's coins in this live; it never goes down.
    Q_PROPERTY(qint64 income READ income NOTIFY countsChanged)
    /// The income and the hearts as their badges write them: "N" and "♥ N".
    Q_PROPERTY(QString incomeCount READ incomeCount NOTIFY countsChanged)
    Q_PROPERTY(QString heartsText READ heartsText NOTIFY countsChanged)
    Q_PROPERTY(bool anchorAway READ anchorAway NOTIFY statusChanged)
    /// The live is on but its picture has not been found yet.
    Q_PROPERTY(bool waitingForStream READ waitingForStream NOTIFY statusChanged)
    Q_PROPERTY(bool ended READ ended NOTIFY statusChanged)
    Q_PROPERTY(AudienceModel* audience READ audience CONSTANT)
    Q_PROPERTY(Entrances* entrances READ entrances CONSTANT)
    Q_PROPERTY(Likes* likes READ likes CONSTANT)
    Q_PROPERTY(UserCard* card READ card CONSTANT)
    /// Holds on the room's lock and close buttons while an overlay covers the room.
    Q_PROPERTY(OverlayStack* overlays READ overlays CONSTANT)
    /// The viewer's relation to the anchor; hidden when the viewer is the anchor.
    Q_PROPERTY(ZRFollowButton* anchorFollow READ anchorFollow CONSTANT)
    Q_PROPERTY(FollowPrompt* followPrompt READ followPrompt CONSTANT)
    Q_PROPERTY(RoomReport* report READ report CONSTANT)
    /// Whether the signed-in viewer is a room controller here, or blacklisted.
    Q_PROPERTY(OwnStanding* standing READ standing CONSTANT)

public:
    /// `selfId` is the signed-in member, empty when nobody is.
    LiveVisit(ZRLiveModel live, RoomFeed& feed, ZRLiveHttpClient& http, QString selfId, QObject* parent = nullptr);
    ~LiveVisit() override;

    const ZRLiveModel& live() const { return live_; }
    QString scid() const { return live_.scid; }
    QString anchorId() const { return live_.memberid; }
    QString anchorName() const { return live_.nickname; }
    QString anchorAvatar() const { return live_.avatar; }
    QString title() const { return live_.title; }
    QString cover() const { return live_.covers.b.isEmpty() ? live_.covers.s : live_.covers.b; }
    bool landscape() const { return live_.width > 0 && live_.width >= live_.height; }
    double videoAspect() const { return live_.width > 0 ? double(live_.height) / live_.width : 0; }
    qint64 online() const { return online_; }
    qint64 totalViewers() const { return totalViewers_; }
    qint64 hearts() const { return hearts_; }
    QString onlineText() const;
    QString watchedText() const;
    qint64 income() const { return income_; }
    QString incomeCount() const { return QString::number(income_); }
    QString heartsText() const { return QStringLiteral("♥ %1").arg(hearts_); }
    bool anchorAway() const { return anchorAway_; }
    bool waitingForStream() const { return waitingForStream_; }
    void setWaitingForStream(bool waiting);
    bool ended() const { return ended_; }
    /// The last "running" status seen; empty while the live was never seen running.
    const std::optional<RoomLiveInfo>& runningInfo() const { return runningInfo_; }

    AudienceModel* audience() { return &audience_; }
    Entrances* entrances() { return &entrances_; }
    Likes* likes() { return likes_.get(); }
    UserCard* card() { return &card_; }
    OverlayStack* overlays() { return &overlays_; }
    ZRFollowButton* anchorFollow() { return &anchorFollow_; }
    FollowPrompt* followPrompt() { return &followPrompt_; }
    RoomReport* report() { return &report_; }
    OwnStanding* standing() { return &standing_; }

    /// One's own purchase in this live adds to the anchor's income at once.
    void addIncome(qint64 coins) {
        income_ += std::max<qint64>(coins, 0);
        emit countsChanged();
    }
    /// The viewer's own gifts in this live: once they come to kHeadOfAudience coins, he heads the audience strip.
    void spend(qint64 coins);
    static constexpr qint64 kHeadOfAudience = 10000;
    /// From this level on an entrant is greeted as a rich user.
    static constexpr int kRichLevel = 51;
    /// One's own entrance follows the room's first list by this much.
    static constexpr std::chrono::milliseconds kOwnEntranceDelay{500};
    /// Praise, entries and exits change the counts many times a frame in a busy room: the change is told once a
    /// frame at most, with the counts as they then stand.
    static constexpr std::chrono::milliseconds kCountsFrame{16};

    /// An envelope card covers the room, or the last one went.
    void holdForEnvelopes(bool held) {
        if (held && !envelopeHold_.isHeld())
            envelopeHold_ = overlays_.hold();
        else if (!held)
            envelopeHold_.release();
    }
    /// The private chat's panels cover the room, or they closed.
    void holdForPrivateChat(bool held) {
        if (held && !privateChatHold_.isHeld())
            privateChatHold_ = overlays_.hold();
        else if (!held)
            privateChatHold_.release();
    }
    /// Something outside the room's own buttons (an envelope's grab) follows the anchor. False, and nothing sent,
    /// when the viewer follows him already or is the anchor.
    bool followAnchorFromOutside();
    /// A page of a replay's audience and how many watched in all.
    void replayAudienceArrived(const ZRUserPage& page);
    /// A reported total of the anchor's coins; the badge never goes down.
    void raiseIncome(qint64 total) {
        if (total > income_) {
            income_ = total;
            emit countsChanged();
        }
    }
    /// Sends a comment to the room; false when it could not be sent.
    bool sendComment(const QString& text);

signals:
    void countsChanged();
    void statusChanged();
    /// A heart of someone else's is due: the view lets one fly.
    void heartArrived();
    void giftArrived(const RoomGift& gift);
    void commentArrived(const RoomComment& comment);
    void systemMessageArrived(const RoomSystemMessage& message);
    /// The live ended; `running` is what was last seen while it ran (copied before anything is cleaned).
    void liveEnded(const RoomLiveInfo& info, const std::optional<RoomLiveInfo>& running);
    /// A star or rich user came in and is due his full-screen entrance: the model for the gifts' display queue.
    void starEntered(const ZRGiftModel& entrance);

private:
    void membersEntered(const RoomEntry& entry, bool firstList);
    void greet(const RoomAudienceMember& member);
    void raiseOwnLevel(int level);
    void memberLeft(const RoomExit& exit);
    void praiseArrived(const RoomPraise& praise);
    void liveInfoArrived(const RoomLiveInfo& info);
    void setHearts(qint64 hearts);
    /// Emits countsChanged within a frame, once for however many changes come meanwhile.
    void countsChangedSoon();

    const ZRLiveModel live_;
    RoomFeed& feed_;
    const QString selfId_;
    AudienceModel audience_;
    Entrances entrances_;
    std::unique_ptr<Likes> likes_;
    Moderation moderation_;
    UserCard card_;
    qint64 online_ = 0;
    qint64 totalViewers_ = 0;
    qint64 hearts_ = 0;
    HeartBacklog backlog_;
    ZRLiveTimer heartTick_;
    ZRLiveTimer countsDue_;
    qint64 income_ = 0;
    qint64 selfSortTag_ = 0;
    bool anchorAway_ = false;
    bool waitingForStream_ = false;
    bool ended_ = false;
    std::optional<RoomLiveInfo> runningInfo_;
    OverlayStack overlays_;
    OverlayStack::Hold cardHold_;
    OverlayStack::Hold envelopeHold_;
    OverlayStack::Hold privateChatHold_;
    ZRFollowButton anchorFollow_;
    FollowPrompt followPrompt_;
    RoomReport report_;
    OwnStanding standing_;
};
