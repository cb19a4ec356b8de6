/*
 * Drives the paged member, blacklist, liked and comment lists against the test backend, both
 * through their models and in real windows. Each test signs in first, since the answers depend on
 * the account, and then waits for a model to settle before it reads rows. Faults set on the
 * backend stay until they are replaced or their "times" runs out, so a test clears them before it
 * expects success again. Opened posts are read from navigation.names, opened member pages from the
 * top of the navigation stack.
 */
#include "profiles/tests/ProfilesFixture.h"

#include "profiles/lists/MemberListScreen.h"
#include "profiles/lists/ZRBlackListViewController.h"
#include "profiles/lists/ZRMyFavouriteViewController.h"
#include "profiles/user/ZRLiveUserViewController.h"
#include "social/ZRFollowButton.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/prompts/Tips.h"

namespace {

class Lists : public ProfilesFixture {};

TEST_F(Lists, FansPageInByTheServersPageSizeAndARowFollowsAndOpens) {
    signIn("13800000005");
    // The list sits on a real stack because selecting a row, at the end of the test, pushes the
    // member's page there.
    NavigationStack stack(new CKBaseViewController(QUrl()));
    stack.push(new ZRLiveMyFanPeopleViewController(*client, memberOf(1)));
    auto& fans = *qobject_cast<ZRLiveMyFanPeopleViewController*>(stack.top());
    PagedListModel& rows = *fans.members();
    ASSERT_TRUE(waitUntil([&] { return settled(rows) && rows.rowCount() > 0; }));
    EXPECT_EQ(rows.rowCount(), 20);
    EXPECT_EQ(rows.total(), 45);
    // With 45 fans and pages of 20 the list grows 20, 40, 45; the third page brings only 5 and
    // ends it.
    for (const int held : {40, 45}) {
        ASSERT_TRUE(rows.canLoadMore());
        rows.loadMore();
        ASSERT_TRUE(waitUntil([&] { return settled(rows); }));
        EXPECT_EQ(rows.rowCount(), held);
    }
    EXPECT_FALSE(rows.canLoadMore()) << "a page well short of the page size is the last";

    auto view = show(fans);
    shoot(*view, "profiles-fans.png", [&] { return item(*view, "memberRow.0") != nullptr; });

    // A fan the viewer does not follow: following him turns his button into the arrow, which takes no tap.
    int row = 0;
    // Member 5 is passed over too, being the number this test signed in with.
    const auto stranger = [&](int at) {
        const QVariantMap fan = rows.getDataAt(at).toMap();
        return fan.value("isfocus").toInt() == 0 && fan.value("memberid") != memberOf(5);
    };
    while (row < rows.rowCount() && !stranger(row))
        ++row;
    // Fails here if no fan fits, before the row is used as an index.
    ASSERT_LT(row, rows.rowCount());
    const QString memberid = rows.getDataAt(row).toMap().value("memberid").toString();
    ZRFollowButton button;
    // Without this mode the button would not be expected to turn into the arrow.
    button.setIsChangeNext(true);
    button.updateWithUser(memberid, 0);
    EXPECT_FALSE(button.showsNext());
    button.attentionUser();
    // Checked before any waiting: the arrow shows at once, ahead of the server's answer, and the
    // check after the wait shows that the answer did not take it back.
    EXPECT_TRUE(button.showsNext());
    ASSERT_TRUE(waitUntil([&] { return !button.isLoading(); }));
    EXPECT_TRUE(button.showsNext()) << "the server took it";
    // The button was given only the id and the state, not the list, so the change has to reach the
    // model by another way than this test's own hands.
    EXPECT_EQ(rows.getDataAt(row).toMap().value("isfocus").toInt(), ZRFollowButton::Following)
        << "the row's record follows, for a row scrolled away and back";

    rows.select(row);
    auto* page = qobject_cast<ZRLiveUserViewController*>(stack.top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->user().user.memberid, memberid);
}

TEST_F(Lists, TheServersEmptyAnswerShowsTheEmptyStateAndAFailureKeepsTheRows) {
    signIn("13800000003");
    ZRLiveMyAttentionPeopleViewController followed(*client, memberOf(3));
    // An empty list is told from one not yet loaded by isEmpty, so the wait ends only once the
    // answer is in.
    followed.members()->loadInitialData();
    ASSERT_TRUE(waitUntil([&] { return followed.members()->isEmpty(); })) << "夜航星 follows nobody";
    EXPECT_EQ(followed.members()->emptyText(), "还未关注，快去寻找热门主播吧");

    ZRLiveMyFanPeopleViewController fans(*client, memberOf(1));
    PagedListModel& rows = *fans.members();
    ASSERT_TRUE(waitUntil([&] { return settled(rows) && rows.rowCount() == 20; }));
    // The fault comes after the first page is in, so there are 20 rows to lose. Both ways of
    // asking are then tried against it: the next page and a full refresh.
    ASSERT_TRUE(backend.setFaults(R"([{"path":"/member/api/get_fans","action":"drop"}])"));
    rows.loadMore();
    ASSERT_TRUE(waitUntil([&] { return settled(rows); }));
    rows.refresh();
    ASSERT_TRUE(waitUntil([&] { return settled(rows); }));
    EXPECT_EQ(rows.rowCount(), 20) << "offline, the rows stay";
    EXPECT_FALSE(rows.isEmpty()) << "and no empty text lies over them";
    ASSERT_TRUE(backend.setFaults("[]"));
    // Going from 20 to 40 shows that the failed attempts neither skipped a page nor ended the
    // list.
    rows.loadMore();
    ASSERT_TRUE(waitUntil([&] { return settled(rows); }));
    EXPECT_EQ(rows.rowCount(), 40);
}

TEST_F(Lists, ABlockedMemberSwipedAwayStaysGoneAndARefusedUnblockComesBack) {
    signIn("13800000001");
    {
        // The fault is set before the screen is made, so that its first load already meets it.
        ASSERT_TRUE(backend.setFaults(R"([{"path":"/member/api/get_blacks","action":"drop"}])"));
        ZRBlackListViewController offline(*client);
        ASSERT_TRUE(waitUntil([&] { return !offline.isFirstLoad(); }));
        EXPECT_FALSE(offline.members()->isEmpty()) << "offline, the list does not say it is empty";
        // Cleared for the second blacklist below, which must load for real.
        ASSERT_TRUE(backend.setFaults("[]"));
    }
    ZRBlackListViewController blacklist(*client);
    PagedListModel& rows = *blacklist.members();
    ASSERT_TRUE(waitUntil([&] { return !blacklist.isFirstLoad(); }));
    ASSERT_EQ(rows.rowCount(), 1) << "the demo's anchor has blocked one fan";
    auto view = show(blacklist);
    shoot(*view, "profiles-blacklist.png", [&] { return item(*view, "blackRow.0") != nullptr; });

    // A refusal puts him back, where he was, with his count.
    ASSERT_TRUE(backend.setFaults(R"([{"path":"/member/api/cancle_black","action":"refuse","result":4001,)"
                                  R"("msg":"操作失败","times":1}])"));
    // The fault refuses one request only, so this removal fails and the later one goes through.
    blacklist.deleteBlackAt(0);
    // The row is gone before the server has answered; the refusal then brings it back, which the
    // wait below looks for.
    EXPECT_EQ(rows.rowCount(), 0);
    ASSERT_TRUE(waitUntil([&] { return rows.rowCount() == 1; }));
    // The total is checked apart from the rows, as the removal has to be undone in both.
    EXPECT_EQ(rows.total(), 1);
    EXPECT_EQ(Tips::sharedInstance().text(), "操作失败");

    // Swiped away: the row goes at once and the empty state shows; a refresh agrees.
    QQuickItem* cell = item(*view, "blackRow.0");
    // The restored row must have its cell in the open window again, not just its record in the
    // model.
    ASSERT_TRUE(cell);
    // The delete button that a swipe uncovers.
    blacklist.deleteBlackAt(0);
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(rows.emptyText(), "暂无黑名单");
    // Asks the server again, so an unblock that had only changed the local list would show up as a
    // returned row.
    rows.refresh();
    ASSERT_TRUE(waitUntil([&] { return settled(rows); }));
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_TRUE(rows.isEmpty());
}

TEST_F(Lists, TheLikedAndCommentedListsOpenEachPostAsWhatItIs) {
    signIn("13800000006");
    ZRMyFavouriteViewController liked(*client);
    PagedListModel& posts = *liked.posts();
    ASSERT_TRUE(waitUntil([&] { return settled(posts) && posts.rowCount() > 0; }));
    // One post of each kind is opened and further ones of a kind already seen are skipped.
    QSet<QString> kinds;
    for (int row = 0; row < posts.rowCount(); ++row) {
        const QVariantMap post = posts.getDataAt(row).toMap();
        if (kinds.contains(post.value("kind").toString()))
            continue;
        kinds << post.value("kind").toString();
        posts.select(row);
        // The navigation records kind and id together, as in "photo" followed by the post's scid,
        // so opening the right post as the wrong kind fails too.
        EXPECT_EQ(navigation.names.last(), post.value("kind").toString() + " " + post.value("scid").toString());
    }
    EXPECT_EQ(kinds, (QSet<QString>{"photo", "live", "replay"})) << "the demo's viewer liked one of each";
    {
        auto view = show(liked);
        shoot(*view, "profiles-liked.png", [&] { return pictureIn(*view, "feedCardPicture"); });
    }

    ZRMyCommentView comments(*client);
    ASSERT_TRUE(waitUntil([&] { return settled(*comments.comments()) && comments.comments()->rowCount() > 0; }));
    const QVariantMap first = comments.comments()->getDataAt(0).toMap();
    EXPECT_FALSE(first.value("comment").toString().isEmpty());
    EXPECT_FALSE(first.value("commentTime").toString().isEmpty());
    EXPECT_FALSE(comments.comments()->canLoadMore()) << "a page well short of 20 ends the list";
    comments.comments()->select(0);
    // A comment opens the post it belongs to, by that post's kind and scid.
    EXPECT_EQ(navigation.names.last(), first.value("kind").toString() + " " + first.value("scid").toString());
    {
        // The comment list is handed to its QML as the "comments" property, so the window is built
        // by hand here. Import path, kit and initial properties must all be in place before
        // setSource, which loads the QML.
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui_kit::install(*view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setInitialProperties({{"comments", QVariant::fromValue(&comments)}});
        view.setSource(ZRMyCommentView::view());
        view.resize(375, 667);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        shoot(view, "profiles-my-comments.png", [&] { return item(view, "commentRow.0") != nullptr; });
    }

    // Another account, one without comments, for the empty text.
    signIn("13800000005");
    ZRMyCommentView none(*client);
    ASSERT_TRUE(waitUntil([&] { return none.comments()->isEmpty(); }));
    EXPECT_EQ(none.comments()->emptyText(), "还没有消息啊");
}

TEST_F(Lists, TheGridCellsShowAMemberAPhotoAndAReplay) {
    signIn("13800000005");
    ZRLiveMyFanPeopleViewController fans(*client, memberOf(1));
    ZRLiveUserViewController page(*client, memberOf(1));
    // The waits match what is read below: row 3 needs more than three fans, and the posts must
    // include both a photo and a replay.
    ASSERT_TRUE(waitUntil([&] { return fans.members()->rowCount() > 3 && page.posts()->rowCount() > 2; }));
    QVariantMap photo, replay;
    // The last post of each kind wins; the two assertions after the loop stop the test if either
    // kind is absent.
    for (const QVariant& row : page.posts()->rows()) {
        const QVariantMap post = row.toMap();
        if (post.value("kind") == "photo")
            photo = post;
        if (post.value("kind") == "replay")
            replay = post;
    }
    ASSERT_FALSE(photo.isEmpty());
    ASSERT_FALSE(replay.isEmpty());
    QVariantMap member = fans.members()->getDataAt(3).toMap();
    member["desc"] = QString(); // a member without a line about him shows an empty one

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui_kit::install(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{"member", member},
                               {"photo", photo},
                               {"replay", replay},
                               {"actions", QVariant::fromValue(page.feedActions())}});
    // The cells are laid out by a QML file of the test folder, read from disk, with the four
    // properties above as its data.
    view.setSource(QUrl::fromLocalFile(QStringLiteral(PROFILES_TESTS_FOLDER "/GridCells.qml")));
    view.resize(375, 667);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(item(view, "userCollectionCell"));
    EXPECT_EQ(item(view, "userCollectionDesc")->property("text").toString(), "");
    // The picture is looked for inside each cell, because both cells hold an item of the same
    // name.
    shoot(view, "profiles-grid-cells.png", [&] {
        return pictureIn(view, "feedCardPicture", item(view, "userPhotoCollectionCell")) &&
               pictureIn(view, "feedCardPicture", item(view, "userRewindCollectionCell"));
    });

    QQuickItem* replayCell = item(view, "userRewindCollectionCell");
    QQuickItem* photoCell = item(view, "userPhotoCollectionCell");
    ASSERT_TRUE(replayCell && photoCell);
    // Scrolls the cell's comment count to the middle of the window.
    const auto reveal = [&](QQuickItem* cell) {
        // Searched within the given cell, as both cells have a comment count under this name.
        QQuickItem* comments = window_items::find(&view, "feedCardComments", cell);
        const double top = view.rootObject()->property("contentY").toDouble();
        // The scene position plus the scroll offset gives the place in the content. A count at 900
        // with no scrolling sets contentY to 600 and so lands at 300 of the window's 667; a place
        // above 300 leaves the page at its top.
        const double at = comments->mapToScene(QPointF(0, 0)).y() + top;
        view.rootObject()->setProperty("contentY", std::max(0.0, at - 300));
        // Lets the scroll take effect before the click is aimed at the item.
        drainEvents();
    };
    // The replay goes first, while the list of opened posts is still empty; after the photo's tap
    // that check could not be made.
    reveal(replayCell);
    ASSERT_TRUE(window_items::click(&view, window_items::find(&view, "feedCardComments", replayCell)));
    EXPECT_TRUE(navigation.names.isEmpty()) << "a replay's comment count takes no tap";
    reveal(photoCell);
    ASSERT_TRUE(window_items::click(&view, window_items::find(&view, "feedCardComments", photoCell)));
    // Comparing the whole list shows that the photo's tap opened one post and nothing else did.
    EXPECT_EQ(navigation.names, QStringList{"photo " + photo.value("scid").toString()});
}

} // namespace
