#pragma once

#include "api/AccountRecords.h"
#include "api/ApiError.h"
#include "shell/AnalyticsEvents.h"

#include <optional>

#include <chrono>

namespace account {

/// A passing tip, one second unless said otherwise.
void tip(const QString& text, std::chrono::milliseconds duration = std::chrono::seconds(1));
/// The server's text for a refusal ("未知错误" when it gave none), else "操作未能完成，请检查网络".
QString failureText(const ApiError& error);
void tipForFailure(const ApiError& error);
/// The way of an outside sign-in by its registration `type`: "0" microblog, "1" QQ, "2" WeChat.
std::optional<analytics::SignIn> signInWay(const QString& type);
/// An outside account's sign-in as the record keeps it, reported to analytics: a microblog account is marked by
/// the reply's `type`, or by the request's when the reply has none.
ZRLiveLoginUser outsideSignedIn(const QString& type, const SignInReply& reply);

} // namespace account
