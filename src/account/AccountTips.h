#pragma once

#include "api/ApiError.h"

#include <chrono>

namespace account {

/// A passing tip, one second unless said otherwise.
void tip(const QString& text, std::chrono::milliseconds duration = std::chrono::seconds(1));
/// The server's text for a refusal ("未知错误" when it gave none), else "操作未能完成，请检查网络".
QString failureText(const ApiError& error);
void tipForFailure(const ApiError& error);
/// An analytics event, when the service runs.
void report(const QString& name, const QString& count = {});

} // namespace account
