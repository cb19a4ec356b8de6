#include "api/ZRLiveHttpClient.h"

#include "api/Json.h"

#include <QPointer>

namespace {

std::optional<ZRCovers> coversOf(const Envelope& envelope) {
    const JsonView covers = envelope.data["covers"];
    if (!covers.isDictionary())
        return std::nullopt;
    ZRCovers value{.s = covers["s"].text(), .b = covers["b"].text()};
    if (value.s.isEmpty() && value.b.isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

void ZRLiveHttpClient::createLiveWithTitle(const QString& title, const QString& desc,
                                           const std::optional<QString>& topic, const std::optional<QString>& address,
                                           const Callbacks<ZRLiveModel>& callbacks) {
    ApiRequest request{.path = "/live/api/create_live_video", .fields = {{"title", title}, {"desc", desc}}};
    if (topic)
        request.fields["topic"] = *topic;
    if (address)
        request.fields["address"] = *address;
    call(request, callbacks, [](const Envelope& envelope) -> std::optional<ZRLiveModel> {
        if (!envelope.data.isDictionary())
            return std::nullopt;
        ZRLiveModel live = ZRLiveModel::fromJson(envelope.data);
        if (live.scid.isEmpty())
            return std::nullopt;
        return live;
    });
}

void ZRLiveHttpClient::editLiveVideoStartInfoWithScid(const QString& scid, const QString& cover,
                                                      const Callbacks<ZRCovers>& callbacks) {
    call(ApiRequest{.path = "/live/api/edit_live_video", .fields = {{"cover", cover}, {"scid", scid}}}, callbacks,
         coversOf);
}

void ZRLiveHttpClient::updateLiveStartInfoWithScid(const QString& scid, const QByteArray& jpeg,
                                                   std::function<void(double)> progress,
                                                   const Callbacks<ZRCovers>& callbacks) {
    QPointer<QObject> context = callbacks.context;
    uploadFile(Upload::File, jpeg, "cover.jpg", "image/jpeg",
               {.context = callbacks.context,
                .success =
                    [this, scid, callbacks, context](const QString& url) {
                        if (callbacks.context && !context)
                            return;
                        editLiveVideoStartInfoWithScid(scid, url, callbacks);
                    },
                .failure = callbacks.failure},
               [progress](qint64 sent, qint64 total) {
                   if (progress && total > 0)
                       progress(static_cast<double>(sent) / static_cast<double>(total));
               });
}

namespace {

QList<ZRLiveTopicModel> topicsOf(const JsonView& list) {
    QList<ZRLiveTopicModel> topics;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].isObject() && !list[i]["topic"].text().isEmpty())
            topics << ZRLiveTopicModel::fromJson(list[i]);
    return topics;
}

} // namespace

void ZRLiveHttpClient::getSearchTopicWithKeyWord(const QString& key,
                                                 const Callbacks<QList<ZRLiveTopicModel>>& callbacks) {
    call(ApiRequest{.path = "/topic/so_api/search_topic_tip", .fields = {{"key", key}}}, callbacks,
         [](const Envelope& envelope) { return std::optional(topicsOf(envelope.data["list"])); });
}

void ZRLiveHttpClient::shareWeiboLiveVideo(const QString& scid, bool positionSwitch, const Callbacks<Done>& callbacks) {
    call(ApiRequest{.path = "/live/api/share_weibo_live_video",
                    .fields = {{"scid", scid}, {"position_switch", positionSwitch ? "1" : "0"}}},
         callbacks, [](const Envelope&) { return std::optional(Done{}); });
}
