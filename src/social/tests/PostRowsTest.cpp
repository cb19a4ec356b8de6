/*
 * Checks the rows that feed a list of posts: the texts a record turns into, the swipes that open
 * and close a delete button, and the delete request handed on by signal. A fixture fills one list
 * model with three records, post, running live, post, and the tests refer to them as rows 0, 1 and
 * 2. The first two tests read the records and signals directly. The last one builds a QML ListView
 * over the same model and rows object and clicks in a real window, so the delegate's bindings are
 * covered as well.
 */
#include "social/PostRows.h"

#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/lists/PagedListModel.h"

#include <QQmlComponent>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

namespace {

class PostRowsTest : public PlatformTest {
protected:
    // Row 0 has a title and counts, row 1 is the live, and row 2 has nothing but its id, which
    // brings out the texts that stand in for a missing title and time.
    PostRowsTest() {
        ZRLiveModel post{.scid = "p1", .title = "看海", .praise_count = 12345, .comment_count = 3};
        post.covers.s = "http://127.0.0.1:9/s.png";
        ZRLiveModel live{.scid = "l1", .title = "不显示"};
        live.looks = 20000;
        list.reloadData({PostRows::row(post), PostRows::liveRow(live), PostRows::row(ZRLiveModel{.scid = "p2"})}, 1, 3);
    }

    // A record without the key reads as closed, because an invalid QVariant converts to false.
    bool open(int row) { return list.getDataAt(row).toMap().value("isDeleteState").toBool(); }

    // The page callback does nothing, so the records change only through the test. The list is
    // declared before the rows object, which refers to it and must be built after it and destroyed
    // before it.
    PagedListModel list{[](const PageRequest&) {}};
    PostRows rows{list};
};

TEST_F(PostRowsTest, APostRowShowsItsCountsAndARunningLiveItsViewersAndThatItHasJustBegun) {
    const QVariantMap post = list.getDataAt(0).toMap();
    EXPECT_EQ(post.value("likes"), " 1.2万");
    EXPECT_EQ(post.value("comments"), " 3");
    EXPECT_EQ(post.value("title"), "看海");
    EXPECT_EQ(list.getDataAt(2).toMap().value("time"), "发布时间") << "a post without a time";
    EXPECT_EQ(list.getDataAt(2).toMap().value("title"), "话题");
    const QVariantMap live = list.getDataAt(1).toMap();
    EXPECT_EQ(live.value("likes"), "2.0万人正在观看");
    EXPECT_EQ(live.value("time"), "刚发起了一段直播");
    EXPECT_EQ(live.value("title"), "话题") << "the live's own title is not shown";
}

// Only a swipe that changes something is told, and the state lives in the row's record.
TEST_F(PostRowsTest, SwipesOpenAndCloseTheDeleteButtonOnceAndTheButtonHandsThePostOver) {
    QSignalSpy told(&rows, &PostRows::hadDeleteStateCell);
    QSignalSpy deleted(&rows, &PostRows::deleteCell);
    // The cases run in order on the same state: closing a closed row is silent, opening tells 0,
    // opening again is silent, and closing tells -1. Row 1 is the live and row 7 is past the end,
    // so neither opens.
    const struct {
        int row;
        bool left;
        bool openAfter;
        int toldNow; // -2: not told
    } swipes[] = {{0, false, false, -2}, {0, true, true, 0},   {0, true, true, -2},
                  {0, false, false, -1}, {1, true, false, -2}, {7, true, false, -2}};
    for (const auto& swipe : swipes) {
        told.clear();
        rows.handleSwipes(swipe.row, swipe.left);
        EXPECT_EQ(open(swipe.row), swipe.openAfter) << swipe.row << swipe.left;
        QList<int> expected;
        if (swipe.toldNow != -2)
            expected << swipe.toldNow;
        QList<int> heard;
        for (const QList<QVariant>& call : told)
            heard << call.first().toInt();
        EXPECT_EQ(heard, expected) << swipe.row << swipe.left;
    }
    rows.deleteTheCell(1);
    EXPECT_EQ(deleted.count(), 0) << "a running live has no delete button";
    rows.deleteTheCell(2);
    ASSERT_EQ(deleted.count(), 1);
    // The signal's second argument is the whole record, so a receiver need not look the row up
    // again.
    EXPECT_EQ(deleted.first().at(1).toMap().value("scid"), "p2");
    EXPECT_EQ(list.rowCount(), 3) << "the row removes nothing itself";
}

TEST_F(PostRowsTest, TheRowsShowTheirTextsAndOnlyAPostHasADeleteButton) {
    // Locals are destroyed in reverse, so the window and its engine go before the services that
    // the views use, and the services go before the notification centre.
    ZRLiveNotificationCenter centre;
    ui_kit::Services kit{folder.path() + "/images"};
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui_kit::install(*view.engine());
    view.resize(375, 667);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QQmlComponent host(view.engine());
    host.setData(R"(
        import QtQuick
        import Chengyutai.Social
        ListView {
            id: list
            required property PostRows rows
            width: 375
            height: 667
            delegate: PostRowView {
                width: ListView.view.width
                rows: list.rows
            }
        })",
                 QUrl());
    // Required properties have to be there at creation, or the component yields no object. The
    // pointer owns the list view and is declared after the window, so the view is destroyed first.
    std::unique_ptr<QObject> made(host.createWithInitialProperties(
        {{"model", QVariant::fromValue(&list)}, {"rows", QVariant::fromValue(&rows)}}));
    ASSERT_TRUE(made) << host.errorString().toStdString();
    // This sets only the visual parent, which puts the list into the window; ownership stays with
    // the pointer above.
    qobject_cast<QQuickItem*>(made.get())->setParentItem(view.contentItem());
    QSignalSpy deleted(&rows, &PostRows::deleteCell);
    // The search starts from the row's own item because each delegate uses the same inner names. A
    // missing item gives "(none)", which cannot be mistaken for an empty text.
    const auto text = [&](int row, const char* name) {
        QQuickItem* item =
            window_items::find(&view, name, window_items::find(&view, QStringLiteral("postRow.%1").arg(row)));
        return item ? item->property("text").toString() : QStringLiteral("(none)");
    };
    EXPECT_EQ(text(1, "postRowTime"), "刚发起了一段直播");
    EXPECT_EQ(text(1, "postRowLikes"), "2.0万人正在观看");
    EXPECT_EQ(text(2, "postRowTime"), "发布时间");
    EXPECT_EQ(text(0, "postRowTitle"), "看海");
    EXPECT_TRUE(window_items::find(&view, "postRowDelete", window_items::find(&view, "postRow.0")));
    EXPECT_FALSE(window_items::find(&view, "postRowDelete", window_items::find(&view, "postRow.1")));

    rows.handleSwipes(0, true);
    ASSERT_TRUE(
        window_items::click(&view, window_items::find(&view, "postRowDelete", window_items::find(&view, "postRow.0"))));
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.first().at(1).toMap().value("scid"), "p1");
}

} // namespace
