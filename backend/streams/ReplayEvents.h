#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <vector>

namespace backend {

/// What happened during a live, kept beside its replay: comments, praise and system texts, each with "ts", the
/// milliseconds since the live's recording began, and an "id" distinct within the live and never 0.
///
/// Each live's events are one file of JSON lines in its folder, appended as they come, so a restart loses nothing.
class ReplayEvents {
public:
    /// How long a window asked of window() lasts.
    static constexpr std::chrono::milliseconds kWindow{5000};

    /// Lives' folders are "<folder>/<scid>".
    explicit ReplayEvents(QString folder);

    /// The moment the live's time 0 stands for, in milliseconds since 1970; a live that has one keeps it.
    void begin(const QString& scid, qint64 startMs);
    /// Time 0 of the live, or -1 before begin().
    qint64 startOf(const QString& scid);

    /// Keeps an event of a live that began, at the given moment (milliseconds since 1970); its "id" and "ts" are
    /// set here, over any the payload has. Returns the id, or 0 when the live has no time 0 or the event could not
    /// be stored.
    qint64 record(const QString& scid, qint64 atMs, QJsonObject payload);
    /// The same at a time of the live itself, for replays made without a live.
    qint64 recordAt(const QString& scid, qint64 ts, QJsonObject payload);

    /// The events with from <= ts < from + kWindow, sorted by "ts" (then by "id").
    QJsonArray window(const QString& scid, qint64 from);
    /// Every event of the live, sorted the same way.
    QJsonArray all(const QString& scid);
    /// Drops what is held of the live; its file is its owner's to delete.
    void forget(const QString& scid) { lives_.remove(scid); }

private:
    struct Live {
        qint64 start = -1;
        qint64 lastId = 0;
        std::vector<QJsonObject> events; ///< sorted by ts, then id
    };
    Live* live(const QString& scid);
    QString fileOf(const QString& scid) const;

    const QString folder_;
    QHash<QString, Live> lives_;
};

} // namespace backend
