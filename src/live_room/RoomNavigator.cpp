/*
 * Opens rooms from a navigation stack and keeps the wrapping list of lives that a room pages
 * through. setLives, page and silentlyGoToNext move index_ and emit listChanged, on which the
 * neighbours' covers are read anew. skipped_ counts the moves made without a live that played, so
 * that moving on by itself comes to an end.
 */
#include "live_room/RoomNavigator.h"

#include "api/ZRLiveHttpClient.h"
#include "live_room/LiveRoomScreen.h"
#include "media_kit/room/ZRSharedLivePlayer.h"
#include "platform/SystemEvents.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QPointer>

#include <memory>

RoomNavigator::RoomNavigator(ZRLiveHttpClient& http, bool mayPage, QObject* parent)
    : QObject(parent), http_(http), mayPage_(mayPage) {
    // A follow made anywhere reaches the lives still to come, so that paging back to the anchor knows it.
    if (ZRLiveNotificationCenter::hasSharedInstance())
        connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::userRelationChanged, this,
                [this](const QString& memberid, int isfocus, bool) {
                    for (ZRLiveModel& live : lives_)
                        if (!memberid.isEmpty() && live.memberid == memberid)
                            live.isfocus = isfocus;
                });
}

QString RoomNavigator::fastPlayUrl(const ZRLiveModel& live, ZRLiveHttpClient& http,
                                   const ZRLiveAppEnvironment& environment) {
    QString url = live.playurl;
    if (environment.doNotUseChinaNetIP())
        return url;
    QString lastMatch;
    for (const QString& base : environment.configuration().playBases) {
        if (base.isEmpty() || !url.startsWith(base))
            continue;
        // Reached by each matching base, but used only if none of them has a known address: the
        // last match is then the one whose addresses are asked for, while this call returns the
        // plain address.
        lastMatch = base;
        if (const QStringList addresses = ZRLiveHttpClient::playBaseIPs(base); !addresses.isEmpty()) {
            QString fast = url;
            return fast.replace(QStringLiteral("http://"), QStringLiteral("http://%1/").arg(addresses.first()));
        }
    }
    http.requestPlayBaseIPWithTargetBase(lastMatch);
    return url;
}

QString RoomNavigator::noNetworkText() {
    return QStringLiteral("网络不稳定，请检查网络后重试");
}

void RoomNavigator::open(NavigationStack& stack, const ZRLiveModel& live) {
    if (SystemEvents::hasSharedInstance() && !SystemEvents::sharedInstance().isReachable()) {
        Alerts::showAlertWithMessage(noNetworkText(), {}, {QStringLiteral("确定")});
        return;
    }
    if (live.isReplay()) {
        stack.push(new LiveRoomScreen(live, false));
        return;
    }
    // The screen the live was chosen on takes no touches until its room is up, since a second tap would open another.
    // The hold lives with the ready call, so it ends too when the player drops the call.
    std::shared_ptr<void> hold;
    if (CKBaseViewController* from = stack.top()) {
        // A screen that already takes no touches may be waiting for its room, so a second open
        // stops here.
        if (!from->isUserInteractionEnabled())
            return;
        from->setUserInteractionEnabled(false);
        // A shared_ptr runs its deleter even when it holds null, so touches come back when the
        // last copy of the hold goes. The ready call and then the queued push each carry a copy,
        // which keeps the screen held until the room is pushed. The QPointer covers a screen
        // destroyed before that.
        hold = std::shared_ptr<void>(nullptr, [from = QPointer(from)](void*) {
            if (from)
                from->setUserInteractionEnabled(true);
        });
    }
    const QString url = fastPlayUrl(live, ZRLiveHttpClient::sharedInstance(), ZRLiveAppEnvironment::sharedInstance());
    // The room is made after the ready call has returned, once the shared player counts itself ready.
    ZRSharedLivePlayer::getSharedInstance().prePlayUrl(url, &stack, [stack = &stack, hold, live](int) {
        // With the stack as context, Qt discards the queued push if the stack is destroyed first.
        QMetaObject::invokeMethod(
            stack, [stack, hold, live] { stack->push(new LiveRoomScreen(live, true)); }, Qt::QueuedConnection);
    });
}

void RoomNavigator::fetch(const QString& scid) {
    if (!mayPage_)
        return;
    http_.getRecommendLivesWithScid(
        scid, {.context = this, .success = [this](const QList<ZRLiveModel>& lives) { setLives(lives); }});
}

void RoomNavigator::setLives(QList<ZRLiveModel> lives) {
    lives_ = std::move(lives);
    index_ = 0;
    emit listChanged();
}

int RoomNavigator::wrapped(int index) const {
    const int count = int(lives_.size());
    // In C++ the remainder of a negative number is negative or zero, hence the added count: with 5
    // lives, -1 gives -1 + 5 = 4, and 5 gives 0. An empty list returns 0 before anything is
    // divided by its size.
    return count == 0 ? 0 : ((index % count) + count) % count;
}

QString RoomNavigator::coverAt(int index) const {
    if (!canPage())
        return {};
    const ZRLiveModel& live = lives_[wrapped(index)];
    return live.covers.b.isEmpty() ? live.covers.s : live.covers.b;
}

QString RoomNavigator::previousCover() const {
    return coverAt(index_ - 1);
}

QString RoomNavigator::nextCover() const {
    return coverAt(index_ + 1);
}

std::optional<ZRLiveModel> RoomNavigator::page(int step) {
    if (!canPage())
        return std::nullopt;
    index_ = wrapped(index_ + step);
    emit listChanged();
    return lives_[index_];
}

std::optional<ZRLiveModel> RoomNavigator::silentlyGoToNext() {
    // The count is raised last, so only a call that could move is counted. With 3 lives, three
    // calls in a row move on and the fourth returns nothing, until livePlayed sets the count back
    // to 0. Unlike page, this also accepts a list of one live, and returns that same live once.
    if (lives_.isEmpty() || !mayPage_ || ++skipped_ > lives_.size())
        return std::nullopt;
    index_ = wrapped(index_ + 1);
    emit listChanged();
    return lives_[index_];
}
