#include "live_room/LiveRoomScreen.h"
#include "live_room/tests/RoomFixture.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QSignalSpy>

using namespace std::chrono_literals;
using testing::Contains;

namespace {

bool hasComment(CommentModel& comments, const QString& content) {
    for (int row = 0; row < comments.rowCount(); ++row)
        if (comments.at(row).content == content)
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
    ASSERT_TRUE(waitUntil([&] { return hasComment(*visit->comments(), "欢迎欢迎"); }));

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
