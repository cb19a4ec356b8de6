/*
 * Turns a post into the flat map of texts, measures and flags that a feed list shows, and edits
 * such lists afterwards. kindOf decides first, and the choice of text, height, mark and audience
 * line follows from it. The card also carries the post itself, shared and read-only, so that
 * rewritePost can build a new card from an old row. Texts that depend on the clock or the
 * signed-in user are fixed when the card is made.
 */
#include "social/FeedCard.h"

#include "api/ZRLiveLoginUser.h"
#include "platform/Clock.h"
#include "platform/DeviceFacts.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/text/ZRRichTextView.h"
#include "ui_kit/theme/Theme.h"

namespace feed_card {

// Type 1 is a photo whatever its status. For type 0 the status decides: 10 is live, 11 and above a
// replay, and anything lower has no kind.
Kind kindOf(const ZRLiveModel& post) {
    if (post.type == 1)
        return Kind::Photo;
    if (post.type != 0)
        return Kind::None;
    if (post.status == 10)
        return Kind::Live;
    return post.status >= 11 ? Kind::Replay : Kind::None;
}

QString kindName(Kind kind) {
    switch (kind) {
    case Kind::Live:
        return QStringLiteral("live");
    case Kind::Replay:
        return QStringLiteral("replay");
    case Kind::Photo:
        return QStringLiteral("photo");
    case Kind::None:
        break;
    }
    return {};
}

QString badgeFor(int ytypevt) {
    switch (ytypevt) {
    case 1:
        return QStringLiteral("ZRLiveYellowVSmall");
    case 2:
        return QStringLiteral("ZRLiveRedVSmall");
    default:
        return {};
    }
}

// The steps go from shortest to longest, so each test only needs its upper limit. Division drops
// the remainder: 7199 seconds read as "1小时前". Weeks end at 28 days; after that the date is shown,
// with the year from 365 days on.
QString timeStringWithInterval(double secondsSince1970) {
    const QDateTime now = Clock::sharedInstance().now();
    const auto then = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(secondsSince1970 * 1000));
    const auto seconds = static_cast<qint64>(static_cast<double>(now.toMSecsSinceEpoch()) / 1000 - secondsSince1970);
    constexpr qint64 kMinute = 60, kHour = 3600, kDay = 86400, kWeek = 604800;
    // Covers moments ahead of the clock, and ages under one second, which the cast has cut to 0.
    if (seconds <= 0)
        return QStringLiteral("刚刚");
    if (seconds < kMinute)
        return QStringLiteral("%1秒前").arg(seconds);
    if (seconds < kHour)
        return QStringLiteral("%1分钟前").arg(seconds / kMinute);
    if (seconds < kDay)
        return QStringLiteral("%1小时前").arg(seconds / kHour);
    if (seconds < kWeek)
        return QStringLiteral("%1天前").arg(seconds / kDay);
    if (seconds < 4 * kWeek)
        return QStringLiteral("%1周前").arg(seconds / kWeek);
    return then.toLocalTime().toString(seconds < 365 * kDay ? QStringLiteral("MM-dd") : QStringLiteral("yy-MM-dd"));
}

namespace {

/// What a card writes under its picture: a photo's description, a live's or a replay's title.
const QString& textOf(const ZRLiveModel& post) {
    return kindOf(post) == Kind::Photo ? post.desc : post.title;
}

// Falls back to 375 where no DeviceFacts exists, so a card can be measured without it.
double screenWidth() {
    return DeviceFacts::hasSharedInstance() ? DeviceFacts::sharedInstance().screenSize.width() : 375;
}

} // namespace

// The text is measured 30 narrower than the card: a width of 375 leaves 345.
int textHeight(const QString& text, double width) {
    return ZRRichTextView::getRichTextViewHeightWithText(text, width - 30, Theme::font(15));
}

// The picture counts as a square of the card's width, whatever pictureRatio says. A live has no
// button row. The extra 23 or 25 is added only when there is text. A photo with text 40 high at
// width 375 takes 375 + 25 + 40 plus the top bar and the button row.
double fullHeight(const ZRLiveModel& post, double width) {
    const double picture = width + kTopBarHeight;
    switch (kindOf(post)) {
    case Kind::Live:
        return picture + (post.title.isEmpty() ? 0 : 23) + textHeight(post.title, width);
    case Kind::Replay:
        return picture + kButtonRowHeight + (post.title.isEmpty() ? 0 : 23) + textHeight(post.title, width);
    case Kind::Photo:
    case Kind::None:
        break;
    }
    return picture + kButtonRowHeight + (post.desc.isEmpty() ? 0 : 25) + textHeight(post.desc, width);
}

// Differs from fullHeight only for a photo whose text is higher than kClippedTextHeight; the
// surplus is cut off.
double feedHeight(const ZRLiveModel& post, double width) {
    if (kindOf(post) != Kind::Photo)
        return fullHeight(post, width);
    const double bare = width + kTopBarHeight + kButtonRowHeight;
    if (post.desc.isEmpty())
        return bare;
    return bare + 25 + std::min<double>(textHeight(post.desc, width), kClippedTextHeight);
}

QVariantMap card(const ZRLiveModel& post) {
    const Kind kind = kindOf(post);
    QString audience;
    if (kind == Kind::Live)
        audience = QStringLiteral("%1人").arg(post.online);
    else if (kind == Kind::Replay)
        audience = ZRLiveTool::getNumWith(post.views) + QStringLiteral("观看");
    const QString& text = textOf(post);
    // One width serves textHeight, clipped and both heights, so these values agree with each
    // other.
    const double width = screenWidth();
    const int measured = textHeight(text, width);
    const QString time = timeStringWithInterval(static_cast<double>(post.createtime));
    const auto viewer = ZRLiveLoginUser::loginUser();
    // The check for an empty memberid keeps a post without an owner from matching a viewer whose
    // id is empty too.
    const bool own = viewer && !post.memberid.isEmpty() && viewer->memberid == post.memberid;
    QString mark;
    if (kind == Kind::Live)
        mark = QStringLiteral("直播中");
    else if (kind == Kind::Replay)
        mark = QStringLiteral("回放");
    // A picture's shape, guarded against records without a size.
    const double ratio = post.width > 0 && post.height > 0 ? std::clamp(double(post.height) / post.width, 0.5, 1.5) : 1;
    // pictureRatio is height over width, held between 0.5 and 1.5: 400 wide and 1000 high gives
    // 2.5, so 1.5. Kinds other than a photo get 1.
    return {
        {"kind", kindName(kind)},
        {"scid", post.scid},
        {"memberid", post.memberid},
        {"name", post.nickname},
        {"avatar", post.avatar},
        {"badge", badgeFor(post.ytypevt)},
        {"verified", post.ytypevt},
        {"cover", post.covers.b.isEmpty() ? post.covers.s : post.covers.b},
        {"text", text},
        // Faces, mentions, topics and addresses, parsed once for the record; topics are links.
        {"richText", ZRRichTextView::styledTextOf(ZRRichTextView::parse(text))},
        {"textHeight", measured},
        // A photo's text that needs more than two lines shows two in a feed, and whole on its own page.
        {"clipped", kind == Kind::Photo && measured > kClippedTextHeight},
        {"height", feedHeight(post, width)},
        {"fullHeight", fullHeight(post, width)},
        {"isfocus", post.isfocus},
        {"topic", post.topic},
        {"place", post.address},
        {"time", time},
        // The line under the name: where a live is, and when a replay or a photo was made.
        {"stamp", kind == Kind::Live ? post.address : time},
        // The mark on a live's or a replay's cover.
        {"mark", mark},
        {"audience", audience},
        {"praise", ZRLiveTool::getZanNumWith(post.praise_count)},
        {"comments", ZRLiveTool::getNumWith(post.comment_count)},
        {"pictureRatio", kind == Kind::Photo ? ratio : 1.0},
        // What the card's actions need of the post itself.
        {"postType", post.type},
        {"status", post.status},
        {"desc", post.desc},
        {"praiseCount", post.praise_count},
        {"liked", post.has_praise == 1},
        // One's own post offers more than sharing.
        {"own", own},
        {"shareLabel", own ? QStringLiteral("更多") : QStringLiteral("分享")},
        {"post", keepPost(post)},
    };
}

// Copies the post once; copies of the card then share that one record. It is const because an edit
// would show through in the other holders.
QVariant keepPost(const ZRLiveModel& post) {
    return QVariant::fromValue(std::make_shared<const ZRLiveModel>(post));
}

// Gives null when the row has no "post" or holds another type there, so callers check before use.
std::shared_ptr<const ZRLiveModel> postOf(const QVariantMap& row) {
    return row.value("post").value<std::shared_ptr<const ZRLiveModel>>();
}

// Removes every row with this id. An empty id is refused, since rows without an "scid" read as
// empty and would match.
void removePost(PagedListModel& list, const QString& scid) {
    if (scid.isEmpty())
        return;
    // Runs from the end, because a removal shifts only the rows after it, and those have been
    // visited.
    for (int row = list.rowCount() - 1; row >= 0; --row)
        if (list.getDataAt(row).toMap().value("scid").toString() == scid)
            list.removeAt(row);
}

void rewritePost(PagedListModel& list, const QString& scid, const QString& desc) {
    if (scid.isEmpty())
        return;
    for (int row = 0; row < list.rowCount(); ++row) {
        const QVariantMap shown = list.getDataAt(row).toMap();
        const auto post = postOf(shown);
        // A row without its post can't be rebuilt, so it stays as it is.
        if (!post || shown.value("scid").toString() != scid)
            continue;
        // Works on a copy, as the shared record is const and other cards may still hold it.
        ZRLiveModel edited = *post;
        edited.desc = desc;
        // The card is made anew, so that every text and measure that depends on the description follows it.
        list.replaceAt(row, card(edited));
    }
}

} // namespace feed_card
