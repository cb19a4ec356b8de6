/*
 * Checks the ranking lists of the home pages: how members, photos, topics and lives become rows,
 * and what a tap on them opens. The fixture signs a user in and puts a recording navigation into
 * the environment, so a tap is judged by the names gathered in navigation.opened. Lists load from
 * the fixture's backend and are read once they have settled; where exact values matter, made-up
 * rows replace the loaded ones through reloadData. Changes from elsewhere, such as a follow or a
 * deleted post, are imitated by emitting signals of centre.
 */
#include "home/ZRLiveFoundViewController.h"
#include "home/ZRLiveMoreTopicViewController.h"
#include "home/ZRLiveTopicFeedViewController.h"
#include "home/ZRPeopleRankViewController.h"
#include "home/ZRPhotoRankViewController.h"
#include "home/ZRRankView.h"
#include "shell/JumpRouter.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/RecordingNavigation.h"
#include "ui_kit/navigation/NavigationStack.h"

namespace {

class RankLists : public BackendFixture {
public:
    RankLists() { environment->setNavigation(&navigation); }
    // The recorder is a member and is destroyed before the base class, so the environment must let
    // go of it here.
    ~RankLists() override { environment->setNavigation(nullptr); }

protected:
    void SetUp() override {
        BackendFixture::SetUp();
        signIn("13800000005");
    }

    // Says that no load is running, not that rows have come: an empty list settles too. Tests that
    // need data check rowCount() as well.
    static bool settled(const PagedListModel& list) { return !list.isRefreshing() && !list.isLoadingMore(); }

    RecordingNavigation navigation;
};

ZRLiveModel post(const QString& scid, int type) {
    ZRLiveModel post{.scid = scid, .covers = {.s = "s-" + scid, .b = "b-" + scid}, .type = type};
    post.status = 11;
    return post;
}

TEST(PeopleRankRows, TheFirstThreeShowAMedalAndTheirLiveBeforeTheirNewestPosts) {
    ZRLiveModel live = post("live", 0);
    live.status = 10;
    const QList<ZRLiveModel> five{post("p0", 1), post("p1", 0), post("p2", 1), post("p3", 1), post("p4", 1)};
    // Here place counts from 0, while the row shows place + 1. The live's big cover comes first,
    // then small covers of at most two posts: with a live and five posts the result is b-live,
    // s-p0, s-p1. Place 3, the fourth member, gets neither thumbnails nor medal, although it has
    // the same live and posts as the first case.
    const struct {
        bool live;
        qsizetype posts;
        int place;
        QStringList covers;
        QString medal;
    } table[] = {
        {true, 5, 0, {"b-live", "s-p0", "s-p1"}, "ZRRank1"},
        {false, 2, 1, {"s-p0", "s-p1"}, "ZRRank2"},
        {true, 0, 2, {"b-live"}, "ZRRank3"},
        {true, 3, 2, {"b-live", "s-p0", "s-p1"}, "ZRRank3"},
        {true, 5, 3, {}, ""},
    };
    for (const auto& row : table) {
        ZRLiveUser member{.memberid = "m", .nickname = "小鹿", .level = 7, .fanstotal = 12345, .goldcoins = 80};
        if (row.live)
            member.live = live;
        // Takes the first row.posts entries; 0 gives an empty list, which leaves the live alone.
        member.pictures = five.mid(0, row.posts);
        const QVariantMap shown = ZRPeopleRankViewController::row(member, row.place);
        QStringList covers;
        for (const QVariant& thumbnail : shown.value("thumbnails").toList())
            covers << thumbnail.toMap().value("cover").toString();
        EXPECT_EQ(covers, row.covers) << row.place << " " << row.posts;
        EXPECT_EQ(shown.value("medal").toString(), row.medal);
        EXPECT_EQ(shown.value("place").toInt(), row.place + 1);
        // 万 stands for ten thousand: 12345 / 10000 = 1.2345, shown with one decimal as 1.2万. The
        // 80 coins are below that and stay as they are.
        EXPECT_EQ(shown.value("info").toString(), "1.2万粉丝  80金币");
        EXPECT_EQ(shown.value("grade").toString(), "v7");
    }
}

TEST_F(RankLists, ThumbnailsAndRowsOpenWhatTheyShowAndNothingPastTheirEnd) {
    auto* rank = new ZRPeopleRankViewController(*client);
    // The first load has to finish before the rows are replaced further down, or its late answer
    // could overwrite them.
    NavigationStack stack(rank);
    ASSERT_TRUE(waitUntil([&] { return settled(*rank->members()); }));
    // The demo's members have received no gifts yet: an empty rank, not a failure.
    if (rank->members()->rowCount() == 0) {
        EXPECT_EQ(rank->members()->emptyText(), "暂无排行");
    }

    ZRLiveModel live = post("live", 0);
    live.status = 10;
    ZRLiveUser member{.memberid = "m1"};
    member.live = live;
    member.pictures = {post("photo", 1), post("replay", 0)};
    // Has no memberid, so a tap on its row has nobody to open.
    ZRLiveUser nameless;
    rank->members()->reloadData(
        {ZRPeopleRankViewController::row(member, 0), ZRPeopleRankViewController::row(nameless, 1)}, 1, 2);
    // A follow anywhere counts at once among the row's fans, and an unfollow takes it back.
    emit centre.userRelationChanged("m1", 1, false);
    EXPECT_EQ(rank->members()->getDataAt(0).toMap().value("info").toString(), "1粉丝  0金币");
    emit centre.userRelationChanged("m1", 1, false);
    EXPECT_EQ(rank->members()->getDataAt(0).toMap().value("info").toString(), "1粉丝  0金币") << "once";
    emit centre.userRelationChanged("m1", 0, false);
    EXPECT_EQ(rank->members()->getDataAt(0).toMap().value("info").toString(), "0粉丝  0金币");
    // Slot 0 is the live, 1 and 2 are the two pictures; 3 and -1 lie outside and must open
    // nothing. With the two row taps below, seven calls leave four entries, the last being "user"
    // from row 0.
    for (int slot : {0, 1, 2, 3, -1})
        rank->selectPhotoBth(0, slot);
    rank->pagedTableDidSelectedData(0);
    rank->pagedTableDidSelectedData(1);
    EXPECT_EQ(navigation.opened, (QStringList{"live", "photo", "replay", "user"}));
}

TEST_F(RankLists, HotPhotosAndAllTopicsPageFromTheServerAndTheFoundPageLeadsToThem) {
    auto* found = new ZRLiveFoundViewController(*client);
    NavigationStack stack(found);
    found->openMoreTopics();
    found->peopleMoreBth();
    // The found page is the base at index 0, so the topics page sits at 1 and the people rank at
    // 2, in the order they were opened.
    ASSERT_EQ(stack.controllers().size(), 3);
    EXPECT_NE(qobject_cast<ZRLiveMoreTopicViewController*>(stack.controllers().at(1)), nullptr);
    EXPECT_NE(qobject_cast<ZRPeopleRankViewController*>(stack.controllers().at(2)), nullptr);

    auto* topics = qobject_cast<ZRLiveMoreTopicViewController*>(stack.controllers().at(1));
    // The topics page is covered by the people rank by now, yet its list must still load.
    ASSERT_TRUE(waitUntil([&] { return settled(*topics->topics()) && topics->topics()->rowCount() > 0; }));
    const QVariantMap first = topics->topics()->getDataAt(0).toMap();
    EXPECT_FALSE(first.value("topic").toString().isEmpty());
    EXPECT_TRUE(first.value("lives").toString().endsWith("直播"));
    topics->pagedTableDidSelectedData(0);
    // The first tap has recorded "topic". The second one, on a row whose name is empty, must add
    // nothing, so the record still holds a single entry.
    topics->topics()->reloadData({QVariantMap{{"topic", ""}, {"lives", "0直播"}}}, 1, 1);
    topics->pagedTableDidSelectedData(0);
    EXPECT_EQ(navigation.opened, QStringList{"topic"}) << "a topic without a name does nothing";

    // This screen is used without a navigation stack: constructing it is enough to make its list
    // load.
    ZRPhotoRankViewController photos(*client);
    ASSERT_TRUE(waitUntil([&] { return settled(*photos.photos()) && photos.photos()->rowCount() > 0; }));
    for (const QVariant& row : photos.photos()->rows())
        EXPECT_EQ(row.toMap().value("kind").toString(), "photo");
    // A deleted photo leaves the list at once.
    const QString scid = photos.photos()->getDataAt(0).toMap().value("scid").toString();
    // The count is taken before the signal, and checked right after it with no wait between: the
    // row must go without asking the server again.
    const int before = photos.photos()->rowCount();
    emit centre.homePostDeleted(scid);
    EXPECT_EQ(photos.photos()->rowCount(), before - 1);
}

} // namespace

namespace {

TEST_F(RankLists, ATopicsLivesScreenShowsItsCardsOrAnInvitationAndLeadsToGoingLiveUnderIt) {
    JumpRouter router(QStringList{"chengyutai"});
    router.setNavigation(&navigation);
    ZRLiveTopicModel topic;
    // Empty until the answer arrives, which lets the wait below tell "not answered yet" from
    // "answered with an empty list".
    std::optional<ZRTopicPage> ranked;
    QObject owner;
    client->getRankTopicList(1, "0", {.context = &owner, .success = [&](const ZRTopicPage& page) { ranked = page; }});
    ASSERT_TRUE(waitUntil([&] { return ranked.has_value(); }));
    ASSERT_FALSE(ranked->list.isEmpty());
    // A topic taken from the server's own ranking is expected to have lives, which the row count
    // check below relies on.
    topic = ranked->list.first();

    auto* lives = new ZRLiveTopicFeedViewController(*client, topic);
    NavigationStack stack(lives);
    EXPECT_EQ(lives->title(), topic.topic);
    ASSERT_TRUE(waitUntil([&] { return settled(*lives->lives()); }));
    ASSERT_GT(lives->lives()->rowCount(), 0);
    for (const QVariant& row : lives->lives()->rows())
        EXPECT_NE(row.toMap().value("kind").toString(), "photo");
    lives->joinTopicBTh();
    EXPECT_EQ(navigation.opened.value(0), "going");

    // A topic nobody has posted under: the load must end normally with no rows, and the empty text
    // then invites the user to take part.
    ZRLiveTopicFeedViewController fresh(*client, ZRLiveTopicModel{.topic = "还没人来过的话题"});
    ASSERT_TRUE(waitUntil([&] { return settled(*fresh.lives()); }));
    EXPECT_TRUE(fresh.lives()->isEmpty());
    EXPECT_EQ(fresh.lives()->emptyText(), "新鲜话题在等你参与哦~");
}

} // namespace

namespace {

TEST(RankViewPages, EachPageLeavesOutWhatThePageBeforeKept) {
    // Reduces posts to their ids, so that a comparison checks both the choice and the order.
    const auto ids = [](const QList<ZRLiveModel>& posts) {
        QStringList ids;
        for (const ZRLiveModel& post : posts)
            ids << post.scid;
        return ids;
    };
    const QList<ZRLiveModel> one{post("a", 0), post("b", 0)};
    const QList<ZRLiveModel> two{post("b", 0), post("c", 0)};
    const QList<ZRLiveModel> three{post("a", 0), post("c", 0), post("d", 0)};
    // The second argument holds the ids kept from the page before, the third says whether this is
    // a first page. Page b, c after a, b becomes c, but as a first page it stays b, c. Page a, c,
    // d after c becomes a, d, because ids from older pages are not remembered.
    EXPECT_EQ(ids(ZRRankView::dropRepeats(two, {"a", "b"}, true)), (QStringList{"b", "c"})) << "a first page keeps all";
    EXPECT_EQ(ids(ZRRankView::dropRepeats(two, {"a", "b"}, false)), QStringList{"c"});
    EXPECT_EQ(ids(ZRRankView::dropRepeats(three, {"c"}, false)), (QStringList{"a", "d"}))
        << "a post of the page before last comes back";
    EXPECT_EQ(ids(ZRRankView::dropRepeats(one, {}, false)), (QStringList{"a", "b"}));
}

TEST_F(RankLists, TheHotListRefreshesOnItsTimerOnlyWhileInFront) {
    ZRRankView rank(*client);
    ASSERT_TRUE(waitUntil([&] { return settled(*rank.lives()) && rank.lives()->rowCount() > 0; }));
    EXPECT_FALSE(rank.bannerCovers().isEmpty());
    // Loading the list does not arm the timer; it takes setIsfreshData(true) and
    // updateRefreshTableViewData() below.
    EXPECT_FALSE(rank.isTimerArmed()) << "not in front: no timer";

    rank.setIsfreshData(true);
    rank.updateRefreshTableViewData();
    ASSERT_TRUE(rank.isTimerArmed());
    // Moves time on by one whole period. The refresh has to be seen before the next wait, which
    // lasts until it is over.
    advance(ZRRankView::kDefaultPeriod);
    EXPECT_TRUE(rank.lives()->isRefreshing()) << "the timer asks for page 1";
    ASSERT_TRUE(waitUntil([&] { return settled(*rank.lives()); }));
    // Leaving the front must disarm the timer at once, with no further call.
    rank.setIsfreshData(false);
    EXPECT_FALSE(rank.isTimerArmed());

    const QString scid = rank.lives()->getDataAt(0).toMap().value("scid").toString();
    const int before = rank.lives()->rowCount();
    emit centre.homePostDeleted(scid);
    EXPECT_EQ(rank.lives()->rowCount(), before - 1);
    rank.clickImgAtIndex(0);
    rank.clickImgAtIndex(99);
}

} // namespace
