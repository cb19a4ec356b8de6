#include "api/ZRLiveHttpClient.h"

#include "api/Json.h"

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

LiveStatistics LiveStatistics::fromJson(const JsonView& json) {
    const auto figure = [&](const char* key) -> std::optional<qint64> {
        if (json[key].isAbsent() || !json[key].optionalNumber())
            return std::nullopt;
        return json[key].integer();
    };
    return {.goldcoins = figure("goldcoins"),
            .incrFans = figure("incr_fans"),
            .comments = figure("comments"),
            .hits = figure("hits"),
            .maxOnline = figure("max_online")};
}

void ZRLiveHttpClient::finishLiveForStatistics(const QString& scid, const Callbacks<LiveStatistics>& callbacks) {
    call(ApiRequest{.path = "/live/api/finish_live_video", .fields = {{"scid", scid}}}, callbacks,
         [](const Envelope& envelope) -> std::optional<LiveStatistics> {
             if (!envelope.data.isDictionary())
                 return std::nullopt;
             return LiveStatistics::fromJson(envelope.data);
         });
}

void ZRLiveHttpClient::attentionUserWithId(const QString& memberId, const Callbacks<Done>& callbacks) {
    call(ApiRequest{.path = "/member/api/follow_friends", .fields = {{"friendids", memberId}}}, callbacks,
         [](const Envelope&) { return std::optional(Done{}); });
}

ReplayEvent ReplayEvent::fromJson(const JsonView& json) {
    return {.id = json["id"].integer(),
            .ts = json["ts"].integer(),
            .type = static_cast<int>(json["type"].integer(-1)),
            .content = json["content"].text(),
            .nickname = json["nickname"].text(),
            .avatar = json["avatar"].text(),
            .memberid = json["memberid"].text(),
            .level = static_cast<int>(json["level"].integer()),
            .ytypevt = static_cast<int>(json["ytypevt"].integer()),
            .isControl = json["iscontrol"].flag()};
}

void ZRLiveHttpClient::getPlaybackEvents(const QString& scid, std::chrono::milliseconds from,
                                         const Callbacks<QList<ReplayEvent>>& callbacks) {
    call(ApiRequest{.path = "/live/api/get_playback_event",
                    .fields = {{"scid", scid}, {"ts", QString::number(from.count())}}},
         callbacks, [](const Envelope& envelope) -> std::optional<QList<ReplayEvent>> {
             if (!envelope.data["list"].isList())
                 return std::nullopt;
             return envelope.data["list"].listOf<ReplayEvent>();
         });
}
