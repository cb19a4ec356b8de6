#include "account/SignInFlow.h"

#include "account/AccountTips.h"
#include "api/ZRLiveHttpClient.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"

void account::saveTokens(const ZRLiveLoginUser& user) {
    if (user.accesstoken.isEmpty() || user.refreshtoken.isEmpty())
        return;
    ZRLiveAppEnvironment::sharedInstance().saveAccessToken(user.accesstoken, user.refreshtoken);
    // Until the record is archived the session names its member here, so that profile completion may call.
    BaseHttpClient& transport = ZRLiveHttpClient::sharedInstance().transport();
    ClientIdentity identity = transport.identity();
    identity.memberid = user.memberid;
    identity.accessToken = user.accesstoken;
    identity.refreshToken = user.refreshtoken;
    transport.setIdentity(identity);
}

bool account::finishSignIn(const ZRLiveLoginUser& user) {
    saveTokens(user);
    // Signing in switches the window's root, which releases the screen that signed in; so it waits until that
    // screen's call has returned.
    auto& environment = ZRLiveAppEnvironment::sharedInstance();
    QMetaObject::invokeMethod(
        &environment,
        [&environment, user] {
            if (!ZRLiveLoginUser::signIn(user)) {
                tip(QStringLiteral("保存失败,请检查网络!"));
                return;
            }
            ZRLiveHttpClient::sharedInstance().setPublicConfig();
            if (environment.navigation() && !environment.navigation()->isReadyForLinks())
                environment.switchRootViewController(true);
        },
        Qt::QueuedConnection);
    return true;
}
