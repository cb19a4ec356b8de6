/*
 * Merges a member's profile with the archived record of the member signed in, in both directions,
 * and supplies two small helpers to the profile screens. Both merges read the record afresh
 * through loginUser() and do nothing unless the member ids match.
 */
#include "profiles/OwnProfile.h"

#include "api/ApiError.h"
#include "api/ZRLiveLoginUser.h"

namespace profiles {

bool keepOwnProfile(const ZRMemberProfile& profile, bool fromNetwork) {
    if (!fromNetwork)
        return false;
    std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    if (!user || profile.user.memberid.isEmpty() || user->memberid != profile.user.memberid)
        return false;
    // The changes go into a copy so that it can be compared with the record below: an unchanged
    // profile writes nothing and returns false. An empty avatar or nickname keeps the old value,
    // while level and ytypevt are taken as they come, even 0.
    ZRLiveLoginUser kept = *user;
    if (!profile.user.avatar.isEmpty())
        kept.avatar = profile.user.avatar;
    if (!profile.user.nickname.isEmpty())
        kept.nickname = profile.user.nickname;
    kept.level = profile.user.level;
    kept.ytypevt = profile.user.ytypevt;
    if (kept == *user)
        return false;
    return kept.archiver();
}

ZRMemberProfile withOwnRecord(ZRMemberProfile profile) {
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    if (!user || user->memberid != profile.user.memberid)
        return profile;
    if (!user->nickname.isEmpty())
        profile.user.nickname = user->nickname;
    if (!user->avatar.isEmpty())
        profile.user.avatar = user->avatar;
    if (user->sex != 0)
        profile.user.sex = user->sex;
    // Unlike the fields above, an empty desc is copied too, so a signature the member has cleared
    // does not reappear from the stored profile.
    profile.user.desc = user->desc;
    return profile;
}

bool isSignedInMember(const QString& memberid) {
    const std::optional<ZRLiveLoginUser> user = ZRLiveLoginUser::loginUser();
    return user && !memberid.isEmpty() && user->memberid == memberid;
}

QVariantMap memberRow(const ZRLiveUser& user) {
    return {{"memberid", user.memberid}, {"nickname", user.nickname}, {"avatar", user.avatar}, {"desc", user.desc},
            {"ytypevt", user.ytypevt},   {"isfocus", user.isfocus},   {"level", user.level}};
}

QString serverText(const ApiError& error) {
    return error.kind == ApiError::Kind::Server ? error.message : QString();
}

} // namespace profiles
