#include "api/Records.h"

#include "api/Json.h"

#include <QUrl>

namespace {

int toInt(const JsonView& json) {
    return static_cast<int>(std::clamp<qint64>(json.integer(), INT_MIN, INT_MAX));
}

} // namespace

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
    };
}

RoomChannelConfig RoomChannelConfig::fromJson(const JsonView& json) {
    RoomChannelConfig config;
    QString host = json["host"].text();
    // "host:port"; a bare host keeps the default port.
    const qsizetype colon = host.lastIndexOf(':');
    if (colon > 0 && host.indexOf(']', colon) < 0) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536) {
            config.port = port;
            host.truncate(colon);
        }
    }
    if (const int port = toInt(json["port"]); port > 0 && port < 65536)
        config.port = port;
    config.host = host;
    config.sdkcode = json["sdkcode"].text();
    config.heartbeatInterval = toInt(json["heartbeat_interval"]);
    if (config.heartbeatInterval <= 0)
        config.heartbeatInterval = 1;
    config.readTimeout = toInt(json["read_timeout"]);
    config.writeTimeout = toInt(json["write_timeout"]);
    config.allTimeout = toInt(json["all_timeout"]);
    config.maxFail = toInt(json["max_fail"]);
    return config;
}

ServerConfiguration serverConfigurationFromJson(const JsonView& json) {
    ServerConfiguration configuration;
    if (!json["isonline"].isAbsent())
        configuration.isOnline = json["isonline"].flag();
    if (const qint64 interval = json["readmsg_interval"].integer(); interval > 0)
        configuration.readMessageInterval = std::chrono::seconds(interval);
    if (!json["bullet_on"].isAbsent())
        configuration.bulletOn = json["bullet_on"].flag();
    configuration.livePlayUrl = json["live_play_url"].text();
    configuration.livePictureUrl = json["live_picture_url"].text();
    configuration.downloadUrl = json["download_url"].text();
    for (qsizetype i = 0; i < json["play_bases"].size(); ++i) {
        const QString base = json["play_bases"][i].text();
        const QUrl url(base, QUrl::StrictMode);
        if (url.isValid() && (url.scheme() == u"http" || url.scheme() == u"rtmp") && !url.host().isEmpty())
            configuration.playBases << base;
    }
    for (qsizetype i = 0; i < json["launch"].size(); ++i) {
        const JsonView entry = json["launch"][i];
        configuration.launch << LaunchEntry{.cover = entry["cover"].text(),
                                            .video = entry["video"].text(),
                                            .displayTime = std::chrono::seconds(entry["displaytime"].integer()),
                                            .type = toInt(entry["type"]),
                                            .data = entry["data"].text(),
                                            .number = toInt(entry["number"])};
    }
    return configuration;
}
