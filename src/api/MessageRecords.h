#pragma once

#include "api/Records.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

/// The lists of the message centre, by the number the server and the links know them by.
enum class MessageKind { Praises = 0, Comments = 1, System = 2, NewFans = 3 };

/// One praise or one comment on one of the signed-in member's posts: the post's fields, the action and who acted.
struct ZRMessageCommentModel {
    QString messageId; ///< "id": the comment's id, which an answer names.
    QString memberid;  ///< The post's author.
    QString desc;
    int type = 0; ///< The post's kind, as a live record's.
    qint64 createtime = 0;
    QString scid;
    ZRCovers covers;
    QString comment_memberid; ///< Who praised or commented.
    QString action_nickname;
    QString action_avatar;
    int actoin_sex = 0; ///< The wire's spelling.
    QString comment_content;
    int ytypevt = 0;

    static ZRMessageCommentModel fromJson(const JsonView& json);
    /// The post it is about, as the post's screens take it.
    ZRLiveModel post() const;
    bool operator==(const ZRMessageCommentModel&) const = default;
};

/// One system message.
struct ZRMessageSystemModel {
    qint64 createtime = 0;
    QString title;
    QString cover; ///< Empty, or "0", for none.
    QString memberid;
    QString linkurl; ///< The link a tap opens, as JSON text {"t", "d"}.
    QString avatvar; ///< The wire's spelling.
    QString nickname;

    static ZRMessageSystemModel fromJson(const JsonView& json);
    /// The parsed link; nothing for an empty text or one that is not a JSON object.
    std::optional<QJsonObject> linkInfo() const;
    /// The picture, when there is one: an http or https address other than "0".
    bool hasCover() const;
    bool operator==(const ZRMessageSystemModel&) const = default;
};

/// One page of a message-centre list: the records of its kind, and for new fans those that are new beside them.
struct ZRMessagePage {
    int page = 0;
    int total = 0;
    int limit = 0;
    int count = 0;
    QList<ZRMessageCommentModel> actions;
    QList<ZRMessageSystemModel> system;
    QList<ZRDetailUserModel> fans;
    QList<ZRDetailUserModel> newFans;

    static ZRMessagePage fromJson(MessageKind kind, const JsonView& data);
};
