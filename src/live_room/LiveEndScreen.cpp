/*
 * Shows the result of a finished live and leads on from it. Whether the signed-in user owns the
 * live is settled at construction and decides the figures, the follow button and the way out. The
 * anchor's figures are asked for at once and replace those handed in, while a viewer keeps the
 * ones he came with. Following changes the page and tells other screens before the server has
 * answered, and is taken back if the request fails.
 */
#include "live_room/LiveEndScreen.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/navigation/NavigationStack.h"

namespace {

constexpr int kFollowRefused = 5001;

// A signed-out user owns nothing, and a live without an anchor id belongs to nobody.
bool ownsLive(const ZRLiveModel& live) {
    const auto user = ZRLiveLoginUser::loginUser();
    return user && !live.memberid.isEmpty() && user->memberid == live.memberid;
}

// A figure that is absent counts as 0, while kNotYet gives an empty text. The two must stay apart,
// because only kNotYet makes the page wait.
QString countText(std::optional<qint64> value) {
    const qint64 number = value.value_or(0);
    return number == LiveEndScreen::kNotYet ? QString() : ZRLiveTool::getNumWith(number);
}

} // namespace

// showsFollow_ reads isSelf_, which reads live_, so the order in which the header declares them
// matters. Without statistics only the coins start as kNotYet, which keeps the anchor's page
// waiting until the server's figures arrive.
LiveEndScreen::LiveEndScreen(ZRLiveModel live, int anchorFocus, std::optional<LiveStatistics> statistics,
                             QString duration, bool fromReplay)
    : CKBaseViewController(viewIn("Chengyutai.LiveRoom", "LiveEndView.qml")), live_(std::move(live)),
      isSelf_(ownsLive(live_)), fromReplay_(fromReplay), duration_(std::move(duration)),
      showsFollow_(!isSelf_ && anchorFocus != ZRLiveUser::Following && anchorFocus != ZRLiveUser::Mutual),
      statistics_(statistics.value_or(LiveStatistics{.goldcoins = kNotYet})), focus_(anchorFocus) {
    setNavigationBarHidden(true);
    setSwipeBackEnabled(false);
    hideStatusBar(true);
    if (isSelf_) {
        ZRLiveHttpClient::sharedInstance().finishLiveForStatistics(
            live_.scid, {.context = this, .success = [this](const LiveStatistics& figures) {
                             statistics_ = figures;
                             emit figuresChanged();
                         }});
    }
}

// 59 gives only seconds, 60 gives 1 minute and 0 seconds, and 3725 gives 1 hour, 2 minutes and 5
// seconds.
QString LiveEndScreen::durationText(qint64 seconds) {
    if (seconds < 60)
        return QStringLiteral("直播时长 %1秒").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("直播时长 %1分%2秒").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("直播时长 %1小时%2分%3秒").arg(seconds / 3600).arg(seconds % 3600 / 60).arg(seconds % 60);
}

QVariantList LiveEndScreen::figures() const {
    const auto figure = [](const QString& title, std::optional<qint64> value) {
        return QVariantMap{{"title", title}, {"value", countText(value)}};
    };
    if (!isSelf_)
        return {figure(QStringLiteral("累计观看"), statistics_.hits)};
    return {figure(QStringLiteral("金币"), statistics_.goldcoins),
            figure(QStringLiteral("新增粉丝"), statistics_.incrFans),
            figure(QStringLiteral("评论"), statistics_.comments), figure(QStringLiteral("累计观看"), statistics_.hits),
            figure(QStringLiteral("同时最高"), statistics_.maxOnline)};
}

// Looks at the same figure that figures puts first: coins for the anchor, views for anyone else.
bool LiveEndScreen::waiting() const {
    return (isSelf_ ? statistics_.goldcoins : statistics_.hits).value_or(0) == kNotYet;
}

// Other screens are told through the notification centre. `failed` marks a change that takes back
// an earlier one.
void LiveEndScreen::setFocus(int focus, bool failed) {
    focus_ = focus;
    emit followChanged();
    if (ZRLiveNotificationCenter::hasSharedInstance())
        emit ZRLiveNotificationCenter::sharedInstance().userRelationChanged(live_.memberid, focus, failed);
}

void LiveEndScreen::follow() {
    // Once followed the button only says so: a second tap must not follow again or announce the opposite.
    if (followRequested_ || following() || isSelf_)
        return;
    followRequested_ = true;
    // The old relation is kept for the failure path. Someone who already follows the viewer
    // becomes Mutual, and any other relation becomes Following.
    const int before = focus_;
    setFocus(before == ZRLiveUser::FollowedBy ? ZRLiveUser::Mutual : ZRLiveUser::Following, false);
    ZRLiveHttpClient::sharedInstance().attentionUserWithId(
        live_.memberid,
        {.context = this,
         .success = [this](const Done&) { followRequested_ = false; },
         .failure =
             [this, before](const ApiError& error) {
                 followRequested_ = false;
                 // Only the refusal code shows the server's own text; other failures get the
                 // general message.
                 ZRLiveTool::showTips(error.code == kFollowRefused ? error.text() : QStringLiteral("关注失败"),
                                      std::chrono::seconds(1));
                 setFocus(before, true);
             }});
}

void LiveEndScreen::goHome() {
    if (NavigationStack* stack = navigationStack())
        stack->popToRoot(false);
    if (ZRLiveAppEnvironment::hasSharedInstance())
        ZRLiveAppEnvironment::sharedInstance().selectTabBarViewController(0, true, true);
}

void LiveEndScreen::openAnchorPage() {
    // The id is copied first, because close may take this screen off the stack before the page is
    // opened.
    const QString anchor = live_.memberid;
    close();
    if (ZRLiveAppEnvironment::hasSharedInstance())
        ZRLiveAppEnvironment::sharedInstance().open(route::UserPage{anchor});
}

void LiveEndScreen::share() {
    ZRLiveAppEnvironment::sharedInstance().open(route::SharePost{live_.scid, std::make_shared<ZRLiveModel>(live_)});
}

void LiveEndScreen::close() {
    NavigationStack* stack = navigationStack();
    if (!stack)
        return;
    // The anchor's own live was opened from the presented publish form: done, all of it closes, and he is back where
    // he went live from rather than on the form again.
    if (isSelf_ && !fromReplay_ && stack->isPresented()) {
        if (ZRLiveNotificationCenter::hasSharedInstance()) {
            ZRLiveNotificationCenter& centre = ZRLiveNotificationCenter::sharedInstance();
            emit centre.userLiveEndClose(QVariant::fromValue(live_));
            // The presented stack is released once its slide has ended, which is when the dismissal is over.
            connect(stack, &QObject::destroyed, &centre,
                    [&centre] { emit centre.closeCurrentPresentViewController(); });
        }
        stack->requestDismiss(true);
        return;
    }
    // The last entry is this page and the one before it the room, so the target is the third from
    // the end. With root, list, room and end page, count is 4 and screens[1], the list, comes
    // back. With fewer than three there is nothing below the room to name, and the root is used.
    const QList<CKBaseViewController*> screens = stack->controllers();
    const qsizetype count = screens.size();
    if (count < 3)
        stack->popToRoot(false);
    else
        stack->popTo(screens[count - 3], false);
}
