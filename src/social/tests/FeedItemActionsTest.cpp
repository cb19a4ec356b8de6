#include "social/FeedItemActions.h"
#include "social/FeedCard.h"
#include "social/ZRInputSignatureViewController.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/RecordingNavigation.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/prompts/Prompt.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QSignalSpy>

namespace {

/// A card list of the viewer's feed, with its actions, over the real backend.
class FeedActions : public BackendFixture {
protected:
    FeedActions() { environment->setNavigation(&navigation); }
    ~FeedActions() override { environment->setNavigation(nullptr); }

    void SetUp() override {
        BackendFixture::SetUp();
        signIn("13800000005");
    }

    /// A post the viewer publishes now.
    ZRLiveModel publishPhoto(const QString& desc) {
        const auto made = publishPhotoThroughApi(*client, desc);
        EXPECT_TRUE(made.has_value());
        return made.value_or(ZRLiveModel{});
    }

    /// The server's praise count of a post.
    qint64 praisesOf(const QString& scid) {
        std::optional<qint64> count;
        QObject owner;
        client->getPictureDetailWithScid(
            scid, {.context = &owner, .success = [&](const ZRLiveModel& m) { count = m.praise_count; }});
        EXPECT_TRUE(waitUntil([&] { return count.has_value(); }));
        return count.value_or(-1);
    }

    bool exists(const QString& scid) {
        std::optional<bool> found;
        QObject owner;
        client->getPictureDetailWithScid(scid, {.context = &owner,
                                                .success = [&](const ZRLiveModel&) { found = true; },
                                                .failure = [&](const ApiError&) { found = false; }});
        EXPECT_TRUE(waitUntil([&] { return found.has_value(); }));
        return found.value_or(true);
    }

    PagedListModel list{[](const PageRequest&) {}};
    FeedItemActions actions{*client, &list};
    RecordingNavigation navigation;
    PromptCenter prompts;
};

TEST_F(FeedActions, EveryAcceptedTapOnAPhotoLikesTheRowOfThatPostWhereverItIsNow) {
    const ZRLiveModel photo = publishPhoto("晚霞");
    const ZRLiveModel other = publishPhoto("清晨");
    list.reloadData({feed_card::card(photo), feed_card::card(other)}, 1, 2);
    const QVariantMap tapped = list.getDataAt(0).toMap();

    EXPECT_FALSE(actions.likeTap(tapped, FeedItemActions::kTopBarHeight - 1)) << "the top bar is no like";
    EXPECT_TRUE(actions.likeTap(tapped, 200));
    EXPECT_TRUE(actions.likeTap(tapped, 200)) << "a second tap sends a second like";
    // Meanwhile the list moved: the replies must count on the photo's row, not on the row that was tapped.
    list.removeAt(0);
    list.insertAt(1, feed_card::card(photo));
    ASSERT_TRUE(waitUntil([&] { return list.getDataAt(1).toMap().value("praiseCount").toLongLong() == 2; }));
    EXPECT_TRUE(list.getDataAt(1).toMap().value("liked").toBool());
    EXPECT_EQ(list.getDataAt(0).toMap().value("praiseCount").toLongLong(), 0) << "the other post is untouched";
    EXPECT_EQ(praisesOf(photo.scid), 2);

    // A live's picture opens its room and is no like; nothing flies without a list to fly over.
    QVariantMap live = feed_card::card(photo);
    live["kind"] = "live";
    EXPECT_FALSE(actions.likeTap(live, 200));
    EXPECT_FALSE(actions.likeTap(tapped, 200, false));
    actions.playerButtonTap(live);
    actions.commentButtonTag(tapped);
    actions.iconButtonTag(tapped);
    EXPECT_EQ(navigation.opened, (QStringList{"live", "photo", "user"}));
}

TEST_F(FeedActions, OwnPostsGetTheMoreMenuWhoseDeleteAsksFirstAndEditOpensTheEditor) {
    const ZRLiveModel photo = publishPhoto("要删的");
    const QVariantMap mine = feed_card::card(photo);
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
        card["postType"] = row.type;
        card["kind"] = row.kind;
        actions.shareButtonTag(card);
        ASSERT_NE(actions.moreMenu(), nullptr) << row.kind;
        EXPECT_EQ(actions.moreMenu()->items(), row.items);
        EXPECT_EQ(actions.moreMenu()->panelHeight(), row.height);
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
    running["kind"] = "live";
    actions.doMoreBlock(ZRPhotoMoreView::Delete, running);
    EXPECT_EQ(prompts.pending(), 0);
    QSignalSpy deleted(&centre, &ZRLiveNotificationCenter::homePostDeleted);
    actions.shareButtonTag(mine);
    actions.moreMenu()->btnMoreClick(1);
    ASSERT_EQ(prompts.pending(), 1);
    EXPECT_EQ(prompts.current()->message(), "确定要删除此张照片吗？");
    prompts.current()->choose(0);
    EXPECT_EQ(deleted.count(), 0);

    // Confirmed: the lists hear of it once, before the request, and the server forgets the post.
    list.reloadData({mine, feed_card::card(publishPhoto("留着的"))}, 1, 2);
    actions.doMoreBlock(ZRPhotoMoreView::Delete, mine);
    prompts.current()->choose(1);
    ASSERT_EQ(deleted.count(), 1);
    ASSERT_EQ(list.rowCount(), 1) << "the card's own list drops it at once";
    EXPECT_EQ(list.getDataAt(0).toMap().value("text").toString(), "留着的");
    EXPECT_EQ(deleted.first().first().toString(), photo.scid);
    EXPECT_TRUE(waitUntil([&] { return !exists(photo.scid); }));
}

} // namespace

namespace {

TEST(FeedCard, TheLineUnderTheNameAndTheMarkOnTheCoverFollowThePost) {
    const struct {
        int type;
        int status;
        QString address;
        QString mark;
    } posts[] = {{0, 10, "杭州", "直播中"}, {0, 11, "", "回放"}, {1, 0, "西湖", ""}};
    for (const auto& post : posts) {
        ZRLiveModel model;
        model.type = post.type;
        model.status = post.status;
        model.address = post.address;
        const QVariantMap card = feed_card::card(model);
        EXPECT_EQ(card.value("mark"), post.mark);
        const QString time = card.value("time").toString();
        EXPECT_EQ(card.value("stamp"), post.address.isEmpty() ? time : time + "  " + post.address);
    }
}

TEST_F(FeedActions, TheEditorRefusesTooLongATextAndSavesAPostsDescriptionBeforeAnnouncingIt) {
    // Lengths in UTF-16 units: 139 letters and one emoji make 141.
    QString handed = "none";
    ZRInputSignatureViewController signature(ZRInputSignatureViewController::Mode::Signature, "",
                                             [&](const QString& text) { handed = text; });
    signature.setText(QString(31, 'a'));
    EXPECT_EQ(signature.remaining(), -1);
    signature.btnDoneClick();
    EXPECT_EQ(handed, "none");
    signature.setText(QString(30, 'a'));
    signature.btnDoneClick();
    EXPECT_EQ(handed, QString(30, 'a'));
    ZRInputSignatureViewController description(ZRInputSignatureViewController::Mode::Description, "",
                                               [&](const QString& text) { handed = text; });
    description.setText(QString(139, 'b') + QString::fromUtf8("😀"));
    description.btnDoneClick();
    EXPECT_EQ(handed, QString(30, 'a'));

    const ZRLiveModel photo = publishPhoto("旧的");
    QSignalSpy edited(&centre, &ZRLiveNotificationCenter::homePostEdited);
    ZRInputSignatureViewController editor(*client, photo.scid, true, photo.desc);
    EXPECT_EQ(editor.text(), "旧的");
    editor.setText("新的 #晚霞#");
    editor.btnDoneClick();
    ASSERT_TRUE(waitUntil([&] { return edited.count() == 1; }));
    EXPECT_EQ(edited.first().first().toString(), photo.scid);
    std::optional<QString> saved;
    QObject owner;
    client->getPictureDetailWithScid(photo.scid,
                                     {.context = &owner, .success = [&](const ZRLiveModel& m) { saved = m.desc; }});
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }));
    EXPECT_EQ(*saved, "新的 #晚霞#");

    // Someone else's post is refused by the server: the editor stays, and nothing is announced.
    ZRInputSignatureViewController refused(*client, "no-such-post", true, "x");
    refused.btnDoneClick();
    ASSERT_TRUE(waitUntil([&] { return !refused.isSaving(); }));
    EXPECT_EQ(edited.count(), 1);
}

} // namespace
