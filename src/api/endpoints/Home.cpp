#include "api/ZRLiveHttpClient.h"

namespace {

constexpr auto kFeedLimit = "200";

std::optional<ZRLivePage> livePage(const Envelope& envelope) {
    if (!envelope.data.isObject())
        return std::nullopt;
    return ZRLivePage::fromJson(envelope.data);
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
