/*
 * Signs users in, or links accounts, through microblog, WeChat, QQ and a sibling application. Each
 * flow asks for consent, exchanges it for a grant on the server, and then, except for the sibling,
 * fetches a profile that is either registered or bound to the current member. Members such as
 * isBind_ and isPay_ carry the purpose of a flow across its asynchronous replies, so they are set
 * before the consent is asked for. Sign-in results go out through signals, and opened addresses
 * are routed by the application they came from.
 */
#include "account/ZRAdapter.h"

#include "account/AccountTips.h"
#include "account/ZRWakeUpShare.h"
#include "api/ZRLiveHttpClient.h"
#include "platform/SystemEvents.h"
#include "platform/ZRUserDefaultTool.h"
#include "shell/AnalyticsEvents.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

namespace {

Q_LOGGING_CATEGORY(lcAdapter, "chengyutai.account.outside")

constexpr auto kGradeTimeFrom = "GradeTimeFrom";
// While this key is on, grade() shows no prompt. Every answer to the prompt turns it on, and an
// expired "later" turns it off again.
constexpr auto kNoGrade = "NoGrade";
const QUrl kStorePage(QStringLiteral("https://apps.apple.com/cn/app/id1000000001"));
const QUrl kSiblingStorePage(QStringLiteral("https://apps.apple.com/cn/app/id1000000002"));

const ServerSettings::Outside& outside() {
    return ZRLiveAppEnvironment::sharedInstance().settings().outside;
}

ZRLiveHttpClient& client() {
    return ZRLiveHttpClient::sharedInstance();
}

// Does nothing while the environment has no navigation.
void openExternally(const QUrl& url) {
    if (AppNavigation* navigation = ZRLiveAppEnvironment::sharedInstance().navigation())
        navigation->openExternally(url);
}

// 64 bits from the system's random generator, written in hex without padding, so 255 would give
// "ff". The value ties a WeChat answer to the request that asked for it.
QString freshState() {
    return QString::number(QRandomGenerator::system()->generate64(), 16);
}

} // namespace

ZRAdapter::ZRAdapter() {
    // This also catches the addresses that loginWithSibling() emits itself, so its answers take
    // the same route as those from outside.
    connect(&SystemEvents::sharedInstance(), &SystemEvents::urlOpened, this, &ZRAdapter::routeURL);
}

// Runs two stages before `reply` is called: the user's consent, then the server's grant for the
// chosen account. Callers therefore see Agreed only when both have succeeded.
void ZRAdapter::authorize(OutsideServices::Kind kind, const QString& purpose, const QString& state,
                          OutsideServices::Reply reply) {
    OutsideServices::sharedInstance().authorize(
        kind, purpose, state, this,
        [this, kind, reply = std::move(reply)](OutsideServices::Answer answer, const OutsideServices::Grant& grant) {
            // Any other answer goes straight back with its grant, and the server is not asked.
            if (answer != OutsideServices::Answer::Agreed) {
                reply(answer, grant);
                return;
            }
            // Indexed by the numeric value of `kind`, so the order must follow the enum. The flows
            // below pass Weibo, WeChat, QQ and Sibling.
            static const char* const services[] = {"weibo", "wechat", "qq", "sibling"};
            client().grantOutside(
                services[static_cast<int>(kind)], OutsideServices::sharedInstance().account(),
                {.context = this,
                 .success =
                     [kind, reply, grant](const OutsideGrant& given) {
                         // Starts from the consent's grant to keep the fields not replaced here.
                         // The state is one of them, and authorizeWeChat() compares it afterwards.
                         // For WeChat the token is also handed on as the code, which the next step
                         // exchanges; for the others the code is emptied.
                         OutsideServices::Grant served = grant;
                         served.userId = given.uid;
                         served.token = given.token;
                         served.code = kind == OutsideServices::Kind::WeChat ? given.token : QString();
                         served.expiresAt = static_cast<double>(given.expires);
                         reply(OutsideServices::Answer::Agreed, served);
                     },
                 .failure = [reply](const ApiError&) { reply(OutsideServices::Answer::Failed, {}); }});
        });
}

// Ends a sign-in without a user: the empty optional tells this adapter's listeners, and false
// tells the notification centre if it exists. The signals go out before the tip is shown.
void ZRAdapter::fail(const QString& text) {
    emit thirdLoginResult(std::nullopt, {});
    if (ZRLiveNotificationCenter::hasSharedInstance())
        emit ZRLiveNotificationCenter::sharedInstance().thirdLoginResult(false);
    account::tip(text);
}

// Sends the same signals as fail(), but words the tip from the error, so a refusal appears in the
// server's own text.
void ZRAdapter::failFromServer(const ApiError& error) {
    emit thirdLoginResult(std::nullopt, {});
    if (ZRLiveNotificationCenter::hasSharedInstance())
        emit ZRLiveNotificationCenter::sharedInstance().thirdLoginResult(false);
    account::tipForFailure(error);
}

// Microblog.

void ZRAdapter::loginWithWeibo() {
    // Both flags are reset before the authorisation starts, because the purpose text and the later
    // replies read them. A value left from an earlier binding or jump would send this sign-in down
    // the wrong branch.
    isBind_ = false;
    isFromWeiBoJump_ = false;
    authorizeWeibo();
}

void ZRAdapter::bindIngWeiBo() {
    isBind_ = true;
    isFromWeiBoJump_ = false;
    authorizeWeibo();
}

void ZRAdapter::authorizeWeibo() {
    authorize(OutsideServices::Kind::Weibo, isBind_ ? QStringLiteral("绑定澄屿台账号") : QStringLiteral("登录澄屿台"),
              {}, [this](OutsideServices::Answer answer, const OutsideServices::Grant& grant) {
                  weiboAuthorized(answer, grant);
              });
}

void ZRAdapter::weiboAuthorized(OutsideServices::Answer answer, const OutsideServices::Grant& grant) {
    if (answer != OutsideServices::Answer::Agreed) {
        // A binding is made by a member who is already signed in, so its failure has a signal of
        // its own and leaves thirdLoginResult alone. The flag is cleared so that the next flow
        // does not start as a binding.
        if (isBind_) {
            isBind_ = false;
            emit bindWeiboFailed();
            account::tip(QStringLiteral("第三方授权失败"));
        } else {
            fail(QStringLiteral("第三方授权失败"));
        }
        return;
    }
    getWeiBoUserInfoWithToken(grant.token, grant.userId, grant.expiresAt);
}

void ZRAdapter::getWeiBoUserInfoWithTokenIsFromJump(const QString& token, const QString& uid) {
    // A jump link comes after a sign-out: there is nobody to bind to, so an earlier binding attempt ends here.
    isBind_ = false;
    isFromWeiBoJump_ = true;
    // A jump brings its own token and uid, so the consent stage is skipped. No expiry comes with
    // it, and the 0 is sent as "0.000000".
    getWeiBoUserInfoWithToken(token, uid, 0);
}

void ZRAdapter::getWeiBoUserInfoWithToken(const QString& token, const QString& uid, double expiresAt) {
    // Captured when the request starts: a later sign-in that resets the member does not change the
    // "wbautologin" of this one.
    const bool fromJump = isFromWeiBoJump_;
    client().getWeiboUser(outside().weiboKey, token, uid,
                          {.context = this,
                           .success =
                               [this, token, expiresAt, fromJump](const WeiboUser& user) {
                                   // "m" becomes "1", "f" becomes "2", and anything else, an empty
                                   // value included, becomes "0".
                                   const QString gender = user.gender == u"m" ? "1" : user.gender == u"f" ? "2" : "0";
                                   // One map serves both branches. Binding reads "openid", "token"
                                   // and "refreshtime" from it with at(), which throws on a
                                   // missing key, so those keys must stay even when a value is
                                   // empty.
                                   const RegistrationParameters parameters{
                                       {"openid", user.idstr},
                                       {"type", "0"},
                                       {"token", token},
                                       {"refreshtime", QString::asprintf("%f", expiresAt)},
                                       {"name", user.name},
                                       {"nick", user.screen_name},
                                       {"password", ""},
                                       {"email", ""},
                                       {"domain", user.domain},
                                       {"gender", gender},
                                       {"age", ""},
                                       {"birthday", ""},
                                       {"headface", user.avatar_large},
                                       {"location", user.location},
                                       {"wbautologin", fromJump ? "1" : "0"},
                                   };
                                   if (isBind_)
                                       bindIngWeiBoWithParameters(parameters);
                                   else
                                       registerUserWithParameters(parameters);
                               },
                           .failure =
                               [this](const ApiError&) {
                                   isBind_ = false;
                                   fail(QStringLiteral("获取第三方个人信息失败"));
                               }});
}

void ZRAdapter::bindIngWeiBoWithParameters(const RegistrationParameters& parameters) {
    // The flag has done its work once the parameters are here; clearing it before the request
    // keeps the next authorisation from being taken for a binding.
    isBind_ = false;
    const auto user = ZRLiveLoginUser::loginUser();
    const QString openid = parameters.at("openid");
    client().getBindIngWeiBo(user ? user->memberid : QString(), openid, parameters.at("token"),
                             parameters.at("refreshtime"),
                             {.context = this,
                              .success =
                                  [this, openid](const std::optional<WeiboBindInfo>& info) {
                                      // The record is looked up again when the reply arrives,
                                      // since the member may have signed out while the request was
                                      // under way.
                                      auto record = ZRLiveLoginUser::loginUser();
                                      if (!info || !record)
                                          return;
                                      record->weibo_token = info->token;
                                      record->weibo_refreshtoken = info->refreshtoken;
                                      record->weibo_expiretime = info->expiretime;
                                      record->weibo_openid = openid;
                                      record->check_weibo = "1";
                                      // Verification can only be gained here: an unverified
                                      // microblog account leaves an existing "check" as it was.
                                      if (info->verified)
                                          record->check = "1";
                                      // Success is announced only after the changed record has
                                      // been archived.
                                      if (record->archiver())
                                          emit bindWeiboSucceeded();
                                  },
                              .failure =
                                  [this](const ApiError&) {
                                      emit bindWeiboFailed();
                                      account::tip(QStringLiteral("绑定失败，请重新绑定"));
                                  }});
}

// WeChat.

void ZRAdapter::loginWithWeiXin() {
    // isPay_ selects three things along the way: the purpose shown to the user, the key pair for
    // the token and the last step. False ends in a registration, true in linking an account for
    // withdrawals.
    isPay_ = false;
    authorizeWeChat();
}

void ZRAdapter::drawFromWithWeiXin() {
    isPay_ = true;
    authorizeWeChat();
}

void ZRAdapter::authorizeWeChat() {
    // Each attempt gets a new state, which replaces the previous one, so an answer to an earlier
    // attempt no longer matches.
    weChatState_ = freshState();
    authorize(OutsideServices::Kind::WeChat, isPay_ ? QStringLiteral("绑定提现账号") : QStringLiteral("登录澄屿台"),
              weChatState_, [this](OutsideServices::Answer answer, const OutsideServices::Grant& grant) {
                  // An answer to an authorisation we did not ask for, or to an older one, is refused.
                  const bool ours = !weChatState_.isEmpty() && grant.state == weChatState_;
                  // Cleared after the comparison and on every answer, so a state is good for one
                  // use. If the same answer came twice, the second would meet an empty
                  // weChatState_ and be refused.
                  weChatState_.clear();
                  // A failed server grant arrives with an empty state and is refused here as well.
                  // The log entry is kept for an agreed answer whose state differs; a plain
                  // cancellation is not logged.
                  if (answer != OutsideServices::Answer::Agreed || !ours) {
                      if (answer == OutsideServices::Answer::Agreed)
                          qCWarning(lcAdapter) << "a WeChat answer carried a state that is not ours";
                      fail(QStringLiteral("第三方授权失败"));
                      return;
                  }
                  getWeiXinTokenWithCode(grant.code);
              });
}

void ZRAdapter::getWeiXinTokenWithCode(const QString& code) {
    // Read once, so that the id and the secret come from the same pair; a code is exchanged with
    // the credentials of the purpose it was requested for.
    const bool pay = isPay_;
    client().getWeChatToken(
        pay ? outside().wechatPayId : outside().wechatId, pay ? outside().wechatPaySecret : outside().wechatSecret,
        code,
        {.context = this,
         .success = [this](const WeChatToken& token) { getWeiXinUserInfoWithToken(token.access_token, token.openid); },
         .failure = [this](const ApiError&) { fail(QStringLiteral("获取第三方个人信息失败")); }});
}

void ZRAdapter::getWeiXinUserInfoWithToken(const QString& token, const QString& openid) {
    client().getWeChatUser(token, openid,
                           {.context = this,
                            .success =
                                [this, token](const WeChatUser& user) {
                                    // Linking for withdrawals needs the profile but no
                                    // registration, so it branches off before any sign-in signal
                                    // is sent.
                                    if (isPay_) {
                                        getDrawFromWeixin(user);
                                        return;
                                    }
                                    // Unlike the microblog map, this one has no "refreshtime" or
                                    // "wbautologin". The sex arrives as a number and is passed on
                                    // as its decimal text.
                                    registerUserWithParameters({{"openid", user.openid},
                                                                {"type", "2"},
                                                                {"token", token},
                                                                {"name", ""},
                                                                {"nick", user.nickname},
                                                                {"password", ""},
                                                                {"email", ""},
                                                                {"domain", ""},
                                                                {"gender", QString::number(user.sex)},
                                                                {"age", ""},
                                                                {"birthday", ""},
                                                                {"headface", user.headimgurl},
                                                                {"location", ""}});
                                },
                            .failure = [this](const ApiError&) { fail(QStringLiteral("获取第三方个人信息失败")); }});
}

// Links the WeChat account to the signed-in member for withdrawals. It reports through
// bindWeixinSucceeded or a tip and does not touch the sign-in signals, because the member stays
// signed in either way.
void ZRAdapter::getDrawFromWeixin(const WeChatUser& user) {
    const auto record = ZRLiveLoginUser::loginUser();
    client().getDrawFromWeixin(
        record ? record->memberid : QString(), user.openid, QString(), user.nickname,
        {.context = this,
         .success = [this](const Done&) { emit bindWeixinSucceeded(); },
         .failure = [](const ApiError&) { account::tip(QStringLiteral("绑定失败，请重新绑定")); }});
}

// QQ.

void ZRAdapter::loginWithQQ() {
    authorize(OutsideServices::Kind::QQ, QStringLiteral("登录澄屿台"), {},
              [this](OutsideServices::Answer answer, const OutsideServices::Grant& grant) {
                  if (answer != OutsideServices::Answer::Agreed) {
                      fail(QStringLiteral("第三方授权失败"));
                      return;
                  }
                  // The profile is requested with the grant's token and user id. That id is also
                  // registered as the openid, so the grant is captured for the reply.
                  client().getQQUser(
                      outside().qqId, grant.token, grant.userId,
                      {.context = this,
                       .success =
                           [this, grant](const QQUser& user) {
                               // The gender arrives as a Chinese word: 男 gives "1", 女 gives "2",
                               // and anything else gives "0".
                               const QString gender = user.gender == u"男" ? "1" : user.gender == u"女" ? "2" : "0";
                               registerUserWithParameters({{"openid", grant.userId},
                                                           {"type", "1"},
                                                           {"token", grant.token},
                                                           {"name", ""},
                                                           {"nick", user.nickname},
                                                           {"password", ""},
                                                           {"email", ""},
                                                           {"domain", ""},
                                                           {"gender", gender},
                                                           {"age", ""},
                                                           {"birthday", ""},
                                                           {"headface", user.figureurl_qq_2},
                                                           {"location", user.province + ' ' + user.city}});
                           },
                       .failure = [this](const ApiError&) { fail(QStringLiteral("获取第三方个人信息失败")); }});
              });
}

// The server step of every outside sign-in.

void ZRAdapter::registerUserWithParameters(const RegistrationParameters& parameters) {
    // An account cannot be identified without its openid, so a missing or empty one ends the flow.
    // The check stands before thirdLoginBegin, so no start is announced for a request that is
    // never sent.
    const auto found = parameters.find("openid");
    if (found == parameters.end() || found->second.isEmpty()) {
        fail(QStringLiteral("获取第三方个人信息失败"));
        return;
    }
    emit thirdLoginBegin();
    if (ZRLiveNotificationCenter::hasSharedInstance())
        emit ZRLiveNotificationCenter::sharedInstance().thirdLoginBegin();
    const QString type = parameters.at("type");
    client().login(parameters, true,
                   {.context = this,
                    .success =
                        [this, type](const SignInReply& reply) {
                            // The empty parameters mark a finished sign-in. For a new account the
                            // same signal carries the parameters that its registration still
                            // needs.
                            emit thirdLoginResult(account::outsideSignedIn(type, reply), {});
                            if (ZRLiveNotificationCenter::hasSharedInstance())
                                emit ZRLiveNotificationCenter::sharedInstance().thirdLoginResult(true);
                        },
                    .failure =
                        [this, parameters](const ApiError& error) {
                            // Both parts are needed: the code counts only when the server itself
                            // refused. A failure of another kind that happened to carry 4000 would
                            // still go to failFromServer().
                            if (error.kind != ApiError::Kind::Server || error.code != 4000) {
                                failFromServer(error);
                                return;
                            }
                            // A new account: it is registered once its profile is complete.
                            ZRLiveLoginUser provisional;
                            // These values prefill the profile form. at() throws on a missing key,
                            // so each flow must supply "headface", "nick" and "gender"; toInt()
                            // would turn a gender that is not a number into 0.
                            provisional.avatar = parameters.at("headface");
                            provisional.nickname = parameters.at("nick");
                            provisional.sex = parameters.at("gender").toInt();
                            provisional.birthday = 0;
                            provisional.constellation = "";
                            provisional.desc = "";
                            // Only this adapter's listeners are told. The notification centre gets
                            // no result at this point, as nobody is signed in until the profile
                            // has been completed.
                            emit thirdLoginResult(provisional, parameters);
                        }});
}

// The sibling application.

void ZRAdapter::loginWithSibling() {
    auto& services = OutsideServices::sharedInstance();
    // Without the sibling application its store page is opened instead, and nothing is marked as
    // pending.
    if (!services.isInstalled(OutsideServices::Kind::Sibling)) {
        openExternally(kSiblingStorePage);
        return;
    }
    // Set before the authorisation, so that whoever handles the answering address can claim it
    // with takeSiblingPending().
    siblingPending_ = true;
    const QString secret = ZRLiveAppEnvironment::sharedInstance().getQRTAuthSecretkey();
    // The sibling application asks its user, signs them in with the servers we share, and opens us with the answer.
    authorize(OutsideServices::Kind::Sibling, QStringLiteral("登录澄屿台"), {},
              [this, secret](OutsideServices::Answer answer, const OutsideServices::Grant& grant) {
                  // Wraps the outcome in an address and emits it as if the system had opened it,
                  // which brings it to routeURL(). A refused consent and a failed server call both
                  // become "memberid=0", so the receiver has one form of failure to handle.
                  const auto answerWith = [](const QString& query) {
                      emit SystemEvents::sharedInstance().urlOpened(QUrl("qrt20://authorized?" + query),
                                                                    kSiblingApplication);
                  };
                  if (answer != OutsideServices::Answer::Agreed) {
                      answerWith("memberid=0");
                      return;
                  }
                  client().authorizeSibling(
                      "20", secret, grant.userId, grant.token,
                      {.context = this,
                       .success =
                           [answerWith](const SiblingGrant& grant) {
                               // arg() with several strings replaces all the markers in one pass,
                               // so a token that contains "%2" is not itself expanded.
                               answerWith(QStringLiteral("memberid=%1&accesstoken=%2&refreshtoken=%3")
                                              .arg(grant.memberid, grant.accesstoken, grant.refreshtoken));
                           },
                       .failure = [answerWith](const ApiError&) { answerWith("memberid=0"); }});
              });
}

// Reads and clears in one step: the first call after loginWithSibling() returns true, a second one
// false, so one request cannot be claimed twice.
bool ZRAdapter::takeSiblingPending() {
    const bool pending = siblingPending_;
    siblingPending_ = false;
    return pending;
}

// Addresses.

bool ZRAdapter::routeURL(const QUrl& url, const QString& sourceApplication) {
    // The sender decides the route. Addresses without a sender, or from one not named here, go to
    // ZRWakeUpShare, whose result is returned.
    const QString text = url.toString();
    if (sourceApplication.isEmpty())
        return ZRWakeUpShare::handleOpenURL(url, {});
    if (sourceApplication == u"com.sina.weibo" || sourceApplication == u"com.sina.weibohd" ||
        sourceApplication == u"com.sina.weibo.inhouse") {
        // Only a jump link is passed on from the microblog; the result is false in either case.
        if (text.contains("vdtv://jump"))
            ZRWakeUpShare::handleOpenURL(url, sourceApplication);
        // The microblog's answers reach us through the consent sheet, not through addresses.
        return false;
    }
    // A prefix match, so identifiers that extend this one are covered too. WeChat's answers arrive
    // through the reply given to authorize(), which leaves nothing to do here.
    if (sourceApplication.startsWith("com.tencent.xin"))
        return false;
    if (sourceApplication == u"com.tencent.mqq" || sourceApplication == u"com.tencent.mipadqq") {
        if (text.contains("error=0"))
            grade();
        return false;
    }
    return ZRWakeUpShare::handleOpenURL(url, sourceApplication);
}

// Asks for a store rating unless an earlier answer has silenced the prompt. The expiry of "later"
// is checked first, so the call that finds the delay over can show the prompt again right away.
void ZRAdapter::grade() {
    const QDateTime from = ZRUserDefaultTool::getObjectFor(kGradeTimeFrom).toDateTime();
    // Compared in whole minutes: 3599 seconds count as 59. If no time was stored, the date is
    // invalid and the silence stays as it is.
    if (from.isValid() && from.secsTo(Clock::sharedInstance().now()) / 60 >= kGradeDelay.count()) {
        ZRUserDefaultTool::setKeyOn(kNoGrade, false);
        ZRUserDefaultTool::removeObjectFor(kGradeTimeFrom);
    }
    if (ZRUserDefaultTool::isKeyOn(kNoGrade))
        return;
    Alerts::showAlertWithTitle(
        QStringLiteral("喜欢“澄屿台”，就给我们五星鼓励一下吧！"), QString(),
        [](int index) {
            // Set for every button, before the choice is looked at. Index 2 also stores the time,
            // which lets the silence run out after kGradeDelay; index 0 opens the store page;
            // index 1 stores nothing, so no later call here lifts the silence.
            ZRUserDefaultTool::setKeyOn(kNoGrade, true);
            if (index == 2)
                ZRUserDefaultTool::addObject(Clock::sharedInstance().now(), kGradeTimeFrom);
            else if (index == 0)
                openExternally(kStorePage);
        },
        {QStringLiteral("现在就去评五星"), QStringLiteral("手抖拒绝"), QStringLiteral("玩玩再说")});
}
