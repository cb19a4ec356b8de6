#pragma once

#include "backend/api/Areas.h"
#include "backend/http/ApiServer.h"
#include "backend/store/Database.h"

namespace backend {

/// Comments on posts and the message centre built from them, from praise and from new fans: comments.sqlite.
class Comments {
public:
    Comments(const QString& folder, Areas& areas);

    void addRoutes(ApiServer& server);

    /// The message centre's counters of the member: {"sys_count", "fans_count", "comment_count", "praise_count",
    /// "total"}, counting what came since the member last read each list.
    QJsonObject unread(qint64 memberId);
    /// A comment of the member on a post, as if he had sent it now; its id.
    qint64 add(const QString& scid, qint64 memberId, const QString& content);
    /// A system message to the member. `linkurl` is the link a tap opens, as JSON text {"t", "d"}, or empty;
    /// `cover` a picture of this server's, or empty.
    void notify(qint64 memberId, const QString& kind, const QString& title, const QString& linkurl = {},
                const QString& cover = {});
    /// The unread counters in the "ext" of every reply to a signed-in call that asks for them.
    void decorate(const Call& call, QJsonObject& envelope);

private:
    QJsonObject comment(qint64 id);
    /// Every member finds a welcome among his system messages, once.
    void welcome(qint64 memberId);
    qint64 lastRead(qint64 memberId, const char* list);
    void markRead(qint64 memberId, const char* list);
    QJsonObject messagePage(const Call& call, const char* list);

    Areas& areas_;
    Database db_;
};

} // namespace backend
