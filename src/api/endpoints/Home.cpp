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

void ZRLiveHttpClient::cancelAttentionWithId(const QString& memberid, const Callbacks<Done>& callbacks) {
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
                    .fields = {{"page", QString::number(page)}, {"limit", "20"}, {"is_index", isIndex}},
                    .cacheFirst = page == 1},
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

namespace {

/// The fields that name a topic; an empty one is left out.
wire::Fields topicFields(const QString& topicid, const QString& topic) {
    wire::Fields fields;
    if (!topicid.isEmpty())
        fields["topicid"] = topicid;
    if (!topic.isEmpty())
        fields["topic"] = topic;
    return fields;
}

} // namespace

void ZRLiveHttpClient::getTopicDetailInfo(const QString& topicid, const QString& topic,
                                          const Callbacks<ZRLiveTopicModel>& callbacks) {
    call(ApiRequest{.path = "/topic/api/get_topic_info", .fields = topicFields(topicid, topic)}, callbacks,
         [](const Envelope& envelope) -> std::optional<ZRLiveTopicModel> {
             const JsonView info = envelope.data["topic_info"];
             if (!info.isObject())
                 return std::nullopt;
             ZRLiveTopicModel model = ZRLiveTopicModel::fromJson(info);
             // The topic's own record carries no lives; its lists page them in.
             model.live_total.clear();
             model.lives.clear();
             return model;
         });
}

void ZRLiveHttpClient::getTopicLives(bool byHot, int page, const QString& topicid, const QString& topic,
                                     const Callbacks<ZRLivePage>& callbacks) {
    wire::Fields fields = topicFields(topicid, topic);
    fields["page"] = QString::number(page);
    fields["limit"] = "20";
    call(ApiRequest{.path = byHot ? "/topic/api/get_topic_lives" : "/topic/api/get_topic_new_lives",
                    .fields = std::move(fields)},
         callbacks, livePage);
}

void ZRLiveHttpClient::uploadPhotoWithData(const QByteArray& jpeg, const QString& desc,
                                           const Callbacks<ZRLiveModel>& callbacks,
                                           std::function<void(double)> progress) {
    Callbacks<QString> uploaded{.context = callbacks.context, .failure = callbacks.failure};
    uploaded.success = [this, desc, callbacks](const QString& url) {
        call(ApiRequest{.path = "/live/api/create_picture", .fields = {{"desc", desc}, {"linkurl", url}}}, callbacks,
             [](const Envelope& envelope) -> std::optional<ZRLiveModel> {
                 if (!envelope.data.isDictionary())
                     return std::nullopt;
                 ZRLiveModel post = ZRLiveModel::fromJson(envelope.data);
                 // A post without its id cannot be shown or opened.
                 return post.scid.isEmpty() ? std::nullopt : std::optional(std::move(post));
             });
    };
    // The same upload as a web page's.
    getH5UploadFileWithSuccess(jpeg, uploaded, std::move(progress));
}

void ZRLiveHttpClient::getPictureDetailWithScid(const QString& scid, const Callbacks<ZRLiveModel>& callbacks) {
    call(ApiRequest{.path = "/live/api/get_picture", .fields = {{"scid", scid}}}, callbacks,
         [](const Envelope& envelope) -> std::optional<ZRLiveModel> {
             if (!envelope.data.isDictionary())
                 return std::nullopt;
             return ZRLiveModel::fromJson(envelope.data);
         });
}

void ZRLiveHttpClient::getCommentList(int page, const QString& scid, const Callbacks<ZRCommentPage>& callbacks) {
    call(ApiRequest{.path = "/comment/api/get_comments",
                    .fields = {{"scid", scid}, {"page", QString::number(page)}, {"type", "2"}}},
         callbacks, [](const Envelope& envelope) -> std::optional<ZRCommentPage> {
             if (!envelope.data.isObject())
                 return std::nullopt;
             return commentPageFromJson(envelope.data);
         });
}

void ZRLiveHttpClient::sendComment(const QString& scid, const QString& content, const QString& commentid,
                                   const Callbacks<ZRCommentModel>& callbacks) {
    wire::Fields fields{{"scid", scid}, {"content", content}, {"type", "2"}};
    if (!commentid.isEmpty())
        fields["commentid"] = commentid;
    // The comment is taken once the reply says so; a reply without the record still is success, and the caller
    // keeps what it showed.
    call(ApiRequest{.path = "/comment/api/create_comment", .fields = std::move(fields)}, callbacks,
         [](const Envelope& envelope) {
             return std::optional(envelope.data.isDictionary() ? ZRCommentModel::fromJson(envelope.data)
                                                               : ZRCommentModel{});
         });
}

void ZRLiveHttpClient::deleteCommentWithId(const QString& commentid, const Callbacks<Done>& callbacks) {
    call(ApiRequest{.path = "/comment/api/delete_comment", .fields = {{"commentid", commentid}}}, callbacks,
         [](const Envelope&) { return std::optional(Done{}); });
}

void ZRLiveHttpClient::getFriendsRecommendList(const Callbacks<ZRUserPage>& callbacks) {
    call(ApiRequest{.path = "/member/api/get_recommand_masters"}, callbacks, userPage);
}

void ZRLiveHttpClient::deletePost(const QString& scid, bool photo, const Callbacks<Done>& callbacks) {
    call(ApiRequest{.path = photo ? "/live/api/delete_picture" : "/live/api/delete_live_video",
                    .fields = {{"scid", scid}}},
         callbacks, [](const Envelope&) { return std::optional(Done{}); });
}

void ZRLiveHttpClient::likePhotoOrVideo(const QString& scid, int type, const Callbacks<Done>& callbacks) {
    call(ApiRequest{.path = "/praise/api/add_praise", .fields = {{"scid", scid}, {"type", QString::number(type)}}},
         callbacks, [](const Envelope&) { return std::optional(Done{}); });
}

void ZRLiveHttpClient::getRankPhotoList(int page, const Callbacks<ZRLivePage>& callbacks) {
    call(ApiRequest{.path = "/live/api/get_rank_pictures",
                    .fields = {{"page", QString::number(page)}, {"limit", "20"}},
                    .cacheFirst = page == 1},
         callbacks, livePage);
}

void ZRLiveHttpClient::editPostText(const QString& scid, bool photo, const QString& desc,
                                    const Callbacks<Done>& callbacks) {
    call(ApiRequest{.path = photo ? "/live/api/edit_picture" : "/live/api/edit_live_video",
                    .fields = {{"scid", scid}, {"desc", desc}}},
         callbacks, [](const Envelope&) { return std::optional(Done{}); });
}
