/*
 * Checks what taps on a feed card set off, what the editor accepts, and what a card's map holds
 * for a given post. The action tests publish posts through the API, put their cards into a list
 * and then look at the list, the recorded navigation, the prompts and the server's own answer, so
 * that a change shown early and a change really stored are told apart. The card tests build their
 * models by hand and depend on the platform clock for relative times.
 */
#include "social/FeedItemActions.h"
#include "social/FeedCard.h"
#include "social/ZRInputSignatureViewController.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/RecordingNavigation.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/prompts/Prompt.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QSignalSpy>

namespace {

/// A card list of the viewer's feed, with its actions, over the real backend.
class FeedActions : public BackendFixture {
public:
    FeedActions() { environment->setNavigation(&navigation); }
    // The navigation is a member of this class and is destroyed before the base's parts, so the
    // environment must let go of it first.
    ~FeedActions() override { environment->setNavigation(nullptr); }

protected:
    void SetUp() override {
        BackendFixture::SetUp();
        signIn("13800000005");
    }

    /// A post the viewer publishes now.
    ZRLiveModel publishPhoto(const QString& desc) {
        // An EXPECT does not stop the test, so a failed publish is reported and an empty model
        // returned instead of reading an empty optional.
        const auto made = publishPhotoThroughApi(*client, desc);
        EXPECT_TRUE(made.has_value());
        return made.value_or(ZRLiveModel{});
    }

    /// The server's praise count of a post.
    qint64 praisesOf(const QString& scid) {
        // Only success fills the count. A refusal ends like a missing reply, with the wait running
        // out and -1, which no real count equals.
        std::optional<qint64> count;
        QObject owner;
        client->getPictureDetailWithScid(
            scid, {.context = &owner, .success = [&](const ZRLiveModel& m) { count = m.praise_count; }});
        EXPECT_TRUE(waitUntil([&] { return count.has_value(); }));
        return count.value_or(-1);
    }

    // A failure of any kind reads as gone. Without a reply the answer is true, so a test waiting
    // for a deletion does not take silence for success.
    bool exists(const QString& scid) {
        std::optional<bool> found;
        QObject owner;
        client->getPictureDetailWithScid(scid, {.context = &owner,
                                                .success = [&](const ZRLiveModel&) { found = true; },
                                                .failure = [&](const ApiError&) { found = false; }});
        EXPECT_TRUE(waitUntil([&] { return found.has_value(); }));
        return found.value_or(true);
    }

    // The loader does nothing, as the tests fill the list themselves with reloadData. The list
    // stands before the actions because they are given its address.
    PagedListModel list{[](const PageRequest&) {}};
    FeedItemActions actions{*client, &list};
    RecordingNavigation navigation;
    PromptCenter prompts;
};

TEST_F(FeedActions, EveryAcceptedTapOnAPhotoLikesTheRowOfThatPostWhereverItIsNow) {
    const ZRLiveModel photo = publishPhoto("晚霞");
    const ZRLiveModel other = publishPhoto("清晨");
    list.reloadData({feed_card::card(photo), feed_card::card(other)}, 1, 2);
    // A copy of the row as it was when tapped; it stays the same while the list moves.
    const QVariantMap tapped = list.getDataAt(0).toMap();

    // One point above the lower edge of the bar is still the bar, while 200 lies on the picture.
    EXPECT_FALSE(actions.likeTap(tapped, FeedItemActions::kTopBarHeight - 1)) << "the top bar is no like";
    EXPECT_TRUE(actions.likeTap(tapped, 200));
    EXPECT_TRUE(actions.likeTap(tapped, 200)) << "a second tap sends a second like";
    // Meanwhile the list moved: the replies must count on the photo's row, not on the row that was tapped.
    list.removeAt(0);
    // The rows are now the other post and then the photo, with a fresh card whose count starts at
    // 0. Both replies must find it by the post and bring it to 2.
    list.insertAt(1, feed_card::card(photo));
    ASSERT_TRUE(waitUntil([&] { return list.getDataAt(1).toMap().value("praiseCount").toLongLong() == 2; }));
    EXPECT_TRUE(list.getDataAt(1).toMap().value("liked").toBool());
    EXPECT_EQ(list.getDataAt(0).toMap().value("praiseCount").toLongLong(), 0) << "the other post is untouched";
    // Asked of the server itself, as the number in the list alone would not show that both likes
    // were sent.
    EXPECT_EQ(praisesOf(photo.scid), 2);

    // A live's picture opens its room and is no like; nothing flies without a list to fly over.
    QVariantMap live = feed_card::card(photo);
    live["kind"] = "live";
    EXPECT_FALSE(actions.likeTap(live, 200));
    EXPECT_FALSE(actions.likeTap(tapped, 200, false));
    actions.playerButtonTap(live);
    actions.commentButtonTag(tapped);
    actions.iconButtonTag(tapped);
    // The names stand in the order of the three calls: the live's room, the photo for its
    // comments, the author's page.
    EXPECT_EQ(navigation.opened, (QStringList{"live", "photo", "user"}));
}

TEST_F(FeedActions, OwnPostsGetTheMoreMenuWhoseDeleteAsksFirstAndEditOpensTheEditor) {
    const ZRLiveModel photo = publishPhoto("要删的");
    const QVariantMap mine = feed_card::card(photo);
    EXPECT_EQ(mine.value("shareLabel"), "更多");
    // Only the author differs, so it is the member id that decides between the share panel and the
    // more menu.
    QVariantMap theirs = mine;
    theirs["memberid"] = "someone-else";
    actions.shareButtonTag(theirs);
    EXPECT_EQ(navigation.opened, QStringList{"share"});
    EXPECT_EQ(actions.moreMenu(), nullptr);

    const struct {
        int type;
        const char* kind;
        QStringList items;
        double height;
    } menus[] = {{1, "photo", {"分享", "删除", "编辑", "取消"}, 240}, {0, "replay", {"分享", "删除", "取消"}, 180}};
    for (const auto& row : menus) {
        QVariantMap card = mine;
        // The menu takes its rows and height from postType; kind is changed along with it so that
        // the card stays consistent.
        card["postType"] = row.type;
        card["kind"] = row.kind;
        actions.shareButtonTag(card);
        ASSERT_NE(actions.moreMenu(), nullptr) << row.kind;
        EXPECT_EQ(actions.moreMenu()->items(), row.items);
        EXPECT_EQ(actions.moreMenu()->panelHeight(), row.height);
        // The last row is index 3 for a photo and 2 for a replay. Index 2 means Edit only on a
        // photo, so both end in Cancel.
        actions.moreMenu()->btnMoreClick(static_cast<int>(row.items.size()) - 1);
        EXPECT_EQ(actions.moreMenu(), nullptr) << "取消 closes the menu";
    }
    EXPECT_EQ(prompts.pending(), 0);

    // Edit opens the editor with the post's text.
    actions.shareButtonTag(mine);
    actions.moreMenu()->btnMoreClick(2);
    EXPECT_EQ(navigation.opened.last(), "edit");

    // A running live is not deleted; a photo asks, and 取消 sends nothing.
    QVariantMap running = mine;
    // postType still says photo, so the refusal can only come from kind.
    running["kind"] = "live";
    actions.doMoreBlock(ZRPhotoMoreView::Delete, running);
    EXPECT_EQ(prompts.pending(), 0);
    QSignalSpy deleted(&centre, &ZRLiveNotificationCenter::homePostDeleted);
    actions.shareButtonTag(mine);
    actions.moreMenu()->btnMoreClick(1);
    ASSERT_EQ(prompts.pending(), 1);
    EXPECT_EQ(prompts.current()->message(), "确定要删除此张照片吗？");
    // Choice 0 is 取消 and choice 1 confirms. After 0 the lists must hear nothing.
    prompts.current()->choose(0);
    EXPECT_EQ(deleted.count(), 0);

    // Confirmed: the lists hear of it once, before the request, and the server forgets the post.
    list.reloadData({mine, feed_card::card(publishPhoto("留着的"))}, 1, 2);
    // Calls the handler directly, without the menu, just as a choice of 删除 would reach it.
    actions.doMoreBlock(ZRPhotoMoreView::Delete, mine);
    prompts.current()->choose(1);
    // Looked at without waiting, so the announcement cannot depend on a reply from the server.
    ASSERT_EQ(deleted.count(), 1);
    ASSERT_EQ(list.rowCount(), 1) << "the card's own list drops it at once";
    EXPECT_EQ(list.getDataAt(0).toMap().value("text").toString(), "留着的");
    EXPECT_EQ(deleted.first().first().toString(), photo.scid);
    // The deletion reaches the server later than the lists. Each pass sends a new detail request
    // until one fails.
    EXPECT_TRUE(waitUntil([&] { return !exists(photo.scid); }));
}

} // namespace

namespace {

class FeedCardTest : public PlatformTest {};

// A live tells where it is; a replay and a photo when they were made, counted from the clock's now.
TEST_F(FeedCardTest, TheLineUnderTheNameTheMarkAndTheLikeFollowThePost) {
    const qint64 hourAgo = static_cast<qint64>(platform.clock.secondsSince1970()) - 3600;
    // Of the praise values only 1 shows as liked; 0 and 2 do not. The photo's place is left out of
    // its stamp, which shows the time, and the audience counts online viewers for a live but views
    // for a replay.
    const struct {
        int type;
        int status;
        QString address;
        int hasPraise;
        QString mark;
        QString stamp;
        QString audience;
        bool liked;
    } posts[] = {{0, 10, "杭州", 0, "直播中", "杭州", "12345人", false},
                 {0, 11, "", 1, "回放", "1小时前", "2观看", true},
                 {1, 0, "西湖", 2, "", "1小时前", "", false}};
    for (const auto& post : posts) {
        ZRLiveModel model;
        model.type = post.type;
        model.status = post.status;
        model.address = post.address;
        model.online = 12345;
        model.views = 2;
        model.createtime = hourAgo;
        model.has_praise = post.hasPraise;
        const QVariantMap card = feed_card::card(model);
        EXPECT_EQ(card.value("mark"), post.mark);
        EXPECT_EQ(card.value("stamp"), post.stamp) << post.type << post.status;
        EXPECT_EQ(card.value("audience"), post.audience);
        EXPECT_EQ(card.value("liked"), post.liked) << "a post the viewer liked comes back liked";
        EXPECT_EQ(card.value("shareLabel"), "分享") << "nobody is signed in";
    }
    // One hour and 23 more make 86400 seconds, the first moment that counts as a day.
    advance(std::chrono::hours(23));
    ZRLiveModel later;
    later.type = 1;
    later.createtime = hourAgo;
    EXPECT_EQ(feed_card::card(later).value("stamp"), "1天前") << "the time moves with the clock";
}

// A reused card is bound to the next post's map alone: a bare post must blank everything the last one showed.
TEST_F(FeedCardTest, ABarePostsCardBlanksEveryTextAFullOneSet) {
    ZRLiveModel full;
    full.type = 1;
    full.scid = "p1";
    full.memberid = "m1";
    full.nickname = "湖边";
    full.desc = "西湖的傍晚";
    full.topic = "日落";
    full.address = "杭州";
    full.covers.b = "http://127.0.0.1:9/b.png";
    ZRLiveModel bare;
    bare.type = 1;
    const QVariantMap before = feed_card::card(full);
    const QVariantMap after = feed_card::card(bare);
    // Equal keys mean that the bare card blanks its fields with empty values instead of leaving
    // them out.
    EXPECT_EQ(after.keys(), before.keys());
    for (const char* key : {"scid", "memberid", "name", "text", "topic", "place", "cover", "desc"}) {
        // Shows that the full card did fill this key; otherwise an empty value afterwards would
        // prove nothing.
        EXPECT_FALSE(before.value(key).toString().isEmpty()) << key;
        EXPECT_TRUE(after.value(key).toString().isEmpty()) << key;
    }
}

TEST_F(FeedCardTest, RelativeTimesStepFromSecondsToWeeksThenToDates) {
    const double now = platform.clock.secondsSince1970();
    const auto date = [&](double ago, const char* format) {
        // The expected dates come from the same clock and in local time, so the test holds in any
        // time zone.
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>((now - ago) * 1000)).toLocalTime().toString(format);
    };
    // The values sit on both sides of each step: a minute, an hour, a day, 7 days, 28 days and 365
    // days. Counts round down, so 604799 seconds, one short of a week, are 6 days. A time in the
    // future reads as just now.
    const struct {
        double ago;
        QString text;
    } cases[] = {
        {-600, "刚刚"},
        {0, "刚刚"},
        {1, "1秒前"},
        {59, "59秒前"},
        {60, "1分钟前"},
        {3599, "59分钟前"},
        {3600, "1小时前"},
        {86399, "23小时前"},
        {86400, "1天前"},
        {604799, "6天前"},
        {604800, "1周前"},
        {2419199, "3周前"},
        {2419200, date(2419200, "MM-dd")},
        {31535999, date(31535999, "MM-dd")},
        {31536000, date(31536000, "yy-MM-dd")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(feed_card::timeStringWithInterval(now - c.ago), c.text) << c.ago;
}

TEST_F(FeedActions, TheEditorRefusesTooLongATextAndSavesAPostsDescriptionBeforeAnnouncingIt) {
    // Lengths in UTF-16 units: 139 letters and one emoji make 141.
    QString handed = "none";
    ZRInputSignatureViewController signature(ZRInputSignatureViewController::Mode::Signature, "",
                                             [&](const QString& text) { handed = text; });
    signature.setText(QString(31, 'a'));
    // 30 - 31 = -1. The preset word in `handed` makes it visible that the callback was not called.
    EXPECT_EQ(signature.remaining(), -1);
    signature.btnDoneClick();
    EXPECT_EQ(handed, "none");
    // Exactly at the limit is accepted.
    signature.setText(QString(30, 'a'));
    signature.btnDoneClick();
    EXPECT_EQ(handed, QString(30, 'a'));
    ZRInputSignatureViewController description(ZRInputSignatureViewController::Mode::Description, "",
                                               [&](const QString& text) { handed = text; });
    description.setText(QString(139, 'b') + QString::fromUtf8("😀"));
    description.btnDoneClick();
    // Still the signature from before: 141 is over 140, so the description was not handed over.
    EXPECT_EQ(handed, QString(30, 'a'));

    const ZRLiveModel photo = publishPhoto("旧的");
    QSignalSpy edited(&centre, &ZRLiveNotificationCenter::homePostEdited);
    ZRInputSignatureViewController editor(*client, photo.scid, true, photo.desc);
    EXPECT_EQ(editor.text(), "旧的");
    editor.setText("新的 #晚霞#");
    editor.btnDoneClick();
    ASSERT_TRUE(waitUntil([&] { return edited.count() == 1; }));
    EXPECT_EQ(edited.first().first().toString(), photo.scid);
    EXPECT_EQ(edited.first().at(1).toString(), "新的 #晚霞#") << "the lists rebind their cards from it";
    std::optional<QString> saved;
    QObject owner;
    // Read once, without polling: the save must already be done when the edit is announced.
    client->getPictureDetailWithScid(photo.scid,
                                     {.context = &owner, .success = [&](const ZRLiveModel& m) { saved = m.desc; }});
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }));
    EXPECT_EQ(*saved, "新的 #晚霞#");

    // Someone else's post is refused by the server: the editor stays, says so, and nothing is announced.
    QSignalSpy tips(&centre, &ZRLiveNotificationCenter::tipRequested);
    ZRInputSignatureViewController refused(*client, "no-such-post", true, "x");
    refused.btnDoneClick();
    ASSERT_TRUE(waitUntil([&] { return !refused.isSaving(); }));
    // The one edit is the earlier successful save.
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(tips.count(), 1) << "a failed save says so";
}

} // namespace

namespace {

TEST_F(FeedActions, ATopicInACardsTextOpensItsPageAndOtherRunsOpenNothing) {
    ZRLiveModel post;
    post.type = 1;
    post.scid = "p";
    // Plain words between the marked parts count as runs too: the mention is 0, the word after it
    // 1, the topic 2. Run 9 lies past the end, and the web address does not have the form of a
    // run.
    post.desc = QStringLiteral("@小满 看 #海边日落# 和 http://example.com");
    const QVariantMap card = feed_card::card(post);
    actions.topicTapped(card, "run:0"); // the mention
    actions.topicTapped(card, "run:9");
    actions.topicTapped(card, "http://example.com");
    EXPECT_TRUE(navigation.names.isEmpty());
    actions.topicTapped(card, "run:2");
    // The topic is opened by its name without the # marks.
    EXPECT_EQ(navigation.names, QStringList{"topic 海边日落"});
}

} // namespace
