/*
 * Runs the sign-in screen: phone and password go straight to the server, while outside sign-ins
 * are started through ZRAdapter and come back as its signals. Both paths end alike: a finished
 * account goes to account::finishSignIn(), and one that still lacks its profile goes to the
 * profile screen through pushToNextWithUser(). The busy state spans the wait, set by loginAction()
 * or thirdLoginBegin and cleared by the reply. The extra sign-in buttons appear only once the
 * environment allows them.
 */
#include "account/ZRLoginViewController.h"

#include "account/AccountTips.h"
#include "account/SignInFlow.h"
#include "account/ZRAdapter.h"
#include "account/ZRMobileRegisterViewController.h"
#include "account/ZRModifyUserInfoViewController.h"
#include "api/ZRLiveHttpClient.h"
#include "platform/OutsideServices.h"
#include "shell/AnalyticsEvents.h"
#include "shell/QNTString.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "ui_kit/navigation/NavigationStack.h"

ZRLoginViewController::ZRLoginViewController() : CKBaseViewController(preparedView().url) {
    setTitle(QStringLiteral("登录"));
    setNavigationBarHidden(true);
    if (ZRAdapter::hasSharedInstance()) {
        connect(&ZRAdapter::sharedInstance(), &ZRAdapter::thirdLoginBegin, this, [this] { setBusy(true); });
        connect(&ZRAdapter::sharedInstance(), &ZRAdapter::thirdLoginResult, this,
                &ZRLoginViewController::thirdLoginResult);
    }
    // The online state may arrive after this screen is built, so buildMoreLogin() runs on this
    // signal as well as at the end of the constructor.
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::appOnline, this,
            &ZRLoginViewController::buildMoreLogin);
    connect(&OutsideServices::sharedInstance(), &OutsideServices::installedChanged, this,
            &ZRLoginViewController::changed);
    buildMoreLogin();
}

bool ZRLoginViewController::isWeChatInstalled() const {
    return OutsideServices::sharedInstance().isInstalled(OutsideServices::Kind::WeChat);
}

bool ZRLoginViewController::isQQInstalled() const {
    return OutsideServices::sharedInstance().isInstalled(OutsideServices::Kind::QQ);
}

bool ZRLoginViewController::isSiblingInstalled() const {
    return OutsideServices::sharedInstance().isInstalled(OutsideServices::Kind::Sibling);
}

ViewPreparation::View ZRLoginViewController::preparedView() {
    // The account's own types, and the implementations of the Basic style's controls that its fields, its button and
    // its busy spinner use.
    return {.url = viewIn("Chengyutai.Account", "LoginView.qml"),
            .modules = {"Chengyutai.Account", "QtQuick.Controls.impl", "QtQuick.Controls.Basic.impl"}};
}

// Type 0 expands the strip and 1 shrinks it; other values change nothing and emit nothing.
void ZRLoginViewController::shrinkOrExpandWithType(int type) {
    if (type != 0 && type != 1)
        return;
    stripExpanded_ = type == 0;
    emit changed();
}

// The index is added to the tag Weibo, so index 0 is Weibo and the tags for 1 and 2 must follow it
// directly. Reordering that enum would make the buttons start the wrong service.
void ZRLoginViewController::thirdBtnClickWithIndex(int index) {
    if (index >= 0 && index <= 2)
        thirdLogin(Weibo + index);
}

// Eleven characters are accepted; a twelfth makes the call return false, with the old number kept
// and no signal sent. An accepted number enables the login button only if it is a valid phone
// number and the password already has six characters.
bool ZRLoginViewController::setPhone(const QString& phone) {
    if (phone.size() > 11)
        return false;
    phone_ = phone;
    loginEnabled_ = QNTString::isPhoneNumber(phone_) && password_.size() >= 6;
    emit changed();
    return true;
}

// Twenty characters are accepted, and 21 are refused with the old password kept. loginAction()
// checks the phone number again, so a tap with a bad number ends in a tip and not in a request.
bool ZRLoginViewController::setPassword(const QString& password) {
    if (password.size() > 20)
        return false;
    password_ = password;
    loginEnabled_ = password_.size() >= 6;
    emit changed();
    return true;
}

void ZRLoginViewController::setBusy(bool busy) {
    busy_ = busy;
    emit changed();
}

void ZRLoginViewController::loginAction() {
    analytics::phoneSignInTapped();
    if (!QNTString::isPhoneNumber(phone_)) {
        account::tip(phone_.isEmpty() ? QStringLiteral("手机号不能为空") : QStringLiteral("请填写正确手机号码"));
        return;
    }
    setBusy(true);
    // The reply can outlive this screen, so the handlers hold a guarded pointer and test it before
    // each use of the screen.
    QPointer<ZRLoginViewController> screen(this);
    // The client owns the reply: a session the server opened is kept even when this screen has gone.
    ZRLiveHttpClient::sharedInstance().mobileLogin(phone_, password_,
                                                   {.context = &ZRLiveHttpClient::sharedInstance(),
                                                    .success =
                                                        [screen](const SignInReply& reply) {
                                                            if (screen)
                                                                screen->setBusy(false);
                                                            // Tokens are saved ahead of the branch, so an
                                                            // account with an incomplete profile has them too.
                                                            // finishSignIn() needs no screen, whereas the
                                                            // profile step is skipped when there is none left to
                                                            // push from.
                                                            account::saveTokens(reply.user);
                                                            if (reply.profileComplete)
                                                                account::finishSignIn(reply.user);
                                                            else if (screen)
                                                                screen->pushToNextWithUser(reply.user, false, {});
                                                        },
                                                    .failure =
                                                        [screen](const ApiError& error) {
                                                            if (screen)
                                                                screen->setBusy(false);
                                                            account::tipForFailure(error);
                                                        }});
}

void ZRLoginViewController::forgetPasswordAction() {
    analytics::forgotPasswordTapped();
    navigationStack()->push(new ZRMobileRegisterViewController(ZRMobileRegisterViewController::ResetPassword));
}

void ZRLoginViewController::registerAction() {
    analytics::registerTapped();
    navigationStack()->push(new ZRMobileRegisterViewController(ZRMobileRegisterViewController::Register));
}

void ZRLoginViewController::serviceTextAction() {
    auto& environment = ZRLiveAppEnvironment::sharedInstance();
    // A test build opens the settings here, so that the server set can be chosen before signing in.
    if (environment.isPublicTestApp())
        environment.open(route::Settings{});
    else
        environment.open(route::ServiceAgreement{});
}

// The tap is recorded before the adapter is called, so a sign-in the user abandons is still
// counted. The outcome arrives later in thirdLoginResult(), not as a return value here.
void ZRLoginViewController::thirdLogin(int tag) {
    if (!ZRAdapter::hasSharedInstance())
        return;
    auto& adapter = ZRAdapter::sharedInstance();
    switch (tag) {
    case Sibling:
        analytics::signInTapped(analytics::SignIn::Sibling);
        adapter.loginWithSibling();
        return;
    case Weibo:
        analytics::signInTapped(analytics::SignIn::Weibo);
        adapter.loginWithWeibo();
        return;
    case WeChat:
        analytics::signInTapped(analytics::SignIn::WeChat);
        adapter.loginWithWeiXin();
        return;
    case QQ:
        analytics::signInTapped(analytics::SignIn::QQ);
        adapter.loginWithQQ();
        return;
    default:
        return;
    }
}

// A one-way latch: once built, the extra buttons stay for the life of the screen and later calls
// return at once. A public test build gets them immediately, other builds only when the app
// version is online.
void ZRLoginViewController::buildMoreLogin() {
    if (moreLoginBuilt_)
        return;
    const auto& environment = ZRLiveAppEnvironment::sharedInstance();
    if (!environment.isPublicTestApp() && !environment.isAppVersionOnline())
        return;
    moreLoginBuilt_ = true;
    emit changed();
}

void ZRLoginViewController::thirdLoginResult(const std::optional<ZRLiveLoginUser>& user,
                                             const RegistrationParameters& registration) {
    // Cleared before the branches, so a failure, a new account and a known account all release the
    // screen.
    setBusy(false);
    if (!user)
        return;
    // Registration parameters mark a new account, which must complete its profile before it is
    // registered. An empty set means that the account exists and sign-in can finish directly.
    if (!registration.empty()) {
        pushToNextWithUser(*user, true, registration);
        return;
    }
    if (!account::finishSignIn(*user))
        return;
}

// The phone path passes false with empty parameters, because that account already exists; the
// outside path passes true with the parameters the profile screen sends on. They are set before
// the push, so the screen has them when it is shown.
void ZRLoginViewController::pushToNextWithUser(const ZRLiveLoginUser& user, bool isRegister,
                                               const RegistrationParameters& registration) {
    auto* next = new ZRModifyUserInfoViewController(user, isRegister);
    next->setRegisterDict(registration);
    navigationStack()->push(next);
}
