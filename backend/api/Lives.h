#pragma once

#include "backend/api/Areas.h"
#include "backend/http/ApiServer.h"
#include "backend/store/Database.h"

#include <QJsonArray>

namespace backend {

/// Lives, replays and photo posts with their counts and timed events: lives.sqlite.
class Lives {
public:
    enum Status { Running = 10, Replay = 11 };
    enum Kind { Video = 0, Photo = 1 };

    Lives(const QString& folder, Areas& areas);

    void addRoutes(ApiServer& server);

    std::optional<qint64> anchorOf(const QString& scid);
    bool isRunning(const QString& scid);
    /// Adds a purchase's coins to the live's income; answers the income so far.
    qint64 addIncome(const QString& scid, qint64 buyer, qint64 coins);
    /// Keeps an event of a running live for its replay, at its time since the start.
    void addEvent(const QString& scid, const QString& kind, const QJsonObject& body);
    void addPraise(const QString& scid, qint64 memberId, qint64 count);
    /// A member was seen in the live's room.
    void addVisit(const QString& scid, qint64 memberId);

    struct NewLive {
        qint64 anchor = 0;
        QString title;
        QString desc;
        QString address;
        QString cover;
        QString stream; ///< the stream's name on the relay; the scid when empty
        int status = Running;
        int kind = Video;
        int width = 368;
        int height = 640;
        qint64 praises = 0;
        qint64 hits = 0;
        qint64 startTime = 0;
    };
    QString create(const NewLive& live);
    bool isEmpty();
    /// Running lives, for the room server's scripted viewers.
    QStringList running();

private:
    QJsonObject record(const QString& scid, std::optional<qint64> viewer);
    QJsonObject page(const Call& call, const QString& where, const QVariant& value, const QString& order,
                     qint64 limit = 20);
    qint64 ownLive(const Call& call, const QString& scid);
    QJsonObject finish(const Call& call);

    Areas& areas_;
    Database db_;
};

/// The topic a title names between two "#", or nothing.
QString topicOf(const QString& title);

} // namespace backend
