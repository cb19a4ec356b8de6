#pragma once

#include "backend/api/Areas.h"
#include "backend/http/ApiServer.h"
#include "backend/store/Database.h"

namespace backend {

/// Who follows whom, blacklists, room controllers and comments: social.sqlite.
class Social {
public:
    Social(const QString& folder, Areas& areas);

    void addRoutes(ApiServer& server);

    /// `isfocus` of the other as the viewer sees them: 0 none, 1 following, 2 each other, 3 followed by them only.
    int relation(std::optional<qint64> viewer, qint64 other);
    /// Adds `isfocus`, `focustotal` and `fanstotal` to a member record.
    void describe(QJsonObject& record, qint64 member, std::optional<qint64> viewer);
    /// A list row of the member with `isfocus` for the viewer.
    QJsonObject row(qint64 member, std::optional<qint64> viewer);
    bool isBlack(qint64 anchor, qint64 member);
    bool isControl(qint64 anchor, qint64 member);
    void follow(qint64 member, qint64 friendId);
    /// The member blocks another, as from a room's user card.
    void block(qint64 member, qint64 black);
    QList<qint64> followed(qint64 member);
    struct Fan {
        qint64 member = 0;
        qint64 since = 0;
        qint64 mark = 0; ///< grows with every new follow, so that a reader can tell new fans from seen ones
    };
    /// The member's fans, newest first.
    QList<Fan> fans(qint64 member, qint64 offset, qint64 limit, qint64* total);
    /// Fans whose mark is above the given one, and the highest mark now.
    qint64 fansAfter(qint64 member, qint64 mark);
    qint64 fanMark(qint64 member);

private:
    QJsonObject memberPage(const Call& call, const char* countSql, const char* pageSql, qint64 owner, qint64 limit);
    QList<qint64> ids(const QString& text);
    /// Whose blacklist a change is made to: the anchor it names, when the caller is one of his room controllers;
    /// otherwise the caller's own.
    qint64 blacklistOwner(const Call& call);
    /// Tells a member in the call's live (its `scid`) of a change to his standing there, as a system message to him
    /// alone; only the live's anchor or one of his room controllers can cause one.
    void tellInRoom(const Call& call, qint64 member, int type, const QString& message);

    Areas& areas_;
    Database db_;
};

} // namespace backend
