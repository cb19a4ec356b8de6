#include "api/ZRLiveHttpClient.h"

void ZRLiveHttpClient::getLiveVideo(const QString& scid, const Callbacks<ZRLiveModel>& callbacks) {
    call(ApiRequest{.path = "/live/api/get_live_video", .fields = {{"scid", scid}}}, callbacks,
         [](const Envelope& envelope) -> std::optional<ZRLiveModel> {
             if (!envelope.data.isDictionary())
                 return std::nullopt;
             ZRLiveModel live = ZRLiveModel::fromJson(envelope.data);
             if (live.scid.isEmpty())
                 return std::nullopt;
             return live;
         });
}

void ZRLiveHttpClient::getRecommendLivesWithScid(const QString& scid, const Callbacks<QList<ZRLiveModel>>& callbacks) {
    call(ApiRequest{.path = "/live/api_open/get_weibo_check_lives", .fields = {{"scid", scid}}}, callbacks,
         [](const Envelope& envelope) -> std::optional<QList<ZRLiveModel>> {
             if (!envelope.data["list"].isList())
                 return std::nullopt;
             return envelope.data["list"].listOf<ZRLiveModel>();
         });
}
