/*
 * Checks the screen that recommends members to follow, against the running backend. It opens with
 * its members ticked, toggle() changes the ticks, and btnDoneClick() sends the ticked ids and is
 * answered by a notice from the centre. The first test follows that path through to the followed
 * feed, the second one stops it with nothing ticked.
 */
#include "home/ZRFriendsRecommendViewController.h"
#include "tests/support/BackendFixture.h"

#include <QSignalSpy>

namespace {

class FriendsRecommend : public BackendFixture {};

TEST_F(FriendsRecommend, TheTickedMembersAreFollowedInTheOrderTheyWereTicked) {
    // The demo's fourth anchor follows nobody.
    signIn("13800000004");
    ZRFriendsRecommendViewController screen(*client);
    ASSERT_TRUE(waitUntil([&] { return !screen.members()->isRefreshing(); }));
    const int count = screen.members()->rowCount();
    // With a single member the change of order checked below could not be seen.
    ASSERT_GE(count, 2);
    QStringList ids;
    for (const QVariant& row : screen.members()->rows())
        ids << row.toMap().value("memberid").toString();
    EXPECT_EQ(screen.followedAry(), ids) << "all ticked at first";

    screen.toggle(0);
    EXPECT_FALSE(screen.members()->getDataAt(0).toMap().value("ticked").toBool());
    screen.toggle(0);
    // A member ticked again goes to the end. With ids a, b, c, unticking a leaves b, c and ticking
    // it gives b, c, a.
    EXPECT_EQ(screen.followedAry(), ids.mid(1) + ids.mid(0, 1));

    // The spy must listen before the button is pressed, or it could miss the notice.
    QSignalSpy done(&centre, &ZRLiveNotificationCenter::followedRecommendFriendDone);
    screen.btnDoneClick();
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));

    // The followed feed now has posts of the followed members.
    std::optional<ZRLivePage> feed;
    QObject owner;
    client->getAttentionList(1, ZRLiveLoginUser::loginUser()->memberid,
                             {.context = &owner, .success = [&](const ZRLivePage& page) { feed = page; }});
    ASSERT_TRUE(waitUntil([&] { return feed.has_value(); }));
    EXPECT_GT(feed->list.size(), 0);
}

TEST_F(FriendsRecommend, NothingTickedSendsNothing) {
    signIn("13800000003");
    ZRFriendsRecommendViewController screen(*client);
    ASSERT_TRUE(waitUntil([&] { return !screen.members()->isRefreshing(); }));
    for (int row = 0; row < screen.members()->rowCount(); ++row)
        screen.toggle(row);
    EXPECT_TRUE(screen.followedAry().isEmpty());
    QSignalSpy done(&centre, &ZRLiveNotificationCenter::followedRecommendFriendDone);
    screen.btnDoneClick();
    // Checked straight after the click, without waiting: a request that had started would still
    // show as sending.
    EXPECT_FALSE(screen.isSending());
    EXPECT_EQ(done.count(), 0);
}

} // namespace
