/*
 * Holds the running state of one live: its audience, online and viewer counts, hearts, income,
 * greetings and whether the anchor is away or the live has ended. The constructor wires the room
 * feed's signals to handlers that update these fields and then announce the change through
 * countsChanged, statusChanged or a more specific signal. In the other direction, hearts and
 * comments go out through the same feed, and only while it is still on this live's scid. The feed
 * is held by reference and used as late as the destructor, so it must outlive the visit.
 */
#include "live_room/LiveVisit.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "gifts/display/GiftScheduler.h"
#include "live_room/RoomFeed.h"
#include "live_room/StarEntrance.h"
#include "live_room/ZRLiveAudienceInFilter.h"
#include "shell/ZRLiveTool.h"

LiveVisit::LiveVisit(ZRLiveModel live, RoomFeed& feed, ZRLiveHttpClient& http, QString selfId, QObject* parent)
    : QObject(parent), live_(std::move(live)), feed_(feed), selfId_(std::move(selfId)), audience_(live_.memberid),
      moderation_(http, live_.memberid, live_.scid, selfId_ == live_.memberid),
      card_(http, moderation_, live_.memberid, selfId_, false), online_(live_.online), totalViewers_(live_.views),
      hearts_(live_.praise_count), backlog_(live_.praise_count),
      followPrompt_(anchorFollow_, overlays_, !selfId_.isEmpty() && selfId_ == live_.memberid),
      report_(http, live_.scid) {
    anchorFollow_.updateWithUser(live_.memberid, live_.isfocus);
    // An open card covers the room: the lock and close buttons wait until it closes.
    connect(&card_, &UserCard::changed, this, [this] {
        // The card may report a change while it stays open, so the hold is taken only if none is
        // held yet; any change that finds the card closed gives it back.
        if (card_.isOpen() && !cardHold_.isHeld())
            cardHold_ = overlays_.hold();
        else if (!card_.isOpen())
            cardHold_.release();
    });
    connect(&card_, &UserCard::reportRequested, &report_, &RoomReport::open);
    connect(this, &LiveVisit::countsChanged, &card_, [this] { card_.setAnchorIncome(income_); });
    followPrompt_.addBlocker([this] { return card_.isOpen(); });
    followPrompt_.arm();
    // Whether the viewer is a room controller here decides what his user cards offer; whether he is blacklisted,
    // whether he may speak.
    connect(&standing_, &OwnStanding::changed, this, [this] { card_.setSelfIsController(standing_.controller()); });
    // A viewer without an id, or the anchor in his own room, has no standing to look up, so no
    // request is sent.
    if (!selfId_.isEmpty() && selfId_ != live_.memberid)
        http.getLiveMemberInfo(
            selfId_, live_.memberid,
            {.context = this,
             .success = [this](const LiveMember& self) { standing_.recordArrived(self.isControl, self.isBlack); },
             .failure = [this](const ApiError&) { standing_.recordFailed(); }});
    connect(&feed, &RoomFeed::commentRefused, this,
            [](const QString& reason) { ZRLiveTool::showTips(reason, std::chrono::seconds(2)); });
    // Hearts are reported to this live alone: once the feed has left it, they are not sent elsewhere.
    likes_ = std::make_unique<Likes>(
        [this](qint64 count) { return feed_.scid() == live_.scid && feed_.sendPraise(selfId_.toLongLong(), count); });
    connect(likes_.get(), &Likes::tapped, this, [this] {
        // One's own tap counts at once, without waiting for the server: with 120 hearts on show, a
        // tap makes 121. The backlog is told separately, which is why praiseArrived leaves one's
        // own praise out of it.
        backlog_.ownHeart();
        setHearts(hearts_ + 1);
    });
    heartTick_.startRepeating(HeartBacklog::kTick, [this] {
        if (backlog_.tick())
            emit heartArrived();
    });
    connect(&feed, &RoomFeed::membersEntered, this, &LiveVisit::membersEntered);
    connect(&feed, &RoomFeed::memberLeft, this, &LiveVisit::memberLeft);
    connect(&feed, &RoomFeed::commentArrived, this, &LiveVisit::commentArrived);
    connect(&feed, &RoomFeed::praiseArrived, this, &LiveVisit::praiseArrived);
    connect(&feed, &RoomFeed::giftArrived, this, [this](const RoomGift& gift) {
        // The gift carries the anchor's running total, not the price of the gift. Only a higher
        // total is taken, so a gift arriving late with 900 after one with 1000 leaves the income
        // at 1000.
        if (gift.goldcoins && *gift.goldcoins > income_) {
            income_ = *gift.goldcoins;
            emit countsChanged();
        }
        // One's own gift tells one's level as the server counts it now.
        if (!selfId_.isEmpty() && gift.memberId == selfId_)
            raiseOwnLevel(gift.level);
        emit giftArrived(gift);
    });
    connect(&feed, &RoomFeed::liveInfoArrived, this, &LiveVisit::liveInfoArrived);
    connect(&feed, &RoomFeed::systemMessageArrived, this, [this](const RoomSystemMessage& message) {
        // The standing is updated before the text is checked, so a message with no text can still
        // change what the viewer may do, though it is not passed on for display.
        if (!selfId_.isEmpty() && selfId_ != live_.memberid)
            standing_.messageArrived(message);
        if (!message.message.isEmpty())
            emit systemMessageArrived(message);
    });
}

LiveVisit::~LiveVisit() {
    // Hearts still waiting go out through the sender set up in the constructor, which refuses once
    // the feed has another scid. Destroy the visit before moving the feed to the next live, or
    // these hearts are dropped.
    likes_->flush();
}

void LiveVisit::replayAudienceArrived(const ZRUserPage& page) {
    std::vector<RoomAudienceMember> members;
    for (const ZRLiveUser& user : page.list)
        members.push_back({.memberId = user.memberid,
                           .nickname = user.nickname,
                           .avatar = user.avatar,
                           .level = int(user.level),
                           .ytypevt = user.ytypevt});
    audience_.merge(members);
    // The page's total can raise the viewer count but not lower it: 500 known and 480 reported
    // stays 500.
    totalViewers_ = std::max<qint64>(totalViewers_, page.total);
    emit countsChanged();
}

QString LiveVisit::onlineText() const {
    return QStringLiteral("%1人").arg(ZRLiveTool::getNumWith(online_));
}

QString LiveVisit::watchedText() const {
    return QStringLiteral("%1观看").arg(ZRLiveTool::getNumWith(totalViewers_));
}

// Returns true only if this call started a follow; a hidden prompt, an anchor already followed or
// a request still under way gives false.
bool LiveVisit::followAnchorFromOutside() {
    if (anchorFollow_.isHidden() || anchorFollow_.isFollowed() || anchorFollow_.isLoading())
        return false;
    anchorFollow_.attentionUser();
    return true;
}

void LiveVisit::setWaitingForStream(bool waiting) {
    if (waiting == waitingForStream_)
        return;
    waitingForStream_ = waiting;
    emit statusChanged();
}

bool LiveVisit::sendComment(const QString& text) {
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && feed_.scid() == live_.scid && feed_.sendComment(selfId_.toLongLong(), trimmed);
}

// With the first list only the viewer himself is greeted, after a delay; the others in it were
// there already. In later lists it is the reverse, and the anchor is not greeted in either. When
// several members carry counts, the last one in the list wins.
void LiveVisit::membersEntered(const RoomEntry& entry, bool firstList) {
    for (const RoomAudienceMember& member : entry.members) {
        const bool isAnchor = member.memberId.toLongLong() == live_.memberid.toLongLong();
        const bool isSelf = !selfId_.isEmpty() && member.memberId == selfId_;
        // One's own entry is shown a moment after the first list; after it, everyone else's as they come.
        if (!isAnchor && firstList && isSelf)
            ZRLiveTimer::after(kOwnEntranceDelay, this, [this, member] { greet(member); });
        else if (!isAnchor && !firstList && !isSelf)
            greet(member);
        if (member.online)
            online_ = *member.online;
        if (member.hits)
            totalViewers_ = *member.hits;
    }
    audience_.merge(entry.members);
    countsChangedSoon();
}

// A star at any level, or anyone from kRichLevel up, gets the star entrance as well as the banner;
// others get the banner alone. Without a shared filter, the star entrance is skipped and the
// banner still shows.
void LiveVisit::greet(const RoomAudienceMember& member) {
    if (member.nickname.isEmpty())
        return;
    const int level = std::max(member.level, 1);
    const bool star = member.ytypename == Entrances::kStar;
    if ((star || level >= kRichLevel) && ZRLiveAudienceInFilter::hasSharedInstance()) {
        // Someone greeted in this live within the last minutes gets neither the entrance nor the banner again.
        if (ZRLiveAudienceInFilter::shareFilter().withIn(member.memberId, member.scid))
            return;
        emit starEntered(GiftScheduler::starEntranceFor({.memberId = member.memberId,
                                                         .nickname = member.nickname,
                                                         .avatar = member.avatar,
                                                         .level = level,
                                                         .star = star}));
    }
    entrances_.show(member);
}

// The stored level only rises: with 12 stored, 11 or 12 changes nothing and 13 is saved. The id
// check keeps the level from landing on another account if the login changed during the visit.
void LiveVisit::raiseOwnLevel(int level) {
    auto user = ZRLiveLoginUser::loginUser();
    if (!user || user->memberid != selfId_ || level <= user->level)
        return;
    user->level = level;
    (void)user->archiver();
}

// Spending adds up over the visit, and once the sum reaches kHeadOfAudience each further spend
// promotes the viewer again.
void LiveVisit::spend(qint64 coins) {
    if (selfId_.isEmpty() || selfId_ == live_.memberid || coins <= 0)
        return;
    selfSortTag_ += coins;
    if (selfSortTag_ >= kHeadOfAudience)
        audience_.promote(selfId_);
}

void LiveVisit::memberLeft(const RoomExit& exit) {
    if (exit.online)
        online_ = *exit.online;
    audience_.remove(exit.memberId);
    countsChangedSoon();
}

void LiveVisit::praiseArrived(const RoomPraise& praise) {
    // One's own praise flew at the taps.
    if (praise.memberId != selfId_)
        backlog_.setTotal(praise.praises);
    // The server's total may lag behind one's own taps, so the larger figure stays: 121 on show
    // and 118 reported keeps 121, while 125 replaces it.
    setHearts(std::max(hearts_, praise.praises));
}

void LiveVisit::setHearts(qint64 hearts) {
    if (hearts == hearts_)
        return;
    hearts_ = hearts;
    countsChangedSoon();
}

// Gathers bursts into one signal: while the timer is pending, further changes start no other.
// Fifty hearts within one kCountsFrame give a single countsChanged, which finds the latest values
// because the fields are set beforehand.
void LiveVisit::countsChangedSoon() {
    if (!countsDue_.isValid())
        countsDue_.startOnce(kCountsFrame, [this] { emit countsChanged(); });
}

// Online and viewer counts are taken as reported and may fall, while hearts and income only grow.
// The counts are announced at once, before the status is looked at.
void LiveVisit::liveInfoArrived(const RoomLiveInfo& info) {
    if (info.online)
        online_ = *info.online;
    if (info.hits)
        totalViewers_ = *info.hits;
    if (info.praises) {
        hearts_ = std::max(hearts_, *info.praises);
        backlog_.setShown(*info.praises);
    }
    if (info.goldcoins)
        income_ = std::max(income_, *info.goldcoins);
    emit countsChanged();
    switch (info.status) {
    case RoomLiveInfo::Paused:
        anchorAway_ = true;
        break;
    case RoomLiveInfo::Back:
        anchorAway_ = false;
        break;
    case RoomLiveInfo::Running:
        anchorAway_ = false;
        // Kept so that liveEnded can hand over the last figures from while the live was running;
        // it stays empty if no such report came.
        runningInfo_ = info;
        break;
    case RoomLiveInfo::Ended:
    case RoomLiveInfo::EndedByServer:
        // The end is announced once, whichever of the two end reports comes first; a later one
        // still updates the counts above.
        if (ended_)
            return;
        ended_ = true;
        anchorAway_ = false;
        waitingForStream_ = false;
        emit statusChanged();
        // Goes out last, after ended_ is set and statusChanged sent, because the room screen may
        // drop its visit when a live ends. Nothing after it should use the visit's fields.
        emit liveEnded(info, runningInfo_);
        return;
    default:
        return;
    }
    emit statusChanged();
}
