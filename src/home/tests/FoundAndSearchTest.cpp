/*
 * Checks the found page, the member search and the topic cells against a running backend, signed
 * in as one demo member. The tests move time with advance() and await replies with waitUntil(), so
 * a check placed right after a call sees the state before its reply. The searches walk the box's
 * layers from typing to results, with a tapped hint or a submitted text starting the request. The
 * topic test feeds its replies by hand through showTopics() and reads the taps back from a
 * recording navigation.
 */
#include "home/ZRLiveFoundViewController.h"
#include "home/ZRUserSearchViewController.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/RecordingNavigation.h"
#include "ui_kit/navigation/NavigationStack.h"

namespace {

class FoundAndSearch : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        signIn("13800000005");
    }
};

TEST_F(FoundAndSearch, TheFoundTabPagesTheNewestLivesUnderItsHeaderAndReloadsAtMostEveryThirtySeconds) {
    auto* found = new ZRLiveFoundViewController(*client);
    NavigationStack stack(found);
    // The set-up loads have to be over first. A list still busy with them would look like a reload
    // in the checks below.
    ASSERT_TRUE(waitUntil([&] { return !found->lives()->isRefreshing() && !found->recommendTopic().isEmpty(); }));
    EXPECT_GT(found->lives()->rowCount(), 0);
    EXPECT_LE(found->people().size(), ZRLiveFoundViewController::kPeopleShown) << "none before any gift was given";
    EXPECT_FALSE(found->topicLiveCovers().isEmpty());

    stack.setShown(true);
    EXPECT_FALSE(found->lives()->isRefreshing()) << "the first appearance follows the set-up";
    stack.setShown(false);
    // 31 s is just past the 30 s limit counted from the set-up load, so this second appearance is
    // allowed to reload.
    advance(std::chrono::seconds(31));
    stack.setShown(true);
    EXPECT_TRUE(found->lives()->isRefreshing());
    ASSERT_TRUE(waitUntil([&] { return !found->lives()->isRefreshing(); }));
    // The page stays shown during these 120 s, so a reload timer would have had its chance to run.
    advance(std::chrono::seconds(120));
    EXPECT_FALSE(found->lives()->isRefreshing()) << "the found tab has no timer";

    // Searching from the bar hides the tab bar until cancel, whatever is searched meanwhile.
    ZRBaseSearchView& box = *found->userSearch()->searchView();
    box.beginEditing();
    EXPECT_TRUE(found->isTabBarHidden());
    box.setText("澄屿");
    box.searchSubmit();
    EXPECT_TRUE(found->isTabBarHidden());
    box.cancel();
    EXPECT_FALSE(found->isTabBarHidden());
    EXPECT_EQ(box.layer(), ZRBaseSearchView::Layer::Origin);

    // Scrolled to the end: more pages until the server has no more, never a live twice in a row of pages.
    while (found->lives()->canLoadMore()) {
        const int before = found->lives()->rowCount();
        found->lives()->loadMore();
        ASSERT_TRUE(waitUntil([&] { return !found->lives()->isLoadingMore(); }));
        ASSERT_GE(found->lives()->rowCount(), before);
        // A page that adds no row ends the loop, even if the list still says it can load more;
        // otherwise the test could go round forever.
        if (found->lives()->rowCount() == before)
            break;
    }
    QStringList scids;
    for (const QVariant& row : found->lives()->rows())
        scids << row.toMap().value("scid").toString();
    // removeDuplicates() returns how many entries it took out, so 0 means that no scid occurs
    // twice across the loaded pages, not just in neighbouring ones.
    EXPECT_EQ(scids.removeDuplicates(), 0);
}

TEST_F(FoundAndSearch, HintsAndResultsForAnEarlierTextAreDroppedAndAFailedSearchSaysTheNetworkFailed) {
    ZRUserSearchViewController search(*client);
    ZRBaseSearchView& box = *search.searchView();
    box.beginEditing();
    EXPECT_EQ(box.layer(), ZRBaseSearchView::Layer::Default);

    // Two edits in a row: only the hints of the last text are shown, whichever reply comes last.
    box.setText("澄");
    // The blanks around the text are part of the case: the hints are later compared with the bare
    // name.
    box.setText(" 澄屿 ");
    EXPECT_EQ(box.layer(), ZRBaseSearchView::Layer::Hints);
    ASSERT_TRUE(waitUntil([&] { return !box.hints().isEmpty(); }));
    // The first hints may be in while the reply for the earlier text is still on its way. These
    // rounds let it arrive, so that a late overwrite would show in the loop below.
    for (int i = 0; i < 20; ++i)
        drainEvents();
    for (const QVariant& hint : box.hints())
        EXPECT_TRUE(hint.toMap().value("text").toString().contains("澄屿"));

    // The tap starts the search itself, without searchSubmit(); the box is on Loading before the
    // reply.
    box.tapHint(0);
    EXPECT_EQ(box.layer(), ZRBaseSearchView::Layer::Loading);
    ASSERT_TRUE(waitUntil([&] { return box.layer() == ZRBaseSearchView::Layer::Results; }));
    ASSERT_GT(search.results()->rowCount(), 0);
    EXPECT_EQ(search.results()->rowCount(), 1) << "the hint names one member";

    // The backend goes: the search says so, with the network's text, and keeps nothing of an earlier one.
    backend.stop();
    box.setText("海风");
    box.searchSubmit();
    // A failed search ends on the Results layer like an answered one. The empty list and its text
    // tell the two apart.
    ASSERT_TRUE(waitUntil([&] { return box.layer() == ZRBaseSearchView::Layer::Results; }));
    EXPECT_EQ(search.results()->rowCount(), 0) << "the members of the earlier text are no answer";
    EXPECT_TRUE(search.results()->isEmpty());
    EXPECT_EQ(search.results()->emptyText(), "哎呀，网络不给力，请稍候再试试吧");
}

TEST_F(FoundAndSearch, AShorterTopicReplyLeavesNoCellOfTheLongerOneAndItsTapsDoNothing) {
    RecordingNavigation navigation;
    environment->setNavigation(&navigation);
    ZRLiveFoundViewController found(*client);
    // Builds a topic whose lives are numbered from 0: topic("t0", 5) holds the scids t00 to t04.
    const auto topic = [](const QString& name, int lives) {
        ZRLiveTopicModel model{.topicid = name, .topic = name};
        for (int i = 0; i < lives; ++i)
            model.lives << ZRLiveModel{.scid = name + QString::number(i), .status = 10};
        return model;
    };
    // The first topic fills the cover cells with its lives and the others become names. Of the
    // four left, t1 to t3 are named and the last cell is the entry for more topics, so t4 does not
    // appear.
    found.showTopics({topic("t0", 5), topic("t1", 0), topic("t2", 0), topic("t3", 0), topic("t4", 0)});
    EXPECT_EQ(found.topicLiveCovers().size(), 5);
    EXPECT_EQ(found.hotTopics(), (QStringList{"t1", "t2", "t3", "更多话题"}));

    found.showTopics({topic("n0", 1), topic("n1", 0)});
    EXPECT_EQ(found.topicLiveCovers().size(), 1);
    EXPECT_EQ(found.hotTopics(), QStringList{"n1"});
    // Index 3 was good for five covers and index 2 for four names, but each list now has one
    // entry.
    found.openTopicLive(3);
    found.openTopic(2);
    EXPECT_TRUE(navigation.opened.isEmpty()) << "the cells gone with the longer reply open nothing";
    // The cells that are left still open, which shows that the silence above was not a navigation
    // that records nothing.
    found.openTopicLive(0);
    found.openTopic(0);
    EXPECT_EQ(navigation.opened, (QStringList{"live", "topic"}));
    // The recorder is a local of this test and the environment outlives it, so the pointer has to
    // be taken back before the end.
    environment->setNavigation(nullptr);
}

} // namespace
