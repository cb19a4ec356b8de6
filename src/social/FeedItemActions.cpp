/*
 * Turns taps on a feed card into navigation, like requests, share panels and post edits. The card
 * map passed in decides everything: "kind" selects the route and "scid" names the post. A like
 * goes to the server first, and its reply updates the rows found by id. A delete works the other
 * way round: it is broadcast through the notification centre, which clears the rows here and in
 * other lists, before its request is sent. The list may be absent or already destroyed, so it is
 * checked before each use.
 */
#include "social/FeedItemActions.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "shell/ZRUmeng.h"
#include "social/FeedCard.h"
#include "social/ZRPhotoMoreView.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/prompts/PromptCenter.h"
#include "ui_kit/text/ZRRichTextView.h"

namespace {

QString scidOf(const QVariantMap& card) {
    return card.value("scid").toString();
}

bool isPhoto(const QVariantMap& card) {
    return card.value("kind").toString() == u"photo";
}

void open(const Route& route) {
    ZRLiveAppEnvironment::sharedInstance().open(route);
}

} // namespace

FeedItemActions::FeedItemActions(ZRLiveHttpClient& api, PagedListModel* list, QObject* parent)
    : QObject(parent), api_(api), list_(list) {
    // A post deleted anywhere leaves every list of cards at once.
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::homePostDeleted, this,
            [this](const QString& scid) {
                // The pointer reads null when no list was given or the list has since been
                // destroyed, so the broadcast is then ignored.
                if (list_)
                    feed_card::removePost(*list_, scid);
            });
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::homePostEdited, this,
            [this](const QString& scid, const QString& desc) {
                if (list_)
                    feed_card::rewritePost(*list_, scid, desc);
            });
}

FeedItemActions::~FeedItemActions() {
    // A menu that was already destroyed reads as null here, and deleting null does nothing.
    delete menu_;
}

void FeedItemActions::iconButtonTag(const QVariantMap& card) {
    const QString memberid = card.value("memberid").toString();
    if (!memberid.isEmpty())
        open(route::UserPage{memberid});
}

void FeedItemActions::topicTapped(const QVariantMap& card, const QString& link) {
    // The link is looked up by parsing the card's text again, so it has to come from that same
    // text. A link that matches no run, or a run that is not a topic, does nothing.
    const auto run = ZRRichTextView::runOf(ZRRichTextView::parse(card.value("text").toString()), link);
    if (!run || run->kind != ZRRichTextRun::Kind::Topic)
        return;
    // Topics are named without the marks that set them off in a text.
    QString topic = run->originalText;
    // Strips one mark from each end: "#cats#" has 6 characters, so mid(1, 4) leaves "cats". A bare
    // "##" fails the size test and is passed on as it stands, as is a name marked on one side
    // only.
    if (topic.size() > 2 && topic.startsWith(u'#') && topic.endsWith(u'#'))
        topic = topic.mid(1, topic.size() - 2);
    if (!topic.isEmpty())
        open(route::TopicPage{topic});
}

void FeedItemActions::playerButtonTap(const QVariantMap& card) {
    const QString kind = card.value("kind").toString();
    const QString scid = scidOf(card);
    if (scid.isEmpty())
        return;
    // Both kinds of room receive the record kept in the card as well as the id, while a photo's
    // page is opened by id alone. A card of no kind opens nothing.
    if (kind == u"live")
        open(route::LiveRoom{scid, feed_card::postOf(card)});
    else if (kind == u"replay")
        open(route::Replay{scid, feed_card::postOf(card)});
    else if (kind == u"photo")
        open(route::PhotoDetail{scid});
}

void FeedItemActions::commentButtonTag(const QVariantMap& card) {
    const QString scid = scidOf(card);
    if (scid.isEmpty() || isDetailSubview_)
        return;
    // A replay's comments are its room's; a photo's are on its detail page.
    if (card.value("kind").toString() == u"replay")
        open(route::Replay{scid, feed_card::postOf(card)});
    else if (isPhoto(card))
        open(route::PhotoDetail{scid});
}

QVariantMap FeedItemActions::withLike(QVariantMap card) {
    // The raw number and its display string are set together so they cannot drift apart: a count
    // of 41 becomes 42, and "praise" is formatted from 42. A card without a count starts at 0 and
    // becomes 1.
    const qint64 count = card.value("praiseCount").toLongLong() + 1;
    card.insert("praiseCount", count);
    card.insert("praise", ZRLiveTool::getZanNumWith(count));
    card.insert("liked", true);
    return card;
}

void FeedItemActions::likeButtonTap(const QVariantMap& card) {
    const QString scid = scidOf(card);
    if (scid.isEmpty())
        return;
    // Only the id is carried into the reply, not the card, because the rows may have moved or
    // changed by then.
    api_.likePhotoOrVideo(scid, card.value("postType").toInt(),
                          {.context = this, .success = [this, scid](const Done&) { countLike(scid); }});
}

void FeedItemActions::countLike(const QString& scid) {
    // Sent before the list is checked, so a page without a list still learns of the like.
    emit liked(scid);
    if (!list_)
        return;
    // The loop runs on after a match, since the same post may stand in several rows. Each count is
    // raised from what the row shows now, so two replies for one post add two.
    for (int row = 0; row < list_->rowCount(); ++row) {
        const QVariantMap shown = list_->getDataAt(row).toMap();
        if (scidOf(shown) == scid)
            list_->replaceAt(row, withLike(shown));
    }
}

bool FeedItemActions::likeTap(const QVariantMap& card, double y, bool flies) {
    // The bar is 54 points high: a tap at 53.9 is refused, one at exactly 54 belongs to the
    // picture.
    if (y < kTopBarHeight || !isPhoto(card))
        return false;
    // Counting and reporting come before the check of `flies`, so a tap that sends no like is
    // still counted on a detail page and still reported.
    if (isDetailSubview_)
        ++likeNum_;
    if (ZRUmeng::hasSharedInstance())
        ZRUmeng::umengEvent(
            QStringLiteral("UserLikeTap"),
            {{"type", QStringLiteral("picture")},
             {"page", isDetailSubview_ ? QStringLiteral("PictureDetailVC") : QStringLiteral("PictureListVC")}});
    if (!flies)
        return false;
    // The heart flies without waiting for the server; the card's count rises only when the reply
    // arrives.
    likeButtonTap(card);
    return true;
}

void FeedItemActions::shareButtonTag(const QVariantMap& card) {
    const QString scid = scidOf(card);
    if (scid.isEmpty())
        return;
    const auto user = ZRLiveLoginUser::loginUser();
    // A signed-out viewer owns no post and gets the share panel, like a viewer of somebody else's
    // post.
    if (!user || user->memberid != card.value("memberid").toString()) {
        open(route::SharePost{scid, feed_card::postOf(card)});
        return;
    }
    // At most one menu exists at a time, so the former one goes before the next is made. The new
    // menu holds its own copy of the card, so its choices act on the post that was tapped.
    delete menu_;
    menu_ = new ZRPhotoMoreView(
        card, [this, card](int item) { doMoreBlock(item, card); }, this);
    connect(menu_, &ZRPhotoMoreView::dismissed, this, [this, menu = menu_.data()] {
        // Only the current menu may clear the pointer; a late dismissal of another must leave its
        // successor in place.
        if (menu_ == menu) {
            menu_ = nullptr;
            emit moreMenuChanged();
        }
        // The menu is still emitting its signal here, so it is destroyed later, from the event
        // loop, and not inside its own call.
        menu->deleteLater();
    });
    emit moreMenuChanged();
}

void FeedItemActions::doMoreBlock(int item, const QVariantMap& card) {
    switch (item) {
    case ZRPhotoMoreView::Share:
        open(route::SharePost{scidOf(card), feed_card::postOf(card)});
        break;
    case ZRPhotoMoreView::Delete:
        deletePost(card);
        break;
    case ZRPhotoMoreView::Edit:
        if (isPhoto(card))
            open(route::EditPostText{scidOf(card), card.value("desc").toString(), true});
        break;
    default:
        break;
    }
}

void FeedItemActions::deletePost(const QVariantMap& card) {
    const QString scid = scidOf(card);
    const QString kind = card.value("kind").toString();
    // A live still running is not deleted from its card.
    if (scid.isEmpty() || (kind != u"replay" && kind != u"photo"))
        return;
    const bool photo = kind == u"photo";
    const QString message = photo ? QStringLiteral("确定要删除此张照片吗？") : QStringLiteral("确定要删除此回放吗");
    Alerts::showAlertWithMessage(
        message,
        [api = &api_, scid, photo](int button) {
            // Buttons are numbered in the order of the list below: 0 is "取消", 1 is "删除". The
            // handler holds the client's address and copies of the id and kind, and nothing of
            // this object, which may be gone when the question is answered.
            if (button == 0)
                return;
            // The lists drop the post at once; the request follows, and is owned by the client, since the
            // list that asked may be gone by its reply.
            emit ZRLiveNotificationCenter::sharedInstance().homePostDeleted(scid);
            api->deletePost(scid, photo,
                            {.context = api,
                             .success = [](const Done&) { ZRLiveTool::showTips(QStringLiteral("删除成功")); },
                             .failure = [](const ApiError&) { ZRLiveTool::showTips(QStringLiteral("删除失败")); }});
        },
        {QStringLiteral("取消"), QStringLiteral("删除")});
}
