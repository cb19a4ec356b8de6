#pragma once

#include "api/AccountRecords.h"
#include "platform/OutsideServices.h"
#include "platform/Service.h"

#include <QObject>
#include <QUrl>

#include <optional>

struct ApiError;

/// The one door to the outside services for accounts: sign-in through the microblog, WeChat, QQ and the sibling
/// application, the microblog and WeChat bindings, the routing of addresses other applications open us with, and
/// the rating prompt after a successful share.
class ZRAdapter : public QObject, public Service<ZRAdapter> {
    Q_OBJECT

public:
    /// The sibling application's identifier, as it opens us.
    static constexpr auto kSiblingApplication = "com.yanheji.app";
    static constexpr std::chrono::minutes kGradeDelay{10080};

    ZRAdapter();

    // Sign-in.
    void loginWithWeibo();
    void loginWithWeiXin();
    void loginWithQQ();
    /// Opens the sibling application's authorisation; it answers with a "qrt20://authorized" address.
    void loginWithSibling();
    /// A microblog token handed over by a jump link.
    void getWeiBoUserInfoWithTokenIsFromJump(const QString& token, const QString& uid);
    void registerUserWithParameters(const RegistrationParameters& parameters);

    // Bindings of the signed-in user.
    void bindIngWeiBo();
    void drawFromWithWeiXin();

    /// Whether a sibling authorisation of ours is waiting for its answer; taking it ends the wait.
    bool takeSiblingPending();
    bool isSiblingPending() const { return siblingPending_; }

    /// Hands an opened address to the handler its opener calls for; true when that handler took it.
    bool routeURL(const QUrl& url, const QString& sourceApplication);
    /// The rating prompt, when it is due.
    static void grade();

    bool isBind() const { return isBind_; }
    bool isPay() const { return isPay_; }

signals:
    void thirdLoginBegin();
    /// The end of an outside sign-in: a record, or nothing for a failure; for a new account its registration
    /// parameters, which the profile completion sends.
    void thirdLoginResult(const std::optional<ZRLiveLoginUser>& user, const RegistrationParameters& registration);
    void bindWeiboSucceeded();
    void bindWeiboFailed();
    void bindWeixinSucceeded();

private:
    /// The consent sheet, then the service's servers for what they hand out on an agreed sheet; the reply sees the
    /// servers' grant, or Failed when they could not be reached.
    void authorize(OutsideServices::Kind kind, const QString& purpose, const QString& state,
                   OutsideServices::Reply reply);
    void authorizeWeibo();
    void weiboAuthorized(OutsideServices::Answer answer, const OutsideServices::Grant& grant);
    void getWeiBoUserInfoWithToken(const QString& token, const QString& uid, double expiresAt);
    void bindIngWeiBoWithParameters(const RegistrationParameters& parameters);
    void authorizeWeChat();
    void getWeiXinTokenWithCode(const QString& code);
    void getWeiXinUserInfoWithToken(const QString& token, const QString& openid);
    void getDrawFromWeixin(const WeChatUser& user);
    void fail(const QString& text);
    void failFromServer(const ApiError& error);

    bool isPay_ = false;
    bool isBind_ = false;
    bool isFromWeiBoJump_ = false;
    bool siblingPending_ = false;
    QString weChatState_;
};
