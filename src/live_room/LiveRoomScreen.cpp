/*
 * Runs a live room for its anchor, a viewer or a replay. start sets up what lasts as long as the
 * screen, and load then swaps what belongs to one live: clean empties the old visit, makeVisit and
 * buildGifts prepare the new one, and the picture and the channel follow. Paging, moving on after
 * an end and stepping back in all go through load. Between visits visit_, gifts_ and media_ can be
 * null, so handlers test them first. A viewer leaves through close, the anchor through endLive.
 */
#include "live_room/LiveRoomScreen.h"

#include "creation/picture/ZRImageTool.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "live_room/LiveEndScreen.h"
#include "live_room/LivePlayback.h"
#include "live_room/ReplayHearts.h"
#include "live_room/ReplayPlayback.h"
#include "live_room/ZRGuardListViewController.h"
#include "platform/Clock.h"
#include "platform/DeviceFacts.h"
#include "platform/SystemEvents.h"
#include "platform/media/Signals.h"
#include "shell/AnalyticsEvents.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <malloc.h>

namespace {

constexpr std::chrono::milliseconds kHeartSpacing{150};

const QString kOwnRoom = QStringLiteral("重复走进了自己的房间~");
const QString kNotSent = QStringLiteral("操作未能完成，请检查网络");
const QString kLiveEnded = QStringLiteral("直播已经结束啦，为你跳转另一个~");

QString signedInId() {
    const auto user = ZRLiveLoginUser::loginUser();
    return user ? user->memberid : QString();
}

/// The row that tells the room the viewer followed its anchor.
StyledSystemMessage followedRow(const QString& nickname) {
    return {.nickname = nickname,
            .message = QStringLiteral("%1关注了主播").arg(nickname),
            .bg_color = QStringLiteral("#FFFFFF"),
            .bg_alpha = QStringLiteral("0.0"),
            .message_color = QStringLiteral("#ffb72e"),
            .preffix_color = QStringLiteral("#FFFFFF")};
}

// Where no device facts have been set up, the device counts as an ordinary one.
bool isLowEnd() {
    return DeviceFacts::hasSharedInstance() && DeviceFacts::sharedInstance().lowEnd;
}

QStringList productHosts() {
    return ZRLiveAppEnvironment::hasSharedInstance()
               ? SystemInfoPanel::productHosts(ZRLiveAppEnvironment::sharedInstance().settings())
               : QStringList();
}

} // namespace

// A replay record overrides the kind passed in. kind_ reads firstLive_ and navigator_ reads kind_,
// so these members depend on being declared in that order.
LiveRoomScreen::LiveRoomScreen(ZRLiveModel live, bool hasPrePlayed, Kind kind)
    : CKBaseViewController(viewIn("Chengyutai.LiveRoom", "LiveRoomView.qml")), firstLive_(std::move(live)),
      kind_(firstLive_.isReplay() ? Kind::Replay : kind), hasPrePlayed_(hasPrePlayed), selfId_(signedInId()),
      feed_(ZRLiveChatManager::getSharedInstance()),
      navigator_(ZRLiveHttpClient::sharedInstance(), kind_ == Kind::Audience),
      commentsRoom_(std::make_unique<VisitCommentsRoom>(selfId_, ZRLiveHttpClient::sharedInstance())),
      systemInfo_(ZRLiveHttpClient::sharedInstance(), productHosts()) {
    start();
}

// With only an id known, the room stays empty until the live's record arrives, and start runs from
// that answer. kind_ is corrected before start, which chooses the comments and the playback by it.
// On failure an alert is shown that offers no next live, so answering it closes the room.
LiveRoomScreen::LiveRoomScreen(const QString& scid)
    : CKBaseViewController(viewIn("Chengyutai.LiveRoom", "LiveRoomView.qml")), kind_(Kind::Audience),
      selfId_(signedInId()), feed_(ZRLiveChatManager::getSharedInstance()),
      navigator_(ZRLiveHttpClient::sharedInstance(), true),
      commentsRoom_(std::make_unique<VisitCommentsRoom>(selfId_, ZRLiveHttpClient::sharedInstance())),
      systemInfo_(ZRLiveHttpClient::sharedInstance(), productHosts()) {
    setNavigationBarHidden(true);
    firstLive_.scid = scid;
    ZRLiveHttpClient::sharedInstance().getLiveVideo(
        scid, {.context = this,
               .success =
                   [this](const ZRLiveModel& live) {
                       firstLive_ = live;
                       if (live.isReplay()) {
                           kind_ = Kind::Replay;
                           emit kindChanged();
                       }
                       start();
                   },
               .failure = [this](const ApiError& error) { showAlert(error.text(), false); }});
}

// The room leaves the list before clean and before the list is tested, so that the last room to go
// is the one that clears the in-room state.
LiveRoomScreen::~LiveRoomScreen() {
    openRooms().removeAll(this);
    clean();
    // Both objects are released from their owners and deleted once the layer is destroyed, the
    // comments first because they were built on a reference to the room context. comments_ is null
    // if start never ran. The connection names no receiver, since this screen will be gone by
    // then. Without a layer the members' own destructors do the work.
    if (commentsLayer_) {
        // The view still shows the comments: they and their context go after it.
        connect(commentsLayer_, &QObject::destroyed, [comments = comments_.release(), room = commentsRoom_.release()] {
            if (comments)
                comments->deleteLater();
            room->deleteLater();
        });
    }
    if (ZRLiveAppEnvironment::hasSharedInstance() && openRooms().isEmpty())
        ZRLiveAppEnvironment::sharedInstance().setInLiveRoom(false);
}

// The entries are guarded pointers: a destroyed room reads as null, which the loops over this list
// test for.
QList<QPointer<LiveRoomScreen>>& LiveRoomScreen::openRooms() {
    static QList<QPointer<LiveRoomScreen>> rooms;
    return rooms;
}

void LiveRoomScreen::start() {
    setNavigationBarHidden(true);
    setSwipeBackEnabled(false);
    setTitle(firstLive_.nickname);
    // A room that opens sends every other audience or replay room out of its live.
    for (const QPointer<LiveRoomScreen>& room : openRooms())
        if (room && room != this && room->kind_ != Kind::Performer)
            room->stepOut();
    openRooms().append(this);
    // The comments are built before entry can be refused, so a refused room has comments but no
    // visit.
    buildComments();
    connect(&privateChat_, &ZRLivePrivateChat::panelsChanged, this, &LiveRoomScreen::holdForPrivateChat);
    connect(&starEntrance_, &StarEntrance::ended, this, [this] {
        if (gifts_)
            gifts()->scheduler()->starEntranceEnded();
    });

    // Message pushes are not handled on a low-end device.
    connect(&feed_, &RoomFeed::systemMessageArrived, this, [this](const RoomSystemMessage& message) {
        if (message.type == RoomSystemMessage::Info && !isLowEnd())
            systemInfo_.show(message);
    });

    // A refusal must come before load, or the room would join the channel and start the stream
    // behind the alert.
    if (refusesEntry())
        return;
    if (kind_ == Kind::Performer)
        wirePerformer();
    load(firstLive_, hasPrePlayed_);
    navigator_.fetch(firstLive_.scid);
}

// Being one's own viewer is checked before the network, so that reason wins when both apply. An
// empty own id is left out because a signed-out viewer would otherwise match a live that has no
// anchor id. refused_ later lets a performer's room close without asking, and keeps stepOut from
// acting on it.
bool LiveRoomScreen::refusesEntry() {
    QString reason;
    if (kind_ == Kind::Audience && !selfId_.isEmpty() && firstLive_.memberid == selfId_)
        reason = kOwnRoom;
    else if (SystemEvents::hasSharedInstance() && !SystemEvents::sharedInstance().isReachable())
        reason = RoomNavigator::noNetworkText();
    if (reason.isEmpty())
        return false;
    refused_ = true;
    showAlert(reason, false);
    return true;
}

// Called once per screen and not per load, so these connections are not doubled when another visit
// is made.
void LiveRoomScreen::wirePerformer() {
    liveStart_ = Clock::sharedInstance().uptime();
    ZRLiveAppEnvironment::sharedInstance().setCurrentLiveID(firstLive_.scid);
    // The anchor reports the live running on every keep-alive answer, and away while in the background.
    connect(&feed_, &RoomFeed::pinged, this, [this] { feed_.sendLiveInfo(RoomLiveInfo::Running); });
    if (SystemEvents::hasSharedInstance()) {
        connect(&SystemEvents::sharedInstance(), &SystemEvents::didEnterBackground, this,
                [this] { anchorInBackground(true); });
        connect(&SystemEvents::sharedInstance(), &SystemEvents::willEnterForeground, this,
                [this] { anchorInBackground(false); });
    }
}

std::chrono::seconds LiveRoomScreen::liveTime() const {
    return std::chrono::duration_cast<std::chrono::seconds>(Clock::sharedInstance().uptime() - liveStart_);
}

// Nothing is sent without a visit or while an alert is up.
void LiveRoomScreen::anchorInBackground(bool background) {
    if (visit_ && alertText_.isEmpty())
        feed_.sendLiveInfo(background ? RoomLiveInfo::Paused : RoomLiveInfo::Back);
}

// Takes ownership of the broadcast and destroys the one before it; null just removes it. The sink
// is passed on here because the view may have set it before the broadcast came.
void LiveRoomScreen::setBroadcast(std::unique_ptr<RoomMedia> broadcast) {
    media_ = std::move(broadcast);
    if (media_) {
        media_->setSink(sink_);
        // The anchor's clock runs from the moment his picture goes out, and waits while it does not; the room hears
        // the live is on once the picture is out.
        connect(media_.get(), &RoomMedia::showingVideoChanged, this, [this, media = media_.get()] {
            // A signal from a broadcast that has since been replaced must not drive the clock of
            // the new one.
            if (media_.get() != media)
                return;
            liveClock_.setMode(media->showingVideo() ? LiveClock::Mode::Running : LiveClock::Mode::PoorNetwork);
            if (!media->showingVideo())
                return;
            liveStart_ = Clock::sharedInstance().uptime();
            if (visit_)
                feed_.sendLiveInfo(RoomLiveInfo::Running);
        });
        // A failure must not replace an alert already shown or come up over the question whether
        // to end the live.
        connect(media_.get(), &RoomMedia::failed, this, [this](const QString& text) {
            if (alertText_.isEmpty() && !confirmingEnd_)
                showAlert(text, false);
        });
    }
    emit mediaChanged();
}

// The order matters. The gifts are built on the visit, and the channel is joined last, when the
// visit is already connected to receive what arrives. A replay returns early: it has no channel to
// join and does not mark the application as being in a live room.
void LiveRoomScreen::load(const ZRLiveModel& live, bool hasPrePlayed) {
    clean();
    makeVisit(live);
    buildGifts();
    holdForPrivateChat();
    emit visitChanged();
    switch (kind_) {
    case Kind::Audience:
        playLive(live, hasPrePlayed);
        break;
    case Kind::Replay:
        askReplayFigures(live);
        startReplay(live);
        return;
    case Kind::Performer:
        // The anchor's picture is his broadcast, which the going-live screens hand over.
        break;
    }
    feed_.join(live.scid);
    ZRLiveAppEnvironment::sharedInstance().setInLiveRoom(true);
}

void LiveRoomScreen::makeVisit(const ZRLiveModel& live) {
    visit_ = std::make_unique<LiveVisit>(live, feed_, ZRLiveHttpClient::sharedInstance(), selfId_);
    connect(visit_.get(), &LiveVisit::liveEnded, this, &LiveRoomScreen::liveEnded);
    visit_->card()->setPerformerRoom(kind_ == Kind::Performer);
    // A locked room has slid its overlay away: the prompt would come up off screen.
    visit_->followPrompt()->addBlocker([this] { return systemInfo_.isUp() || cleared_; });
    // The comments' context outlives single visits, so each new visit is introduced to it and
    // connected again. The old connections ended with the old visit.
    commentsRoom_->setLive(live);
    connect(visit_.get(), &LiveVisit::commentArrived, commentsRoom_.get(), &CommentsRoom::commentReceived);
    connect(visit_.get(), &LiveVisit::giftArrived, commentsRoom_.get(), &CommentsRoom::giftReceived);
    connect(visit_.get(), &LiveVisit::systemMessageArrived, commentsRoom_.get(), &CommentsRoom::systemMessageReceived);
}

void LiveRoomScreen::playLive(const ZRLiveModel& live, bool hasPrePlayed) {
    auto& environment = ZRLiveAppEnvironment::sharedInstance();
    ZRSharedLivePlayer& shared = ZRSharedLivePlayer::getSharedInstance();
    // After a pre-play the shared player's own address is used, so that the stream already running
    // is taken over and not opened anew.
    const QString url = hasPrePlayed
                            ? shared.currentPlayUrl()
                            : RoomNavigator::fastPlayUrl(live, ZRLiveHttpClient::sharedInstance(), environment);
    environment.setCurrentLivePlayUrl(live.playurl);
    auto playback = std::make_unique<LivePlayback>(shared, url, hasPrePlayed, sink_);
    connect(playback.get(), &RoomMedia::streamMissing, this, [this, playback = playback.get()] {
        if (!visit_)
            return;
        // A live reached by paging is treated differently from the one the room was opened on: if
        // its stream is missing, the room goes on to the next without a word. Moving on can
        // destroy the playback that sent this signal, so nothing of it may be used afterwards.
        if (visit_->scid() != firstLive_.scid) {
            moveOnSilently();
            return;
        }
        // The live the viewer chose stays: he is told its picture is not there yet, and it is asked for again
        // until it comes or the live ends.
        visit_->setWaitingForStream(true);
        playback->askAgainLater();
    });
    connect(playback.get(), &RoomMedia::showingVideoChanged, this, [this] {
        if (media_ && media_->showingVideo()) {
            // Only a picture on screen counts as played; that is also the moment the waiting
            // notice goes.
            navigator_.livePlayed();
            if (visit_)
                visit_->setWaitingForStream(false);
        }
    });
    media_ = std::move(playback);
    emit mediaChanged();
}

void LiveRoomScreen::askReplayFigures(const ZRLiveModel& live) {
    // Who was there, and a badge that starts from what the anchor's replay has earned.
    ZRLiveHttpClient::sharedInstance().getReplayAudienceWithLiveID(
        live.scid, 1, {.context = visit_.get(), .success = [visit = visit_.get()](const ZRUserPage& page) {
                           visit->replayAudienceArrived(page);
                       }});
    ZRLiveHttpClient::sharedInstance().getReplayMySimpleWalletSuccess(
        live.memberid,
        {.context = visit_.get(), .success = [visit = visit_.get()](qint64 coins) { visit->raiseIncome(coins); }});
}

// Built once and kept through all visits, which is why each handler looks up the current visit
// when it runs instead of capturing one.
void LiveRoomScreen::buildComments() {
    // The check holds a guarded pointer because the destructor may leave the comments' context
    // alive after the screen. Without a screen or a visit it answers true.
    commentsRoom_->setSpeechCheck(
        [self = QPointer(this)] { return !self || !self->visit_ || self->visit_->standing()->allowsSpeaking(); });
    comments_ = std::make_unique<RoomComments>(*commentsRoom_, kind_ == Kind::Replay ? RoomComments::Kind::Replay
                                                                                     : RoomComments::Kind::Live);
    // While the comment bar has the keyboard, the private chat stays where it is.
    privateChat_.conversation()->setOtherInputActive([this] { return comments_ && comments_->input()->isActived(); });
    connect(comments_.get(), &RoomComments::commentToSend, this, [this](const QString& text) {
        if (visit_)
            visit_->sendComment(text);
    });
    connect(comments_.get(), &RoomComments::userTapped, this, [this](const RoomPerson& person) {
        if (visit_)
            visit_->card()->openMember(person.memberId, person.nickname, person.avatar);
    });
    connect(comments_.get(), &RoomComments::praiseReplayed, this, [this] {
        if (visit_)
            emit visit_->heartArrived();
    });
    // An envelope card covers the room: the lock and close buttons wait until the last one has gone.
    connect(comments_.get(), &RoomComments::overlayHeld, this, [this] {
        if (visit_)
            visit_->holdForEnvelopes(true);
    });
    connect(comments_.get(), &RoomComments::overlaysReleased, this, [this] {
        if (visit_)
            visit_->holdForEnvelopes(false);
    });
    connect(comments_.get(), &RoomComments::followAnchorRequested, this, [this] {
        // The row appears only when the follow was accepted here, so a repeated request adds no
        // second one.
        if (visit_ && visit_->followAnchorFromOutside())
            comments_->table()->appendSysInfoWithDic(followedRow(commentsRoom_->viewer().nickname));
    });
    // Envelope income reaches the anchor's own badge only.
    connect(comments_.get(), &RoomComments::incomeUpdated, this, [this](qint64 coins) {
        if (visit_ && kind_ == Kind::Performer && coins != 0)
            visit_->raiseIncome(coins);
    });
    emit commentsChanged();
}

// Without a catalogue the room simply has no gifts, and the rest of the code tests gifts_ for
// that.
void LiveRoomScreen::buildGifts() {
    if (!GiftCatalogue::hasSharedInstance())
        return;
    // The room's own kind is the index into this table, so its entries must follow the order of
    // that enum.
    constexpr GiftRoomContext::Kind kinds[] = {GiftRoomContext::Kind::Performer, GiftRoomContext::Kind::Audience,
                                               GiftRoomContext::Kind::Replay};
    gifts_ = std::make_unique<VisitGifts>(*visit_, kinds[int(kind_)], starEntrance_);
    // New gifts take over the overlay and the lock state, both of which belong to the screen and
    // were set earlier.
    gifts_->setOverlay(giftOverlay_);
    gifts_->setAside(cleared_);
    connect(gifts(), &ZRGiftManager::bulletSent, this, [this](const QString&, const QString& message) {
        if (comments_)
            comments_->bullets()->insertFront({.sender = commentsRoom_->viewer(), .message = message});
    });
    if (!steppedOut_)
        gifts()->scheduler()->start();
    emit giftsChanged();
}

void LiveRoomScreen::setGiftOverlay(QQuickItem* overlay) {
    giftOverlay_ = overlay;
    if (gifts_)
        gifts_->setOverlay(overlay);
}

void LiveRoomScreen::startReplay(const ZRLiveModel& live) {
    if (live.m3u8url.isEmpty())
        return;
    auto replay = std::make_unique<ReplayPlayback>(live.m3u8url, sink_);
    ReplayPlayback* playback = replay.get();
    // The recorded comments follow the play position.
    connect(playback, &ReplayPlayback::progressChanged, this, [this, playback] {
        if (!playback->seeking() && comments_ && comments_->replay())
            comments_->replay()->rollingAt(playback->position());
    });
    // The live's likes fly as the replay plays, a little apart within each burst.
    auto hearts = std::make_shared<ReplayHearts>(live.praise_count);
    connect(playback, &ReplayPlayback::jumped, this, [hearts] { hearts->restart(); });
    connect(playback, &ReplayPlayback::progressChanged, this, [this, playback, hearts] {
        const int burst = playback->seeking() ? 0 : hearts->flyAt(playback->position(), playback->duration());
        // A burst of 3 flies at 0, 150 and 300 ms. The timers are tied to the visit, so hearts
        // still due do not fly once it has gone. While the viewer is seeking the burst is 0.
        for (int heart = 0; heart < burst && visit_; ++heart)
            ZRLiveTimer::after(heart * kHeartSpacing, visit_.get(),
                               [visit = visit_.get()] { emit visit->heartArrived(); });
    });
    connect(playback, &ReplayPlayback::jumped, this, [this] {
        if (comments_ && comments_->replay())
            comments_->replay()->resetDataLoadTime();
    });
    connect(playback, &RoomMedia::ended, this, [this, playback] {
        // A replay that ends while another screen covers the room does not push its end page on
        // top of that screen.
        if (!isVisible() || !visit_)
            return;
        // A length that is not known may be infinite or not a number, and converting that to an
        // integer is undefined, so 0 is used.
        const qint64 seconds = std::isfinite(playback->duration()) ? qint64(playback->duration()) : 0;
        pushEndScreen(visit_->live(), LiveStatistics{.hits = visit_->totalViewers()},
                      LiveEndScreen::durationText(seconds), true);
    });
    media_ = std::move(replay);
    emit mediaChanged();
}

// Empties the room of its visit and can be called with nothing loaded. The gifts go before the
// visit because they hold a reference to it.
void LiveRoomScreen::clean() {
    starEntrance_.clear();
    if (gifts_)
        gifts()->scheduler()->stop();
    const bool hadGifts = gifts_ != nullptr;
    gifts_.reset();
    if (hadGifts)
        emit giftsChanged();
    // The visit goes first: its last hearts reach its own live before the room is left. The views let go of it
    // before its parts are destroyed under them.
    if (std::unique_ptr<LiveVisit> leaving = std::move(visit_)) {
        emit visitChanged();
        leaving.reset();
    }
    feed_.leave();
    // The anchor's broadcast belongs to the screen and not to the visit. It must survive the clean
    // at the start of load, and endLive removes it explicitly.
    if (kind_ != Kind::Performer)
        media_.reset();
    emit visitChanged();
    emit mediaChanged();
    if (ZRLiveAppEnvironment::hasSharedInstance())
        ZRLiveAppEnvironment::sharedInstance().setCurrentLivePlayUrl({});
    // A visit's players, decoders and pictures were spread over the arenas of threads that are gone or going: what
    // they freed goes back to the system rather than staying with the process for good.
    malloc_trim(0);
}

// Gives up the channel and the player but keeps the visit, from which stepIn learns which live to
// load again.
void LiveRoomScreen::stepOut() {
    if (steppedOut_ || refused_)
        return;
    steppedOut_ = true;
    if (gifts_)
        gifts()->scheduler()->stop();
    feed_.leave();
    media_.reset();
    emit mediaChanged();
}

void LiveRoomScreen::stepIn() {
    if (!steppedOut_ || !visit_)
        return;
    // Cleared before load, because buildGifts starts the gift scheduler only in a room that is not
    // stepped out.
    steppedOut_ = false;
    // A copy is needed: load destroys the visit that owns this record before it has finished
    // reading it.
    const ZRLiveModel live = visit_->live();
    load(live, false);
}

void LiveRoomScreen::viewWillAppear() {
    // The balance may have changed elsewhere, a top-up above all.
    if (gifts_ && !steppedOut_) {
        gifts()->shop()->getPersonWealth();
        gifts()->scheduler()->start();
    }
    // The others step out before this room loads, so that two rooms do not use the shared player
    // and the channel at once.
    if (steppedOut_) {
        for (const QPointer<LiveRoomScreen>& room : openRooms())
            if (room && room != this && room->kind_ != Kind::Performer)
                room->stepOut();
        stepIn();
    }
}

void LiveRoomScreen::viewDidDisappear() {
    // Covered by another screen: no gift is served unseen, and the panel closes.
    if (gifts_) {
        gifts()->scheduler()->stop();
        gifts()->dismissMenu();
    }
}

// The sink is remembered even without media, and playback made later receives it when it is built
// or set.
void LiveRoomScreen::setVideoSink(QObject* object) {
    QVideoSink* sink = media_signals::videoSink(object);
    if (sink_ == sink)
        return;
    sink_ = sink;
    if (media_)
        media_->setSink(sink);
}

void LiveRoomScreen::setCleared(bool cleared) {
    if (cleared == cleared_)
        return;
    cleared_ = cleared;
    if (gifts_)
        gifts_->setAside(cleared);
    emit clearedChanged();
}

// Ignored in a replay, without a window, and while another screen lies on top.
void LiveRoomScreen::captureScreen(QQuickItem* item) {
    if (kind_ == Kind::Replay || !item || !item->window())
        return;
    if (NavigationStack* stack = navigationStack(); stack && stack->top() != this)
        return;
    screenshot_.show(ZRImageTool::imageForScreen());
}

void LiveRoomScreen::toggleLock() {
    if (!cleared_)
        analytics::event("LiveLockScreen");
    setCleared(!cleared_);
}

void LiveRoomScreen::like() {
    if (visit_ && kind_ == Kind::Audience)
        visit_->likes()->tap();
}

// Returns true only when the text was taken, so the caller can keep it in the field otherwise.
// Bullets go through the comment bar's own rules, plain comments through the visit to the channel.
bool LiveRoomScreen::sendComment(const QString& text) {
    if (!visit_ || !comments_ || text.trimmed().isEmpty() || !visit_->standing()->allowsSpeaking())
        return false;
    ZRLiveCommentInputView& rules = *comments_->input();
    if (rules.bulletOn()) {
        // A bullet keeps to the bar's limit and is charged; one's own flies next.
        rules.edited(text);
        // The text is handed to the bar and read back. If the bar holds anything other than what
        // was typed, nothing is sent, so no altered bullet is charged.
        return rules.text() == text && rules.sendComment();
    }
    if (!visit_->sendComment(text)) {
        // The channel is away (reconnecting, or not in the room yet): the text stays in the field for another go.
        ZRLiveTool::showTips(kNotSent);
        return false;
    }
    // The channel's echo of one's own comment is not shown: it shows here, once.
    comments_->table()->appendComment(commentsRoom_->viewer(), text.trimmed());
    rules.edited({});
    return true;
}

bool LiveRoomScreen::mayComment() const {
    return visit_ && visit_->standing()->allowsSpeaking();
}

// Sharing follows the right to speak: someone who may not comment cannot share either.
void LiveRoomScreen::share() {
    if (visit_ && visit_->standing()->allowsSpeaking())
        ZRLiveAppEnvironment::sharedInstance().open(
            route::SharePost{visit_->scid(), std::make_shared<ZRLiveModel>(visit_->live())});
}

void LiveRoomScreen::page(int step) {
    if (!alertText_.isEmpty())
        return;
    // The lock is lifted only once there is a live to go to; otherwise the room stays as it is.
    if (const auto live = navigator_.page(step)) {
        setCleared(false);
        load(*live, false);
    }
}

void LiveRoomScreen::liveEnded(const RoomLiveInfo& info, const std::optional<RoomLiveInfo>& running) {
    if (kind_ != Kind::Audience)
        return;
    // Worked out before anything is torn down. If `running` is set, the viewer gets an alert
    // offering the next live, or the end page when there is none. If it is not set, the room's
    // first live, or one with nowhere to page, ends in an alert, and a live reached by paging
    // gives way to the next silently.
    const bool wasFirst = visit_ && visit_->scid() == firstLive_.scid;
    feed_.leave();
    media_.reset();
    emit mediaChanged();
    if (running) {
        if (navigator_.canPage()) {
            showAlert(kLiveEnded, true);
        } else {
            // The count sent with the end is preferred, then the visit's own total, then 0.
            const qint64 hits = info.hits.value_or(visit_ ? visit_->totalViewers() : 0);
            ZRLiveModel live = visit_ ? visit_->live() : firstLive_;
            pushEndScreen(live, LiveStatistics{.hits = hits}, {}, false);
        }
    } else if (wasFirst || !navigator_.canPage()) {
        showAlert(kLiveEnded, navigator_.canPage());
    } else {
        moveOnSilently();
    }
}

void LiveRoomScreen::moveOnSilently() {
    if (const auto live = navigator_.silentlyGoToNext())
        load(*live, false);
    else
        showAlert(kLiveEnded, false);
}

// An empty text means that no alert is up, and other methods test alertText_ for exactly that.
void LiveRoomScreen::showAlert(const QString& text, bool offersNext) {
    alertText_ = text;
    alertOffersNext_ = offersNext;
    emit alertChanged();
}

void LiveRoomScreen::answerAlert(bool confirmed) {
    // The offer is read before showAlert resets it, and the alert is taken down before page, which
    // does nothing while one is up.
    const bool next = confirmed && alertOffersNext_;
    showAlert({}, false);
    // The anchor's only alert is a broadcast that cannot go on: its button ends the live.
    if (kind_ == Kind::Performer && !refused_ && visit_) {
        endLive();
        return;
    }
    if (next)
        page(1);
    else
        close();
}

void LiveRoomScreen::close() {
    ownLevel_.store();
    // For the anchor this only raises the question: endLive ends the live and keepLive withdraws
    // the question. A refused room never went live, so it closes at once.
    if (kind_ == Kind::Performer && !refused_) {
        confirmingEnd_ = true;
        emit confirmingEndChanged();
        return;
    }
    clean();
    dismiss();
}

void LiveRoomScreen::keepLive() {
    confirmingEnd_ = false;
    emit confirmingEndChanged();
}

void LiveRoomScreen::endLive() {
    if (kind_ != Kind::Performer || !visit_)
        return;
    keepLive();
    // The last figures seen while the live ran are copied before the room is emptied.
    const ZRLiveModel live = visit_->live();
    std::optional<LiveStatistics> statistics;
    // Without any figures the optional stays empty, and the end page waits for the server's
    // numbers.
    if (const auto& running = visit_->runningInfo())
        statistics = LiveStatistics{.goldcoins = running->goldcoins, .hits = running->hits};
    const QString duration = LiveEndScreen::durationText(liveTime().count());
    // Sent before clean, because clean leaves the channel over which the end is announced.
    feed_.sendLiveInfo(RoomLiveInfo::Ended);
    clean();
    setBroadcast(nullptr);
    ZRLiveAppEnvironment::sharedInstance().setInLiveRoom(false);
    ZRLiveAppEnvironment::sharedInstance().setCurrentLiveID({});
    pushEndScreen(live, statistics, duration, false);
}

// The viewer's relation to the anchor comes from the live's record and sets the first state of the
// follow button. Without a navigation stack nothing is shown.
void LiveRoomScreen::pushEndScreen(const ZRLiveModel& live, std::optional<LiveStatistics> statistics,
                                   const QString& duration, bool fromReplay) {
    if (NavigationStack* stack = navigationStack())
        stack->push(new LiveEndScreen(live, live.isfocus, statistics, duration, fromReplay));
}

void LiveRoomScreen::openGuardList() {
    if (visit_ && navigationStack())
        navigationStack()->push(new ZRGuardListViewController(visit_->anchorId()));
}
