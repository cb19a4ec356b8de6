/*
 * Walks the sign-in screens from end to end against the real backend: registration, password
 * reset, outside accounts, the sibling application, the going-live gate and a backend that is
 * down. A navigation stack with the sign-in form at its root stands for the application, and the
 * tests follow progress by which screen is on top. The forms talk to the backend through the
 * services of the fixture, and success is judged by the stored user and session. A stack has to be
 * gone before the client's services are stopped, as its screens work with them.
 */
#include "account/ZRBindIngPhoneViewController.h"
#include "account/ZRBindPhoneAndWeiboViewController.h"
#include "account/ZRLoginViewController.h"
#include "account/ZRMobileRegisterViewController.h"
#include "account/ZRModifyUserInfoViewController.h"
#include "account/tests/AccountTest.h"

#include <QImage>

namespace {

// Adds the screens to the backend and the client's services. The base class has started both
// before the constructor here makes the first form, and they are still running when the destructor
// drops the stack.
class SignIn : public AccountTest {
public:
    ~SignIn() override { stack.reset(); }

protected:
    SignIn() { stack = std::make_unique<NavigationStack>(new ZRLoginViewController()); }

    // Looks the form up anew on every call, so it stays right after a test has put a new stack in
    // place.
    ZRLoginViewController* login() { return qobject_cast<ZRLoginViewController*>(stack->root()); }
    // Null while a screen of another type is on top, which makes it usable as a condition to wait
    // for.
    template <typename T>
    T* top() {
        return qobject_cast<T*>(stack->top());
    }
    bool signedIn() { return ZRLiveLoginUser::isLogin(); }

    /// Asks for a code on the form and types what the backend sent.
    void enterCode(SmsCodeRequest& sms, const QString& mobile) {
        ASSERT_TRUE(sms.setPhone(mobile));
        // The code must be asked for before smsCode is called, which waits for a new one in the
        // backend's log. The title changes without waiting for the answer.
        sms.send();
        EXPECT_EQ(sms.sendTitle(), "60秒后重发");
        ASSERT_TRUE(sms.setCode(smsCode(mobile)));
    }

    /// Registration up to the profile completion.
    ZRModifyUserInfoViewController* registerAccount(const QString& mobile, const QString& password) {
        // Opens the register form, proves the phone with a code, sends the password and waits for
        // the profile screen that follows. It returns a pointer, so failures are recorded with
        // EXPECT and callers have to check for null.
        login()->registerAction();
        auto* screen = top<ZRMobileRegisterViewController>();
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        enterCode(*screen->sms(), mobile);
        screen->setPassword(password);
        EXPECT_TRUE(screen->isConfirmEnabled());
        screen->registerAction();
        EXPECT_TRUE(waitUntil([&] { return top<ZRModifyUserInfoViewController>() != nullptr; }));
        return top<ZRModifyUserInfoViewController>();
    }

    std::unique_ptr<NavigationStack> stack;
};

TEST_F(SignIn, ANewUserRegistersCompletesTheProfileAndStaysSignedInAfterARestart) {
    ZRModifyUserInfoViewController* profile = registerAccount("13800000001", "secret1");
    ASSERT_TRUE(profile);
    EXPECT_FALSE(signedIn()) << "a registration is archived only once the profile is saved";

    // A wide picture becomes a centred square avatar.
    QImage wide(300, 200, QImage::Format_RGB32);
    // 300 by 200 goes in and 160 by 160 must come out, so the picture is both cut and scaled down.
    wide.fill(Qt::red);
    const QString picture = folder.filePath("wide.png");
    ASSERT_TRUE(wide.save(picture));
    ASSERT_TRUE(profile->takePicture(picture));
    EXPECT_EQ(QImage(QUrl(profile->pickedAvatar()).toLocalFile()).size(), QSize(160, 160));

    // Neither name nor birthday is set yet, so this save ends in the tip.
    profile->btnDoneClick();
    EXPECT_TRUE(tips.contains("请先完善信息"));
    profile->editDone("小岛", 1);
    // The picker hands over seconds as text with six decimals, like "631152000.000000"; the factor
    // 1.0 makes the double that %f needs. 25 March lies after the 21st, when 白羊座 begins.
    profile->toolbarDoneBtnHaveClick(
        2, QString::asprintf("%f", QDateTime(QDate(1995, 3, 25), QTime(12, 0)).toSecsSinceEpoch() * 1.0));
    EXPECT_EQ(profile->constellation(), "白羊座");
    profile->btnDoneClick();
    profile->btnDoneClick(); // a second tap while the first is in flight sends nothing
    ASSERT_TRUE(waitUntil([&] { return signedIn(); }));
    const auto user = ZRLiveLoginUser::loginUser();
    EXPECT_EQ(user->nickname, "小岛");
    EXPECT_EQ(user->mobile, "13800000001") << "the save keeps the phone of the record";
    EXPECT_TRUE(user->avatar.contains("/files/"));
    EXPECT_NE(user->birthday, 0);

    // A restart of the application finds the same user and session.
    const QString token = environment->accessToken();
    // The screens go first, then the services. The backend keeps running and the folder stays, so
    // the new services can find the stored user and a token the server still knows.
    stack.reset();
    stopClient();
    startClient();
    ASSERT_TRUE(signedIn());
    EXPECT_EQ(environment->accessToken(), token);
    bool fetched = false;
    // Equal tokens prove only what was stored; this request shows that the server accepts the
    // session too.
    client->getUserInfoWithId(user->memberid, {.context = &*client, .success = [&](const ZRLiveLoginUser& again) {
                                                   fetched = again.nickname == "小岛";
                                               }});
    EXPECT_TRUE(waitUntil([&] { return fetched; })) << "the session still works against the server";
}

TEST_F(SignIn, APasswordResetSignsInAndTheNewPasswordWorks) {
    ZRModifyUserInfoViewController* profile = registerAccount("13800000002", "oldpass");
    ASSERT_TRUE(profile);
    // The profile is completed first, because the reset below signs in at once only for an account
    // that has one.
    profile->editDone("岛民", 1);
    profile->toolbarDoneBtnHaveClick(2, "631152000.000000");
    profile->btnDoneClick();
    ASSERT_TRUE(waitUntil([&] { return signedIn(); }));
    ZRLiveLoginUser::signOut();
    stack = std::make_unique<NavigationStack>(new ZRLoginViewController());

    // The reset uses the same screen class as the registration, told apart here by its title.
    login()->forgetPasswordAction();
    auto* reset = top<ZRMobileRegisterViewController>();
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->title(), "找回密码");
    // The registration took the first code for this number, so smsCode now waits for the second
    // one.
    enterCode(*reset->sms(), "13800000002");
    reset->setPassword("newpass");
    reset->registerAction();
    ASSERT_TRUE(waitUntil([&] { return signedIn(); })) << "a complete profile is signed in at once";
    ZRLiveLoginUser::signOut();

    ASSERT_TRUE(login()->setPhone("13800000002"));
    // The old password is tried first and must fail. The phone stays in the form, so the second
    // try changes the password alone.
    ASSERT_TRUE(login()->setPassword("oldpass"));
    login()->loginAction();
    ASSERT_TRUE(waitUntil([&] { return tips.contains("手机号或密码错误"); }));
    EXPECT_FALSE(signedIn());
    ASSERT_TRUE(login()->setPassword("newpass"));
    login()->loginAction();
    EXPECT_TRUE(waitUntil([&] { return signedIn(); }));
}

TEST_F(SignIn, OutsideAccountsCompleteTheirProfileOnceAndACancelShowsItsTip) {
    auto& services = OutsideServices::sharedInstance();
    login()->thirdLogin(ZRLoginViewController::QQ);
    // The outside service is asked straight away, and its answer is given by hand. After a cancel
    // the form must be free again for another try.
    ASSERT_TRUE(services.isAsking());
    services.answer(static_cast<int>(OutsideServices::Answer::Cancelled));
    ASSERT_TRUE(waitUntil([&] { return tips.contains("第三方授权失败"); }));
    EXPECT_FALSE(login()->isBusy());

    login()->thirdLogin(ZRLoginViewController::WeChat);
    services.answer(static_cast<int>(OutsideServices::Answer::Agreed));
    ASSERT_TRUE(waitUntil([&] { return top<ZRModifyUserInfoViewController>() != nullptr; }));
    EXPECT_FALSE(signedIn());
    auto* profile = top<ZRModifyUserInfoViewController>();
    EXPECT_TRUE(profile->nickname().startsWith("微信用户"));
    // The name is already filled in from the outside account, so the birthday is all that is
    // missing before the save.
    profile->toolbarDoneBtnHaveClick(2, "631152000.000000");
    profile->btnDoneClick();
    ASSERT_TRUE(waitUntil([&] { return signedIn(); }));
    EXPECT_EQ(ZRLiveLoginUser::loginUser()->type, 2);
    ZRLiveLoginUser::signOut();

    // The same outside account again, now with a finished profile: the depth of 1 below shows that
    // no profile screen was opened this time.
    stack = std::make_unique<NavigationStack>(new ZRLoginViewController());
    login()->thirdLogin(ZRLoginViewController::WeChat);
    services.answer(static_cast<int>(OutsideServices::Answer::Agreed));
    ASSERT_TRUE(waitUntil([&] { return signedIn(); })) << "a known account goes straight in";
    EXPECT_EQ(stack->depth(), 1);
}

TEST_F(SignIn, AWeChatAnswerWithAnotherStateIsRefused) {
    auto& services = OutsideServices::sharedInstance();
    login()->thirdLogin(ZRLoginViewController::WeChat);
    // Must be set before the answer is given. The user agrees, so the state that does not match is
    // the one thing wrong with this answer.
    services.forgeNextState("forged");
    services.answer(static_cast<int>(OutsideServices::Answer::Agreed));
    ASSERT_TRUE(waitUntil([&] { return tips.contains("第三方授权失败"); }));
    EXPECT_EQ(stack->depth(), 1);
    EXPECT_FALSE(signedIn());
}

TEST_F(SignIn, TheSiblingAnswerIsTakenOnlyWhenWeAskedForIt) {
    // An answer nobody asked for changes nothing.
    const QString before = environment->accessToken();
    // The sender is the genuine sibling application and the address is well formed, so it is the
    // lack of a pending request that has to stop it.
    emit SystemEvents::sharedInstance().urlOpened(QUrl("qrt20://authorized?memberid=1001&accesstoken=a&refreshtoken=b"),
                                                  ZRAdapter::kSiblingApplication);
    drainEvents();
    EXPECT_EQ(environment->accessToken(), before);
    EXPECT_FALSE(signedIn());

    // The same kind of answer, this time after a request, is accepted and brings its session
    // along.
    login()->thirdLogin(ZRLoginViewController::Sibling);
    OutsideServices::sharedInstance().answer(static_cast<int>(OutsideServices::Answer::Agreed));
    ASSERT_TRUE(waitUntil([&] { return signedIn(); }));
    EXPECT_FALSE(environment->accessToken().isEmpty());
}

TEST_F(SignIn, TheGoingLiveGateOpensOnceAPhoneIsBound) {
    // A QQ sign-in gives a member without a bound phone, which is the state in which the gate is
    // closed.
    login()->thirdLogin(ZRLoginViewController::QQ);
    OutsideServices::sharedInstance().answer(static_cast<int>(OutsideServices::Answer::Agreed));
    ASSERT_TRUE(waitUntil([&] { return top<ZRModifyUserInfoViewController>() != nullptr; }));
    top<ZRModifyUserInfoViewController>()->toolbarDoneBtnHaveClick(2, "631152000.000000");
    top<ZRModifyUserInfoViewController>()->btnDoneClick();
    ASSERT_TRUE(waitUntil([&] { return signedIn(); }));

    // The gate gets a stack of its own, apart from the one with the sign-in form.
    NavigationStack tab(new ZRBindPhoneAndWeiboViewController());
    tab.setShown(true);
    auto* gate = qobject_cast<ZRBindPhoneAndWeiboViewController*>(tab.root());
    EXPECT_FALSE(gate->isNextEnabled());
    EXPECT_EQ(gate->phoneTitle(), "绑定手机号");
    EXPECT_EQ(gate->weiboTitle(), "绑定微博账号（可选）");
    gate->bindPhoneBtn();
    auto* bind = qobject_cast<ZRBindIngPhoneViewController*>(tab.top());
    ASSERT_TRUE(bind);
    enterCode(*bind->sms(), "13900000003");
    bind->registerAction();
    ASSERT_TRUE(waitUntil([&] { return ZRLiveLoginUser::loginUser()->checkmobile == "1"; }));
    EXPECT_EQ(tab.top(), bind) << "a binding from the gate stays on its screen";
    // Back on the gate, the phone alone is enough to go on: nothing was bound for the microblog
    // account, which its title calls optional. The phone button is off now, and its title has a
    // tick.
    tab.pop(false);
    EXPECT_TRUE(gate->isNextEnabled());
    EXPECT_FALSE(gate->isPhoneEnabled());
    EXPECT_EQ(gate->phoneTitle(), "绑定手机号 ✓");
}

TEST_F(SignIn, WithTheBackendDownEachFormShowsItsTipAndKeepsWhatWasTyped) {
    // The client was started with this backend's settings and keeps them, so its requests now go
    // to a server that no longer answers.
    stopBackend();
    ASSERT_TRUE(login()->setPhone("13800000009"));
    ASSERT_TRUE(login()->setPassword("secret9"));
    login()->loginAction();
    // The forms share one text, so the count tells them apart: 1 is the sign-in, 2 the code
    // request, 3 the registration and 4 the binding. Waiting for the exact number ties each tip to
    // its own step.
    ASSERT_TRUE(waitUntil([&] { return tips.count("操作未能完成，请检查网络") == 1; }));
    EXPECT_EQ(login()->phone(), "13800000009");
    EXPECT_EQ(login()->password(), "secret9");

    login()->registerAction();
    auto* form = top<ZRMobileRegisterViewController>();
    ASSERT_TRUE(form->sms()->setPhone("13800000009"));
    form->sms()->send();
    ASSERT_TRUE(waitUntil([&] { return tips.count("操作未能完成，请检查网络") == 2; }));
    // A failed request ends the countdown at once, so the user need not sit out the 60 seconds for
    // a code that never left.
    EXPECT_EQ(form->sms()->sendTitle(), "重新发送");
    EXPECT_EQ(form->sms()->phone(), "13800000009");
    // Typed by hand, as there is no backend to send one; the form takes six digits and leaves it
    // to the server to judge them.
    ASSERT_TRUE(form->sms()->setCode("123456"));
    form->setPassword("secret9");
    form->registerAction();
    ASSERT_TRUE(waitUntil([&] { return tips.count("操作未能完成，请检查网络") == 3; }));
    EXPECT_EQ(form->sms()->code(), "123456");
    EXPECT_EQ(form->password(), "secret9");
    EXPECT_FALSE(form->isBusy());

    NavigationStack other(new ZRBindIngPhoneViewController());
    auto* bind = qobject_cast<ZRBindIngPhoneViewController*>(other.root());
    ASSERT_TRUE(bind->sms()->setPhone("13800000009"));
    ASSERT_TRUE(bind->sms()->setCode("123456"));
    bind->registerAction();
    ASSERT_TRUE(waitUntil([&] { return tips.count("操作未能完成，请检查网络") == 4; }));
    EXPECT_EQ(bind->sms()->phone(), "13800000009");

    // A bare record with an id is enough to open the profile editor without a sign-in.
    ZRLiveLoginUser user;
    user.memberid = "1001";
    other.push(new ZRModifyUserInfoViewController(user, false), false);
    auto* profile = qobject_cast<ZRModifyUserInfoViewController*>(other.top());
    profile->editDone("岛民", 1);
    profile->toolbarDoneBtnHaveClick(2, "631152000.000000");
    profile->btnDoneClick();
    // The profile has its own text for this failure, so the count of the shared one plays no part
    // here.
    ASSERT_TRUE(waitUntil([&] { return tips.contains("保存失败,请检查网络!"); }));
    EXPECT_EQ(profile->nickname(), "岛民");
    EXPECT_FALSE(profile->isSaving()) << "a later save may try again";
}

} // namespace
