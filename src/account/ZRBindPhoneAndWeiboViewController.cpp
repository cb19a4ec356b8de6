/*
 * Holds the user at a gate until the stored record has check "1", then closes and runs the
 * callback. changeType() derives the button state from that record at construction, on each
 * appearance and after a microblog binding succeeds, so a phone bound on the pushed screen shows
 * on return.
 */
#include "account/ZRBindPhoneAndWeiboViewController.h"

#include "account/ZRAdapter.h"
#include "account/ZRBindIngPhoneViewController.h"
#include "api/ZRLiveLoginUser.h"
#include "ui_kit/navigation/NavigationStack.h"

ZRBindPhoneAndWeiboViewController::ZRBindPhoneAndWeiboViewController()
    : CKBaseViewController(viewIn("Chengyutai.Account", "BindGateView.qml")) {
    setTitle(QStringLiteral("账号绑定"));
    if (ZRAdapter::hasSharedInstance())
        connect(&ZRAdapter::sharedInstance(), &ZRAdapter::bindWeiboSucceeded, this,
                &ZRBindPhoneAndWeiboViewController::changeType);
    changeType();
}

void ZRBindPhoneAndWeiboViewController::viewWillAppear() {
    // Next has to be earned again from the current record on each appearance.
    nextEnabled_ = false;
    changeType();
}

void ZRBindPhoneAndWeiboViewController::changeType() {
    const auto user = ZRLiveLoginUser::loginUser();
    if (user && user->check == u"1") {
        // With check "1" and checkmobile "0", next is enabled while the phone button stays usable
        // and its title has no tick.
        phoneEnabled_ = user->checkmobile != u"1";
        nextEnabled_ = true;
        checkPassed_ = true;
    }
    if (user && user->check_weibo == u"1")
        weiboBound_ = true;
    emit changed();
}

QString ZRBindPhoneAndWeiboViewController::phoneTitle() const {
    return phoneEnabled_ ? QStringLiteral("绑定手机号") : QStringLiteral("绑定手机号 ✓");
}

QString ZRBindPhoneAndWeiboViewController::weiboTitle() const {
    return weiboBound_ ? QStringLiteral("绑定微博账号 ✓") : QStringLiteral("绑定微博账号（可选）");
}

void ZRBindPhoneAndWeiboViewController::bindPhoneBtn() {
    navigationStack()->push(new ZRBindIngPhoneViewController());
}

void ZRBindPhoneAndWeiboViewController::bindWeiBoBtn() {
    if (ZRAdapter::hasSharedInstance())
        ZRAdapter::sharedInstance().bindIngWeiBo();
}

void ZRBindPhoneAndWeiboViewController::nextLiveBtn() {
    if (!nextEnabled_)
        return;
    // Copied first, so that the call after dismiss() does not read a member of this screen.
    auto dismissed = dismissed_;
    dismiss();
    if (dismissed)
        dismissed();
}
