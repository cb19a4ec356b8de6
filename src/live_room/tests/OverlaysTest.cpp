/*
 * Runs the room's overlays against the test backend, with a clock the tests move by hand. The
 * fixture tests sign in first, since picking a live needs the signed-in member, then push a room
 * on the stack and call what its view would call. What comes back is read from the visit, the
 * collected tips, the pending prompts and the requests the server received. Paging replaces the
 * visit, so it is asked for again after each page.
 */
#include "backend/http/Envelope.h"
#include "live_room/LiveRoomScreen.h"
#include "live_room/tests/RoomFixture.h"
#include "shell/ZRLiveTool.h"
#include "tests/support/RecordingNavigation.h"
#include "tests/support/TinyServer.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QJsonObject>

using namespace std::chrono_literals;

namespace {

// Rooms live on `stack`, above an empty root page that stays when they are popped. `prompts` gives
// the tests the sheets to answer and `tips` gathers the text of each tip.
class Overlays : public RoomFixture {
protected:
    Overlays() : stack(new CKBaseViewController(QUrl())) {
        stack.setShown(true);
        QObject::connect(&centre, &ZRLiveNotificationCenter::tipRequested,
                         [this](const QString& text, std::chrono::milliseconds) { tips << text; });
    }

public:
    ~Overlays() override {
        // The rooms go while the services they use are still there.
        stack.popToRoot(false);
        // This runs before the members and the base fixture are destroyed, so work the popped
        // rooms left in the event loop still finds what it needs.
        drainEvents();
    }

protected:
    /// A room on a live whose anchor the viewer does not follow.
    LiveRoomScreen* openUnfollowedLive() {
        for (const ZRLiveModel& live : runningLives()) {
            // A followed anchor, marked 1 or 2, or the viewer's own live would never start the
            // prompt's wait.
            if (live.isfocus == 1 || live.isfocus == 2 || live.memberid.toLongLong() == self->memberId)
                continue;
            auto* room = new LiveRoomScreen(live, false);
            stack.push(room, false);
            // The clock moves on in big steps: the replies the room asks for first are in by then.
            EXPECT_TRUE(waitUntil([&] { return room->navigator()->canPage(); }));
            return room;
        }
        // This marks the test as failed but does not stop it, so callers assert the returned
        // pointer before they use it.
        ADD_FAILURE() << "every demo anchor is followed";
        return nullptr;
    }

    NavigationStack stack;
    PromptCenter prompts;
    QStringList tips;
};

// A system message as the room would get it. The panel reads its texts from `record`, not from
// `message`, so a field left out here is one the server did not send.
RoomSystemMessage infoMessage(const QJsonObject& fields) {
    QJsonObject record = fields;
    record.insert("type", RoomSystemMessage::Info);
    return {.type = RoomSystemMessage::Info, .message = fields["message"].toString(), .record = record};
}

} // namespace

TEST_F(Overlays, TheFollowPromptComesOnceThirtySecondsInAndHoldsTheButtonsOnlyForItsOwnLive) {
    signInAndStart();
    LiveRoomScreen* room = openUnfollowedLive();
    ASSERT_TRUE(room);
    FollowPrompt* prompt = room->visit()->followPrompt();
    ASSERT_TRUE(prompt->isWaiting());
    // 29 seconds and then one more: the prompt has to stay away just short of its 30 seconds and
    // come exactly on them.
    advance(29s);
    EXPECT_FALSE(prompt->shown());
    advance(1s);
    ASSERT_TRUE(prompt->shown());
    EXPECT_TRUE(room->visit()->overlays()->held()) << "the lock and close buttons wait for the sheet";
    prompt->dismiss();
    EXPECT_FALSE(room->visit()->overlays()->held());
    EXPECT_FALSE(prompt->shown());
    advance(60s);
    EXPECT_FALSE(prompt->shown()) << "once per visit";

    // A card open at the time keeps the prompt away, and what holds the buttons goes with its live.
    room->page(1);
    LiveVisit* next = room->visit();
    next->card()->openMember(next->anchorId(), next->anchorName(), {});
    EXPECT_TRUE(next->overlays()->held());
    // The card is still open when the wait ends, and that is what counts: the prompt asks its
    // blockers at that moment only. A card closed earlier would not stop it.
    advance(30s);
    EXPECT_FALSE(next->followPrompt()->shown());
    room->page(1);
    EXPECT_FALSE(room->visit()->overlays()->held()) << "a disabled close button does not survive paging";

    // The comment input used during the wait keeps the prompt away too, and so does a locked room, whose overlay
    // is off screen.
    room->visit()->followPrompt()->commentInputUsed();
    // Unlike a card, the input need not be open at the time: its use alone has spent the prompt
    // for the visit.
    advance(30s);
    EXPECT_FALSE(room->visit()->followPrompt()->shown());
    room->page(1);
    // Locked after paging and left locked for the whole wait, as the lock too is looked at when
    // the time comes.
    room->toggleLock();
    advance(30s);
    EXPECT_FALSE(room->visit()->followPrompt()->shown());
}

TEST_F(Overlays, FollowingFromThePromptFollowsTheAnchorOnceEverywhereInTheRoom) {
    signInAndStart();
    LiveRoomScreen* room = openUnfollowedLive();
    ASSERT_TRUE(room);
    LiveVisit* visit = room->visit();
    const QString anchor = visit->anchorId();
    visit->card()->openMember(anchor, visit->anchorName(), {});
    ASSERT_TRUE(waitUntil([&] { return !visit->card()->follow()->isHidden(); }));
    // Closed before the clock moves on, because an open card would keep the prompt away. Opening
    // it first makes sure its follow state has been loaded before the prompt changes it.
    visit->card()->close();

    advance(30s);
    ASSERT_TRUE(visit->followPrompt()->shown());
    visit->followPrompt()->follow();
    EXPECT_FALSE(visit->followPrompt()->shown());
    // Looked at twice: here, ahead of the server's reply, and again when loading is over, so that
    // a follow taken back by the reply would be noticed.
    EXPECT_TRUE(visit->anchorFollow()->isFollowed()) << "the capsule's follow button goes at once";
    ASSERT_TRUE(waitUntil([&] { return !visit->anchorFollow()->isLoading(); }));
    EXPECT_TRUE(visit->anchorFollow()->isFollowed()) << "the server agreed";
    // The same anchor may stand in the navigator's list, and an entry with the old relation would
    // offer the follow again on paging to it.
    for (const ZRLiveModel& live : room->navigator()->lives()) {
        if (live.memberid == anchor) {
            EXPECT_TRUE(live.isfocus == 1 || live.isfocus == 2) << "the lives to page to know it too";
        }
    }

    // The card opened now shows the follow; a second follow from the prompt's path would unfollow.
    visit->card()->openMember(anchor, visit->anchorName(), {});
    EXPECT_TRUE(waitUntil([&] { return visit->card()->follow()->isFollowed(); }));
    // The sheet is down, so follow() returns at its first check and does not reach the anchor's
    // button, where another tap would undo the follow.
    visit->followPrompt()->follow();
    EXPECT_TRUE(visit->anchorFollow()->isFollowed());
}

TEST_F(Overlays, TheAnchorsCardReportsTheLiveWithTheChosenReasonAndLeadsToHisPage) {
    signInAndStart();
    LiveRoomScreen* room = openUnfollowedLive();
    ASSERT_TRUE(room);
    QList<std::map<QString, QString>> reports;
    // Records the fields of each report and answers with success, so the test can count the
    // reports and compare what was sent.
    backend->api().route("/widget/api/feedback", backend::Seal::None, [&](const backend::Call& call) {
        reports.append({{"content", call.text("content")},
                        {"type", call.text("type")},
                        {"did", call.text("did")},
                        {"contact", call.text("contact")}});
        return backend::success();
    });

    UserCard& card = *room->visit()->card();
    // An id made from the viewer's own stands for some member who is neither the viewer nor the
    // anchor.
    card.openMember(QString::number(self->memberId + 100), "别人", {});
    EXPECT_FALSE(card.canReport()) << "only the anchor's card reports the live";
    card.openMember(room->visit()->anchorId(), room->visit()->anchorName(), {});
    ASSERT_TRUE(card.canReport());
    room->visit()->raiseIncome(98765);
    EXPECT_EQ(card.receivedCoins(), "98765") << "the anchor's card shows no less than the badge, in full";
    // 1234567 is 123.4567 times ten thousand and is shown as 123万, without decimals. 98765 is
    // above ten thousand as well, but still written out.
    room->visit()->raiseIncome(1234567);
    EXPECT_EQ(card.receivedCoins(), "123万");

    card.requestReport();
    ASSERT_EQ(prompts.pending(), 1);
    // choose() takes the row's position from 0, while the reasons' types start at 1: position 4 is
    // Cancel, whose type is 5.
    prompts.current()->choose(4); // 取消
    card.requestReport();
    ASSERT_EQ(prompts.pending(), 1);
    prompts.current()->choose(1); // 色情违规直播
    ASSERT_TRUE(waitUntil([&] { return tips.contains("举报成功"); }));
    ASSERT_EQ(reports.size(), 1) << "取消 sends nothing";
    EXPECT_EQ(reports[0]["content"], "色情违规直播");
    // This is `kReportType`, the same for every reason. The chosen row's own type, 2 here, is not
    // sent; the server learns the reason from the title alone.
    EXPECT_EQ(reports[0]["type"], "4");
    EXPECT_EQ(reports[0]["did"], room->visit()->scid());
    EXPECT_EQ(reports[0]["contact"], "");

    QString error;
    // From here on the backend refuses the same request, so the next report ends in the failure
    // tip. No earlier report failed, so that tip can only come from this one.
    ASSERT_TRUE(backend->api().faults().set(
        QJsonArray{QJsonObject{{"path", "/widget/api/feedback"}, {"action", "refuse"}, {"result", 500}}}, &error))
        << error.toStdString();
    card.requestReport();
    prompts.current()->choose(0);
    ASSERT_TRUE(waitUntil([&] { return tips.contains("举报失败"); }));

    RecordingNavigation navigation;
    navigation.liveOpen = true;
    environment->setNavigation(&navigation);
    const QString anchor = room->visit()->anchorId();
    ASSERT_TRUE(card.offersHomePage());
    card.openHomePage();
    // The recorder is a local of this test and the environment belongs to the fixture, so it is
    // taken out before it goes out of scope.
    environment->setNavigation(nullptr);
    EXPECT_FALSE(card.isOpen()) << "主页 closes the card";
    ASSERT_EQ(navigation.routes.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<route::UserPage>(navigation.routes[0]));
    EXPECT_EQ(std::get<route::UserPage>(navigation.routes[0]).memberid, anchor);
}

TEST(SystemInfoAddress, OnlyTheProductsOwnHostsMayReceiveTheSession) {
    const QStringList hosts{"api.chengyutai.example", "127.0.0.1"};
    const struct {
        const char* address;
        bool product;
    } cases[] = {
        {"http://api.chengyutai.example/notice/read?id=3", true},
        {"https://API.chengyutai.example:8443/notice", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://api.chengyutai.example.evil.example/x", false},
        {"http://api.chengyutai.example@evil.example/x", false},
        {"http://evil.example/?api.chengyutai.example", false},
        {"httpx://api.chengyutai.example/x", false},
        {"ftp://api.chengyutai.example/x", false},
        {"/notice/read", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemInfoPanel::isProductAddress(QUrl(c.address, QUrl::StrictMode), hosts), c.product) << c.address;
}

TEST_F(Overlays, TheSystemInfoButtonPostsTheSessionOnlyToTheProduct) {
    signInAndStart();
    LiveRoomScreen* room = openUnfollowedLive();
    ASSERT_TRUE(room);
    // This message goes the whole way from the server to the room. It names no address, so
    // confirm() has nothing to post and just closes the panel.
    backend->room().pushSystemMessage(room->visit()->scid(), RoomSystemMessage::Info, "欢迎来到直播间");
    ASSERT_TRUE(waitUntil([&] { return room->systemInfo()->isUp(); })) << "a pushed message shows the panel";
    EXPECT_EQ(room->systemInfo()->message(), "欢迎来到直播间");
    EXPECT_TRUE(room->systemInfo()->address().isEmpty());
    room->systemInfo()->confirm();
    EXPECT_FALSE(room->systemInfo()->isUp());

    TinyServer server;
    server.setHandler(
        [](const TinyServer::Request&) { return TinyServer::Answer{.body = R"({"result":1,"msg":"","data":{}})"}; });
    const QString port = QString::number(server.url().port());
    SystemInfoPanel panel(*http, {"127.0.0.1"});
    for (const QString& foreign :
         {"http://localhost:" + port + "/foreign", "http://127.0.0.1@localhost:" + port + "/foreign"}) {
        panel.show(infoMessage({{"message", "别处"}, {"button", "去看看"}, {"suffix", foreign}}));
        EXPECT_TRUE(panel.address().isEmpty()) << foreign.toStdString();
        panel.confirm();
    }
    // This message has an allowed address but neither text nor button title. It is never
    // confirmed: the next one replaces it while the panel is up.
    panel.show(infoMessage({{"preffix", "http://127.0.0.1/p.png"}, {"suffix", "http://127.0.0.1:" + port + "/read"}}));
    EXPECT_EQ(panel.buttonTitle(), "") << "no button text, no title";
    EXPECT_EQ(panel.message(), "");
    panel.show(
        infoMessage({{"message", "第二条"}, {"button", "知道了"}, {"suffix", "http://127.0.0.1:" + port + "/read"}}));
    EXPECT_TRUE(panel.isUp()) << "a second message refills the panel that is up";
    EXPECT_EQ(panel.message(), "第二条");
    panel.confirm();
    EXPECT_FALSE(panel.isUp());
    ASSERT_TRUE(waitUntil([&] { return !server.requests.isEmpty(); }));
    // Gives any further post time to arrive before the count. One request is right: the last
    // message's, with none from the two foreign addresses or from the message that was replaced.
    drainEvents();
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].path, "/read");
    EXPECT_TRUE(server.requests[0].fields.contains("secdata")) << "the sealed session travels";
}

TEST_F(Overlays, AnEnvelopeHoldsTheButtonsForItsLiveAndItsGrabFollowsTheAnchorOnce) {
    signInAndStart();
    LiveRoomScreen* room = openUnfollowedLive();
    ASSERT_TRUE(room);
    RoomComments& comments = *room->comments();
    // The signals are emitted by hand in place of the envelope cards. Two holds are followed by a
    // single release, so the room must not wait for one release per hold.
    emit comments.overlayHeld();
    emit comments.overlayHeld();
    EXPECT_TRUE(room->visit()->overlays()->held());
    emit comments.overlaysReleased();
    EXPECT_FALSE(room->visit()->overlays()->held()) << "released once the last card has gone";

    const qint64 income = room->visit()->income();
    emit comments.incomeUpdated(income + 500);
    EXPECT_EQ(room->visit()->income(), income) << "a viewer's grab is no income of the anchor's badge";

    emit comments.followAnchorRequested();
    // The second request comes before the server has answered the first. It must be ignored, since
    // tapping the follow button again would undo the follow.
    emit comments.followAnchorRequested();
    EXPECT_TRUE(room->visit()->anchorFollow()->isFollowed());
    int rows = 0;
    // The follow is announced as a row among the comments, so a repeated request would also show
    // as a second row here.
    for (int row = 0; row < comments.table()->rowCount(); ++row)
        rows += comments.table()->row(row).styledText.contains("关注了主播");
    EXPECT_EQ(rows, 1) << "one follow, one row";
    ASSERT_TRUE(waitUntil([&] { return !room->visit()->anchorFollow()->isLoading(); }));

    emit comments.overlayHeld();
    room->page(1);
    EXPECT_FALSE(room->visit()->overlays()->held()) << "an envelope's hold goes with its live";
}

TEST_F(Overlays, ThePrivateChatsPanelsHoldTheButtonsWhileTheyAreOpen) {
    signInAndStart();
    LiveRoomScreen* room = openUnfollowedLive();
    ASSERT_TRUE(room);
    room->liveChatListBtnDid();
    EXPECT_TRUE(room->visit()->overlays()->held()) << "the lock button lies beneath the contacts";
    room->privateChat()->chatNavigationRightBtnDid();
    EXPECT_FALSE(room->visit()->overlays()->held());
    // Opened directly and not by way of the contacts, so the hold seen next is the conversation's
    // own.
    room->privateChat()->chatWithMe("2", "会员2", {}, 0);
    EXPECT_TRUE(room->visit()->overlays()->held()) << "and beneath a conversation";
    room->privateChat()->liveChatListBackViewDid(0, 667);
    EXPECT_FALSE(room->visit()->overlays()->held());
}

TEST_F(Overlays, TheAnchorsSettingsSheetOffersWhatTheMemberIsNot) {
    signInAndStart("13800000001");
    LiveRoomScreen* room = nullptr;
    for (const ZRLiveModel& live : runningLives())
        if (live.memberid.toLongLong() == self->memberId)
            room = new LiveRoomScreen(live, false, LiveRoomScreen::Kind::Performer);
    ASSERT_TRUE(room);
    stack.push(room, false);
    const auto viewer = login("13800000006");
    UserCard& card = *room->visit()->card();
    card.openMember(QString::number(viewer->memberId), "小满", {});
    // The level rises above 1 only with the member's record, so the checks below do not run on a
    // card still waiting for it.
    ASSERT_TRUE(waitUntil([&] { return card.level() > 1; })) << "the member record came";
    EXPECT_FALSE(card.offersHomePage()) << "the anchor's own room has no 主页";
    EXPECT_FALSE(card.canReport());

    card.openControllerSheet();
    ASSERT_EQ(prompts.pending(), 1);
    EXPECT_EQ(prompts.current()->buttons(), QStringList({"设为场控", "取消"}));
    EXPECT_EQ(prompts.current()->subtitles().first(), "管理员可以帮助主播对其它用户禁言");
    // Granting takes effect without a further question. Withdrawing, below, first puts one that
    // has to be answered with yes.
    prompts.current()->choose(0);
    ASSERT_TRUE(waitUntil([&] { return card.isController(); }));

    card.openControllerSheet();
    // The sheet is built anew from the member's present state, so the same call now offers the
    // opposite action.
    EXPECT_EQ(prompts.current()->buttons(), QStringList({"取消场控权限", "取消"}));
    prompts.current()->choose(1);
    EXPECT_TRUE(card.question().isEmpty()) << "取消 does nothing";
    card.openControllerSheet();
    prompts.current()->choose(0);
    EXPECT_EQ(card.question(), "是否取消他的场控权限");
    card.answer(true);
    ASSERT_TRUE(waitUntil([&] { return !card.isController(); }));
}
