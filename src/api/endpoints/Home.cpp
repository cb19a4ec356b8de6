#include "api/ZRLiveHttpClient.h"

namespace {

constexpr auto kFeedLimit = "200";

std::optional<ZRLivePage> livePage(const Envelope& envelope) {
    if (!envelope.data.isObject())
        return std::nullopt;
    return ZRLivePage::fromJson(envelope.data);
}

std::optional<ZRUserPage> userPage(const Envelope& envelope) {
    if (!envelope.data.isObject())
        return std::nullopt;
    return userPageFromJson(envelope.data);
}

} // namespace

void ZRLiveHttpClient::getRankLiveList(int page, const QString& slide, const Callbacks<ZRLivePage>& callbacks) {
    call(ApiRequest{.path = "/live/api/get_rank_live_videos",
                    .fields = {{"page", QString::number(page)}, {"limit", kFeedLimit}, {"slide", slide}},
                    .cacheFirst = page == 1},
         callbacks, livePage);
}

void ZRLiveHttpClient::getAttentionList(int page, const QString& memberid, const Callbacks<ZRLivePage>& callbacks) {
    call(ApiRequest{.path = "/live/api/get_follow_member_lives",
                    .fields = {{"memberid", memberid}, {"page", QString::number(page)}, {"limit", kFeedLimit}},
                    .cacheFirst = page == 1},
         callbacks, livePage);
}

void ZRLiveHttpClient::attentionUserWithId(const QString& memberid, const Callbacks<Done>& callbacks) {
    call(ApiRequest{.path = "/member/api/follow_friends", .fields = {{"friendids", memberid}}}, callbacks,
         [](const Envelope&) { return std::optional(Done{}); });
}

void ZRLiveHttpClient::cancleAttentionWithId(const QString& memberid, const Callbacks<Done>& callbacks) {
    call(ApiRequest{.path = "/member/api/cancle_follow", .fields = {{"friendid", memberid}}}, callbacks,
         [](const Envelope&) { return std::optional(Done{}); });
}

void ZRLiveHttpClient::getHotLiveList(int page, const Callbacks<ZRLivePage>& callbacks) {
    call(ApiRequest{.path = "/live/api/get_new_live_videos",
                    .fields = {{"page", QString::number(page)}, {"limit", "20"}},
                    .cacheFirst = page == 1},
         callbacks, livePage);
}

void ZRLiveHttpClient::getUserRank(int page, const QString& isIndex, const Callbacks<ZRUserPage>& callbacks) {
    call(ApiRequest{.path = "/member/api/get_rank_members",
                    .fields = {{"page", QString::number(page)}, {"limit", "30"}, {"is_index", isIndex}}},
         callbacks, userPage);
}

void ZRLiveHttpClient::getRankTopicList(int page, const QString& isIndex, const Callbacks<ZRTopicPage>& callbacks) {
    call(ApiRequest{.path = "/topic/api/get_rank_topics",
                    .fields = {{"page", QString::number(page)}, {"limit", "20"}, {"is_index", isIndex}}},
         callbacks, [](const Envelope& envelope) -> std::optional<ZRTopicPage> {
             if (!envelope.data.isObject())
                 return std::nullopt;
             return topicPageFromJson(envelope.data);
         });
}

void ZRLiveHttpClient::searchMemberTips(const QString& key, const Callbacks<ZRUserPage>& callbacks) {
    call(ApiRequest{.path = "/member/so_api/search_member_tips", .fields = {{"key", key}}}, callbacks, userPage);
}

void ZRLiveHttpClient::searchMember(const QString& key, int page, const Callbacks<ZRUserPage>& callbacks) {
    call(ApiRequest{.path = "/member/so_api/search_member",
                    .fields = {{"key", key}, {"page", QString::number(page)}, {"limit", "20"}}},
         callbacks, userPage);
}
