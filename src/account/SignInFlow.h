#pragma once

#include "api/ZRLiveLoginUser.h"

namespace account {

/// Hands a reply's tokens to the environment when both are there.
void saveTokens(const ZRLiveLoginUser& user);
/// Ends a sign-in: the record is archived, the client's session parameter rebuilt, everyone told, and the main tabs
/// become the root. False when the record could not be kept; nothing then moves on.
bool finishSignIn(const ZRLiveLoginUser& user);

} // namespace account
