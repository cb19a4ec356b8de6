/*
 * Keeps the microblog switch and its token in step with the signed-in user's account. The
 * constructor takes a token that is still valid; change() flips the switch first, then takes the
 * token at once or asks the notification centre for a binding, whose answer arrives in
 * bindingFinished().
 */
#include "going_live/publish/WeiboSwitch.h"

#include "api/ZRLiveLoginUser.h"
#include "platform/Clock.h"
#include "shell/ZRLiveNotificationCenter.h"

#include <cmath>

namespace {

/// Whether the user's microblog token is valid now: before its expiry at the start, up to it when switched on.
bool tokenValid(const ZRLiveLoginUser& user, bool atStart) {
    // Rounded up to whole seconds: with expiry 1000 and the time 999.2, now is 1000, which fails
    // at the start but passes when switched on.
    const double now = std::ceil(Clock::sharedInstance().secondsSince1970());
    // Text that is not a number reads as 0, an expiry long past.
    const double expiry = user.weibo_expiretime.toDouble();
    return user.check_weibo == u"1" && (atStart ? now < expiry : now <= expiry);
}

} // namespace

WeiboSwitch::WeiboSwitch(QObject* parent) : QObject(parent) {
    if (const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser(); user && tokenValid(*user, true)) {
        token_ = user->weibo_token;
        on_ = true;
    }
    if (ZRLiveNotificationCenter::hasSharedInstance())
        connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::weiboBindingFinished, this,
                &WeiboSwitch::bindingFinished);
}

void WeiboSwitch::change(bool on) {
    if (on_ == on)
        return;
    on_ = on;
    emit changed();
    if (!on)
        return;
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    if (user && tokenValid(*user, false)) {
        token_ = user->weibo_token;
        return;
    }
    if (!ZRLiveNotificationCenter::hasSharedInstance()) {
        on_ = false;
        emit changed();
        return;
    }
    // Set before the signal, since a directly connected listener may answer during the emit.
    binding_ = true;
    emit ZRLiveNotificationCenter::sharedInstance().weiboBindingRequested();
}

void WeiboSwitch::bindingFinished(bool succeeded) {
    // Only the binding this switch asked for answers it.
    if (!std::exchange(binding_, false))
        return;
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    if (succeeded && user && !user->weibo_token.isEmpty())
        token_ = user->weibo_token;
    else
        on_ = false;
    emit changed();
}
