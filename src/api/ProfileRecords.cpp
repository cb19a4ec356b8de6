#include "api/ProfileRecords.h"

#include "api/Json.h"

namespace {

int toInt(const JsonView& json, qint64 fallback = 0) {
    return static_cast<int>(std::clamp<qint64>(json.integer(fallback), INT_MIN, INT_MAX));
}

template <typename T>
ZRSizedPage<T> sizedPage(const JsonView& json) {
    return {.page = toInt(json["page"]),
            .total = toInt(json["total"].isAbsent() ? json["count"] : json["total"]),
            .limit = toInt(json["limit"]),
            .count = toInt(json["count"]),
            .list = json["list"].listOf<T>()};
}

} // namespace

ZRMemberProfile ZRMemberProfile::fromJson(const JsonView& json) {
    ZRMemberProfile profile{
        .user = ZRLiveUser::fromJson(json),
        .icon = json["icon"].text(),
        .ytypename = json["ytypename"].text(),
        .followCount = json["focustotal"].integer(),
        .fansCount = json["fanstotal"].integer(),
        .givegoldcoin = json["givegoldcoin"].integer(),
        .master_progress = toInt(json["master_progress"], -1),
        .progress = toInt(json["progress"]),
        .code = toInt(json["code"]),
        .truename = json["truename"].text(),
        .auth_url = json["auth_url"].text(),
        .guards = json["watchmembers"].listOf<ZRDetailUserModel>(),
        .hasGuards = json["watchmembers"].isList(),
    };
    const JsonView wallet = json["wallet"];
    if (wallet.isObject()) {
        profile.diamond = wallet["diamond"].integer();
        profile.goldcoin = wallet["goldcoin"].integer();
        if (!wallet["givegoldcoin"].isAbsent())
            profile.givegoldcoin = wallet["givegoldcoin"].integer();
    }
    return profile;
}

ZRGradeInfo ZRGradeInfo::fromJson(const JsonView& json) {
    return {.cur_level = json["cur_level"].text(),
            .cur_level_exp = json["cur_level_exp"].integer(),
            .next_level_exp = json["next_level_exp"].integer(),
            .progress = json["progress"].number()};
}

ZRUserSizedPage userSizedPageFromJson(const JsonView& json) {
    return sizedPage<ZRLiveUser>(json);
}

ZRPostSizedPage postSizedPageFromJson(const JsonView& json) {
    return sizedPage<ZRLiveModel>(json);
}
