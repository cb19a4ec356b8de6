/*
 * Turns the outcome of account requests into passing tips and a sign-in record; a server refusal
 * is shown in its own words, while every other kind of failure shares one network message.
 */
#include "account/AccountTips.h"

#include "shell/ZRLiveTool.h"

void account::tip(const QString& text, std::chrono::milliseconds duration) {
    ZRLiveTool::showTips(text, duration);
}

QString account::failureText(const ApiError& error) {
    return error.kind == ApiError::Kind::Server ? error.text() : QStringLiteral("操作未能完成，请检查网络");
}

void account::tipForFailure(const ApiError& error) {
    tip(failureText(error));
}

std::optional<analytics::SignIn> account::signInWay(const QString& type) {
    if (type == u"0")
        return analytics::SignIn::Weibo;
    if (type == u"1")
        return analytics::SignIn::QQ;
    if (type == u"2")
        return analytics::SignIn::WeChat;
    return std::nullopt;
}

ZRLiveLoginUser account::outsideSignedIn(const QString& type, const SignInReply& reply) {
    if (const auto way = signInWay(type))
        analytics::signInSucceeded(*way);
    ZRLiveLoginUser user = reply.user;
    // The reply wins over the request: a reply type of 1 to a request of type "0" gives false.
    user.isWeiboLogin = user.type ? *user.type == 0 : type == u"0";
    return user;
}
