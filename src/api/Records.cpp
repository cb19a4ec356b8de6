#include "api/Records.h"

#include "api/Json.h"

#include <QJsonDocument>
#include <QUrl>

namespace {

int toInt(const JsonView& json) {
    return static_cast<int>(std::clamp<qint64>(json.integer(), INT_MIN, INT_MAX));
}

std::optional<int> optionalInt(const JsonView& json) {
    const std::optional<double> number = json.optionalNumber();
    if (!number || *number < INT_MIN || *number > INT_MAX)
        return std::nullopt;
    return static_cast<int>(*number);
}

} // namespace

QStringList streamAddresses(const JsonView& list) {
    QStringList addresses;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString address = list[i].text().trimmed();
        const QUrl url(address, QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty() &&
            (url.scheme() == u"http" || url.scheme() == u"https" || url.scheme() == u"rtmp"))
            addresses << address;
    }
    return addresses;
}

std::optional<ZRLiveModel> ZRLiveModel::fromReplyData(const JsonView& data) {
    if (!data.isDictionary())
        return std::nullopt;
    ZRLiveModel live = fromJson(data);
    if (live.scid.isEmpty())
        return std::nullopt;
    return live;
}

ZRLiveModel ZRLiveModel::fromJson(const JsonView& json) {
    const JsonView covers = json["covers"];
    const JsonView weibo = json["weibo"];
    return {
        .scid = json["scid"].text(),
        .status = toInt(json["status"]),
        .memberid = json["memberid"].text(),
        .isfocus = toInt(json["isfocus"]),
        .nickname = json["nickname"].text(),
        .avatar = json["avatar"].text(),
        .desc = json["desc"].text(),
        .title = json["title"].text(),
        .topic = json["topic"].text(),
        .ytypevt = toInt(json["ytypevt"]),
        .covers = {.s = covers["s"].text(), .b = covers["b"].text()},
        .playurl = json["playurl"].text(),
        .rtmpurl = json["rtmpurl"].text(),
        .m3u8url = json["m3u8url"].text(),
        .praise_count = json["praise_count"].integer(),
        .online = json["online"].integer(),
        .width = toInt(json["width"]),
        .height = toInt(json["height"]),
        .weibo = {.weiboid = weibo["weiboid"].text(),
                  .nickname = weibo["nickname"].text(),
                  .avatar = weibo["avatar"].text(),
                  .vtype = toInt(weibo["vtype"])},
        .type = toInt(json["type"]),
        .address = json["address"].text(),
        .cover = json["cover"].text(),
        .topicid = json["topicid"].text(),
        .views = json["views"].integer(),
        .looks = json["looks"].integer(),
        .comment_count = json["comment_count"].integer(),
        .createtime = json["createtime"].integer(),
        .has_praise = toInt(json["has_praise"]),
        .waterurl = json["waterurl"].text(),
        .videorate = optionalInt(json["videorate"]),
        .videogop = optionalInt(json["videogop"]),
        .videofps = optionalInt(json["videofps"]),
        .videowidth = optionalInt(json["videowidth"]),
        .videoheight = optionalInt(json["videoheight"]),
        .comment_content = json["comment_content"].text(),
        .comment_time = json["comment_time"].integer(),
    };
}

ZRLiveUser ZRLiveUser::fromJson(const JsonView& json) {
    return {
        .memberid = json["memberid"].text(),
        .nickname = json["nickname"].text(),
        .avatar = json["avatar"].text(),
        .desc = json["desc"].text(),
        .sex = toInt(json["sex"]),
        .level = json["level"].integer(),
        .ytypevt = toInt(json["ytypevt"]),
        .isfocus = toInt(json["isfocus"]),
        .iscontrol = toInt(json["iscontrol"]),
        .fanstotal = json["fanstotal"].isAbsent() ? json["fansCount"].integer() : json["fanstotal"].integer(),
        .praises = json["praises"].integer(),
        .goldcoins = json["goldcoins"].integer(),
        .live = json["live"].isDictionary() ? std::optional(ZRLiveModel::fromJson(json["live"])) : std::nullopt,
        .pictures = json["pictures"].listOf<ZRLiveModel>(),
    };
}

ZRDetailUserModel ZRDetailUserModel::fromJson(const JsonView& json) {
    return {
        .memberid = json["memberid"].text(),
        .nickname = json["nickname"].text(),
        .avatar = json["avatar"].text(),
        .desc = json["desc"].text(),
        .sex = toInt(json["sex"]),
        .isfocus = toInt(json["isfocus"]),
        .ytypevt = toInt(json["ytypevt"]),
        .goldcoin = json["goldcoin"].integer(),
        .level = json["level"].integer(),
        .fans = json["fans"].integer(),
        .follows = json["follows"].integer(),
        .action_time = json["action_time"].integer(),
    };
}

ZRGiftModel ZRGiftModel::fromJson(const JsonView& json) {
    return {
        .giftid = json["giftid"].text(),
        .name = json["name"].text(),
        .subName = json["subName"].text(),
        .type = json["type"].text(),
        .image = json["image"].text(),
        .price = json["price"].integer(),
        .isbursts = toInt(json["isbursts"]),
        .animationtype = toInt(json["animationtype"]),
        .childtype = toInt(json["childtype"]),
        .level = toInt(json["level"]),
        .avatar = json["avatar"].text(),
        .nickname = json["nickname"].text(),
        .memberid = json["memberid"].text(),
        .message = json["message"].text(),
        .ytypevt = toInt(json["ytypevt"]),
        .cover = json["cover"].text(),
        .amount = json["amount"].integer(1),
        .experience = json["experience"].integer(),
        .popularity = json["popularity"].integer(),
    };
}

ServerConfiguration serverConfigurationFromJson(const JsonView& json) {
    ServerConfiguration configuration;
    if (!json["isonline"].isAbsent())
        configuration.isOnline = json["isonline"].flag();
    if (const qint64 interval = json["readmsg_interval"].integer(); interval > 0)
        configuration.readMessageInterval = std::chrono::seconds(interval);
    if (!json["danmu_switch"].isAbsent())
        configuration.bulletOn = json["danmu_switch"].flag();
    if (const qint64 interval = json["danmu_interval"].integer(); interval > 0)
        configuration.bulletInterval = std::chrono::seconds(interval);
    configuration.shareTitle = json["share_title"].text();
    configuration.shareContent = json["share_content"].text();
    configuration.livePlayUrl = json["live_play_url"].text();
    configuration.livePictureUrl = json["live_picture_url"].text();
    configuration.downloadUrl = json["download_url"].text();
    configuration.playBases = streamAddresses(json["play_bases"]);
    configuration.playbackBases = streamAddresses(json["playback_bases"]);
    for (qsizetype i = 0; i < json["launcharr"].size(); ++i) {
        const JsonView entry = json["launcharr"][i];
        if (!entry.isDictionary())
            continue;
        configuration.launch << LaunchEntry{.cover = entry["cover"].text(),
                                            .video = entry["video"].text(),
                                            .displayTime = std::chrono::seconds(entry["displaytime"].integer()),
                                            .type = toInt(entry["type"]),
                                            .data = entry["data"].text(),
                                            .number = toInt(entry["number"])};
    }
    return configuration;
}

ZRSliderModel ZRSliderModel::fromJson(const JsonView& json) {
    ZRSliderModel slider{.slideid = json["slideid"].text(),
                         .title = json["title"].text(),
                         .cover = json["cover"].text(),
                         .data = json["data"].text(),
                         .smallcover = json["smallcover"].text()};
    if (json["share"].isDictionary())
        slider.share = ShareTexts::fromJson(json["share"]);
    const ZRLink link = ZRLink::fromText(slider.data);
    slider.linkType = link.type;
    slider.linkData = link.data;
    slider.linkTopic = link.topic;
    return slider;
}

ZRLink ZRLink::fromText(const QString& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return {};
    const JsonView object(document.object());
    // `d` is the data itself, or an object holding it as "dataStr" beside a "topic".
    const JsonView data = object["d"];
    return {.type = toInt(object["t"]),
            .data = data.isObject() ? data["dataStr"].text() : data.text(),
            .topic = data["topic"].text()};
}

ZRLivePage ZRLivePage::fromJson(const JsonView& json) {
    const JsonView sliders = json["sliders"];
    return {.page = toInt(json["page"]),
            .count = toInt(json["count"].isAbsent() ? json["total"] : json["count"]),
            .expire = std::max(0, toInt(json["expire"])),
            .list = json["list"].listOf<ZRLiveModel>(),
            .sliders = sliders.listOf<ZRSliderModel>(),
            .hasSliders = sliders.isList() && sliders.size() > 0};
}

ZRLiveTopicModel ZRLiveTopicModel::fromJson(const JsonView& json) {
    return {.topicid = json["topicid"].text(),
            .topic = json["topic"].text(),
            .desc = json["desc"].text(),
            .bgm = json["bgm"].text(),
            .share_link = json["share_link"].text(),
            .live_total = json["live_total"].text(),
            .lives = json["lives"].listOf<ZRLiveModel>()};
}

namespace {

template <typename T>
ZRListPage<T> listPage(const JsonView& json) {
    return {.page = toInt(json["page"]),
            .total = toInt(json["total"].isAbsent() ? json["count"] : json["total"]),
            .list = json["list"].listOf<T>()};
}

} // namespace

ZRUserPage userPageFromJson(const JsonView& json) {
    return listPage<ZRLiveUser>(json);
}

ZRTopicPage topicPageFromJson(const JsonView& json) {
    return listPage<ZRLiveTopicModel>(json);
}

ZRCommentModel ZRCommentModel::fromJson(const JsonView& json) {
    return {.commentId = json["id"].text(),
            .scid = json["scid"].text(),
            .memberid = json["memberid"].text(),
            .nickname = json["nickname"].text(),
            .avatar = json["avatar"].text(),
            .content = json["content"].text(),
            .createtime = json["createtime"].integer(),
            .reply_nickname = json["reply_nickname"].text()};
}

ZRCommentPage commentPageFromJson(const JsonView& json) {
    return listPage<ZRCommentModel>(json);
}
