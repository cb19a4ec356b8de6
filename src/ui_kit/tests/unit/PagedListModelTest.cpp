#include "ui_kit/lists/PagedListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gmock/gmock.h>

#include <optional>

using testing::ElementsAre;

namespace {

/// Holds the requests the model makes, so that a test answers them when and how it likes.
class PagedListModelTest : public testing::Test {
protected:
    PagedListModelTest() : model([this](const PageRequest& request) { requests.push_back(request); }) {}

    static QVariantList records(int from, int count) {
        QVariantList rows;
        for (int i = from; i < from + count; ++i)
            rows << QStringLiteral("r%1").arg(i);
        return rows;
    }

    std::vector<PageRequest> requests;
    PagedListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(PagedListModelTest, PagesAppendUntilTheTotalIsHeldAndARefreshStartsOver) {
    model.loadInitialData();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].page(), 1);
    EXPECT_TRUE(model.isRefreshing());
    EXPECT_FALSE(model.isEmpty()); // not before anything came back

    requests[0].deliver(records(0, 20), 45);
    EXPECT_FALSE(model.isRefreshing());
    EXPECT_EQ(model.rowCount(), 20);
    EXPECT_TRUE(model.canLoadMore());

    model.loadMore();
    model.loadMore(); // already on its way
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].page(), 2);
    EXPECT_TRUE(model.isLoadingMore());
    requests[1].deliver(records(20, 20), 45);
    model.loadMore();
    requests[2].deliver(records(40, 5), 45);
    EXPECT_EQ(model.rowCount(), 45);
    EXPECT_FALSE(model.canLoadMore());
    EXPECT_EQ(model.getDataAt(44), "r44");
    EXPECT_FALSE(model.getDataAt(45).isValid());
    EXPECT_FALSE(model.getDataAt(-1).isValid());

    model.loadMore(); // all held: nothing asked, no spinner left turning
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_FALSE(model.isLoadingMore());

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.refresh();
    requests[3].deliver(records(100, 20), 21);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), 20);
    EXPECT_EQ(model.getDataAt(0), "r100");
    EXPECT_TRUE(model.canLoadMore());
}

TEST_F(PagedListModelTest, LoadMoreIsOfferedByTheSizeOfTheFirstPageAndTheTotal) {
    struct Case {
        int basePageIndexRows;
        int total;
        bool offered;
    };
    for (const Case& c : {Case{20, 100, true}, Case{14, 100, true}, Case{13, 100, false}, Case{0, 100, false},
                          Case{20, 20, false}, Case{20, 0, false}}) {
        requests.clear();
        model.refresh();
        requests.back().deliver(records(0, c.basePageIndexRows), c.total);
        EXPECT_EQ(model.canLoadMore(), c.offered) << c.basePageIndexRows << " rows of " << c.total;
    }
}

TEST_F(PagedListModelTest, AnAnswerFromBeforeARefreshIsDropped) {
    model.refresh();
    requests[0].deliver(records(0, 20), 60);
    model.loadMore();
    const PageRequest lateMore = requests[1];
    model.refresh();
    EXPECT_FALSE(model.isLoadingMore());

    lateMore.deliver(records(20, 20), 60); // would have appended to the old list
    EXPECT_FALSE(lateMore.isCurrent());
    EXPECT_EQ(model.rowCount(), 20);
    requests[2].deliver(records(200, 20), 60);
    requests[2].deliver(records(300, 20), 60); // a second answer to one request
    EXPECT_EQ(model.getDataAt(0), "r200");
    EXPECT_EQ(model.rowCount(), 20);

    std::optional<PageRequest> orphan;
    {
        PagedListModel gone([&](const PageRequest& request) { orphan = request; });
        gone.refresh();
    }
    orphan->deliver(records(0, 1), 1); // the model has gone; nothing happens
}

TEST_F(PagedListModelTest, TheEmptyStateShowsOnceALoadHasFinishedWithNothing) {
    EXPECT_FALSE(model.isEmpty());
    model.refresh();
    requests[0].fail("网络不给力");
    EXPECT_TRUE(model.isEmpty());
    EXPECT_EQ(model.emptyText(), "网络不给力");
    EXPECT_FALSE(model.isRefreshing());

    model.refresh();
    EXPECT_FALSE(model.isEmpty()); // a spinner instead while it asks again
    requests[1].deliver({}, 0);
    EXPECT_TRUE(model.isEmpty());
    EXPECT_EQ(model.emptyText(), "暂无数据");

    model.refresh();
    requests[2].deliver(records(0, 1), 1);
    EXPECT_FALSE(model.isEmpty());
    QSignalSpy selected(&model, &PagedListModel::pagedTableDidSelectedData);
    model.select(0);
    model.select(3);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0], "r0");
    model.removeAt(0);
    EXPECT_TRUE(model.isEmpty());
}

TEST_F(PagedListModelTest, RowsPlacedOrTakenByTheScreenRenumberTheRowsAfterThem) {
    model.refresh();
    requests[0].deliver(records(0, 3), 3);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.insertAt(0, "new");
    EXPECT_EQ(model.rows(), (QVariantList{"new", "r0", "r1", "r2"}));
    EXPECT_EQ(model.total(), 4);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1) << "the rows that moved down learn their new numbers";
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 3);
    model.removeAt(1);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[1][0].toModelIndex().row(), 1);
    EXPECT_EQ(model.data(model.index(1), PagedListModel::IndexRole).toInt(), 1);
    model.removeAt(2);
    EXPECT_EQ(changed.size(), 2) << "nothing after the last row";
}

TEST_F(PagedListModelTest, AFailedLoadMoreKeepsTheRowsAndMayBeTriedAgain) {
    model.refresh();
    requests[0].deliver(records(0, 20), 50);
    model.loadMore();
    requests[1].fail("超时");
    EXPECT_EQ(model.rowCount(), 20);
    EXPECT_FALSE(model.isLoadingMore());
    EXPECT_TRUE(model.canLoadMore());
    model.loadMore();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].page(), 2);
}

TEST(PagedListModelPolicy, AListWithAnotherFirstPageCountsFromIt) {
    std::vector<int> asked;
    PagedListModel model({.basePageIndex = 0, .baseCountPerPage = 10}, [&](const PageRequest& request) {
        asked.push_back(request.page());
        if (request.page() == 0)
            request.deliver(QVariantList(10, 1), 30);
        else
            request.deliver(QVariantList(10, 2), 30);
    });
    model.loadInitialData();
    model.loadMore();
    model.loadMore();
    model.loadMore();
    EXPECT_THAT(asked, ElementsAre(0, 1, 2));
    EXPECT_EQ(model.rowCount(), 30);
}

TEST(PagedListModelDelegate, ADelegateFeedsTheListAndHearsOfTaps) {
    struct Feeder : CKPagedTableViewDelegate {
        void pagedTableLoadDataAt(const PageRequest& request) override {
            pages.push_back(request.page());
            request.deliver(QVariantList(20, request.page()), 100);
        }
        void pagedTableDidSelectedData(const QVariant& record) override { tapped = record; }
        std::vector<int> pages;
        QVariant tapped;
    } feeder;
    PagedListModel model({}, &feeder);
    model.loadInitialData();
    model.loadMore();
    EXPECT_THAT(feeder.pages, ElementsAre(1, 2));
    model.select(25);
    EXPECT_EQ(feeder.tapped, 2);
    model.hideLoadMore();
    EXPECT_FALSE(model.canLoadMore());
    model.loadMore();
    EXPECT_THAT(feeder.pages, ElementsAre(1, 2));
}

} // namespace

TEST_F(PagedListModelTest, AnEmptyLaterPageEndsTheListWhateverTotalItNames) {
    model.refresh();
    requests[0].deliver(records(0, 20), 45);
    model.removeAt(3); // a row removed here: the server's pages no longer line up with the rows held
    model.loadMore();
    ASSERT_EQ(requests.size(), 2u);
    requests[1].deliver({}, 45);
    EXPECT_FALSE(model.canLoadMore()) << "else the same empty page is asked for ever";
    model.loadMore();
    EXPECT_EQ(requests.size(), 2u);
}

TEST(PagedListModelSaidEmpty, OnlyTheServersWordOrTheLastRowRemovedShowsTheEmptyState) {
    std::vector<PageRequest> requests;
    PagedListModel model({.emptyText = "暂无黑名单", .emptyOnlyWhenSaid = true},
                         [&](const PageRequest& request) { requests.push_back(request); });
    const struct {
        const char* what;
        std::function<void(const PageRequest&)> answer;
        bool empty;
    } table[] = {
        {"an empty page", [](const PageRequest& r) { r.deliver({}, 0); }, false},
        {"a failure without a message", [](const PageRequest& r) { r.fail({}); }, false},
        {"the server's empty answer", [](const PageRequest& r) { r.deliverEmpty(); }, true},
        {"a failure with a message", [](const PageRequest& r) { r.fail("网络不给力"); }, true},
    };
    for (const auto& row : table) {
        model.refresh();
        row.answer(requests.back());
        EXPECT_EQ(model.isEmpty(), row.empty) << row.what;
    }

    // Rows held: a failure keeps them and says nothing; the server's empty answer takes them away.
    model.refresh();
    requests.back().deliver({"a", "b"}, 2);
    model.refresh();
    requests.back().fail({});
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(model.isEmpty());
    model.removeAt(0);
    EXPECT_EQ(model.total(), 1) << "a removal here lowers the total";
    EXPECT_FALSE(model.isEmpty());
    model.removeAt(0);
    EXPECT_TRUE(model.isEmpty()) << "the last row removed";
    EXPECT_EQ(model.emptyText(), "暂无黑名单");
    model.refresh();
    requests.back().deliver({"c"}, 1);
    model.refresh();
    requests.back().deliverEmpty();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.isEmpty());
}
