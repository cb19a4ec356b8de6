/*
 * Sends the phone number and SMS code to the server and, on success, writes the binding into the
 * signed-in user's record before moving on. The inherited sms_ state drives the confirm button,
 * registerAction() sends the request, and its reply runs storeBinding() first and bound() second.
 * The record is therefore updated even if the screen is gone, while navigation needs the screen.
 */
#include "account/ZRBindIngPhoneViewController.h"

#include "account/AccountTips.h"
#include "api/ZRLiveHttpClient.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "ui_kit/navigation/NavigationStack.h"

namespace {

/// Stores a binding the server made, whether or not the screen that asked is still there.
void storeBinding(const PhoneBinding& binding) {
    auto user = ZRLiveLoginUser::loginUser();
    if (!user)
        return;
    user->check = "1";
    // An empty field in the reply keeps the stored value, so a reply carrying only a mobile leaves
    // the country as it was.
    if (!binding.checkmobile.isEmpty())
        user->checkmobile = binding.checkmobile;
    if (!binding.mobile.isEmpty())
        user->mobile = binding.mobile;
    if (!binding.country.isEmpty())
        user->country = binding.country;
    // Listeners are told only once the changed record has been archived.
    if (user->archiver() && ZRLiveNotificationCenter::hasSharedInstance())
        emit ZRLiveNotificationCenter::sharedInstance().userInfoDidChange();
}

} // namespace

ZRBindIngPhoneViewController::ZRBindIngPhoneViewController(QString type, QString totalCash)
    : ZRBindIngPhoneViewController(false, std::move(type), std::move(totalCash)) {}

ZRBindIngPhoneViewController::ZRBindIngPhoneViewController(bool rebind, QString type, QString totalCash)
    : SmsCodeScreen(viewIn("Chengyutai.Account", "BindPhoneView.qml"), SmsCodeRequest::Purpose::Register),
      rebind_(rebind), type_(std::move(type)), totalCash_(std::move(totalCash)) {
    setTitle(rebind ? QStringLiteral("更换手机号") : QStringLiteral("绑定手机"));
    connect(&sms_, &SmsCodeRequest::changed, this, &ZRBindIngPhoneViewController::updateConfirm);
}

bool ZRBindIngPhoneViewController::showsRebindHint() const {
    const auto user = ZRLiveLoginUser::loginUser();
    return rebind_ && user && user->type && *user->type == 3;
}

void ZRBindIngPhoneViewController::updateConfirm() {
    // With a complete code, "12345" enables confirm for a first binding but not for a replacement,
    // which needs six characters.
    const qsizetype phoneNeeded = rebind_ ? 6 : 1;
    setConfirmEnabled(sms_.isCodeComplete() && sms_.phone().size() >= phoneNeeded);
}

void ZRBindIngPhoneViewController::registerAction() {
    const auto user = ZRLiveLoginUser::loginUser();
    setBusy(true);
    QPointer<ZRBindIngPhoneViewController> screen(this);
    // The client owns the reply, so that a binding the server made is stored even after the screen has gone.
    ZRLiveHttpClient::sharedInstance().getBindPhone(
        user ? user->memberid : QString(), sms_.phone(), sms_.code(), sms_.countryCode(),
        {.context = &ZRLiveHttpClient::sharedInstance(),
         .success =
             [screen](const PhoneBinding& binding) {
                 storeBinding(binding);
                 if (screen)
                     screen->bound();
             },
         .failure =
             [screen](const ApiError& error) {
                 if (screen)
                     screen->setBusy(false);
                 // A server refusal is shown in the server's own words; other kinds of failure get
                 // the general tip.
                 if (error.kind == ApiError::Kind::Server && !error.message.isEmpty())
                     account::tip(error.message);
                 else if (error.kind != ApiError::Kind::Server)
                     account::tipForFailure(error);
             }});
}

// Type "0" runs updated_ before popping, so the opener is informed before it shows again. Type "1"
// pushes whatever screen withdrawal_ builds, and a null result leaves this one in place.
void ZRBindIngPhoneViewController::bound() {
    setBusy(false);
    if (type_ == u"0") {
        if (updated_)
            updated_();
        navigationStack()->pop();
    } else if (type_ == u"1" && withdrawal_) {
        if (CKBaseViewController* next = withdrawal_(totalCash_))
            navigationStack()->push(next);
    }
}
