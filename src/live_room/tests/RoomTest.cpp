#include "gifts/catalogue/GiftCatalogue.h"
#include "live_room/GuardListScreen.h"
#include "live_room/LiveEndScreen.h"
#include "live_room/LiveRoomScreen.h"
#include "live_room/ReplayPlayback.h"
#include "live_room/RoomControllers.h"
#include "live_room/tests/RoomFixture.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QSignalSpy>

using namespace std::chrono_literals;
using testing::Contains;

namespace {

ZRLiveModel ownLive(const QList<ZRLiveModel>& lives, qint64 member) {
    for (const ZRLiveModel& live : lives)
        if (live.memberid.toLongLong() == member)
            return live;
    return {};
}

bool hasComment(RoomComments& comments, const QString& content) {
    const ZRLiveCommentTable& table = *comments.table();
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.row(row).comment == content)
            return true;
    return false;
}

class Room : public RoomFixture {
protected:
    Room() : stack(new CKBaseViewController(QUrl())) { stack.setShown(true); }
    ~Room() override { stack.popToRoot(false); }

    LiveRoomScreen* openAndWait(const ZRLiveModel& live) {
        RoomNavigator::open(stack, live);
        EXPECT_TRUE(waitUntil([&] { return stack.depth() == 2; }, 30s));
        return qobject_cast<LiveRoomScreen*>(stack.top());
    }

    NavigationStack stack;
};

} // namespace

TEST_F(Room, ATappedLiveOpensPlayingAndBothSidesSeeEntriesCommentsAndHearts) {
    signInAndStart();
    const ZRLiveModel live = runningLive();
    LiveRoomScreen* room = openAndWait(live);
    ASSERT_TRUE(room);
    ASSERT_TRUE(room->media());
    EXPECT_TRUE(room->media()->showingVideo()) << "the pre-played stream shows at once";
    LiveVisit* visit = room->visit();
    ASSERT_TRUE(waitUntil([&] { return visit->entrances()->showing(); }));
    EXPECT_THAT(visit->entrances()->text().toStdString(), testing::HasSubstr("橘子汽水")) << "one's own entry";

    const auto other = login("13800000006");
    ASSERT_TRUE(other);
    OtherMember window(other->memberId, other->token, roomHost());
    window.join(live.scid);
    ASSERT_TRUE(waitUntil([&] { return visit->audience()->contains(QString::number(other->memberId)); }));
    EXPECT_THAT(visit->entrances()->text().toStdString(), testing::HasSubstr("小满"));
    EXPECT_THAT(window.entered, Contains(QString::number(self->memberId)));
    const qint64 onlineWithBoth = visit->online();
    EXPECT_GE(onlineWithBoth, 2);

    EXPECT_TRUE(room->sendComment("大家好"));
    ASSERT_TRUE(waitUntil([&] { return std::count(window.comments.begin(), window.comments.end(), "大家好") == 1; }));
    window.manager.sendComment(live.scid, other->memberId, "欢迎欢迎", 0);
    ASSERT_TRUE(waitUntil([&] { return hasComment(*room->comments(), "欢迎欢迎"); }));
    const ZRLiveCommentTable& table = *room->comments()->table();
    int own = 0;
    for (int row = 0; row < table.rowCount(); ++row)
        own += table.row(row).comment == "大家好";
    EXPECT_EQ(own, 1) << "one's own comment shows once, its echo not again";

    QSignalSpy hearts(visit, &LiveVisit::heartArrived);
    window.manager.sendPraise(live.scid, other->memberId, 2);
    ASSERT_TRUE(waitUntil([&] { return !hearts.isEmpty(); }));
    for (int tap = 0; tap < 3; ++tap)
        room->like();
    window.praises.clear();
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return !window.praises.empty(); })) << "the taps are reported within a second";

    window.manager.logoutLiveRoom();
    ASSERT_TRUE(waitUntil([&] { return !visit->audience()->contains(QString::number(other->memberId)); }))
        << "a leaver is erased from the strip";
    EXPECT_LT(visit->online(), onlineWithBoth);
}

TEST_F(Room, PagingWrapsRoundAndLeavesNothingOfTheLastLive) {
    signInAndStart();
    const ZRLiveModel first = runningLive();
    auto* room = new LiveRoomScreen(first, false);
    stack.push(room, false);
    ASSERT_TRUE(waitUntil([&] { return room->navigator()->lives().size() >= 3; }));
    const QList<ZRLiveModel> lives = room->navigator()->lives();
    const auto other = login("13800000006");
    OtherMember window(other->memberId, other->token, roomHost());
    window.join(first.scid);
    ASSERT_TRUE(waitUntil([&] { return room->visit()->audience()->contains(QString::number(other->memberId)); }));
    ASSERT_TRUE(room->sendComment("上一个直播间"));
    ASSERT_TRUE(waitUntil([&] { return hasComment(*room->comments(), "上一个直播间"); }));

    room->like();
    room->like();
    window.praises.clear();
    room->page(-1);
    EXPECT_EQ(room->visit()->scid(), lives.last().scid) << "up from the first wraps to the last";
    EXPECT_EQ(room->feed().scid(), lives.last().scid);
    EXPECT_EQ(room->comments()->table()->rowCount(), 0);
    EXPECT_EQ(room->visit()->likes()->pending(), 0);
    ASSERT_TRUE(waitUntil([&] { return !window.praises.empty(); })) << "hearts tapped just before are not lost";

    backend->room().pushLiveInfo(first.scid, 1, {});
    advance(1s);
    drainEvents();
    EXPECT_FALSE(room->visit()->ended()) << "the last live's end does not end this one";
    room->page(1);
    EXPECT_EQ(room->visit()->scid(), lives.first().scid) << "down from the last wraps to the first";
}

TEST_F(Room, TheAnchorGoesAwayComesBackAndEnds) {
    signInAndStart();
    const ZRLiveModel first = runningLive();
    auto* room = new LiveRoomScreen(first, false);
    stack.push(room, false);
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
    backend->room().pushLiveInfo(second, RoomLiveInfo::Ended, {});
    ASSERT_TRUE(waitUntil([&] { return room->visit()->scid() != second; }));
    EXPECT_TRUE(room->alertText().isEmpty());
}

TEST_F(Room, ARoomAboveStepsTheOneBelowAsideUntilItReturns) {
    signInAndStart();
    const ZRLiveModel below = runningLive(0);
    const ZRLiveModel above = runningLive(1, false);
    auto* first = new LiveRoomScreen(below, false);
    stack.push(first, false);
    ASSERT_TRUE(first->media());
    auto* second = new LiveRoomScreen(above, false);
    stack.push(second, false);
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
    for (int beat = 0; beat < 2; ++beat) {
        advance(10s);
        advance(10s);
        ASSERT_TRUE(waitUntil([&] { return statuses.size() > beat; })) << "keep-alive " << beat;
        EXPECT_EQ(statuses.last().at(1).toInt(), RoomLiveInfo::Running);
    }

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
    EXPECT_EQ(end->figures().size(), 5);
    EXPECT_TRUE(end->statistics().hits.has_value());
    EXPECT_GE(*end->statistics().hits, 1);
    EXPECT_TRUE(end->duration().startsWith("直播时长"));
    end->close();
    EXPECT_EQ(stack.depth(), 1);
}

TEST_F(Room, ABroadcastThatCannotGoOnAlertsOnceAndItsButtonEndsTheLive) {
    signInAndStart("13800000001");
    const ZRLiveModel own = ownLive(runningLives(), self->memberId);
    ASSERT_FALSE(own.scid.isEmpty());
    struct StandInBroadcast : RoomMedia {
        void setSink(QVideoSink*) override {}
    };
    auto* room = new LiveRoomScreen(own, false, LiveRoomScreen::Kind::Performer);
    auto broadcast = std::make_unique<StandInBroadcast>();
    RoomMedia* media = broadcast.get();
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

TEST_F(Room, AViewerWhoseLiveEndsWithNowhereToGoSeesTheEndScreenAndFollowsOnce) {
    signInAndStart();
    ZRLiveModel live = runningLive();
    live.isfocus = ZRLiveUser::NotFollowing;
    auto* room = new LiveRoomScreen(live, false);
    stack.push(room, false);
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
    end->follow();
    EXPECT_TRUE(end->following());
    end->follow();
    drainEvents();
    EXPECT_TRUE(end->following()) << "a second tap on \"已关注\" does nothing";
    EXPECT_EQ(relations.size(), 1);
}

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
    const auto playUntil = [&](const std::function<bool()>& done) {
        return waitUntil(
            [&] {
                advance(100ms);
                return done();
            },
            30s);
    };
    ASSERT_TRUE(playUntil([&] { return playback->showingVideo() && playback->duration() > 3; }));
    ASSERT_TRUE(playUntil([&] { return comments.rowCount() > 0; }));
    EXPECT_EQ(comments.row(0).comment, "第一条");
    EXPECT_TRUE(comments.row(0).writer.roomController) << "the recorded sender's own mark";
    EXPECT_TRUE(hearts.isEmpty()) << "the heart at 2 s is not due yet";
    ASSERT_TRUE(playUntil([&] { return !hearts.isEmpty(); }));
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
}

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
    ASSERT_TRUE(waitUntil([&] { return card.level() > 1 || !card.fans().isEmpty(); }));
    ASSERT_TRUE(card.canBlacklist());
    ASSERT_TRUE(card.canSetController());
    card.toggleBlacklist();
    ASSERT_TRUE(waitUntil([&] { return card.blacklisted(); }));
    EXPECT_TRUE(tips.contains("该用户已被拉黑"));
    viewer.manager.sendComment(own.scid, other->memberId, "被拉黑了还能说吗", 0);
    ASSERT_TRUE(waitUntil([&] { return viewer.refusals == 1; })) << "the blacklisted viewer's comment is refused";
    EXPECT_FALSE(hasComment(*room->comments(), "被拉黑了还能说吗"));
    card.toggleBlacklist();
    ASSERT_TRUE(waitUntil([&] { return !card.blacklisted(); }));
    EXPECT_TRUE(tips.contains("该用户拉黑已取消"));

    card.toggleController();
    ASSERT_TRUE(waitUntil([&] { return card.isController(); }));
    EXPECT_TRUE(tips.contains("场控设置成功"));
    card.toggleController();
    EXPECT_EQ(card.question(), "是否取消他的场控权限");
    card.answer(true);
    ASSERT_TRUE(waitUntil([&] { return !card.isController(); }));
    EXPECT_TRUE(tips.contains("场控权限已取消"));

    // A reply for the member who was on the card changes nothing once another member is shown.
    card.toggleBlacklist();
    card.openMember(QString::number(self->memberId + 1), "别人", {});
    const QString shown = card.memberId();
    tips.clear();
    ASSERT_TRUE(waitUntil([&] { return tips.contains("该用户已被拉黑"); }));
    EXPECT_EQ(card.memberId(), shown);
    EXPECT_FALSE(card.blacklisted());
}

TEST_F(Room, TheGuardListOfAnAnchorWithoutGiversIsEmptyWithItsText) {
    signInAndStart();
    GuardListScreen guards(QString::number(self->memberId));
    ASSERT_TRUE(waitUntil([&] { return guards.list()->isEmpty(); }));
    EXPECT_EQ(guards.list()->emptyText(), "还没有收到礼物啊");
    EXPECT_TRUE(guards.header().isEmpty());
    EXPECT_EQ(guards.title(), "主播守护榜");
}

TEST_F(Room, TheAnchorsControllersAreRevokedOnTheServersWordAndOnlyTheNewestSearchCounts) {
    signInAndStart("13800000001");
    RoomControllers screen(*http);
    // Two members become controllers through the search's button.
    screen.search("小满");
    ASSERT_TRUE(waitUntil([&] { return screen.results()->rowCount() > 0; }));
    screen.toggle(0);
    ASSERT_TRUE(waitUntil([&] { return screen.results()->getDataAt(0).toMap().value("iscontrol").toInt() == 1; }));
    const QString made = screen.results()->getDataAt(0).toMap().value("memberid").toString();

    // A search replaced at once by another: only the newer one's members are shown.
    screen.search("小满");
    screen.search("阿紫");
    ASSERT_TRUE(waitUntil([&] { return screen.results()->rowCount() > 0 && !screen.results()->isRefreshing(); }));
    drainEvents();
    for (int row = 0; row < screen.results()->rowCount(); ++row)
        EXPECT_NE(screen.results()->getDataAt(row).toMap().value("memberid").toString(), made);

    screen.controllers()->refresh();
    ASSERT_TRUE(waitUntil([&] { return screen.controllers()->rowCount() == 1; }));
    screen.revoke(0);
    EXPECT_EQ(screen.controllers()->rowCount(), 1) << "the row stays until the server confirms";
    ASSERT_TRUE(waitUntil([&] { return screen.controllers()->rowCount() == 0; }));
}

TEST_F(Room, GiftsOfTheLiveOnShowQueueAndAnswerTheRoomAndGoWithIt) {
    signInAndStart();
    GiftCatalogue catalogue(ZRLiveHttpClient::sharedInstance(), nullptr);
    bool fetched = false;
    catalogue.forceGetGiftTypeFromNet(GiftCatalogue::Kind::Room, [&](bool ok) { fetched = ok; });
    ASSERT_TRUE(waitUntil([&] { return fetched; }));
    const QList<ZRGiftTypeModel> types = catalogue.getGiftTypeFromLocal(GiftCatalogue::Kind::Room);
    ASSERT_FALSE(types.isEmpty());
    const ZRLiveModel live = runningLive();
    auto* room = new LiveRoomScreen(live, false);
    stack.push(room, false);
    ASSERT_TRUE(room->gifts());
    ZRGiftManager& gifts = *room->gifts();

    // The visit hands on what its feed brings.
    RoomGift gift{.scid = live.scid, .memberId = "99", .animationType = 1};
    gift.record =
        QJsonObject{{"giftid", QString::number(types.first().giftid)}, {"memberid", "99"}, {"animationtype", 1}};
    emit room->visit()->giftArrived(gift);
    gift.scid = "another";
    emit room->visit()->giftArrived(gift);
    ASSERT_EQ(gifts.scheduler()->queue().size(), 1) << "the live's gift is queued, another live's is not";

    const qint64 income = room->visit()->income();
    emit gifts.bugGiftFeedBackToLive(30);
    EXPECT_EQ(room->visit()->income(), income + 30) << "one's own purchase counts at once";
    emit gifts.headTapped(ZRGiftModel{.nickname = "小满", .memberid = "99"});
    EXPECT_TRUE(room->visit()->card()->isOpen()) << "a sender's head opens the user card";

    ASSERT_TRUE(waitUntil([&] { return room->navigator()->lives().size() >= 2; }));
    room->page(1);
    ASSERT_NE(room->visit()->scid(), live.scid);
    ASSERT_TRUE(room->gifts());
    EXPECT_TRUE(room->gifts()->scheduler()->queue().isEmpty()) << "nothing of the last live's gifts stays";
}
