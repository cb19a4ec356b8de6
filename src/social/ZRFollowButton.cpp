/*
 * Shows and changes the viewer's relation to one member, with the notification centre as the
 * shared channel. A tap broadcasts the new relation before the request is sent, and the tapped
 * button takes it from that broadcast like the others. A refusal broadcasts the former relation in
 * the same way. Buttons bound to another member ignore both.
 */
#include "social/ZRFollowButton.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"

namespace {

// The error code whose message is shown to the viewer; other failures only undo the change.
constexpr int kRefusedWithText = 5001;

QString viewerId() {
    const auto user = ZRLiveLoginUser::loginUser();
    return user ? user->memberid : QString();
}

} // namespace

ZRFollowButton::ZRFollowButton(QObject* parent) : QObject(parent) {
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::userRelationChanged, this,
            [this](const QString& memberid, int isfocus, bool) { copyRelation(memberid, isfocus); });
}

void ZRFollowButton::updateWithUser(const QString& memberid, int isfocus) {
    // The empty id is ruled out first, because a signed-out viewer's id is empty too and would
    // match an unbound button.
    const bool viewer = !memberid.isEmpty() && memberid == viewerId();
    const QString bound = viewer ? QString() : memberid;
    // Values outside 0 to 3 count as not following: 7 or -1 becomes 0.
    const int relation = isfocus >= NotFollowing && isfocus <= FollowedBy ? isfocus : NotFollowing;
    if (bound == memberid_ && relation == isfocus_)
        return;
    memberid_ = bound;
    isfocus_ = relation;
    emit changed();
}

void ZRFollowButton::setIsChangeNext(bool changeNext) {
    if (changeNext == changeNext_)
        return;
    changeNext_ = changeNext;
    emit changed();
}

bool ZRFollowButton::isHidden() const {
    return memberid_.isEmpty();
}

QString ZRFollowButton::text() const {
    switch (isfocus_) {
    case Following:
        return QStringLiteral("已关注");
    case Mutual:
        return QStringLiteral("互相关注");
    // Covers both NotFollowing and FollowedBy: in either case the viewer does not follow the
    // member yet, so the button offers it.
    default:
        return QStringLiteral("关注");
    }
}

int ZRFollowButton::toggled(int isfocus) {
    switch (isfocus) {
    case NotFollowing:
        return Following;
    case Following:
        return NotFollowing;
    case Mutual:
        return FollowedBy;
    case FollowedBy:
        return Mutual;
    default:
        return isfocus;
    }
}

void ZRFollowButton::attentionUser() {
    if (!ZRLiveLoginUser::isLogin() || memberid_.isEmpty() || loading_ || showsNext())
        return;
    // The member and its relation as they are at the tap: the reply acts on them, whatever the button shows later.
    const QString memberid = memberid_;
    const int before = isfocus_;
    const int after = toggled(before);
    const bool follow = after == Following || after == Mutual;
    // Set before the broadcast, so a listener that calls back into this method cannot start a
    // second request.
    loading_ = true;
    auto& centre = ZRLiveNotificationCenter::sharedInstance();
    emit centre.userRelationChanged(memberid, after, false);
    emit changed();

    // The reply belongs to the notification centre, not to the button: a row that went away meanwhile must still
    // see every other button reverted when the server refuses.
    const QPointer<ZRFollowButton> button(this);
    const auto done = [button] {
        // The button may be destroyed before the reply, in which case there is no loading state to
        // end.
        if (button) {
            button->loading_ = false;
            emit button->changed();
        }
    };
    const auto refused = [memberid, before, follow, done](const ApiError& error) {
        // Loading ends before the relation is put back. If a member who follows the viewer (3) was
        // tapped, the broadcast showed 2, and a refusal sends 3 again.
        done();
        emit ZRLiveNotificationCenter::sharedInstance().userRelationChanged(memberid, before, true);
        if (follow && error.code == kRefusedWithText && !error.message.isEmpty())
            ZRLiveTool::showTips(error.message);
    };
    Callbacks<Done> callbacks{.context = &centre, .success = [done](const Done&) { done(); }, .failure = refused};
    auto& api = ZRLiveHttpClient::sharedInstance();
    if (follow)
        api.attentionUserWithId(memberid, callbacks);
    else
        api.cancelAttentionWithId(memberid, callbacks);
}

void ZRFollowButton::copyRelation(const QString& memberid, int isfocus) {
    // A button bound to another member since the tap fails the id test, so a late reply cannot
    // alter what it shows now.
    if (memberid.isEmpty() || memberid != memberid_ || isfocus == isfocus_)
        return;
    isfocus_ = isfocus;
    emit changed();
}
