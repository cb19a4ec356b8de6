#pragma once

#include "api/ZRLiveLoginUser.h"

namespace account {

/// Hands a reply's tokens to the environment when both are there.
void saveTokens(const ZRLiveLoginUser& user);
/// Ends a sign-in, once the caller has returned: the record is archived with its session, everyone told, and the
/// main tabs become the root. A record that cannot be kept shows a tip and signs nobody in.
bool finishSignIn(const ZRLiveLoginUser& user);

} // namespace account
