#pragma once

#include "api/ApiError.h"
#include "api/ProfileRecords.h"

#include <QVariantMap>

/// What the profile screens share: keeping the signed-in record in step with his profile, and member rows.
namespace profiles {

/// Copies the avatar, the nickname, the level and the verification of a profile that the server has just sent into
/// the archived signed-in record. A stored reply never goes in, nor one for anybody but the member signed in now,
/// so a late reply after a sign-out or a save lands nowhere. True when the record changed and was kept.
bool keepOwnProfile(const ZRMemberProfile& profile, bool fromNetwork);

/// A stored profile of the signed-in member is older than his archived record, which every save and every fresh
/// reply updates: its name, avatar, sex and signature come from the record. Anybody else's is left as it is.
ZRMemberProfile withOwnRecord(ZRMemberProfile profile);

/// Whether the member is the one signed in now.
bool isSignedInMember(const QString& memberid);

/// A member in the lists of members: what the member row shows.
QVariantMap memberRow(const ZRLiveUser& user);

/// The server's text of a failure, or nothing for a failure without one.
QString serverText(const ApiError& error);

} // namespace profiles
