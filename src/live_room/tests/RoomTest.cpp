/*
 * Exercises the live room as a viewer or an anchor meets it: opening, paging, comments, gifts,
 * entrances, replays, blacklisting and the end of a live, against a running backend and often a
 * second client on its own channel. Tests on Room sign in first, put a LiveRoomScreen on the
 * stack, then alternate two kinds of waiting: waitUntil for answers that travel over the network,
 * and advance for whatever hangs on the platform clock. A smaller group checks the timing and
 * counting classes alone, without a backend. Expected texts are the application's own Chinese
 * strings, so a change of wording there must be made here too.
 */
#include "gifts/catalogue/GiftCatalogue.h"
#include "live_room/Entrances.h"
#include "live_room/HeartBacklog.h"
#include "live_room/Likes.h"
#include "live_room/LiveEndScreen.h"
#include "live_room/LivePlayback.h"
#include "live_room/LiveRoomScreen.h"
#include "live_room/ReplayHearts.h"
#include "live_room/ReplayPlayback.h"
#include "live_room/RoomControllers.h"
#include "live_room/ZRGuardListViewController.h"
#include "live_room/tests/RoomFixture.h"
#include "platform/Clock.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "tests/support/ApiAnswers.h"
#include "tests/support/RecordingNavigation.h"
#include "tests/support/TinyServer.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QSignalSpy>

using namespace std::chrono_literals;
using testing::Contains;

namespace {

// Finds the live whose anchor is this member. The model holds the id as text and the session holds
// a number, hence the conversion. Without a match the result is a default model, which callers
// recognise by its empty scid.
ZRLiveModel ownLive(const QList<ZRLiveModel>& lives, qint64 member) {
    for (const ZRLiveModel& live : lives)
        if (live.memberid.toLongLong() == member)
            return live;
    return {};
}

// Looks for an exact match in what the room shows, whoever wrote it. A comment sent by the user
// and one received from another member count alike.
bool hasComment(RoomComments& comments, const QString& content) {
    const ZRLiveCommentTable& table = *comments.table();
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.row(row).comment == content)
            return true;
    return false;
}

// Adds the screen stack to the fixture. Its root is a blank controller, so depth 1 means no room
// is open and depth 2 means one is.
class Room : public RoomFixture {
protected:
    Room() : stack(new CKBaseViewController(QUrl())) { stack.setShown(true); }

public:
    // Runs before the fixture's own destructor, so the screens are taken down, and what they
    // queued is worked off, while the channel and room services are normally still there.
    ~Room() override {
        stack.popToRoot(false);
        drainEvents();
    }

protected:
    /// Lets a replay play, the clock moving with it, until `done`.
    bool playUntil(const std::function<bool()>& done) {
        // Each poll moves the clock by 100 ms before it asks, so a condition that needs two
        // seconds of replay takes about twenty polls. The 30 s is the limit handed to waitUntil.
        return waitUntil(
            [&] {
                advance(100ms);
                return done();
            },
            30s);
    }

    // Opens a live as a tap does: the stream is pre-played and the room is pushed once it is
    // ready, so the live needs a published stream. Expects an empty stack above the root, because
    // it waits for depth 2. Returns null when the top screen is not a room, which callers assert
    // on.
    LiveRoomScreen* openAndWait(const ZRLiveModel& live) {
        RoomNavigator::open(stack, live);
        EXPECT_TRUE(waitUntil([&] { return stack.depth() == 2; }, 30s));
        return qobject_cast<LiveRoomScreen*>(stack.top());
    }

    /// Calls the API as another member's own client would, and waits for the answer.
    void asMember(const Session& member, const std::function<void(const Callbacks<QStringList>&)>& call) {
        // Keeps the identity to put back and changes only the member id and token in a copy, so
        // the request differs from the user's own in nothing else.
        const ClientIdentity own = http->transport().identity();
        ClientIdentity theirs = own;
        theirs.memberid = QString::number(member.memberId);
        theirs.accessToken = member.token;
        http->transport().setIdentity(theirs);
        QObject context;
        // Success and failure both end the wait. The helper promises an answer, not agreement; the
        // caller checks the effect in the room.
        bool answered = false;
        // The request's fields are sealed as it is sent: one's own identity is back before anything else goes.
        call({.context = &context,
              .success = [&](const QStringList&) { answered = true; },
              .failure = [&](const ApiError&) { answered = true; }});
        http->transport().setIdentity(own);
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }

    NavigationStack stack;
};

} // namespace

// Two clients share one live: the room screen of the signed-in user, and an OtherMember with its
// own channel standing for the second window. Whatever one side does is checked on the other, so a
// failure in the middle tells which direction broke.
TEST_F(Room, ATappedLiveOpensPlayingAndBothSidesSeeEntriesCommentsAndHearts) {
    signInAndStart();
    const ZRLiveModel live = runningLive();
    LiveRoomScreen* room = openAndWait(live);
    ASSERT_TRUE(room);
    ASSERT_TRUE(room->media());
    EXPECT_TRUE(room->media()->showingVideo()) << "the pre-played stream shows at once";
    LiveVisit* visit = room->visit();
    ASSERT_TRUE(waitUntil([&] { return visit->audience()->contains(QString::number(self->memberId)); }));
    EXPECT_FALSE(visit->entrances()->showing()) << "one's own entry waits a moment after the first list";
    // The entry banner for oneself hangs on the platform clock, so it appears when this delay is
    // stepped over and not by waiting.
    advance(LiveVisit::kOwnEntranceDelay);
    ASSERT_TRUE(visit->entrances()->showing());
    EXPECT_THAT(visit->entrances()->text().toStdString(), testing::HasSubstr("橘子汽水")) << "one's own entry";

    const auto other = login("13800000006");
    ASSERT_TRUE(other);
    OtherMember window(other->memberId, other->token, roomHost());
    window.join(live.scid);
    ASSERT_TRUE(waitUntil([&] { return visit->audience()->contains(QString::number(other->memberId)); }));
    EXPECT_THAT(visit->entrances()->text().toStdString(), testing::HasSubstr("小满"));
    EXPECT_THAT(window.entered, Contains(QString::number(self->memberId)));
    EXPECT_GE(visit->online(), 2);

    // Counting to exactly one on the other side catches a comment sent twice. The same count is
    // then made in the user's own table, where the local row and the server's echo could double
    // it.
    EXPECT_TRUE(room->sendComment("大家好"));
    ASSERT_TRUE(waitUntil([&] { return std::count(window.comments.begin(), window.comments.end(), "大家好") == 1; }));
    window.manager.sendComment(live.scid, other->memberId, "欢迎欢迎", 0);
    ASSERT_TRUE(waitUntil([&] { return hasComment(*room->comments(), "欢迎欢迎"); }));
    const ZRLiveCommentTable& table = *room->comments()->table();
    int own = 0;
    for (int row = 0; row < table.rowCount(); ++row)
        own += table.row(row).comment == "大家好";
    EXPECT_EQ(own, 1) << "one's own comment shows once, its echo not again";

    // Another viewer's praise flies at the room's pace, one heart a tick, and a burst is compressed.
    QSignalSpy hearts(visit, &LiveVisit::heartArrived);
    window.manager.sendPraise(live.scid, other->memberId, 2);
    // The praise arrives over the network but its hearts fly on the tick, so each poll has to move
    // the clock as well.
    ASSERT_TRUE(waitUntil([&] {
        advance(HeartBacklog::kTick);
        return !hearts.isEmpty();
    }));
    // Lets the hearts still waiting fly off before the counting below starts from a known number.
    advance(1s);
    hearts.clear();
    const qint64 shown = visit->hearts();
    // The count shown is laid out once a frame, not for every praise.
    std::vector<QString> told;
    const auto telling =
        QObject::connect(visit, &LiveVisit::countsChanged, [&] { told.push_back(visit->heartsText()); });
    // Praises are running totals, not increments: after the three signals the room stands at shown
    // + 35. Adding them up would give shown + 60.
    for (const qint64 more : {5, 20, 35})
        emit room->feed().praiseArrived(
            {.scid = live.scid, .memberId = QString::number(other->memberId), .praises = shown + more});
    EXPECT_TRUE(hearts.isEmpty()) << "hearts fly on the tick, not at once on arrival";
    EXPECT_EQ(visit->hearts(), shown + 35);
    EXPECT_THAT(told, testing::IsEmpty());
    // A backlog of 35 is above twenty, so this tick takes off 20 of it while one heart flies. The
    // same step passes the frame in which the count is told, and only the last of the three totals
    // may appear in it.
    advance(HeartBacklog::kTick);
    EXPECT_EQ(hearts.size(), 1) << "one heart a tick";
    EXPECT_THAT(told, testing::Contains(QStringLiteral("♥ %1").arg(shown + 35)));
    EXPECT_THAT(told, testing::Not(testing::Contains(QStringLiteral("♥ %1").arg(shown + 5))));
    QObject::disconnect(telling);
    // Three taps in the same instant fall within the tap interval and count as one like, so what
    // is awaited is that a report comes, not its number.
    for (int tap = 0; tap < 3; ++tap)
        room->like();
    window.praises.clear();
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return !window.praises.empty(); })) << "the taps are reported within a second";

    window.manager.logoutLiveRoom();
    ASSERT_TRUE(waitUntil([&] { return !visit->audience()->contains(QString::number(other->memberId)); }))
        << "a leaver is erased from the strip";
    // The demo's scripted viewers (demo members too) come and go meanwhile: the count follows the server's.
    EXPECT_TRUE(waitUntil([&] { return visit->online() == backend->room().counts(live.scid).online; }))
        << visit->online() << " against the server's " << backend->room().counts(live.scid).online;
}

// Between the tap and the push the live is pre-playing, and a second tap must not queue a second
// room. The list's disabled touches show that state, and they must come back both when the room
// opens and when the pre-play is dropped.
TEST_F(Room, ASecondTapWhileALiveGetsReadyOpensNoSecondRoom) {
    signInAndStart();
    const ZRLiveModel live = runningLive();
    CKBaseViewController* list = stack.top();
    RoomNavigator::open(stack, live);
    EXPECT_FALSE(list->isUserInteractionEnabled()) << "the list takes no touches while the live gets ready";
    RoomNavigator::open(stack, live);
    ASSERT_TRUE(waitUntil([&] { return stack.depth() == 2; }, 30s));
    // Gives a second room time to appear; without this step a late push would go unnoticed.
    advance(1s);
    EXPECT_EQ(stack.depth(), 2);
    EXPECT_TRUE(list->isUserInteractionEnabled());

    // A pre-play whose ready call the player drops leaves the list usable.
    stack.popToRoot(false);
    RoomNavigator::open(stack, live);
    // Stopping the player drops the ready callback that would have pushed the room. If touches
    // were restored only in that callback, the list would stay dead.
    rooms->player().stopPlay();
    EXPECT_TRUE(list->isUserInteractionEnabled());
}

// A room queues its start when it is shown. The first half closes the room before the queue runs
// and compares the player's start counter; the second leaves the queued start behind and removes
// the services under it.
TEST_F(Room, ARoomClosedAtOnceStartsNothingAndOneLeftBehindOutlivesTheServicesHarmlessly) {
    signInAndStart();
    const ZRLiveModel live = runningLive();
    ZRSharedLivePlayer& player = rooms->player();
    auto* closed = new LiveRoomScreen(live, false);
    stack.push(closed, false);
    closed->close();
    EXPECT_EQ(stack.depth(), 1);
    const quint64 startsBefore = player.currentStart();
    drainEvents();
    EXPECT_EQ(player.currentStart(), startsBefore) << "the closed room's queued start never runs";

    // A room taken off the stack without closing keeps its start queued and goes later, when the services it was
    // opened with may have gone already.
    stack.push(new LiveRoomScreen(live, false), false);
    stack.popToRoot(false);
    // The same order as in the fixture's destructor, which can reset the empty optionals once more
    // without harm. The events drained next run the queued start without services; getting through
    // them is the whole check.
    chat.reset();
    rooms.reset();
    drainEvents();
}

// Pages up from the first live and down again, and looks for remains of the live that was left:
// comments, pending likes, the video picture, and a late push about its end.
TEST_F(Room, PagingWrapsRoundAndLeavesNothingOfTheLastLive) {
    signInAndStart();
    const ZRLiveModel first = runningLive();
    auto* room = new LiveRoomScreen(first, false);
    stack.push(room, false);
    // Paging needs the loaded list. With three lives or more the last is not also the neighbour
    // below the first, so wrapping round can be told from stepping on.
    ASSERT_TRUE(waitUntil([&] { return room->navigator()->lives().size() >= 3; }));
    const QList<ZRLiveModel> lives = room->navigator()->lives();
    const auto other = login("13800000006");
    OtherMember window(other->memberId, other->token, roomHost());
    window.join(first.scid);
    ASSERT_TRUE(waitUntil([&] { return room->visit()->audience()->contains(QString::number(other->memberId)); }));
    ASSERT_TRUE(room->sendComment("上一个直播间"));
    ASSERT_TRUE(waitUntil([&] { return hasComment(*room->comments(), "上一个直播间"); }));

    // Left pending on purpose. Paging has to report them to the live being left and start the next
    // one at zero; the other window stays in the first live and hears the report.
    room->like();
    room->like();
    window.praises.clear();
    room->page(-1);
    EXPECT_EQ(room->visit()->scid(), lives.last().scid) << "up from the first wraps to the last";
    EXPECT_EQ(room->feed().scid(), lives.last().scid);
    auto* playback = qobject_cast<LivePlayback*>(room->media());
    ASSERT_TRUE(playback);
    EXPECT_EQ(playback->url(), RoomNavigator::fastPlayUrl(lives.last(), *http, *environment)) << "the video follows";
    // The player is shared between lives, so its readiness must be asked for the new address and
    // not inherited from the old one.
    EXPECT_FALSE(playback->showingVideo()) << "the last live's picture is not taken for this one's";
    EXPECT_EQ(room->comments()->table()->rowCount(), 0);
    EXPECT_EQ(room->visit()->likes()->pending(), 0);
    ASSERT_TRUE(waitUntil([&] { return !window.praises.empty(); })) << "hearts tapped just before are not lost";

    backend->room().pushLiveInfo(first.scid, 1, {});
    // Checking that nothing happens needs time in which it could have: the clock step and the
    // drained events let the push arrive before the check.
    advance(1s);
    drainEvents();
    EXPECT_FALSE(room->visit()->ended()) << "the last live's end does not end this one";
    room->page(1);
    EXPECT_EQ(room->visit()->scid(), lives.first().scid) << "down from the last wraps to the first";
}

// Walks one live through the states the room server can push: paused, back, running and ended. The
// end of the live the viewer chose is put to him as a question; accepting it moves the same screen
// on to another live.
TEST_F(Room, TheAnchorGoesAwayComesBackAndEnds) {
    signInAndStart();
    const ZRLiveModel first = runningLive();
    auto* room = new LiveRoomScreen(first, false);
    stack.push(room, false);
    // Two things must be in place: other lives to move on to, and the user's own entry, so that
    // the channel is joined before the first push goes out.
    ASSERT_TRUE(waitUntil([&] {
        return room->navigator()->lives().size() >= 3 &&
               room->visit()->audience()->contains(QString::number(self->memberId));
    }));
    LiveVisit* visit = room->visit();
    backend->room().pushLiveInfo(first.scid, RoomLiveInfo::Paused, {});
    ASSERT_TRUE(waitUntil([&] { return visit->anchorAway(); }));
    backend->room().pushLiveInfo(first.scid, RoomLiveInfo::Back, {});
    ASSERT_TRUE(waitUntil([&] { return !visit->anchorAway(); }));
    backend->room().pushLiveInfo(first.scid, RoomLiveInfo::Running, {});
    ASSERT_TRUE(waitUntil([&] { return visit->runningInfo().has_value(); }));
    EXPECT_GE(visit->totalViewers(), visit->online()) << "hits are the viewers so far";
    backend->room().pushLiveInfo(first.scid, RoomLiveInfo::Ended, {});
    ASSERT_TRUE(waitUntil([&] { return !room->alertText().isEmpty(); }));
    EXPECT_EQ(room->alertText(), "直播已经结束啦，为你跳转另一个~");
    EXPECT_TRUE(room->alertOffersNext());
    EXPECT_EQ(room->media(), nullptr) << "the ended live's player is stopped";

    room->answerAlert(true);
    const QString second = room->visit()->scid();
    EXPECT_NE(second, first.scid);
    // A live other than the first that ends before it was seen running is passed over without a question.
    ASSERT_TRUE(waitUntil([&] { return room->visit()->audience()->contains(QString::number(self->memberId)); }));
    // No Running push is sent for this second live, unlike the first. That is the difference which
    // makes its end pass without an alert.
    backend->room().pushLiveInfo(second, RoomLiveInfo::Ended, {});
    ASSERT_TRUE(waitUntil([&] { return room->visit()->scid() != second; }));
    EXPECT_TRUE(room->alertText().isEmpty());
}

// With the channel stopped, sendComment has to report failure so that the input field does not
// throw the text away. The table is checked too, since a row drawn ahead of the server would look
// like a sent comment.
TEST_F(Room, ACommentTheChannelCannotTakeIsKeptWithTheNetworkTip) {
    signInAndStart();
    const ZRLiveModel live = runningLive();
    auto* room = new LiveRoomScreen(live, false);
    stack.push(room, false);
    ASSERT_TRUE(waitUntil([&] { return room->visit()->audience()->contains(QString::number(self->memberId)); }));
    QSignalSpy tips(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::tipRequested);
    chat->stopChatServer();
    EXPECT_FALSE(room->sendComment("断线时的评论")) << "the field keeps the text";
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips[0][0].toString(), "操作未能完成，请检查网络");
    EXPECT_FALSE(hasComment(*room->comments(), "断线时的评论")) << "nothing is shown as sent";
}

// A small server answers 404 to every stream request and records them, so asking again shows as a
// growing list. The live itself is running in the backend; it merely has no picture.
TEST_F(Room, TheOpenedLiveWithoutAStreamSaysSoAndAsksAgainWhileItIsOn) {
    signInAndStart();
    TinyServer streams;
    streams.setHandler([](const TinyServer::Request&) { return TinyServer::Answer{.status = 404}; });
    ZRLiveModel live = runningLive(0, false);
    live.playurl = streams.url().toString() + "/live/missing.flv";
    auto* room = new LiveRoomScreen(live, false);
    stack.push(room, false);
    ASSERT_TRUE(waitUntil([&] { return room->visit()->waitingForStream(); }));
    EXPECT_EQ(room->visit()->scid(), live.scid) << "the live the viewer chose stays";
    // Counted before the clock moves, so that requests made earlier cannot satisfy the wait.
    const auto asked = streams.requests.size();
    advance(2s);
    ASSERT_TRUE(waitUntil([&] { return streams.requests.size() > asked; })) << "the stream is asked for again";
    EXPECT_TRUE(room->visit()->waitingForStream());

    ASSERT_TRUE(waitUntil([&] { return room->visit()->audience()->contains(QString::number(self->memberId)); }));
    // The end has to stop the asking as well: the media goes and the waiting state is cleared, or
    // the room would go on requesting a stream that will not come.
    backend->room().pushLiveInfo(live.scid, RoomLiveInfo::Ended, {});
    ASSERT_TRUE(waitUntil([&] { return room->media() == nullptr; })) << "an ended live is not asked for";
    EXPECT_FALSE(room->visit()->waitingForStream());
}

// The player and the channel's live delegate are shared, so two rooms on the stack cannot both
// hold them. The lower room gives up its media and leaves its feed when covered, and takes both
// back for the same live when the upper one is popped.
TEST_F(Room, ARoomAboveStepsTheOneBelowAsideUntilItReturns) {
    signInAndStart();
    // Two different indices give two different lives, and both streams are published, because
    // either room must reach a picture.
    const ZRLiveModel below = runningLive(0);
    const ZRLiveModel above = runningLive(1);
    auto* first = new LiveRoomScreen(below, false);
    stack.push(first, false);
    ASSERT_TRUE(first->media());
    ASSERT_TRUE(waitUntil([&] { return first->media()->showingVideo(); }, 30s));
    auto* second = new LiveRoomScreen(above, false);
    stack.push(second, false);
    ASSERT_TRUE(waitUntil([&] { return second->media() && second->media()->showingVideo(); }, 30s))
        << "the room above plays";
    EXPECT_TRUE(first->isSteppedOut());
    EXPECT_EQ(first->media(), nullptr);
    EXPECT_FALSE(first->feed().isJoined());
    EXPECT_EQ(ZRLiveChatManager::sharedInstance().liveDelegate(), &second->feed());

    stack.pop(false);
    EXPECT_FALSE(first->isSteppedOut());
    ASSERT_TRUE(first->media());
    EXPECT_EQ(first->feed().scid(), below.scid);
    EXPECT_EQ(ZRLiveChatManager::sharedInstance().liveDelegate(), &first->feed());
    ASSERT_TRUE(waitUntil([&] { return first->media()->showingVideo(); }, 30s)) << "the room below plays again";
}

// This account is the anchor of a demo live, which runningLive would filter out, hence ownLive.
// The screen is pushed but refuses to start: no player, no joined feed, just an alert whose answer
// takes it off the stack.
TEST_F(Room, AViewerCannotEnterHisOwnLive) {
    signInAndStart("13800000001");
    const ZRLiveModel own = ownLive(runningLives(), self->memberId);
    ASSERT_FALSE(own.scid.isEmpty());
    auto* room = new LiveRoomScreen(own, false);
    stack.push(room, false);
    EXPECT_EQ(room->alertText(), "重复走进了自己的房间~");
    EXPECT_EQ(room->media(), nullptr);
    EXPECT_FALSE(room->feed().isJoined());
    room->answerAlert(true);
    EXPECT_EQ(stack.depth(), 1);
}

// Covers the anchor's side from keep-alive to end screen. The spy sits on the room server, so it
// shows what was received there and not merely what the screen meant to send; its second argument
// is the status.
TEST_F(Room, TheAnchorReportsHisLiveOnEveryKeepAliveAndEndsOnTheServersFigures) {
    signInAndStart("13800000001");
    const ZRLiveModel own = ownLive(runningLives(), self->memberId);
    ASSERT_FALSE(own.scid.isEmpty());
    QSignalSpy statuses(&backend->room(), &RoomServer::liveStatusChanged);
    auto* room = new LiveRoomScreen(own, false, LiveRoomScreen::Kind::Performer);
    stack.push(room, false);
    const auto other = login("13800000006");
    OtherMember viewer(other->memberId, other->token, roomHost());
    viewer.join(own.scid);
    ASSERT_TRUE(waitUntil([&] { return room->visit()->audience()->contains(QString::number(other->memberId)); }));
    // A keep-alive goes out after a quiet spell; the scripted viewers would never let one come.
    backend->room().removeScriptedViewers(own.scid);
    // Each round moves the clock by two of the fixture's ten-second intervals. The wait asks for
    // more reports than the round's index: at least one after the first round, at least two after
    // the second.
    for (int beat = 0; beat < 2; ++beat) {
        advance(10s);
        advance(10s);
        ASSERT_TRUE(waitUntil([&] { return statuses.size() > beat; })) << "keep-alive " << beat;
        EXPECT_EQ(statuses.last().at(1).toInt(), RoomLiveInfo::Running);
    }

    // Closing a performer's room asks before it ends anything. Keeping the live must leave the
    // feed joined; the second close followed by endLive is what ends it.
    room->close();
    EXPECT_TRUE(room->confirmingEnd()) << "the anchor is asked first";
    room->keepLive();
    EXPECT_FALSE(room->confirmingEnd());
    EXPECT_TRUE(room->feed().isJoined());
    room->close();
    room->endLive();
    ASSERT_TRUE(waitUntil([&] { return statuses.last().at(1).toInt() == RoomLiveInfo::Ended; }));
    auto* end = qobject_cast<LiveEndScreen*>(stack.top());
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->isSelf());
    ASSERT_TRUE(waitUntil([&] { return !end->waiting(); })) << "the finish call brings the server's figures";
    // An anchor gets five figures; a viewer of somebody else's live gets one, as the later end
    // screen test shows. At least one hit is certain because the other member joined above.
    EXPECT_EQ(end->figures().size(), 5);
    EXPECT_TRUE(end->statistics().hits.has_value());
    EXPECT_GE(*end->statistics().hits, 1);
    EXPECT_TRUE(end->duration().startsWith("直播时长"));
    end->close();
    EXPECT_EQ(stack.depth(), 1);
}

// The end screen closes in two ways. For the anchor's own live it asks for the whole presented
// stack to be dismissed and leaves the three screens alone; in the other two cases it steps below
// the room, from depth 3 to depth 1.
TEST_F(Room, TheEndScreenClosesThePresentedFormForTheAnchorAndStepsBelowTheRoomForOthers) {
    signInAndStart("13800000001");
    ZRLiveModel own = ownLive(runningLives(), self->memberId);
    ASSERT_FALSE(own.scid.isEmpty());
    ZRLiveModel other = runningLive();
    ASSERT_NE(other.memberid, own.memberid);
    struct Case {
        const char* what;
        ZRLiveModel live;
        bool fromReplay;
        bool dismissed;
        qsizetype depthAfter;
    };
    // form (or list), room, end screen; a two-screen stack pops to its root.
    for (const Case& test : {Case{"own live", own, false, true, 3}, Case{"own replay", own, true, false, 1},
                             Case{"another's live", other, false, false, 1}}) {
        auto presented = std::make_unique<NavigationStack>(new CKBaseViewController(QUrl()), nullptr, true);
        presented->setShown(true);
        presented->push(new CKBaseViewController(QUrl()), false);
        presented->push(new LiveEndScreen(test.live, 0, LiveStatistics{}, {}, test.fromReplay), false);
        // Made anew for each case, so every count starts from zero and the expected number is
        // simply one or none.
        QSignalSpy dismissals(presented.get(), &NavigationStack::dismissRequested);
        ZRLiveNotificationCenter& centre = ZRLiveNotificationCenter::sharedInstance();
        QSignalSpy ended(&centre, &ZRLiveNotificationCenter::userLiveEndClose);
        QSignalSpy closed(&centre, &ZRLiveNotificationCenter::closeCurrentPresentViewController);
        qobject_cast<LiveEndScreen*>(presented->top())->close();
        EXPECT_EQ(dismissals.size(), test.dismissed ? 1 : 0) << test.what;
        EXPECT_EQ(presented->depth(), test.depthAfter) << test.what;
        ASSERT_EQ(ended.size(), test.dismissed ? 1 : 0) << test.what;
        if (test.dismissed) {
            EXPECT_EQ(ended.at(0).at(0).value<ZRLiveModel>().scid, test.live.scid);
        }
        // The order is the point here: this signal may come only after the presented stack is
        // destroyed, so it is checked to be absent now and counted again once the stack is gone.
        EXPECT_TRUE(closed.isEmpty()) << test.what << ": told before the presented screens went away";
        presented->popToRoot(false);
        presented.reset();
        drainEvents();
        EXPECT_EQ(closed.size(), test.dismissed ? 1 : 0) << test.what;
    }
}

// Stands in for the camera broadcast so that its failures can be raised by hand. Two failures in a
// row must leave the first alert standing, and its button must lead to the anchor's end screen.
TEST_F(Room, ABroadcastThatCannotGoOnAlertsOnceAndItsButtonEndsTheLive) {
    signInAndStart("13800000001");
    const ZRLiveModel own = ownLive(runningLives(), self->memberId);
    ASSERT_FALSE(own.scid.isEmpty());
    struct StandInBroadcast : RoomMedia {
        void setSink(QVideoSink*) override {}
    };
    auto* room = new LiveRoomScreen(own, false, LiveRoomScreen::Kind::Performer);
    auto broadcast = std::make_unique<StandInBroadcast>();
    // The room takes ownership on the next line, so this plain pointer is for raising signals and
    // must not be used once the answered alert has ended the broadcast.
    RoomMedia* media = broadcast.get();
    // Handed over before the push, so the room already has its media when it is shown.
    room->setBroadcast(std::move(broadcast));
    stack.push(room, false);
    emit media->failed("直播连接错误，再发起一个吧~");
    emit media->failed("网络连接失败，再发起一个吧~");
    EXPECT_EQ(room->alertText(), "直播连接错误，再发起一个吧~") << "one alert at a time";
    room->answerAlert(true);
    auto* end = qobject_cast<LiveEndScreen*>(stack.top());
    ASSERT_TRUE(end) << "the alert's button ends the live";
    EXPECT_EQ(room->media(), nullptr);
    EXPECT_TRUE(end->isSelf());
}

// Takes away the other lives so that the end of this one has nowhere to lead but the end screen.
// The follow state is set to not following beforehand, since that is what makes the follow button
// show.
TEST_F(Room, AViewerWhoseLiveEndsWithNowhereToGoSeesTheEndScreenAndFollowsOnce) {
    signInAndStart();
    ZRLiveModel live = runningLive();
    live.isfocus = ZRLiveUser::NotFollowing;
    auto* room = new LiveRoomScreen(live, false);
    stack.push(room, false);
    // The list must have been loaded before it is emptied; an answer arriving afterwards would
    // fill it again and the room would move on instead.
    ASSERT_TRUE(waitUntil([&] { return !room->navigator()->lives().isEmpty(); }));
    room->navigator()->setLives({});
    ASSERT_TRUE(waitUntil([&] { return room->visit()->audience()->contains(QString::number(self->memberId)); }));
    backend->room().pushLiveInfo(live.scid, RoomLiveInfo::Running, {});
    ASSERT_TRUE(waitUntil([&] { return room->visit()->runningInfo().has_value(); }));
    backend->room().pushLiveInfo(live.scid, RoomLiveInfo::Ended, {});
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<LiveEndScreen*>(stack.top()); }));
    auto* end = qobject_cast<LiveEndScreen*>(stack.top());
    EXPECT_FALSE(end->isSelf());
    ASSERT_EQ(end->figures().size(), 1);
    EXPECT_NE(end->figures().first().toMap().value("value").toString(), "");

    ASSERT_TRUE(end->showsFollow());
    QSignalSpy relations(&centre, &ZRLiveNotificationCenter::userRelationChanged);
    // following() is true straight after the call, before any event is drained. The second tap
    // must add no second relation change, which the spy's count of one confirms.
    end->follow();
    EXPECT_TRUE(end->following());
    end->follow();
    drainEvents();
    EXPECT_TRUE(end->following()) << "a second tap on \"已关注\" does nothing";
    EXPECT_EQ(relations.size(), 1);
}

// Plays the recorded live, whose moments lie at 0, 2 and 3 seconds, and checks each against the
// position of the video. The user is the anchor of this replay, yet he may open it, unlike a
// running live of his own.
TEST_F(Room, AReplayPlaysIsDraggedAndBringsItsCommentsAndHeartsInStep) {
    signInAndStart();
    const ZRLiveModel replay = recordedReplay();
    auto* room = new LiveRoomScreen(replay, false);
    stack.push(room, false);
    ASSERT_EQ(room->kind(), LiveRoomScreen::Kind::Replay);
    EXPECT_FALSE(room->feed().isJoined()) << "a replay has no room";
    auto* playback = qobject_cast<ReplayPlayback*>(room->media());
    ASSERT_TRUE(playback);
    ZRLiveCommentTable& comments = *room->comments()->table();
    QSignalSpy hearts(room->visit(), &LiveVisit::heartArrived);
    // A known duration above 3 s means the video is long enough to reach the last recorded moment.
    ASSERT_TRUE(playUntil([&] { return playback->showingVideo() && playback->duration() > 3; }));
    ASSERT_TRUE(playUntil([&] { return comments.rowCount() > 0; }));
    EXPECT_EQ(comments.row(0).comment, "第一条");
    EXPECT_TRUE(comments.row(0).writer.roomController) << "the recorded sender's own mark";
    EXPECT_TRUE(hearts.isEmpty()) << "the heart at 2 s is not due yet";
    ASSERT_TRUE(playUntil([&] { return !hearts.isEmpty(); }));
    // Slightly less than the recorded 2 s, to allow for the gap between the player's position and
    // the poll that sees the heart.
    EXPECT_GE(playback->position(), 1.9);
    ASSERT_TRUE(playUntil([&] { return comments.rowCount() >= 2; }));
    EXPECT_EQ(comments.row(1).kind, CommentRow::SystemText);

    // Dragged back to the start, the recorded moments come again.
    playback->beginSeek();
    playback->seekTo(0);
    playback->endSeek();
    EXPECT_EQ(playback->position(), 0);
    ASSERT_TRUE(playUntil([&] { return comments.rowCount() >= 3; }));
    EXPECT_EQ(comments.row(2).comment, "第一条");

    // A replay has no gift pushes: its badge counts one's purchase itself.
    ASSERT_TRUE(room->gifts());
    const qint64 income = room->visit()->income();
    emit room->gifts()->bugGiftFeedBackToLive(30);
    EXPECT_EQ(room->visit()->income(), income + 30);
}

// Takes one replay through pause, resume, end and restart with the same button. The view count is
// set by hand to show that the room takes it over from the model it was opened with.
TEST_F(Room, APausedReplayPlaysAgainAndAnEndedOneStartsOverFromItsControls) {
    signInAndStart();
    // As the tile that opened it counted its viewers.
    ZRLiveModel replay = recordedReplay();
    replay.views = 236;
    auto* room = new LiveRoomScreen(replay, false);
    stack.push(room, false);
    auto* playback = qobject_cast<ReplayPlayback*>(room->media());
    ASSERT_TRUE(playback);
    EXPECT_EQ(room->visit()->watchedText(), "236观看") << "the room counts the viewers the tile counted";
    ASSERT_TRUE(playUntil([&] { return playback->playing() && playback->position() > 0.5; }));

    playback->playOrPause();
    ASSERT_TRUE(playUntil([&] { return !playback->playing(); }));
    const double pausedAt = playback->position();
    advance(1s);
    // The clock moved a whole second; a position within 0.2 of the old one means the video did not
    // move with it.
    EXPECT_NEAR(playback->position(), pausedAt, 0.2) << "paused, it stands";
    playback->playOrPause();
    ASSERT_TRUE(playUntil([&] { return playback->playing() && playback->position() > pausedAt + 0.5; }))
        << "a paused replay plays again";

    // Ended while something else is on top, the room stays; its play button starts the replay over.
    stack.push(new CKBaseViewController(QUrl()), false);
    ASSERT_TRUE(playUntil([&] { return playback->hasEnded(); }));
    EXPECT_FALSE(playback->playing());
    stack.pop(false);
    playback->playOrPause();
    ASSERT_TRUE(playUntil([&] { return playback->playing() && !playback->hasEnded(); }));
    // An ended replay stands at its end, so a position in the first half can come only from
    // starting over.
    EXPECT_LT(playback->position(), playback->duration() / 2) << "from the start";
}

// Uses one user card for all of it: blacklist and undo, make a controller and revoke, and a reply
// that arrives late. The viewer is a real second client, so the blacklist is judged by what the
// server refuses.
TEST_F(Room, FromAUserCardTheAnchorBlacklistsAViewerAndMakesAndRevokesARoomController) {
    signInAndStart("13800000001");
    const ZRLiveModel own = ownLive(runningLives(), self->memberId);
    auto* room = new LiveRoomScreen(own, false, LiveRoomScreen::Kind::Performer);
    stack.push(room, false);
    const auto other = login("13800000006");
    const QString viewerId = QString::number(other->memberId);
    OtherMember viewer(other->memberId, other->token, roomHost());
    viewer.join(own.scid);
    ASSERT_TRUE(waitUntil([&] { return room->visit()->audience()->contains(viewerId); }));
    QStringList tips;
    QObject::connect(&centre, &ZRLiveNotificationCenter::tipRequested,
                     [&](const QString& text, std::chrono::milliseconds) { tips << text; });

    UserCard& card = *room->visit()->card();
    card.openMember(viewerId, "小满", {});
    // The room's record of him has come when his signature shows: the tapping place does not know it.
    ASSERT_TRUE(waitUntil([&] { return !card.desc().isEmpty(); }));
    ASSERT_TRUE(card.canBlacklist());
    ASSERT_TRUE(card.canSetController());
    card.toggleBlacklist();
    ASSERT_TRUE(waitUntil([&] { return card.blacklisted(); }));
    EXPECT_TRUE(tips.contains("该用户已被拉黑"));
    // The refusal is awaited first; after it the server has decided, and the absence of the text
    // in the anchor's room means something.
    viewer.manager.sendComment(own.scid, other->memberId, "被拉黑了还能说吗", 0);
    ASSERT_TRUE(waitUntil([&] { return viewer.refusals == 1; })) << "the blacklisted viewer's comment is refused";
    EXPECT_FALSE(hasComment(*room->comments(), "被拉黑了还能说吗"));
    card.toggleBlacklist();
    ASSERT_TRUE(waitUntil([&] { return !card.blacklisted(); }));
    EXPECT_TRUE(tips.contains("该用户拉黑已取消"));

    card.toggleController();
    ASSERT_TRUE(waitUntil([&] { return card.isController(); }));
    EXPECT_TRUE(tips.contains("场控设置成功"));
    // Making a controller goes through at once, but revoking one asks first and waits for
    // answer(true).
    card.toggleController();
    EXPECT_EQ(card.question(), "是否取消他的场控权限");
    card.answer(true);
    ASSERT_TRUE(waitUntil([&] { return !card.isController(); }));
    EXPECT_TRUE(tips.contains("场控权限已取消"));

    // A reply for the member who was on the card changes nothing once another member is shown.
    card.toggleBlacklist();
    card.openMember(QString::number(self->memberId + 1), "别人", {});
    const QString shown = card.memberId();
    // Emptied because the same tip came earlier in this test; the wait must be met by the reply to
    // the request just sent.
    tips.clear();
    ASSERT_TRUE(waitUntil([&] { return tips.contains("该用户已被拉黑"); }));
    EXPECT_EQ(card.memberId(), shown);
    EXPECT_FALSE(card.blacklisted());
}

// The same blacklist from the viewer's side. The anchor is a second login whose requests go out
// through asMember, while the room on screen stays the viewer's own.
TEST_F(Room, TheViewerTheAnchorBlacklistsIsToldAndStillGivesButNeitherCommentsNorSendsBulletsNorShares) {
    PromptCenter prompts;
    signInAndStart();
    const auto anchor = login("13800000001");
    ASSERT_TRUE(anchor);
    const ZRLiveModel live = ownLive(runningLives(), anchor->memberId);
    // ownLive only finds the live. Opening it pre-plays the stream, so it has to be published
    // here.
    publish(live);
    ASSERT_TRUE(fetchCatalogue());
    LiveRoomScreen* room = openAndWait(live);
    ASSERT_TRUE(room && room->gifts());
    LiveVisit* visit = room->visit();
    const QString selfId = QString::number(self->memberId);
    ASSERT_TRUE(waitUntil([&] { return visit->audience()->contains(selfId); }));
    QStringList tips;
    QObject::connect(&centre, &ZRLiveNotificationCenter::tipRequested,
                     [&](const QString& text, std::chrono::milliseconds) { tips << text; });
    RecordingNavigation navigation;
    // The recorder is a local object, so the environment is given a null navigation again at the
    // end of the test, before the recorder goes.
    environment->setNavigation(&navigation);
    room->share();
    EXPECT_EQ(navigation.names, QStringList{"share " + live.scid});

    // Made a room controller first: a blacklisting takes that away.
    asMember(*anchor, [&](const auto& callbacks) { http->addRoomControllers(selfId, live.scid, callbacks); });
    ASSERT_TRUE(waitUntil([&] { return visit->standing()->controller(); }));
    EXPECT_TRUE(tips.contains("你已被主播设为场控"));
    asMember(*anchor, [&](const auto& callbacks) { http->blackListWithListString(selfId, {}, live.scid, callbacks); });
    ASSERT_TRUE(waitUntil([&] { return visit->standing()->blacklisted(); }));
    EXPECT_FALSE(visit->standing()->controller());
    // The message must come as a single prompt. The tip check below it makes sure that the same
    // news is not told twice.
    ASSERT_EQ(prompts.pending(), 1);
    EXPECT_EQ(prompts.current()->message(), "您已经被拉黑了,将不能再进行评论");
    EXPECT_EQ(prompts.current()->buttons(), QStringList{"确定"});
    EXPECT_FALSE(tips.contains("您已经被拉黑了")) << "the alert alone tells it";
    prompts.current()->choose(0);

    tips.clear();
    navigation.names.clear();
    EXPECT_FALSE(room->mayComment());
    EXPECT_FALSE(room->sendComment("还能说话吗"));
    ZRLiveCommentInputView& input = *room->comments()->input();
    input.toggleBullet();
    input.edited("弹幕还能飞吗");
    EXPECT_FALSE(input.sendComment());
    EXPECT_EQ(input.text(), "弹幕还能飞吗") << "a refused text stays in the entry";
    room->share();
    EXPECT_TRUE(navigation.names.isEmpty());
    // Four acts were refused since the tips were cleared: asking to comment, sending a comment,
    // sending a bullet and sharing. Gifts come later and must add nothing to refuse.
    EXPECT_EQ(tips.count("你被主播列入黑名单"), 4);
    EXPECT_FALSE(hasComment(*room->comments(), "还能说话吗"));
    room->gifts()->giftButtonTapped();
    EXPECT_TRUE(room->gifts()->isPanelShown()) << "gifts are still welcome";
    room->gifts()->dismissMenu();

    asMember(*anchor,
             [&](const auto& callbacks) { http->cancelBlackListWithListString(selfId, {}, live.scid, callbacks); });
    ASSERT_TRUE(waitUntil([&] { return !visit->standing()->blacklisted(); }));
    EXPECT_TRUE(tips.contains("你已被主播解除拉黑"));
    EXPECT_TRUE(room->mayComment());
    // Sends the bullet text that the refusal left in the entry, without typing it again.
    EXPECT_TRUE(input.sendComment());
    environment->setNavigation(nullptr);
}

// The signed-in demo viewer serves as an anchor who has received nothing. An empty list must still
// be told from one that is loading, so it shows its own text and no header.
TEST_F(Room, TheGuardListOfAnAnchorWithoutGiversIsEmptyWithItsText) {
    signInAndStart();
    ZRGuardListViewController guards(QString::number(self->memberId));
    ASSERT_TRUE(waitUntil([&] { return guards.list()->isEmpty(); }));
    EXPECT_EQ(guards.list()->emptyText(), "还没有收到礼物啊");
    EXPECT_TRUE(guards.header().isEmpty());
    EXPECT_EQ(guards.title(), "主播守护榜");
}

// Gives the anchor 25 givers with different amounts, so that both the order and the border between
// two pages are known in advance: 20 rows, then 5.
TEST_F(Room, TheGuardListPagesThroughTheAnchorsGiversMostFirst) {
    signInAndStart();
    const std::optional<ZRGiftTypeModel> gift = catalogueGift(ZRGiftTypeModel::Combo);
    ASSERT_TRUE(gift);
    constexpr int kGivers = 25;
    for (int giver = 0; giver < kGivers; ++giver) {
        const qint64 id =
            backend->areas().accounts->create({.mobile = QStringLiteral("1390000%1").arg(giver, 4, 10, QChar('0')),
                                               .password = "123456",
                                               .nickname = QStringLiteral("守护%1").arg(giver)});
        // Credit for 25 gifts covers the largest giver. Giver n gives n + 1, so number 24 gives 25
        // and leads the list, while number 0 gives one and closes it.
        backend->areas().wallet->credit(id, gift->goldcoin * kGivers);
        backend->areas().wallet->give(id, self->memberId, gift->giftid, giver + 1, {});
    }
    ZRGuardListViewController guards(QString::number(self->memberId));
    PagedListModel& list = *guards.list();
    ASSERT_TRUE(waitUntil([&] { return list.rowCount() > 0 && !list.isRefreshing(); }));
    EXPECT_EQ(list.rowCount(), 20) << "a page";
    EXPECT_TRUE(list.canLoadMore());
    EXPECT_THAT(guards.header().toStdString(), testing::HasSubstr("金币"));
    const auto row = [&](int index) { return list.getDataAt(index).toMap(); };
    EXPECT_EQ(row(0).value("nickname").toString(), "守护24") << "the biggest giver first";
    EXPECT_EQ(row(0).value("rank").toInt(), 1);
    EXPECT_EQ(row(0).value("medal").toString(), "ZRRank1");
    EXPECT_EQ(row(2).value("medal").toString(), "ZRRank3");
    EXPECT_EQ(row(3).value("medal").toString(), "") << "medals for the first three only";
    EXPECT_EQ(row(0).value("contribution").toString(),
              QStringLiteral("贡献：%1").arg(row(0).value("goldcoin").toLongLong()));

    list.loadMore();
    ASSERT_TRUE(waitUntil([&] { return list.rowCount() == kGivers; }));
    EXPECT_FALSE(list.canLoadMore());
    // Index 20 is the first row of the second page. A rank counted per page would start at 1 again
    // and bring back a medal.
    EXPECT_EQ(row(20).value("rank").toInt(), 21) << "ranks go on across pages";
    EXPECT_EQ(row(20).value("medal").toString(), "");
    EXPECT_EQ(row(kGivers - 1).value("nickname").toString(), "守护0");
}

// Works on the controllers' screen alone, without a room. One member is made a controller through
// the search, a newer search must displace an older one, and a revoked row may go only after the
// server's answer.
TEST_F(Room, TheAnchorsControllersAreRevokedOnTheServersWordAndOnlyTheNewestSearchCounts) {
    signInAndStart("13800000001");
    RoomControllers screen(*http);
    // Two members become controllers through the search's button.
    screen.search("小满");
    ASSERT_TRUE(waitUntil([&] { return screen.results()->rowCount() > 0; }));
    screen.toggle(0);
    ASSERT_TRUE(waitUntil([&] { return screen.results()->getDataAt(0).toMap().value("iscontrol").toInt() == 1; }));
    // Remembered because this member belongs to the first search; his id among the later results
    // would mean that the older answer was taken.
    const QString made = screen.results()->getDataAt(0).toMap().value("memberid").toString();

    // Typed on at once: each edit searches, and only the newest text's members are shown, "搜索中..." till then.
    ZRBaseSearchView& box = *screen.searchView();
    box.setText("小满");
    // Follows the first text without a turn of the event loop, so both searches are under way
    // together. The spaces check that the key is trimmed.
    box.setText(" 阿紫 ");
    EXPECT_EQ(screen.searchKey(), "阿紫");
    EXPECT_TRUE(box.isSearching());
    ASSERT_TRUE(waitUntil([&] { return screen.results()->rowCount() > 0 && !screen.results()->isRefreshing(); }));
    // Gives a late answer to the older search a chance to arrive before the rows are compared.
    drainEvents();
    EXPECT_FALSE(box.isSearching());
    for (int row = 0; row < screen.results()->rowCount(); ++row)
        EXPECT_NE(screen.results()->getDataAt(row).toMap().value("memberid").toString(), made);

    screen.controllers()->refresh();
    ASSERT_TRUE(waitUntil([&] { return screen.controllers()->rowCount() == 1; }));
    screen.revoke(0);
    EXPECT_EQ(screen.controllers()->rowCount(), 1) << "the row stays until the server confirms";
    ASSERT_TRUE(waitUntil([&] { return screen.controllers()->rowCount() == 0; }));
}

// Raises the visit's gift signal by hand to check the path from visit to gift queue. A gift that
// names another live is dropped, and paging leaves the queue empty.
TEST_F(Room, GiftsOfTheLiveOnShowQueueAndAnswerTheRoomAndGoWithIt) {
    signInAndStart();
    ASSERT_TRUE(fetchCatalogue());
    const QList<ZRGiftTypeModel> types =
        GiftCatalogue::sharedInstance().getGiftTypeFromLocal(GiftCatalogue::Kind::Room);
    ASSERT_FALSE(types.isEmpty());
    const ZRLiveModel live = runningLive();
    auto* room = new LiveRoomScreen(live, false);
    stack.push(room, false);
    ASSERT_TRUE(room->gifts());
    ZRGiftManager& gifts = *room->gifts();

    // The visit hands on what its feed brings.
    RoomGift gift{.scid = live.scid, .memberId = "99", .animationType = 1};
    // The gift id is taken from the fetched catalogue, so that the gift manager has an entry to go
    // with it.
    gift.record =
        QJsonObject{{"giftid", QString::number(types.first().giftid)}, {"memberid", "99"}, {"animationtype", 1}};
    emit room->visit()->giftArrived(gift);
    gift.scid = "another";
    emit room->visit()->giftArrived(gift);
    ASSERT_EQ(gifts.scheduler()->queue().size(), 1) << "the live's gift is queued, another live's is not";

    const qint64 income = room->visit()->income();
    // In a live the income stays as it is here, because the push brings the anchor's total; adding
    // the purchase as well would count it twice. A replay has no pushes and does add it.
    emit gifts.bugGiftFeedBackToLive(30);
    EXPECT_EQ(room->visit()->income(), income) << "a live's income follows its pushes, which may come first";
    emit gifts.headTapped(ZRGiftModel{.nickname = "小满", .memberid = "99"});
    EXPECT_TRUE(room->visit()->card()->isOpen()) << "a sender's head opens the user card";

    ASSERT_TRUE(waitUntil([&] { return room->navigator()->lives().size() >= 2; }));
    room->page(1);
    ASSERT_NE(room->visit()->scid(), live.scid);
    ASSERT_TRUE(room->gifts());
    EXPECT_TRUE(room->gifts()->scheduler()->queue().isEmpty()) << "nothing of the last live's gifts stays";
}

// Gives through the backend's wallet as another member, so the gift reaches the room by the same
// push as in use, down to the banner that shows it.
TEST_F(Room, GiftsOfOtherMembersAndOfDemoViewersReachTheRoomThroughTheBackend) {
    signInAndStart();
    const ZRLiveModel live = runningLive();
    LiveRoomScreen* room = openAndWait(live);
    ASSERT_TRUE(room && room->gifts()) << "the application's catalogue gives every room its gifts";
    const auto other = login("13800000006");
    ASSERT_TRUE(other);
    const std::optional<ZRGiftTypeModel> combo = catalogueGift(ZRGiftTypeModel::Combo);
    ASSERT_TRUE(combo);

    const qint64 income = room->visit()->income();
    QSignalSpy arrived(room->visit(), &LiveVisit::giftArrived);
    backend->areas().wallet->give(other->memberId, live.memberid.toLongLong(), combo->giftid, 1, live.scid);
    ASSERT_TRUE(waitUntil([&] { return !arrived.isEmpty(); }));
    EXPECT_EQ(room->visit()->income(), income + combo->goldcoin) << "the push carries the anchor's income";
    // Banners are served by the room's tick, which runs on the platform clock.
    GiftScheduler& scheduler = *room->gifts()->scheduler();
    advance(GiftScheduler::kTick);
    // Either of two banners may carry the combo, so the one showing is picked; the assertion below
    // fails if neither is.
    ComboBanner* banner = scheduler.giftView3()->isShowing() ? scheduler.giftView3() : scheduler.giftView2();
    ASSERT_TRUE(banner->isShowing());
    EXPECT_EQ(banner->model()->memberid, QString::number(other->memberId));

    // The demo's viewers give now and then.
    arrived.clear();
    // Up to twelve steps of 20 s, four minutes on the clock, with a short wait after each for the
    // push to arrive. A step without a gift is no failure, so its result is dropped.
    for (int turn = 0; turn < 12 && arrived.isEmpty(); ++turn) {
        advance(20s);
        (void)waitUntil([&] { return !arrived.isEmpty(); }, 1s);
    }
    EXPECT_FALSE(arrived.isEmpty()) << "a demo viewer's gift reaches the room";
}

// Both entrants have levels high enough for a rich user's entrance, but the first is a star as
// well, which decides the style. Entrances share the gift queue and are shown one at a time.
TEST_F(Room, AStarAndARichUserGetTheirEntrancesInTurnAndOnceWithinFiveMinutes) {
    signInAndStart();
    const ZRLiveModel live = runningLive();
    LiveRoomScreen* room = openAndWait(live);
    ASSERT_TRUE(room && room->gifts());
    GiftScheduler& scheduler = *room->gifts()->scheduler();
    StarEntrance& entrance = *room->starEntrance();
    // The nickname has eleven characters, one more than is shown: the entrance cuts it to ten and
    // adds three dots.
    const RoomAudienceMember star{
        .memberId = "77", .nickname = "一二三四五六七八九十㐀", .level = 60, .ytypename = "明星", .scid = live.scid};
    const RoomAudienceMember rich{.memberId = "88", .nickname = "阿富", .level = 55, .scid = live.scid};
    emit room->feed().membersEntered({.members = {star, rich}}, false);
    EXPECT_EQ(scheduler.queue().size(), 2);
    EXPECT_EQ(scheduler.waitingCount(), 2);

    advance(GiftScheduler::kTick);
    ASSERT_TRUE(entrance.showing());
    EXPECT_TRUE(entrance.isStar()) << "a star of a rich level gets the star's entrance";
    EXPECT_EQ(entrance.nickname(), "一二三四五六七八九十...");
    EXPECT_TRUE(entrance.levelBadge().isEmpty()) << "a star shows no level badge";
    EXPECT_EQ(scheduler.queue().size(), 1) << "the next entrance waits for this one";

    // The first entrance has to run out before the next tick can bring the second, hence two
    // steps.
    advance(StarEntrance::kLife);
    advance(GiftScheduler::kTick);
    ASSERT_TRUE(entrance.showing());
    EXPECT_FALSE(entrance.isStar());
    EXPECT_EQ(entrance.nickname(), "阿富");
    EXPECT_EQ(entrance.levelBadge(), "v55");
    advance(StarEntrance::kLife);
    EXPECT_FALSE(entrance.showing());

    // Back within five minutes: neither the entrance nor the banner again; after them, both. (The demo's own
    // viewers come and go meanwhile.)
    QSignalSpy queued(room->visit(), &LiveVisit::starEntered);
    // Four minutes after the first entrance the star comes back and is passed over. That entry
    // does not renew the five minutes: 61 seconds later he is announced again.
    advance(4min);
    queued.clear();
    emit room->feed().membersEntered({.members = {star}}, false);
    EXPECT_TRUE(queued.isEmpty());
    EXPECT_THAT(room->visit()->entrances()->text().toStdString(), testing::Not(testing::HasSubstr("明星")));
    advance(1min + 1s);
    queued.clear();
    emit room->feed().membersEntered({.members = {star}}, false);
    EXPECT_EQ(queued.size(), 1);
    EXPECT_THAT(room->visit()->entrances()->text().toStdString(), testing::HasSubstr("明星"));
}

// The user starts below a member with score 900. Purchases add up over the visit: 9999 changes
// nothing, and one coin more makes 10000 and puts him first, where a newcomer with score 5000 does
// not displace him.
TEST_F(Room, TheViewerWhoSpendsTenThousandCoinsHeadsTheAudience) {
    signInAndStart();
    const ZRLiveModel live = runningLive();
    LiveRoomScreen* room = openAndWait(live);
    ASSERT_TRUE(room && room->gifts());
    const QString selfId = QString::number(self->memberId);
    emit room->feed().membersEntered(
        {.members = {{.memberId = "901", .nickname = "甲", .scid = live.scid, .score = 900},
                     {.memberId = selfId, .nickname = "我", .scid = live.scid, .score = 1}}},
        false);
    AudienceModel& audience = *room->visit()->audience();
    ASSERT_TRUE(audience.contains(selfId));
    ASSERT_NE(audience.at(0).memberId, selfId);
    emit room->gifts()->bugGiftFeedBackToLive(9999);
    EXPECT_NE(audience.at(0).memberId, selfId) << "short of ten thousand the order stands";
    emit room->gifts()->bugGiftFeedBackToLive(1);
    EXPECT_EQ(audience.at(0).memberId, selfId);
    emit room->feed().membersEntered(
        {.members = {{.memberId = "902", .nickname = "乙", .scid = live.scid, .score = 5000}}}, false);
    EXPECT_EQ(audience.at(0).memberId, selfId) << "and stays there as others come";
}

// Follows comments and paid bullets in both directions between the room and a second client, and
// checks the price against the backend's wallet rather than the client's own figures.
TEST_F(Room, CommentsAndPaidBulletsGoBothWaysBetweenTwoClientsAtTheCataloguesPrice) {
    signInAndStart();
    // Replaces the record stored at sign-in, which holds just the member id. The nickname and
    // level given here are what the user's own comment row shows below.
    const auto user = ZRLiveLoginUser::fromJson(JsonView(QJsonObject{{"memberid", QString::number(self->memberId)},
                                                                     {"nickname", "橘子汽水"},
                                                                     {"avatar", "http://a/me.png"},
                                                                     {"level", 7}}));
    ASSERT_TRUE(user.archiver());
    ASSERT_TRUE(fetchCatalogue());
    const QList<ZRGiftTypeModel> bulletPrices = GiftCatalogue::sharedInstance().getDanmuTypeFromLocal();
    ASSERT_FALSE(bulletPrices.isEmpty());
    const ZRLiveModel live = runningLive();
    LiveRoomScreen* room = openAndWait(live);
    ASSERT_TRUE(room);
    const auto other = login("13800000006");
    ASSERT_TRUE(other);
    OtherMember window(other->memberId, other->token, roomHost());
    window.join(live.scid);
    ASSERT_TRUE(waitUntil([&] { return room->visit()->audience()->contains(QString::number(other->memberId)); }));

    // The other client writes; the room shows it. The room writes back as the signed-in user.
    window.manager.sendComment(live.scid, other->memberId, "晚上好", 0);
    ASSERT_TRUE(waitUntil([&] { return hasComment(*room->comments(), "晚上好"); }));
    ASSERT_TRUE(room->sendComment("你好呀"));
    ASSERT_TRUE(waitUntil([&] { return std::count(window.comments.begin(), window.comments.end(), "你好呀") == 1; }));
    const ZRLiveCommentTable& table = *room->comments()->table();
    const CommentRow& own = table.row(table.rowCount() - 1);
    EXPECT_EQ(own.writer.nickname, "橘子汽水");
    EXPECT_EQ(own.levelIcon, "v7");

    // A bullet is bought at the catalogue's price and reaches the other client.
    const qint64 spentBefore = backend->areas().wallet->given(self->memberId);
    ZRLiveCommentInputView& input = *room->comments()->input();
    input.toggleBullet();
    EXPECT_EQ(input.edited("弹幕飞起来"), "弹幕飞起来");
    ASSERT_TRUE(input.sendComment());
    ASSERT_TRUE(
        waitUntil([&] { return std::count(window.comments.begin(), window.comments.end(), "弹幕飞起来") == 1; }));
    EXPECT_EQ(backend->areas().wallet->given(self->memberId) - spentBefore, bulletPrices.first().goldcoin);
    EXPECT_TRUE(room->comments()->toast().isEmpty());

    // And the other client's paid bullet flies in the room.
    ZRBulletQueue& bullets = *room->comments()->bullets();
    backend->areas().wallet->give(other->memberId, live.memberid.toLongLong(), bulletPrices.first().giftid, 1,
                                  live.scid, "对面的弹幕");
    const auto flies = [&] {
        for (int row = 0; row < bullets.flying(); ++row)
            if (bullets.flight(row).record.message == "对面的弹幕")
                return true;
        return false;
    };
    // The bullet may still be waiting for a lane or be in the air already, so either counts as
    // arrived.
    ASSERT_TRUE(waitUntil([&] { return bullets.pending() > 0 || flies(); }));
    // It leaves when a lane is free, on the platform clock.
    for (int step = 0; step < 20 && !flies(); ++step)
        advance(500ms);
    EXPECT_TRUE(flies());
}

// A purchase comes back twice, as the shop's answer and as the room's push. Balance, income, the
// gift queue and the other client's list must each count it a single time.
TEST_F(Room, AViewersOwnGiftShowsOnceInEachClientAndCountsForTheAnchor) {
    signInAndStart();
    const std::optional<ZRGiftTypeModel> combo = catalogueGift(ZRGiftTypeModel::Combo);
    ASSERT_TRUE(combo);
    const ZRLiveModel live = runningLive();
    LiveRoomScreen* room = openAndWait(live);
    ASSERT_TRUE(room && room->gifts());
    const auto other = login("13800000006");
    ASSERT_TRUE(other);
    OtherMember window(other->memberId, other->token, roomHost());
    window.join(live.scid);
    ASSERT_TRUE(waitUntil([&] { return room->visit()->audience()->contains(QString::number(other->memberId)); }));

    GiftShop& shop = *room->gifts()->shop();
    // The balance comes from the server after the room opens; a purchase before that would have no
    // starting figure to compare with.
    ASSERT_TRUE(waitUntil([&] { return shop.goldcoin() > 0; }));
    const qint64 balance = shop.goldcoin();
    const qint64 income = room->visit()->income();
    QSignalSpy pushed(room->visit(), &LiveVisit::giftArrived);
    QSignalSpy bought(&shop, &GiftShop::spent);
    shop.buyGift(*combo, 1);
    const QString selfId = QString::number(self->memberId);
    const auto ownPushes = [&] {
        return std::count_if(window.gifts.begin(), window.gifts.end(),
                             [&](const RoomGift& gift) { return gift.memberId == selfId; });
    };
    // The purchase's answer and the room's push come in either order.
    ASSERT_TRUE(waitUntil([&] { return ownPushes() == 1 && !pushed.isEmpty() && !bought.isEmpty(); }));
    EXPECT_EQ(shop.goldcoin(), balance - combo->goldcoin);
    const auto ownPush = pushed.last().first().value<RoomGift>();
    ASSERT_TRUE(ownPush.goldcoins);
    // At least, not exactly, since other viewers may give to the same anchor meanwhile. The room's
    // income must then equal the total in the push and not that total plus the price.
    EXPECT_GE(*ownPush.goldcoins, income + combo->goldcoin);
    EXPECT_EQ(room->visit()->income(), *ownPush.goldcoins) << "the purchase and its push count once";
    ASSERT_GT(ownPush.level, 0);
    EXPECT_EQ(ZRLiveLoginUser::loginUser()->level, ownPush.level) << "the push tells one's level";

    // The buyer's window shows its own echo and not the push as well.
    GiftScheduler& scheduler = *room->gifts()->scheduler();
    int shown = 0;
    for (const ZRGiftModel& queued : scheduler.queue())
        shown += queued.memberid == selfId;
    EXPECT_EQ(shown, 1);
    // The one entry that stays is the local echo made at the purchase; the push for the same gift
    // was recognised and not queued again.
    EXPECT_TRUE(scheduler.queue().first().isLocal);
}

// A covered room keeps its gifts in the queue. Three ticks pass without a banner; after the cover
// is popped, a single tick shows it.
TEST_F(Room, GiftsWaitWhileAnotherScreenCoversTheRoom) {
    signInAndStart();
    const ZRLiveModel live = runningLive();
    LiveRoomScreen* room = openAndWait(live);
    ASSERT_TRUE(room && room->gifts());
    stack.push(new CKBaseViewController(QUrl()), false);
    RoomGift gift{.scid = live.scid, .memberId = "99", .animationType = 7};
    gift.record = QJsonObject{{"giftid", "3"}, {"memberid", "99"}, {"animationtype", 7}};
    emit room->visit()->giftArrived(gift);
    // Several ticks, so that a banner delayed by one or two would still be caught.
    advance(GiftScheduler::kTick * 3);
    GiftScheduler& scheduler = *room->gifts()->scheduler();
    EXPECT_FALSE(scheduler.giftView3()->isShowing()) << "nothing is served unseen";
    stack.pop(false);
    advance(GiftScheduler::kTick);
    EXPECT_TRUE(scheduler.giftView3()->isShowing());
}

// Follows a large gift that plays as a series of frames, from the catalogue through its downloaded
// pack to the scheduler.
TEST_F(Room, AFrameGiftsPackIsFetchedWithTheCatalogueAndPlaysInTheRoom) {
    signInAndStart();
    // Looks up the gift in place, because catalogueGift matches the animation type alone and this
    // test also needs one that plays a pack.
    const std::optional<ZRGiftTypeModel> frames = [&]() -> std::optional<ZRGiftTypeModel> {
        if (!fetchCatalogue())
            return std::nullopt;
        for (const ZRGiftTypeModel& gift :
             GiftCatalogue::sharedInstance().getGiftTypeFromLocal(GiftCatalogue::Kind::Room))
            if (gift.animationtype == ZRGiftTypeModel::Large && gift.playsPack())
                return gift;
        return std::nullopt;
    }();
    ASSERT_TRUE(frames);
    const QString giftId = QString::number(frames->giftid);
    // The pack must be on disk before the gift arrives, so the download is awaited before the room
    // opens.
    ASSERT_TRUE(waitUntil([&] { return rooms->packs()->haveLocalImagesWithGiftID(giftId); }, 30s))
        << "the catalogue fetches the packs it names";

    const ZRLiveModel live = runningLive();
    LiveRoomScreen* room = openAndWait(live);
    ASSERT_TRUE(room && room->gifts());
    const auto other = login("13800000006");
    ASSERT_TRUE(other);
    QSignalSpy arrived(room->visit(), &LiveVisit::giftArrived);
    backend->areas().wallet->give(other->memberId, live.memberid.toLongLong(), frames->giftid, 1, live.scid);
    ASSERT_TRUE(waitUntil([&] { return !arrived.isEmpty(); }));
    advance(GiftScheduler::kTick);
    GiftScheduler& scheduler = *room->gifts()->scheduler();
    EXPECT_TRUE(scheduler.isShowingFrameAnimation());
    EXPECT_GT(scheduler.frameCount(), 1);
}

// Closing a room writes a risen level into the stored user record. Two traps are checked:
// overwriting a change made in the meantime, and bringing back a user who has signed out.
TEST_F(Room, ALevelThatRoseWhileWatchingIsStoredOnClosingWithoutUndoingLaterChanges) {
    signInAndStart();
    auto* room = new LiveRoomScreen(runningLive(), false);
    stack.push(room, false);
    const QString selfId = QString::number(self->memberId);
    const qint64 before = ZRLiveLoginUser::loginUser()->level;
    // Own level + 3 and a stranger's + 9: if the writer were not looked at, the higher number
    // would be stored.
    emit room->feed().commentArrived({.memberId = selfId, .content = "升级了", .level = int(before) + 3});
    emit room->feed().commentArrived({.memberId = "1", .content = "别人的等级", .level = int(before) + 9});
    // Something else changes the stored record while the room is open.
    auto changed = *ZRLiveLoginUser::loginUser();
    changed.nickname = "改过的名字";
    ASSERT_TRUE(changed.archiver());

    room->close();
    const auto stored = ZRLiveLoginUser::loginUser();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->level, before + 3) << "only one's own level counts";
    EXPECT_EQ(stored->nickname, "改过的名字") << "the record is read afresh, not the copy of the start";

    auto* again = new LiveRoomScreen(runningLive(), false);
    stack.push(again, false);
    // Gives the second room a risen level to store; without it, closing after the sign-out would
    // have nothing to write and the check would prove nothing.
    emit again->feed().commentArrived({.memberId = selfId, .content = "再升级", .level = int(before) + 5});
    ZRLiveLoginUser::signOut();
    again->close();
    EXPECT_FALSE(ZRLiveLoginUser::loginUser()) << "a viewer who signed out is not stored again";
}

// Checks how large a burst is drawn from the likes and the length of the replay, and when none
// flies. The random source is passed in, so the range it was asked for can be compared as well as
// the result.
TEST(ReplayHearts, BurstsFollowTheLikesPerSecondAndNeverPassTheirCount) {
    // The random draw answers the low end of its range, so the bursts are known.
    std::vector<std::pair<int, int>> asked;
    const auto low = [&](int from, int to) {
        asked.emplace_back(from, to);
        return from;
    };
    const struct {
        qint64 praises;
        double duration;
        std::pair<int, int> range;
    } cases[] = {
        {100, 3, {1, 3}},       // a short replay
        {1000, 100, {10, 20}},  // ten a second
        {100000, 1000, {1, 3}}, // a hundred a second is too many
        {10, 100, {1, 3}},      // fewer than one a second
    };
    for (const auto& c : cases) {
        asked.clear();
        ReplayHearts hearts(c.praises, low);
        EXPECT_GT(hearts.flyAt(0, c.duration), 0);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], c.range) << c.praises << " over " << c.duration;
    }

    ReplayHearts hearts(1000, low);
    EXPECT_EQ(hearts.flyAt(10, 100), 10);
    EXPECT_EQ(hearts.flyAt(10.5, 100), 0) << "one burst a second of replay time";
    EXPECT_EQ(hearts.flyAt(5, 100), 0) << "a seek backwards flies nothing again";
    EXPECT_EQ(hearts.flyAt(11, 100), 10);

    // Ten likes in bursts of three: 3, 6 and 9 have flown, and a fourth burst would make 12. It is
    // dropped whole rather than cut to the one heart left.
    ReplayHearts few(10, [](int, int) { return 3; });
    EXPECT_EQ(few.flyAt(0, 100), 3);
    EXPECT_EQ(few.flyAt(1, 100), 3);
    EXPECT_EQ(few.flyAt(2, 100), 3);
    EXPECT_EQ(few.flyAt(3, 100), 0) << "a burst that passes the count flies nothing";
    EXPECT_EQ(few.flyAt(4, 100), 0);
}

// Reading the banner gives the newest entrant at once, while the change signal is held back and
// sent once for the whole burst. The hiding time runs anew from the last entrant.
TEST(Entrances, ABurstOfEntrantsIsToldOnceAFrameWithTheNewestAndTheBannerStillHides) {
    // A clock moved by hand, declared before the banner so that it is there when the banner starts
    // its timers and is destroyed after it.
    Clock clock(Clock::Mode::Manual);
    Entrances banner;
    std::vector<QString> told;
    QObject::connect(&banner, &Entrances::changed, [&] { told.push_back(banner.showing() ? banner.text() : "-"); });
    for (const char* name : {"阿一", "阿二", "阿三"})
        banner.show({.memberId = "1", .nickname = QString::fromUtf8(name), .level = 3});
    EXPECT_TRUE(banner.showing());
    EXPECT_EQ(banner.text(), "阿三进入直播间") << "what is read is current at once";
    EXPECT_THAT(told, testing::IsEmpty());
    clock.advance(Entrances::kTellAfter);
    EXPECT_THAT(told, testing::ElementsAre("阿三进入直播间")) << "a frame's entrants change the banner once";
    banner.show({.memberId = "2", .nickname = "阿四", .level = 3});
    clock.advance(Entrances::kTellAfter);
    clock.advance(Entrances::kShowTime);
    EXPECT_THAT(told, testing::ElementsAre("阿三进入直播间", "阿四进入直播间", "-"));
    banner.show({.memberId = "3", .nickname = "阿五", .level = 3});
    // The fifth name is up for one millisecond less than its time when the sixth arrives and
    // restarts it. After another full time less 1 ms the banner still shows, and the last
    // millisecond hides it.
    clock.advance(Entrances::kShowTime - 1ms);
    banner.show({.memberId = "4", .nickname = "阿六", .level = 3});
    clock.advance(Entrances::kShowTime - 1ms);
    EXPECT_TRUE(banner.showing()) << "the banner stays up after the last entrant";
    clock.advance(1ms);
    EXPECT_FALSE(banner.showing());
    EXPECT_EQ(told.back(), "-");
}

// The step depends on what is still waiting: up to 10 hearts go one by one, 11 to 20 take off 10,
// and more than 20 take off 20. A step counts many praises but shows one heart.
TEST(HeartBacklog, OneHeartATickCompressingALargeBacklog) {
    const struct {
        qint64 backlog;
        qint64 step;
    } cases[] = {{1, 1}, {10, 1}, {11, 10}, {20, 10}, {21, 20}, {500, 20}};
    for (const auto& c : cases) {
        HeartBacklog backlog(100);
        backlog.setTotal(100 + c.backlog);
        EXPECT_TRUE(backlog.tick());
        EXPECT_EQ(backlog.shown(), 100 + c.step) << "a backlog of " << c.backlog;
    }

    // A burst of 35 flies as 20, 10 and then one by one: seven hearts in all.
    HeartBacklog burst(0);
    // 35 - 20 leaves 15, 15 - 10 leaves 5, and those fly singly: 1 + 1 + 5 = 7 ticks.
    burst.setTotal(35);
    int flown = 0;
    while (burst.tick())
        ++flown;
    EXPECT_EQ(flown, 7);

    // Praise counted before the viewer came, and his own hearts, which flew at his taps, do not fly again.
    HeartBacklog own(200);
    own.ownHeart();
    own.ownHeart();
    // Of the 3 praises above 200, two are the user's own hearts, so one is left to fly and the
    // second tick finds nothing.
    own.setTotal(203);
    EXPECT_TRUE(own.tick());
    EXPECT_FALSE(own.tick());
    own.setShown(250);
    own.setTotal(240);
    EXPECT_FALSE(own.tick()) << "a total below the live's own count flies nothing";
}

class Taps : public PlatformTest {};

// A tap counts when more than 100 ms have passed since the last touch, counted or not. The fourth
// touch shows the difference: it is 200 ms after the counted first one but only 100 ms after the
// third, so it is ignored.
TEST_F(Taps, EveryTouchDownRestartsTheIntervalSoAQuickBurstIsOneLike) {
    std::vector<qint64> reports;
    Likes likes([&](qint64 count) {
        reports.push_back(count);
        return true;
    });
    const struct {
        std::chrono::milliseconds after;
        bool counts;
    } taps[] = {{0ms, true}, {50ms, false}, {50ms, false}, {100ms, false}, {101ms, true}, {200ms, true}};
    for (const auto& t : taps) {
        advance(t.after);
        EXPECT_EQ(likes.tap(), t.counts) << t.after.count() << " ms after the last";
    }
    EXPECT_EQ(likes.pending(), 3);
    // The three counted taps, the first and the last two, go out as one report and not as three.
    advance(Likes::kFlushInterval);
    EXPECT_EQ(reports, std::vector<qint64>{3});
}

class AnchorClock : public PlatformTest {};

TEST_F(AnchorClock, WaitsForHisPictureTicksAndStandsStillWhileTheNetworkIsPoor) {
    LiveClock clock;
    EXPECT_EQ(clock.text(), "准备中...");
    clock.setMode(LiveClock::Mode::Running);
    EXPECT_EQ(clock.text(), "00:00:00");
    advance(61s);
    EXPECT_EQ(clock.text(), "00:01:01");
    clock.setMode(LiveClock::Mode::PoorNetwork);
    advance(10s);
    EXPECT_EQ(clock.text(), "网络不佳");
    clock.setMode(LiveClock::Mode::Running);
    EXPECT_EQ(clock.text(), "00:01:11") << "the time since the start, not since the pause";
    EXPECT_EQ(LiveClock::timeText(3725s), "01:02:05");
}

// Both visits are entered in the backend before the room opens, and one is the anchor's own. He
// counts towards the total of 2 but is left out of the audience, so the count and the list differ
// by design.
TEST_F(Room, AReplayListsWhoWasThereAndCountsThem) {
    signInAndStart();
    const ZRLiveModel replay = recordedReplay();
    const auto other = login("13800000006");
    backend->areas().lives->addVisit(replay.scid, other->memberId);
    backend->areas().lives->addVisit(replay.scid, self->memberId);
    auto* room = new LiveRoomScreen(replay, false);
    stack.push(room, false);
    ASSERT_TRUE(waitUntil([&] { return room->visit()->totalViewers() == 2; }));
    EXPECT_TRUE(room->visit()->audience()->contains(QString::number(other->memberId)));
    EXPECT_FALSE(room->visit()->audience()->contains(QString::number(self->memberId))) << "the anchor is not listed";
    EXPECT_EQ(room->visit()->watchedText(), "2观看");
}
