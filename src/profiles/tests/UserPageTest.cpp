/*
 * Checks a member's page at two levels. The UserPage tests sign in as a viewer and run the whole
 * page over the backend: header, guards, posts, the lists it opens and the notifications that
 * change posts in place. The UserHeaderRules tests feed hand-made profiles to a header alone,
 * changing one field at a time to find the limits of each rule. The last test covers the scroll
 * formulas, which are static and need no page.
 */
#include "profiles/tests/ProfilesFixture.h"

#include "api/ZRLiveLoginUser.h"
#include "profiles/OwnProfile.h"
#include "profiles/lists/MemberListScreen.h"
#include "profiles/user/ZRLiveUserViewController.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "social/FeedCard.h"
#include "ui_kit/navigation/NavigationStack.h"

namespace {

class UserPage : public ProfilesFixture {
protected:
    // The phone ending in 5 is member 1005, so memberOf(5) is the own page in these tests and
    // memberOf(1) another member's.
    void SetUp() override {
        ProfilesFixture::SetUp();
        signIn("13800000005");
    }

    // Posts and profile arrive separately, so both are awaited. The profile counts as loaded once
    // he follows someone or has a fan; for a member with neither this stays false, so use it only
    // for members known to have some.
    static bool loaded(ZRLiveUserViewController& page) {
        return settled(*page.posts()) && page.user().followCount + page.user().fansCount > 0;
    }
};

// A complete record apart from what the tests vary: certification, sex, signature, counts and
// progress keep their defaults. The avatar must not be empty, because a header treats a record
// without one differently.
ZRMemberProfile profile(const QString& memberid) {
    ZRMemberProfile profile;
    profile.user = {.memberid = memberid, .nickname = "小鹿", .avatar = "http://127.0.0.1:9/a.png", .level = 7};
    return profile;
}

TEST_F(UserPage, AnotherMembersPageShowsHisHeaderGuardsAndPosts) {
    ZRLiveUserViewController page(*client, memberOf(1));
    EXPECT_FALSE(page.isMySelf());
    EXPECT_EQ(page.headerHeight(), 413);
    // The guards are waited for separately, since loaded() says nothing about them.
    ASSERT_TRUE(waitUntil([&] { return loaded(page) && page.header()->guardsFilled(); }));
    ZRUserHeaderView& header = *page.header();
    EXPECT_EQ(header.nickname(), "澄屿小鹿");
    EXPECT_EQ(header.fanText(), "粉丝 45");
    EXPECT_EQ(header.certificationText(), "认证：澄屿台认证主播");
    EXPECT_TRUE(header.certificationShown());
    EXPECT_EQ(header.applyImage(), "") << "another member's page has no application button";
    EXPECT_EQ(page.navigationTitle(), "澄屿小鹿");
    const QVariantList guards = header.guards();
    ASSERT_EQ(guards.size(), 3);
    EXPECT_TRUE(guards.at(0).toMap().value("present").toBool()) << "the demo's viewers guard him";
    EXPECT_GT(page.posts()->rowCount(), 0);

    auto view = show(page);
    shoot(*view, "profiles-user-page.png", [&] {
        QQuickItem* picture = item(*view, "userBackdropPicture");
        QQuickItem* seat = item(*view, "guardSeat.0");
        // Status 1 is an Image that is ready. Seat 0 rests at 375 - 129 - 17 = 229 points, and as
        // it has a longer delay than seat 2, its arrival is a good sign that the strip has stopped
        // moving.
        return picture && picture->property("status").toInt() == 1 && seat &&
               std::abs(seat->x() - (375 - 129 - 17)) < 1 && pictureIn(*view, "feedCardPicture");
    });

    // The counts open his lists; the strip his guards; 私信 the chat with what the page knows of him.
    NavigationStack stack(new CKBaseViewController(QUrl()));
    // A second page is needed because the first is on no stack and has nowhere to push its lists.
    stack.push(new ZRLiveUserViewController(*client, memberOf(1)));
    auto* shown = qobject_cast<ZRLiveUserViewController*>(stack.top());
    // The chat route carries the nickname from the page, so the profile must be in before the chat
    // is opened.
    ASSERT_TRUE(waitUntil([&] { return loaded(*shown); }));
    shown->fanButtonTag();
    auto* fans = qobject_cast<ZRLiveMyFanPeopleViewController*>(stack.top());
    ASSERT_TRUE(fans);
    EXPECT_EQ(fans->title(), "粉丝");
    stack.pop(false);
    shown->attentionTag();
    ASSERT_TRUE(qobject_cast<ZRLiveMyAttentionPeopleViewController*>(stack.top()));
    stack.pop(false);
    shown->gotoGuardListView();
    shown->reportUser();
    shown->settingButtonClick(); // not his own page: nothing
    EXPECT_EQ(navigation.names, (QStringList{"guards " + memberOf(1), "chat " + memberOf(1)}));
    const auto& chat = std::get<route::PrivateChat>(navigation.routes.back());
    EXPECT_EQ(chat.nickname, "澄屿小鹿");
}

TEST_F(UserPage, TheOwnPageHasItsEditButtonShorterHeaderAndOwnEmptyText) {
    ZRLiveUserViewController own(*client, memberOf(5));
    EXPECT_TRUE(own.isMySelf());
    // 96 points less than the 413 of another member's page; the own header shows no guard strip.
    EXPECT_EQ(own.headerHeight(), 317);
    ASSERT_TRUE(waitUntil([&] { return own.posts()->isEmpty(); }));
    EXPECT_EQ(own.posts()->emptyText(), ZRLiveUserViewController::kOwnEmptyText);
    EXPECT_TRUE(own.header()->followButton()->isHidden());
    EXPECT_FALSE(own.header()->guardsShown());
    EXPECT_EQ(own.header()->applyImage(), "ZRApplay") << "never applied";
    own.settingButtonClick();
    // With no application made yet the button leads to the talent certification.
    own.applyBtnTag();
    EXPECT_EQ(navigation.names, (QStringList{"edit profile", "talent certification"}));

    auto view = show(own);
    shoot(*view, "profiles-own-page.png", [&] { return item(*view, "emptyState") != nullptr; });

    // Member 1006 has no posts either, but as it is not the own page the other empty text is
    // shown.
    ZRLiveUserViewController other(*client, memberOf(6));
    ASSERT_TRUE(waitUntil([&] { return other.posts()->isEmpty(); }));
    EXPECT_EQ(other.posts()->emptyText(), ZRLiveUserViewController::kEmptyText);
}

TEST_F(UserPage, PostsThatCannotBeHadSayTheNetworkAndAPullTriesAgain) {
    // Only the list of posts is dropped, so the page has its other data and just the list reports
    // the failure.
    ASSERT_TRUE(backend.setFaults(R"([{"path":"/live/api/get_live_member_content_list","action":"drop"}])"));
    ZRLiveUserViewController page(*client, memberOf(1));
    ASSERT_TRUE(waitUntil([&] { return page.posts()->isEmpty(); }));
    EXPECT_EQ(page.posts()->emptyText(), ZRLiveUserViewController::kFailedText);
    ASSERT_TRUE(backend.setFaults("[]"));
    page.posts()->refresh();
    // The wait starts right after refresh(), so it relies on the list being marked as refreshing
    // before that call returns.
    ASSERT_TRUE(waitUntil([&] { return settled(*page.posts()); }));
    EXPECT_GT(page.posts()->rowCount(), 0);
    EXPECT_FALSE(page.posts()->isEmpty());
}

TEST_F(UserPage, ADeletedPostLeavesAnEditedOneShowsItsNewTextAndAFollowReachesEveryPost) {
    ZRLiveUserViewController page(*client, memberOf(1));
    ASSERT_TRUE(waitUntil([&] { return loaded(page) && page.posts()->rowCount() > 1; }));
    PagedListModel& posts = *page.posts();
    const int before = posts.rowCount();
    // The ids are read before anything changes, because the deletion moves the second post to row
    // 0.
    const QString first = posts.getDataAt(0).toMap().value("scid").toString();
    const QString second = posts.getDataAt(1).toMap().value("scid").toString();
    auto& centre = ZRLiveNotificationCenter::sharedInstance();
    emit centre.homePostEdited(second, "新的描述");
    EXPECT_EQ(posts.rowCount(), before);
    EXPECT_EQ(posts.getDataAt(1).toMap().value("desc").toString(), "新的描述");
    // A row holds the text twice, in its map and in the post behind it, and the edit has to reach
    // both.
    EXPECT_EQ(feed_card::postOf(posts.getDataAt(1).toMap())->desc, "新的描述");
    emit centre.homePostDeleted(first);
    EXPECT_EQ(posts.rowCount(), before - 1);
    EXPECT_EQ(posts.getDataAt(0).toMap().value("scid").toString(), second);

    // Following him from the header: every post of his in the list knows it at once.
    ZRFollowButton& follow = *page.header()->followButton();
    // Worked out before the tap, since attentionUser() changes the state that toggled() starts
    // from.
    const int after = ZRFollowButton::toggled(follow.isfocus());
    follow.attentionUser();
    // Runs before the request has ended, so the posts have to follow the tap itself and not the
    // server's answer.
    for (int row = 0; row < posts.rowCount(); ++row)
        EXPECT_EQ(feed_card::postOf(posts.getDataAt(row).toMap())->isfocus, after) << row;
    // Lets the follow request finish while the page and its button still exist.
    ASSERT_TRUE(waitUntil([&] { return !follow.isLoading(); }));
}

/// Header rules alone, with a fresh platform and nobody signed in.
class UserHeaderRules : public PlatformTest {};

TEST_F(UserHeaderRules, WhatTheHeaderShowsOfAProfile) {
    // Declared before the header, so it is destroyed after it.
    ZRLiveNotificationCenter centre;
    ZRUserHeaderView header(false, profile("1001"));
    const struct {
        int ytypevt;
        bool certified;
    } certification[] = {{0, false}, {1, true}, {2, true}};
    // The same header takes the records in turn, so a certification must appear on an update and
    // not only at construction.
    for (const auto& row : certification) {
        ZRMemberProfile shown = profile("1001");
        shown.user.ytypevt = row.ytypevt;
        shown.ytypename = "歌手";
        header.updateWithUser(shown);
        EXPECT_EQ(header.certificationShown(), row.certified) << row.ytypevt;
    }
    EXPECT_EQ(header.certificationText(), "认证：歌手");

    // The short form starts at exactly 10000: 9999 is written in full, while 10000 is divided by
    // 10000 and given one decimal, 1.0万.
    const struct {
        qint64 count;
        QString text;
    } counts[] = {{9999, "关注 9999"}, {10000, "关注 1.0万"}};
    for (const auto& row : counts) {
        ZRMemberProfile shown = profile("1001");
        shown.followCount = row.count;
        header.updateWithUser(shown);
        EXPECT_EQ(header.attentionText(), row.text);
    }
    // An unset sex, 0, gets the same icon as 1.
    const struct {
        int sex;
        QString icon;
    } sexes[] = {{0, "ZRGenderMan"}, {1, "ZRGenderMan"}, {2, "ZRGenderGirl"}};
    for (const auto& row : sexes) {
        ZRMemberProfile shown = profile("1001");
        shown.user.sex = row.sex;
        header.updateWithUser(shown);
        EXPECT_EQ(header.genderImage(), row.icon);
    }

    // The default signature is shown, never written into the record.
    ZRMemberProfile silent = profile("1001");
    header.updateWithUser(silent);
    EXPECT_EQ(header.descText(), ZRUserHeaderView::kDefaultSignature);
    // Keeping the default out of the record means that whoever reads header.user() still sees that
    // the member wrote no signature.
    EXPECT_TRUE(header.user().user.desc.isEmpty());

    // A record without an avatar leaves the avatar and the certification as they were.
    ZRMemberProfile certified = profile("1001");
    certified.user.ytypevt = 1;
    header.updateWithUser(certified);
    ZRMemberProfile bare = profile("1001");
    bare.user.avatar.clear();
    // With an avatar, type 0 would hide the certification, as the first table shows. Here the
    // empty avatar keeps it, while the nickname is still taken over.
    bare.user.ytypevt = 0;
    bare.user.nickname = "新名字";
    header.updateWithUser(bare);
    EXPECT_EQ(header.avatar(), "http://127.0.0.1:9/a.png");
    EXPECT_TRUE(header.certificationShown());
    EXPECT_EQ(header.nickname(), "新名字");
}

TEST_F(UserHeaderRules, TheOwnApplicationButtonFollowsTheTalentApplication) {
    ZRLiveNotificationCenter centre;
    const struct {
        int progress;
        QString image;
    } table[] = {{-1, "ZRApplay"}, {0, ""}, {1, "ZRInApplay"}, {2, "ZRApplayFaile"}, {3, ""}};
    for (const auto& row : table) {
        ZRMemberProfile own = profile("1005");
        own.master_progress = row.progress;
        // A new header for each row, so that the success reported at the end of one row does not
        // carry over to the next.
        ZRUserHeaderView header(true, own);
        EXPECT_EQ(header.applyImage(), row.image) << row.progress;
        // The success sets the image whatever was there before, even for progress 0 and 3, which
        // showed no button.
        header.ApplyTalentShowSuccess();
        EXPECT_EQ(header.applyImage(), "ZRInApplay");
    }
}

TEST_F(UserHeaderRules, TheGuardStripDrawsItsSeatsOnceAndThenChangesOnlyThePictures) {
    ZRLiveNotificationCenter centre;
    ZRUserHeaderView header(false, profile("1001"));
    EXPECT_FALSE(header.guardsFilled());
    header.updateGuardViewWithArray({{.memberid = "1", .avatar = "a1", .ytypevt = 1}});
    ASSERT_TRUE(header.guardsFilled());
    // Reads the guards anew on each call, so the checks after the second update see the new state.
    const auto seat = [&](int i) { return header.guards().at(i).toMap(); };
    EXPECT_TRUE(seat(0).value("present").toBool());
    EXPECT_EQ(seat(0).value("avatar"), "a1");
    EXPECT_FALSE(seat(1).value("present").toBool()) << "an empty seat";
    EXPECT_GT(seat(0).value("delay").toInt(), seat(2).value("delay").toInt()) << "the seat by the arrow springs first";
    // The second list fills all three seats but brings no types. Seat 2 gets its picture and is
    // still not present, and seat 0 keeps type 1 from the first call.
    header.updateGuardViewWithArray(
        {{.memberid = "1", .avatar = "b1"}, {.memberid = "2", .avatar = "b2"}, {.memberid = "3", .avatar = "b3"}});
    EXPECT_EQ(seat(2).value("avatar"), "b3");
    EXPECT_FALSE(seat(2).value("present").toBool()) << "borders and badges stay as first drawn";
    EXPECT_EQ(seat(0).value("ytypevt").toInt(), 1);
}

TEST(UserPageRules, TheNameFadesIntoTheBarAndTheBarPictureFollowsTheScroll) {
    // The title fits (y - 90) / 10 held between 0 and 1: 95 gives 0.5. The bar stays at 0 up to y
    // = 64 and then grows by (y - 64) / 413, so 89 gives 25 / 413. Past the header's height it is
    // fixed at 0.8, slightly below the 349 / 413, about 0.845, reached at 413. A pull below the
    // top, y = -40, gives 0 for both.
    const struct {
        double y;
        double title;
        double bar;
    } table[] = {
        {-40, 0, 0},
        {0, 0, 0},
        {64, 0, 0},
        {89, 0, 25.0 / 413},
        {95, 0.5, 31.0 / 413},
        {100, 1, 36.0 / 413},
        {413, 1, 349.0 / 413},
        {414, 1, 0.8},
    };
    for (const auto& row : table) {
        EXPECT_DOUBLE_EQ(ZRLiveUserViewController::titleOpacity(row.y), row.title) << row.y;
        EXPECT_DOUBLE_EQ(ZRLiveUserViewController::barOpacity(row.y, 413), row.bar) << row.y;
    }
}

} // namespace
