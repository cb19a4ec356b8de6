/*
 * Starts a live video, sets its cover, finds topics and reports shares. A method that takes
 * picture bytes works in two steps: uploadCoverThen sends the JPEG, and only a successful upload
 * leads to the request that carries the picture's address. Both steps use the caller's callbacks,
 * so a failure in either reaches the same handler, while success is reported once, after the
 * second.
 */
#include "api/ZRLiveHttpClient.h"

#include "api/Json.h"

#include <QPointer>

namespace {

std::optional<ZRCovers> coversOf(const Envelope& envelope) {
    const JsonView covers = envelope.data["covers"];
    if (!covers.isDictionary())
        return std::nullopt;
    ZRCovers value{.s = covers["s"].text(), .b = covers["b"].text()};
    // One of the two addresses is enough. With only b given, the covers are returned with an empty
    // s, so users of the value must allow for either being blank.
    if (value.s.isEmpty() && value.b.isEmpty())
        return std::nullopt;
    return value;
}

// Shared by both ways of creating a live video, so that they read the reply alike.
std::optional<ZRLiveModel> liveOf(const Envelope& envelope) {
    return ZRLiveModel::fromReplyData(envelope.data);
}

/// Uploads the cover, then, while the caller's context lives, goes on with the picture's address.
template <typename T>
void uploadCoverThen(ZRLiveHttpClient& client, const QByteArray& jpeg, std::function<void(double)> progress,
                     const Callbacks<T>& callbacks, std::function<void(const QString& url)> then) {
    // A QPointer turns null when its object is destroyed, so it can be tested after the upload
    // without touching a dead object.
    QPointer<QObject> context = callbacks.context;
    // Noted now because a null pointer later has two meanings: a context that has died, which
    // stops the work, or none given at all, in which case the work must go on.
    const bool owned = callbacks.context != nullptr;
    client.uploadFile(ZRLiveHttpClient::Upload::File, jpeg, "cover.jpg", "image/jpeg",
                      {.context = callbacks.context,
                       .success =
                           [owned, context, then = std::move(then)](const QString& url) {
                               if (owned && !context)
                                   return;
                               then(url);
                           },
                       .failure = callbacks.failure},
                      [progress = std::move(progress)](qint64 sent, qint64 total) {
                          // Guards against an empty progress function and against a total of 0 or
                          // an unknown one, which would make the division meaningless. With 50 of
                          // 200 bytes sent, it reports 0.25.
                          if (progress && total > 0)
                              progress(static_cast<double>(sent) / static_cast<double>(total));
                      });
}

} // namespace

void ZRLiveHttpClient::createLiveWithTitle(const QString& title, const QString& desc,
                                           const std::optional<QString>& topic, const std::optional<QString>& address,
                                           const Callbacks<ZRLiveModel>& callbacks) {
    ApiRequest request{.path = "/live/api/create_live_video", .fields = {{"title", title}, {"desc", desc}}};
    // An engaged but empty topic is still sent as a blank field; only nullopt leaves it out. The
    // address works the same way.
    if (topic)
        request.fields["topic"] = *topic;
    if (address)
        request.fields["address"] = *address;
    call(request, callbacks, liveOf);
}

void ZRLiveHttpClient::getLiveStartInfoWithTitle(const QString& title, const QByteArray& jpeg, const QString& desc,
                                                 const Callbacks<ZRLiveModel>& callbacks) {
    // The empty braces mean no progress reports. The function holds a bare this, so the client
    // must still exist when the upload ends; the context check covers only the caller's object.
    uploadCoverThen(*this, jpeg, {}, callbacks, [this, title, desc, callbacks](const QString& url) {
        call(ApiRequest{.path = "/live/api/create_live_video",
                        .fields = {{"title", title}, {"desc", desc}, {"cover", url}}},
             callbacks, liveOf);
    });
}

// Expects the address of a picture that is already uploaded; updateLiveStartInfoWithScid is the
// way in for raw bytes.
void ZRLiveHttpClient::editLiveVideoStartInfoWithScid(const QString& scid, const QString& cover,
                                                      const Callbacks<ZRCovers>& callbacks) {
    call(ApiRequest{.path = "/live/api/edit_live_video", .fields = {{"cover", cover}, {"scid", scid}}}, callbacks,
         coversOf);
}

void ZRLiveHttpClient::updateLiveStartInfoWithScid(const QString& scid, const QByteArray& jpeg,
                                                   std::function<void(double)> progress,
                                                   const Callbacks<ZRCovers>& callbacks) {
    // Progress covers the upload alone: it can reach 1 before the edit request has been sent, so
    // it does not mean the cover is set.
    uploadCoverThen(*this, jpeg, std::move(progress), callbacks, [this, scid, callbacks](const QString& url) {
        editLiveVideoStartInfoWithScid(scid, url, callbacks);
    });
}

namespace {

// Skips entries that are not objects or have no topic text, so the result may be shorter than the
// server's list.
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

// Reports the outcome of a share, with the error text sent even when it is empty. The key for the
// post's id depends on the share type: with type 0, an id "55" goes out as wid, with other types
// as mid.
void ZRLiveHttpClient::getShareLiveReport(int type, const QString& scid, const QString& mid, int shareType,
                                          const QString& error, const Callbacks<Done>& callbacks) {
    wire::Fields fields{
        {"type", QString::number(type)}, {"scid", scid}, {"sharetype", QString::number(shareType)}, {"error", error}};
    // A share without a member id sends neither of its fields.
    if (!mid.isEmpty())
        fields[shareType == 0 ? "wid" : "mid"] = mid;
    call(ApiRequest{.path = "/live/api/share_live_report", .fields = fields}, callbacks,
         [](const Envelope&) { return std::optional(Done{}); });
}

void ZRLiveHttpClient::postWeiboStatus(const QString& status, const QString& accessToken,
                                       const Callbacks<QString>& callbacks) {
    call(ApiRequest{.path = "/2/statuses/update.json", .fields = {{"status", status}, {"access_token", accessToken}}},
         callbacks, [](const Envelope& envelope) -> std::optional<QString> {
             const QString mid = envelope.data["mid"].text();
             // A reply without the new post's id is not taken as posted.
             if (mid.isEmpty())
                 return std::nullopt;
             return mid;
         });
}
