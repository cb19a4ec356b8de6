/*
 * Drives the account forms and the adapter without a visible screen: input is set on the
 * controllers, outside answers are given through OutsideServices, and results are read from
 * titles, tips, signals and the stored user. Time is moved with advance, so countdowns and the
 * week's wait take no real time. Whatever needs the backend goes through waitUntil, because its
 * reply comes later. The second group first makes a signed-in member and then binds further
 * accounts or a phone to it.
 */
#include "account/SmsCodeRequest.h"
#include "account/ZRAdapter.h"
#include "account/ZRBindIngPhoneViewController.h"
#include "account/ZRLiveSelectMobileAreaViewController.h"
#include "account/ZRLoginViewController.h"
#include "account/ZRModifyUserInfoViewController.h"
#include "account/tests/AccountTest.h"
#include "tests/support/RecordingNavigation.h"

#include <QAbstractItemModelTester>

namespace {

using Forms = AccountTest;

// The first round runs 60, 50 after ten seconds, 30 after twenty in the background, 1 after
// twenty-nine more, then 0. The time away counts in full although the form was not active, so the
// seconds left must come from the clock and not from counted ticks.
TEST_F(Forms, TheSmsCodeFormCountsDownByTheClockAlsoInTheBackground) {
    SmsCodeRequest sms(SmsCodeRequest::Purpose::Register);
    EXPECT_FALSE(sms.isSendEnabled());
    EXPECT_FALSE(sms.setPhone("138000000001")) << "a twelfth digit is refused";
    ASSERT_TRUE(sms.setPhone("13800000011"));
    EXPECT_TRUE(sms.isSendEnabled());
    // A code has six digits, as smsCode reads them from the backend's log, and a seventh is
    // refused like the twelfth of a phone number.
    EXPECT_FALSE(sms.setCode("1234567"));

    sms.send();
    // The countdown begins with the tap, before the backend has answered; the tip below shows that
    // the answer came.
    EXPECT_EQ(sms.sendTitle(), "60秒后重发");
    EXPECT_FALSE(sms.isSendEnabled());
    ASSERT_TRUE(waitUntil([&] { return tips.contains("验证码已发送"); }));
    advance(std::chrono::seconds(10));
    EXPECT_EQ(sms.sendTitle(), "50秒后重发");

    // Twenty seconds away leave thirty.
    SystemEvents::sharedInstance().setInForeground(false);
    sms.didBackground();
    advance(std::chrono::seconds(20));
    sms.didActive();
    EXPECT_EQ(sms.secondsLeft(), 30);
    EXPECT_EQ(sms.sendTitle(), "30秒后重发");
    advance(std::chrono::seconds(29));
    EXPECT_EQ(sms.sendTitle(), "1秒后重发");
    advance(std::chrono::seconds(1));
    EXPECT_EQ(sms.sendTitle(), "重新发送");
    EXPECT_TRUE(sms.isSendEnabled());

    // Away for longer than is left: a new code may be asked for at once.
    sms.send();
    // Ten of the new sixty seconds pass here and leave 50, so the 55 in the background run past
    // the end.
    advance(std::chrono::seconds(10));
    sms.didBackground();
    advance(std::chrono::seconds(55));
    sms.didActive();
    EXPECT_EQ(sms.sendTitle(), "重新发送");
    EXPECT_TRUE(sms.isSendEnabled());
}

TEST_F(Forms, TheSignInFormFiltersWhatIsTyped) {
    NavigationStack stack(new ZRLoginViewController());
    auto* login = qobject_cast<ZRLoginViewController*>(stack.root());
    EXPECT_FALSE(login->setPhone("138000000011"));
    ASSERT_TRUE(login->setPhone("13800000011"));
    // Twenty-one characters are refused by the setter itself. A length of five is taken, since the
    // user may still be typing, but the button stays off until there are six.
    EXPECT_FALSE(login->setPassword(QString(21, 'a')));
    ASSERT_TRUE(login->setPassword("abcdef"));
    EXPECT_TRUE(login->isLoginEnabled());
    ASSERT_TRUE(login->setPassword("abcde"));
    EXPECT_FALSE(login->isLoginEnabled());

    // The setter lets this number through, as it has eleven digits; the wrong first digit is found
    // only by loginAction, which answers with a tip. The exact list below also fixes the order of
    // the two tips and rules out a third.
    ASSERT_TRUE(login->setPhone("23800000011"));
    login->loginAction();
    ASSERT_TRUE(login->setPhone(""));
    login->loginAction();
    EXPECT_EQ(tips, QStringList({"请填写正确手机号码", "手机号不能为空"}));
    EXPECT_FALSE(login->isBusy()) << "nothing was sent";
}

// Pairs of neighbouring days pin the borders: 19 January still has the sign that begins on 22
// December, and 20 January has the next. No year is passed, so 29 February counts as a real day,
// while 31 April, 30 February and a thirteenth month give an empty string.
TEST_F(Forms, StarSignsChangeOnTheirDays) {
    const struct {
        int month, day;
        const char* sign;
    } cases[] = {{1, 19, "摩羯座"},  {1, 20, "水瓶座"}, {2, 29, "双鱼座"}, {3, 21, "白羊座"}, {12, 21, "射手座"},
                 {12, 22, "摩羯座"}, {4, 31, ""},       {2, 30, ""},       {13, 1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ZRModifyUserInfoViewController::getConstellationWithMonth(c.month, c.day), QString(c.sign))
            << c.month << "-" << c.day;
}

TEST_F(Forms, TheAreaPickerListsTheServersSectionsAndFillsTheForm) {
    AreaCodeRow picked;
    NavigationStack stack(new ZRLiveSelectMobileAreaViewController([&](const AreaCodeRow& row) { picked = row; }));
    auto* picker = qobject_cast<ZRLiveSelectMobileAreaViewController*>(stack.root());
    AreaCodeModel* areas = picker->areas();
    // Attached before the server's rows arrive, so the model's change signals are checked during
    // the filling too, and a breach ends the run.
    QAbstractItemModelTester tester(areas, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitUntil([&] { return areas->rowCount() > 0; }));
    EXPECT_EQ(areas->data(areas->index(1), AreaCodeModel::CodeRole).toString(), "+852");
    EXPECT_TRUE(areas->data(areas->index(1), AreaCodeModel::FirstSectionRole).toBool());
    // Only the first row of each section carries its header.
    for (const auto& [row, starts] : {std::pair{0, true}, {1, false}, {3, false}, {4, true}, {5, false}, {6, true}})
        EXPECT_EQ(areas->data(areas->index(row), AreaCodeModel::StartsSectionRole).toBool(), starts) << row;
    // The row shows "+852", but the form gets the bare "852". picked is declared before the stack
    // because the picker's callback refers to it.
    picker->select(1);
    EXPECT_EQ(picked.code, "852");
}

TEST_F(Forms, TheRatingPromptComesBackAWeekAfterLater) {
    ZRAdapter::grade();
    ASSERT_EQ(PromptCenter::sharedInstance().pending(), 1);
    PromptCenter::sharedInstance().current()->choose(2); // 玩玩再说
    drainEvents();
    // Six days after "later" the prompt must still keep away; one more day makes seven and it
    // returns.
    advance(std::chrono::hours(24 * 6));
    ZRAdapter::grade();
    EXPECT_EQ(PromptCenter::sharedInstance().pending(), 0);
    advance(std::chrono::hours(24));
    ZRAdapter::grade();
    ASSERT_EQ(PromptCenter::sharedInstance().pending(), 1);
    PromptCenter::sharedInstance().current()->choose(1); // 手抖拒绝
    drainEvents();
    // The refusal has no such end: after thirty days a share answer that arrives through routeURL
    // brings up no prompt either.
    advance(std::chrono::hours(24 * 30));
    EXPECT_FALSE(adapter->routeURL(QUrl("tencent://share?error=0"), "com.tencent.mqq"));
    EXPECT_EQ(PromptCenter::sharedInstance().pending(), 0);
}

TEST_F(Forms, AJumpLinkWhileSignedOutIsHeldWithItsDecodedData) {
    EXPECT_FALSE(adapter->routeURL(QUrl("chengyutai://jump?type=2&dataStr=a%20b"), "com.example.other"));
    // Without a navigation the router keeps nothing; with one that is not ready it holds the link.
    RecordingNavigation navigation;
    navigation.ready = false;
    jumps->setNavigation(&navigation);
    adapter->routeURL(QUrl("chengyutai://jump?type=2&dataStr=a%20b"), {});
    ASSERT_TRUE(jumps->heldJump());
    EXPECT_EQ(jumps->heldJump()->dataStr, "a b");
    navigation.ready = true;
    // The held link is opened now. The list has one entry, so the link sent before there was a
    // navigation is not opened as well.
    jumps->jumpIfNeeded();
    EXPECT_EQ(navigation.names, QStringList{routeName(route::PhotoDetail{"a b"})});
    // The navigation is a local and goes before the fixture's router, which must not keep pointing
    // to it.
    jumps->setNavigation(nullptr);
}

/// A signed-in member, made through the outside sign-in and profile completion.
class Bindings : public AccountTest {
protected:
    // A new outside account comes back from thirdLoginResult as registration parameters and not as
    // a finished sign-in. The missing profile fields are added, the client registers with them,
    // and signIn stores the user from the reply. The waits keep this order, since each step needs
    // the result of the one before.
    void signInThroughQQ() {
        std::optional<RegistrationParameters> registration;
        QObject::connect(&*adapter, &ZRAdapter::thirdLoginResult,
                         [&](const std::optional<ZRLiveLoginUser>&, const RegistrationParameters& parameters) {
                             registration = parameters;
                         });
        adapter->loginWithQQ();
        OutsideServices::sharedInstance().answer(static_cast<int>(OutsideServices::Answer::Agreed));
        ASSERT_TRUE(waitUntil([&] { return registration.has_value(); }));
        RegistrationParameters parameters = *registration;
        // Seconds since 1970: this is 1 January 1990 in UTC, which agrees with the star sign set
        // next to it.
        parameters["birthday"] = "631152000";
        parameters["constellation"] = "摩羯座";
        bool done = false;
        client->login(parameters, false, {.context = &*client, .success = [&](const SignInReply& reply) {
                                              done = ZRLiveLoginUser::signIn(reply.user);
                                          }});
        ASSERT_TRUE(waitUntil([&] { return done; }));
        client->setPublicConfig();
    }
};

TEST_F(Bindings, AMicroblogBindingMarksTheAccountButOnlyAVerifiedOneLetsItGoLive) {
    signInThroughQQ();
    bool bound = false;
    QObject::connect(&*adapter, &ZRAdapter::bindWeiboSucceeded, [&] { bound = true; });
    adapter->bindIngWeiBo();
    // The flag is up from the request until its answer and tells the adapter that the answer
    // belongs to a binding. It has to fall again afterwards, as the last line checks.
    EXPECT_TRUE(adapter->isBind());
    OutsideServices::sharedInstance().answer(static_cast<int>(OutsideServices::Answer::Agreed));
    ASSERT_TRUE(waitUntil([&] { return bound; }));
    const auto user = ZRLiveLoginUser::loginUser();
    EXPECT_EQ(user->check_weibo, "1");
    EXPECT_NE(user->check, "1") << "the stand-in's microblog accounts are not verified";
    EXPECT_FALSE(user->weibo_token.isEmpty());
    EXPECT_FALSE(adapter->isBind()) << "a later sign-in does not go the binding way";
}

TEST_F(Bindings, ACancelledMicroblogBindingSaysSoAndIsNoSignIn) {
    signInThroughQQ();
    int failed = 0;
    int results = 0;
    QObject::connect(&*adapter, &ZRAdapter::bindWeiboFailed, [&] { ++failed; });
    // Connected after the QQ sign-in, whose own result is therefore not counted; from here the
    // number must stay 0.
    QObject::connect(&*adapter, &ZRAdapter::thirdLoginResult, [&] { ++results; });
    adapter->bindIngWeiBo();
    OutsideServices::sharedInstance().answer(static_cast<int>(OutsideServices::Answer::Cancelled));
    ASSERT_TRUE(waitUntil([&] { return failed == 1; }));
    EXPECT_EQ(results, 0);
    EXPECT_TRUE(tips.contains("第三方授权失败"));
}

TEST_F(Bindings, TheWithdrawalAccountBindsThroughTheWeChatWithdrawalPair) {
    signInThroughQQ();
    bool bound = false;
    QObject::connect(&*adapter, &ZRAdapter::bindWeixinSucceeded, [&] { bound = true; });
    adapter->drawFromWithWeiXin();
    OutsideServices::sharedInstance().answer(static_cast<int>(OutsideServices::Answer::Agreed));
    EXPECT_TRUE(waitUntil([&] { return bound; }));
}

TEST_F(Bindings, ARebindIsStoredEvenWhenItsScreenHasGone) {
    signInThroughQQ();
    auto stack = std::make_unique<NavigationStack>(new ZRReBindPhoneViewController());
    auto* rebind = qobject_cast<ZRBindIngPhoneViewController*>(stack->root());
    ASSERT_TRUE(rebind->sms()->setPhone("13900000021"));
    rebind->sms()->send();
    ASSERT_TRUE(rebind->sms()->setCode(smsCode("13900000021")));
    EXPECT_TRUE(rebind->isConfirmEnabled());
    rebind->registerAction();
    // Destroys the screen right after its request went out, so the new phone can reach the stored
    // user only by a way that does not need the screen. rebind must not be used from here on.
    stack.reset();
    ASSERT_TRUE(waitUntil([&] { return ZRLiveLoginUser::loginUser()->mobile == "13900000021"; }));
    // A bound phone sets check as well, unlike the microblog binding above, which leaves it unset.
    EXPECT_EQ(ZRLiveLoginUser::loginUser()->check, "1");
    EXPECT_EQ(ZRLiveLoginUser::loginUser()->checkmobile, "1");
}

} // namespace
