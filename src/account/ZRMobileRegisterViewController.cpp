/*
 * Sets a password against an SMS code, either for a new account or for one whose password is being
 * replaced. The base class keeps phone, area code and code in `sms_`, and each change there
 * re-evaluates the confirm button. Confirming checks the password's length, sends one of two
 * requests and hands either reply to `succeeded`, which stores the tokens and then finishes the
 * sign-in or opens the profile screen.
 */
#include "account/ZRMobileRegisterViewController.h"

#include "account/AccountTips.h"
#include "account/SignInFlow.h"
#include "account/ZRModifyUserInfoViewController.h"
#include "api/ZRLiveHttpClient.h"
#include "platform/SystemEvents.h"
#include "ui_kit/navigation/NavigationStack.h"

ZRMobileRegisterViewController::ZRMobileRegisterViewController(Type type)
    : SmsCodeScreen(viewIn("Chengyutai.Account", "RegisterView.qml"),
                    type == ResetPassword ? SmsCodeRequest::Purpose::ResetPassword : SmsCodeRequest::Purpose::Register),
      type_(type) {
    setTitle(type == Register ? QStringLiteral("注册") : QStringLiteral("找回密码"));
    connect(&sms_, &SmsCodeRequest::changed, this, &ZRMobileRegisterViewController::updateConfirm);
    auto& events = SystemEvents::sharedInstance();
    connect(&events, &SystemEvents::didEnterBackground, &sms_, &SmsCodeRequest::didBackground);
    connect(&events, &SystemEvents::didBecomeActive, &sms_, &SmsCodeRequest::didActive);
}

QString ZRMobileRegisterViewController::confirmTitle() const {
    return type_ == Register ? QStringLiteral("注册") : QStringLiteral("确定");
}

QString ZRMobileRegisterViewController::passwordPlaceholder() const {
    return type_ == Register ? QStringLiteral("请输入密码（6-20位数字或英文）")
                             : QStringLiteral("请输入新密码（6-20位数字或英文）");
}

void ZRMobileRegisterViewController::setPassword(const QString& password) {
    password_ = password;
    updateConfirm();
    emit confirmChanged();
}

// The password plays no part here: its length is checked in `registerAction`, so a short one gets
// a tip rather than a disabled button.
void ZRMobileRegisterViewController::updateConfirm() {
    setConfirmEnabled(sms_.isCodeComplete() && !sms_.phone().isEmpty());
}

void ZRMobileRegisterViewController::registerAction() {
    if (password_.size() < 6) {
        account::tip(QStringLiteral("密码不能少于6位"));
        return;
    }
    setBusy(true);
    const Callbacks<SignInReply> callbacks{.context = this,
                                           .success = [this](const SignInReply& reply) { succeeded(reply); },
                                           .failure =
                                               [this](const ApiError& error) {
                                                   // `succeeded` clears the busy state as well, so both
                                                   // outcomes release it.
                                                   setBusy(false);
                                                   account::tipForFailure(error);
                                               }};
    auto& client = ZRLiveHttpClient::sharedInstance();
    if (type_ == Register)
        client.mobileRegister(sms_.phone(), password_, sms_.code(), sms_.countryCode(), callbacks);
    else
        client.mobileForgetPassword(sms_.phone(), password_, sms_.code(), sms_.countryCode(), callbacks);
}

void ZRMobileRegisterViewController::succeeded(const SignInReply& reply) {
    setBusy(false);
    // Stored ahead of the branch, so the tokens are kept whichever way the sign-in goes on.
    account::saveTokens(reply.user);
    // A new account is signed in only once its profile is saved.
    if (type_ == ResetPassword && reply.profileComplete) {
        account::finishSignIn(reply.user);
        return;
    }
    // Reached by every registration and by a reset whose profile is incomplete. The false makes
    // the profile screen save an edit of `reply.user` instead of registering an outside account.
    navigationStack()->push(new ZRModifyUserInfoViewController(reply.user, false));
}
