#include "api/ZRLiveHttpClient.h"

#include "api/Json.h"

void ZRLiveHttpClient::getLiveVideo(const QString& scid, const Callbacks<ZRLiveModel>& callbacks) {
    call(ApiRequest{.path = "/live/api/get_live_video", .fields = {{"scid", scid}}}, callbacks,
         [](const Envelope& envelope) { return ZRLiveModel::fromReplyData(envelope.data); });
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

LiveMember LiveMember::fromJson(const JsonView& json) {
    return {.memberid = json["memberid"].text(),
            .nickname = json["nickname"].text(),
            .avatar = json["avatar"].text(),
            .desc = json["desc"].text(),
            .sex = static_cast<int>(json["sex"].integer()),
            .level = json["level"].integer(),
            .ytypevt = static_cast<int>(json["ytypevt"].integer()),
            .ytypename = json["ytypename"].text(),
            .isfocus = static_cast<int>(json["isfocus"].integer()),
            .receivedCoins = json["receive_goldcoin"].integer(),
            .sentCoins = json["goldcoin"].integer(),
            .follows = json["focustotal"].integer(),
            .fans = json["fanstotal"].integer(),
            // Only 1 counts as blacklisted.
            .isBlack = json["isblack"].integer() == 1,
            .isControl = json["isRoomController"].flag()};
}

namespace {

/// The fields of a change made in a live, when it is.
wire::Fields inLive(wire::Fields fields, const QString& scid) {
    if (!scid.isEmpty())
        fields["scid"] = scid;
    return fields;
}

/// The members whose entry in the reply's data is the expected mark.
std::optional<QStringList> confirmedMembers(const Envelope& envelope, const QString& memberIds, int mark) {
    QStringList confirmed;
    for (const QString& id : memberIds.split(',', Qt::SkipEmptyParts))
        if (!envelope.data[id.trimmed()].isAbsent() && envelope.data[id.trimmed()].integer(-1) == mark)
            confirmed << id.trimmed();
    return confirmed;
}

} // namespace

void ZRLiveHttpClient::getLiveMemberInfo(const QString& memberId, const QString& anchorId,
                                         const Callbacks<LiveMember>& callbacks) {
    call(ApiRequest{.path = "/member/api/get_member_info_for_live",
                    .fields = {{"memberid", memberId}, {"anchormemberid", anchorId}}},
         callbacks, [](const Envelope& envelope) -> std::optional<LiveMember> {
             if (!envelope.data.isDictionary())
                 return std::nullopt;
             return LiveMember::fromJson(envelope.data);
         });
}

void ZRLiveHttpClient::blackListWithListString(const QString& memberIds, const QString& anchorId, const QString& scid,
                                               const Callbacks<QStringList>& callbacks) {
    wire::Fields fields{{"blackids", memberIds}, {"scid", scid}};
    if (!anchorId.isEmpty())
        fields["anchorid"] = anchorId;
    call(ApiRequest{.path = "/member/api/black_members", .fields = fields}, callbacks,
         [memberIds](const Envelope& envelope) { return confirmedMembers(envelope, memberIds, 1); });
}

void ZRLiveHttpClient::cancelBlackListWithListString(const QString& memberIds, const QString& anchorId,
                                                     const QString& scid, const Callbacks<QStringList>& callbacks) {
    wire::Fields fields{{"blackid", memberIds}, {"scid", scid}};
    if (!anchorId.isEmpty())
        fields["anchorid"] = anchorId;
    call(ApiRequest{.path = "/member/api/cancle_black", .fields = fields}, callbacks,
         [memberIds](const Envelope& envelope) { return confirmedMembers(envelope, memberIds, 0); });
}

void ZRLiveHttpClient::addRoomControllers(const QString& memberIds, const QString& scid,
                                          const Callbacks<QStringList>& callbacks) {
    call(ApiRequest{.path = "/member/api/control_members", .fields = inLive({{"controlids", memberIds}}, scid)},
         callbacks, [memberIds](const Envelope& envelope) { return confirmedMembers(envelope, memberIds, 1); });
}

void ZRLiveHttpClient::cancelRoomController(const QString& memberId, const QString& scid,
                                            const Callbacks<QStringList>& callbacks) {
    call(ApiRequest{.path = "/member/api/cancle_control", .fields = inLive({{"controlid", memberId}}, scid)}, callbacks,
         [memberId](const Envelope& envelope) { return confirmedMembers(envelope, memberId, 0); });
}

void ZRLiveHttpClient::getGuardListWithPage(int page, const QString& memberId, const Callbacks<GuardPage>& callbacks) {
    call(ApiRequest{.path = "/member/api/get_watch_members",
                    .fields = {{"page", QString::number(page)}, {"memberid", memberId}}},
         callbacks, [](const Envelope& envelope) -> std::optional<GuardPage> {
             if (!envelope.data["list"].isList())
                 return std::nullopt;
             GuardPage guards{.page = static_cast<int>(envelope.data["page"].integer(1)),
                              .total = static_cast<int>(envelope.data["total"].integer()),
                              .allgoldcoin = envelope.data["allgoldcoin"].integer()};
             const JsonView list = envelope.data["list"];
             for (qsizetype row = 0; row < list.size(); ++row)
                 guards.list.append({.memberid = list[row]["memberid"].text(),
                                     .nickname = list[row]["nickname"].text(),
                                     .avatar = list[row]["avatar"].text(),
                                     .level = list[row]["level"].integer(),
                                     .goldcoin = list[row]["goldcoin"].integer()});
             return guards;
         });
}

void ZRLiveHttpClient::getRoomControlListWithPage(int page, const Callbacks<ZRUserPage>& callbacks) {
    call(ApiRequest{.path = "/member/api/get_controls", .fields = {{"page", QString::number(page)}, {"limit", "20"}}},
         callbacks, [](const Envelope& envelope) -> std::optional<ZRUserPage> {
             if (!envelope.data["list"].isList())
                 return std::nullopt;
             return userPageFromJson(envelope.data);
         });
}

void ZRLiveHttpClient::feedbackWithContent(const QString& content, int type, const QString& dataid,
                                           const QString& contact, const Callbacks<Done>& callbacks) {
    call(
        ApiRequest{
            .path = "/widget/api/feedback",
            .fields = {{"content", content}, {"contact", contact}, {"type", QString::number(type)}, {"did", dataid}}},
        callbacks, [](const Envelope&) { return std::optional(Done{}); });
}

void ZRLiveHttpClient::postAbsolute(const QUrl& address, const Callbacks<Done>& callbacks) {
    call(ApiRequest{.absolute = address}, callbacks, [](const Envelope&) { return std::optional(Done{}); });
}

void ZRLiveHttpClient::getReplayAudienceWithLiveID(const QString& scid, int page,
                                                   const Callbacks<ZRUserPage>& callbacks) {
    call(ApiRequest{.base = ApiRequest::Base::Playback,
                    .path = "/live/api/get_live_playback_members",
                    .fields = {{"scid", scid}, {"page", QString::number(page)}}},
         callbacks, [](const Envelope& envelope) -> std::optional<ZRUserPage> {
             if (!envelope.data.isObject())
                 return std::nullopt;
             return userPageFromJson(envelope.data);
         });
}
