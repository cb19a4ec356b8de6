/*
 * Turns typed calls into named events with text attributes and passes them to ZRUmeng. Private
 * helpers map the enumerations to the reported words, and roomTypeText serves both the room entry
 * event and the page names built by roomPage. Some events also carry a number, such as seconds or
 * likes, and purchases and gifts add a separate money report. Nothing is stored between calls, so
 * they may come in any order.
 */
#include "shell/AnalyticsEvents.h"

#include "shell/ZRUmeng.h"

namespace analytics {

namespace {

// Taps and successes share these names; the "name" attribute tells them apart.
QString signInEvent(SignIn way) {
    switch (way) {
    case SignIn::Sibling:
        return "LoginWithQRT";
    case SignIn::Weibo:
        return "LoginWithWeibo";
    case SignIn::WeChat:
        return "LoginWithWeiXin";
    case SignIn::QQ:
        return "LoginWithQQ";
    }
    // Reached just for a value outside the enumeration. Without a default case, the compiler can
    // warn when a new way to sign in has no name here.
    return {};
}

QString shareTargetText(ShareTarget target) {
    switch (target) {
    case ShareTarget::Weibo:
        return "weibo";
    case ShareTarget::WeChat:
        return "weixin";
    case ShareTarget::WeChatTimeline:
        return "weixintimeline";
    case ShareTarget::QQ:
        return "QQ";
    case ShareTarget::QZone:
        return "QQZone";
    }
    return {};
}

QString roomPage(RoomType type) {
    // Gives "performerRoom", "AudienceRoom" or "ReplayRoom". RoomType::Other has an empty text, so
    // it is reported as plain "Room".
    return roomTypeText(type) + "Room";
}

} // namespace

QString roomTypeText(RoomType type) {
    switch (type) {
    case RoomType::Performer:
        return "performer";
    case RoomType::Audience:
        return "Audience";
    case RoomType::Replay:
        return "Replay";
    case RoomType::Other:
        // Other leaves the switch and takes the empty text below, which enterLiveRoom then sends
        // as its type.
        break;
    }
    return {};
}

void screenLoaded(const QString& screenClass) {
    // The class name is itself the event name, so each screen class counts as an event of its own.
    ZRUmeng::umengEvent(screenClass);
}

void publishPhotoOrLive(Publish what) {
    ZRUmeng::umengEvent("PublishPhotoOrLive", {{"name", what == Publish::Photo ? "照片" : "直播"}});
}

void signInTapped(SignIn way) {
    ZRUmeng::umengEvent(signInEvent(way), {{"name", "点击数"}});
}

void signInSucceeded(SignIn way) {
    ZRUmeng::umengEvent(signInEvent(way), {{"name", "成功数"}});
}

void phoneSignInTapped() {
    ZRUmeng::umengEvent("LoginWithPhone");
}

void forgotPasswordTapped() {
    ZRUmeng::umengEvent("ForgotPwdClick");
}

void registerTapped() {
    ZRUmeng::umengEvent("RegisterClick");
}

void appleCharge(PurchaseOutcome outcome, const QString& item, double price, double coins) {
    QString type;
    switch (outcome) {
    case PurchaseOutcome::Bought:
        // The item appears in the text of a completed purchase alone: item "A" gives "购买成功：A". The
        // other outcomes ignore item, price and coins.
        type = QStringLiteral("购买成功：%1").arg(item);
        break;
    case PurchaseOutcome::InvalidOrder:
        type = "无效订单";
        break;
    case PurchaseOutcome::OrderFailed:
        type = "订单处理失败";
        break;
    case PurchaseOutcome::VerifyFailed:
        type = "验证失败";
        break;
    case PurchaseOutcome::Cancelled:
        type = "取消交易";
        break;
    case PurchaseOutcome::Failed:
        type = "交易失败";
        break;
    }
    ZRUmeng::umengEvent("AppleCharge", {{"type", type}});
    // The money report follows a completed purchase only; a cancelled or failed one must not count
    // as income.
    if (outcome == PurchaseOutcome::Bought)
        ZRUmeng::umengRecharge(price, 1, coins);
}

void chargeFromGift() {
    ZRUmeng::umengEvent("ZRChargeEvent_FromGift", {{"name", "礼物跳转到充值"}});
}

void boughtGift(const QString& name, qint64 giftId, int count, double price) {
    ZRUmeng::umengEvent("BugGift", {{"giftName", name}});
    // The event above names the gift for reading, while this report identifies it by its id in
    // decimal text.
    ZRUmeng::umengConsume(QString::number(giftId), count, price);
}

void userSearch(const QString& keyword) {
    ZRUmeng::umengEvent("DoUserSearchEvent", {{"关键词", keyword}});
}

void share(bool live, ShareTarget target) {
    // The kind of post selects the event name, and the target goes into its attribute, so lives
    // and pictures are counted apart.
    ZRUmeng::umengEvent(live ? "ShareLive" : "SharePicture", {{"type", shareTargetText(target)}});
}

void linkWakeUp(const QString& jumpLabel) {
    ZRUmeng::umengEvent("LinkWakeUp", {{"type", jumpLabel}});
}

void pushClicked(int jumpType) {
    ZRUmeng::umengEvent("PushClick", {{"type", QString::number(jumpType)}});
}

void enterLiveRoom(RoomType type) {
    ZRUmeng::umengEvent("EnterLiveRoom", {{"type", roomTypeText(type)}});
}

void userInRoom(RoomType type, qint64 seconds) {
    // The duration is sent as the event's number rather than as an attribute.
    ZRUmeng::umengEvent("UserInRoom", {{"page", roomPage(type)}}, static_cast<double>(seconds));
}

void likesInRoom(RoomType type, qint64 likes) {
    // Shares its event name with likesOnPictureDetail, and the "page" attribute separates the two.
    // A count of zero is sent here.
    ZRUmeng::umengEvent("UserLikeNumAtPage", {{"page", roomPage(type)}}, static_cast<double>(likes));
}

void likesOnPictureDetail(qint64 likes) {
    // Unlike likesInRoom, a visit without likes sends nothing.
    if (likes > 0)
        ZRUmeng::umengEvent("UserLikeNumAtPage", {{"page", "pictureDetailView"}}, static_cast<double>(likes));
}

void userLikeTap(LikePage page) {
    ZRUmeng::umengEvent(
        "UserLikeTap",
        {{"type", "picture"}, {"page", page == LikePage::PictureDetail ? "PictureDetailVC" : "PictureListVC"}});
}

void userComment(bool live) {
    ZRUmeng::umengEvent("UserComment", {{"type", live ? "Live" : "picture"}});
}

void liveRoomAvatarClicked(AvatarPlace place) {
    // AudienceList is the fallback of this chain, so a new AvatarPlace would be reported as
    // "AudienceList" until it gets a branch.
    const char* type = place == AvatarPlace::CommentList ? "CommentList"
                       : place == AvatarPlace::Sender    ? "Sender"
                                                         : "AudienceList";
    ZRUmeng::umengEvent("LiveRoomAvatarClicked", {{"type", type}});
}

void event(const char* name) {
    ZRUmeng::umengEvent(QString::fromUtf8(name));
}

} // namespace analytics
