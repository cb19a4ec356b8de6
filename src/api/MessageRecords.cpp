#include "api/MessageRecords.h"

#include "api/Json.h"

#include <QJsonDocument>
#include <QUrl>

ZRMessageCommentModel ZRMessageCommentModel::fromJson(const JsonView& json) {
    const JsonView covers = json["covers"];
    return {.messageId = json["id"].text(),
            .memberid = json["memberid"].text(),
            .desc = json["desc"].text(),
            .type = static_cast<int>(json["type"].integer()),
            .createtime = json["createtime"].integer(),
            .scid = json["scid"].text(),
            .covers = {.s = covers["s"].text(), .b = covers["b"].text()},
            .comment_memberid = json["comment_memberid"].text(),
            .action_nickname = json["action_nickname"].text(),
            .action_avatar = json["action_avatar"].text(),
            .actoin_sex = static_cast<int>(json["actoin_sex"].integer()),
            .comment_content = json["comment_content"].text(),
            .ytypevt = static_cast<int>(json["ytypevt"].integer())};
}

ZRLiveModel ZRMessageCommentModel::post() const {
    ZRLiveModel live;
    live.scid = scid;
    live.type = type;
    live.covers = covers;
    live.memberid = memberid;
    live.desc = desc;
    return live;
}

ZRMessageSystemModel ZRMessageSystemModel::fromJson(const JsonView& json) {
    return {.createtime = json["createtime"].integer(),
            .title = json["title"].text(),
            .cover = json["cover"].text(),
            .memberid = json["memberid"].text(),
            .linkurl = json["linkurl"].text(),
            .avatvar = json["avatvar"].text(),
            .nickname = json["nickname"].text()};
}

std::optional<QJsonObject> ZRMessageSystemModel::linkInfo() const {
    if (linkurl.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(linkurl.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

bool ZRMessageSystemModel::hasCover() const {
    if (cover.isEmpty() || cover == u"0")
        return false;
    const QUrl url(cover, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

ZRMessagePage ZRMessagePage::fromJson(MessageKind kind, const JsonView& data) {
    ZRMessagePage page{.page = static_cast<int>(data["page"].integer()),
                       .total = static_cast<int>(data["total"].integer()),
                       .limit = static_cast<int>(data["limit"].integer()),
                       .count = static_cast<int>(data["count"].integer())};
    const JsonView list = data["list"];
    switch (kind) {
    case MessageKind::Praises:
    case MessageKind::Comments:
        page.actions = list.listOf<ZRMessageCommentModel>();
        break;
    case MessageKind::System:
        page.system = list.listOf<ZRMessageSystemModel>();
        break;
    case MessageKind::NewFans:
        page.fans = list.listOf<ZRDetailUserModel>();
        page.newFans = data["new_list"].listOf<ZRDetailUserModel>();
        break;
    }
    return page;
}
