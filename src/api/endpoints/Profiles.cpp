#include "api/ZRLiveHttpClient.h"

namespace {

std::optional<ZRUserSizedPage> userPage(const Envelope& envelope) {
    if (!envelope.data.isObject())
        return std::nullopt;
    return userSizedPageFromJson(envelope.data);
}

std::optional<ZRPostSizedPage> postPage(const Envelope& envelope) {
    if (!envelope.data.isObject())
        return std::nullopt;
    return postSizedPageFromJson(envelope.data);
}

wire::Fields pageOf(const QString& memberid, int page) {
    wire::Fields fields{{"page", QString::number(page)}};
    if (!memberid.isEmpty())
        fields["memberid"] = memberid;
    return fields;
}

} // namespace

void ZRLiveHttpClient::getMemberProfile(const QString& memberid, const Callbacks<ZRMemberProfile>& callbacks) {
    call(ApiRequest{.path = "/member/api/get_member_info",
                    .fields = {{"memberid", memberid}, {"containlive", "0"}},
                    .cacheFirst = true},
         callbacks, [memberid](const Envelope& envelope) -> std::optional<ZRMemberProfile> {
             if (!envelope.data.isObject())
                 return std::nullopt;
             ZRMemberProfile profile = ZRMemberProfile::fromJson(envelope.data);
             if (profile.user.memberid != memberid)
                 return std::nullopt;
             return profile;
         });
}

void ZRLiveHttpClient::getUserLivesWithMemberid(const QString& memberid, int page,
                                                const Callbacks<ZRPostSizedPage>& callbacks) {
    call(ApiRequest{.path = "/live/api/get_live_member_content_list", .fields = pageOf(memberid, page)}, callbacks,
         postPage);
}

void ZRLiveHttpClient::getFollowUsersWithMemberid(const QString& memberid, int page,
                                                  const Callbacks<ZRUserSizedPage>& callbacks) {
    call(ApiRequest{.path = "/member/api/get_follows", .fields = pageOf(memberid, page)}, callbacks, userPage);
}

void ZRLiveHttpClient::getUserFansWithMemberid(const QString& memberid, int page,
                                               const Callbacks<ZRUserSizedPage>& callbacks) {
    call(ApiRequest{.path = "/member/api/get_fans", .fields = pageOf(memberid, page)}, callbacks, userPage);
}

void ZRLiveHttpClient::getBlackListWithPage(int page, const Callbacks<ZRUserSizedPage>& callbacks) {
    call(ApiRequest{.path = "/member/api/get_blacks", .fields = pageOf({}, page)}, callbacks, userPage);
}

void ZRLiveHttpClient::getSetGrandInfo(const QString& memberid, const Callbacks<ZRGradeInfo>& callbacks) {
    call(ApiRequest{.path = "/member/api/get_member_level", .fields = {{"memberid", memberid}}}, callbacks,
         [](const Envelope& envelope) -> std::optional<ZRGradeInfo> {
             if (!envelope.data.isObject())
                 return std::nullopt;
             return ZRGradeInfo::fromJson(envelope.data);
         });
}

void ZRLiveHttpClient::getMyWallet(const QString& memberid, const Callbacks<ZRWalletSummary>& callbacks) {
    call(ApiRequest{.base = ApiRequest::Base::Pay,
                    .path = "/wallet/api/get_simple_wallet",
                    .fields = {{"memberid", memberid}},
                    .seal = ApiRequest::Seal::Payment,
                    .withDeviceAddress = true},
         callbacks, [](const Envelope& envelope) -> std::optional<ZRWalletSummary> {
             if (!envelope.data.isObject())
                 return std::nullopt;
             return ZRWalletSummary{.goldcoin = envelope.data["goldcoin"].integer(),
                                    .diamond = envelope.data["diamond"].integer(),
                                    .payurl = envelope.data["payurl"].text()};
         });
}

void ZRLiveHttpClient::getMyFavourites(int page, const Callbacks<ZRPostSizedPage>& callbacks) {
    call(ApiRequest{.path = "/live/api/get_member_praise_lives",
                    .fields = {{"page", QString::number(page)}, {"limit", "30"}}},
         callbacks, postPage);
}

void ZRLiveHttpClient::getMyComments(int page, const Callbacks<ZRPostSizedPage>& callbacks) {
    call(ApiRequest{.path = "/live/api/get_member_comment_lives",
                    .fields = {{"page", QString::number(page)}, {"limit", "20"}}},
         callbacks, postPage);
}
