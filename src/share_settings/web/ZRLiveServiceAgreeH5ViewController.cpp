/*
 * Shows the service agreement and, when the member accepts, has the server record it before the
 * screen goes and the opener is told. The type decides how the screen closes.
 */
#include "share_settings/web/ZRLiveServiceAgreeH5ViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/navigation/NavigationStack.h"

ZRLiveServiceAgreeH5ViewController::ZRLiveServiceAgreeH5ViewController(const QString& webURLString, QString type,
                                                                       QObject* parent)
    : ZRH5ViewController(Unchanged{}, {}, parent), type_(std::move(type)) {
    setWebURL(QUrl(webURLString));
    setTitle(QStringLiteral("直播服务协议"));
}

// Type "0" was presented in a stack of its own, so the whole stack goes; type "1" was pushed, so
// only this screen does. Other types do nothing.
void ZRLiveServiceAgreeH5ViewController::rightBarButtonClicked() {
    if (type_ == u"0" && navigationStack())
        navigationStack()->requestDismiss();
    else if (type_ == u"1")
        dismiss();
}

void ZRLiveServiceAgreeH5ViewController::agreeButtonClicked() {
    // A second tap while the request is under way is ignored. Both outcomes clear the flag, so
    // after a failure the member can try again.
    if (agreeing_ || !ZRLiveHttpClient::hasSharedInstance())
        return;
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    agreeing_ = true;
    ZRLiveHttpClient::sharedInstance().getSetUserAgreementWithSuccess(
        user ? user->memberid : QString(), QStringLiteral("1"),
        {.context = this,
         .success =
             [this](const Done&) {
                 agreeing_ = false;
                 // The stack may go with this screen: the call is taken first.
                 const std::function<void()> agreed = agreed_;
                 if (navigationStack())
                     navigationStack()->requestDismiss(false);
                 if (agreed)
                     agreed();
             },
         .failure =
             [this](const ApiError& error) {
                 agreeing_ = false;
                 if (!error.message.isEmpty())
                     ZRLiveTool::showTips(error.message, kTipDuration);
             }});
}
