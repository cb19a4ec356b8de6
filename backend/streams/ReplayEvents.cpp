/*
 * Keeps each stream's timed events in an append-only file of JSON lines and in a sorted list in
 * memory. Every public method goes through live(), which loads the file on first use. Writing puts
 * the line in the file before memory changes, so a failed write leaves the list, the last id and
 * the start as they were.
 */
#include "backend/streams/ReplayEvents.h"

#include "backend/streams/StreamHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>

namespace backend {

namespace {

qint64 tsOf(const QJsonObject& event) {
    return event.value("ts").toInteger();
}

// Orders by time, then by id, so events with equal times keep the order in which they were
// recorded.
bool earlier(const QJsonObject& a, const QJsonObject& b) {
    const auto ta = tsOf(a), tb = tsOf(b);
    return ta != tb ? ta < tb : a.value("id").toInteger() < b.value("id").toInteger();
}

bool appendLine(const QString& path, const QJsonObject& line) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Compact JSON has no line breaks, so each object stays on one line. The flush makes a failed
    // write show up in the result.
    return file.open(QIODevice::WriteOnly | QIODevice::Append) &&
           file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n') > 0 && file.flush();
}

} // namespace

ReplayEvents::ReplayEvents(QString folder) : folder_(std::move(folder)) {}

QString ReplayEvents::fileOf(const QString& scid) const {
    return folder_ + "/" + scid + "/events.jsonl";
}

ReplayEvents::Live* ReplayEvents::live(const QString& scid) {
    // Checked before the name becomes part of a file path; callers get null and return their empty
    // result.
    if (!isStreamName(scid))
        return nullptr;
    const auto found = lives_.find(scid);
    if (found != lives_.end())
        return &*found;

    // The file's first line holds time 0; every other line is an event. A line cut by a crash is skipped.
    Live live;
    QFile file(fileOf(scid));
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
            if (line.contains("start")) {
                live.start = line.value("start").toInteger(-1);
            } else if (line.value("id").toInteger() > live.lastId) {
                live.lastId = line.value("id").toInteger();
                live.events.push_back(line);
            }
        }
        // The file is in order of arrival, while the searches below need order of time.
        std::sort(live.events.begin(), live.events.end(), earlier);
    }
    return &*lives_.emplace(scid, std::move(live));
}

// The first start wins; later calls change nothing, because stored times are counted from it.
void ReplayEvents::begin(const QString& scid, qint64 startMs) {
    Live* found = live(scid);
    if (!found || found->start >= 0)
        return;
    if (appendLine(fileOf(scid), {{"start", startMs}}))
        found->start = startMs;
}

qint64 ReplayEvents::startOf(const QString& scid) {
    const Live* found = live(scid);
    return found ? found->start : -1;
}

qint64 ReplayEvents::record(const QString& scid, qint64 atMs, QJsonObject payload) {
    const Live* found = live(scid);
    if (!found || found->start < 0)
        return 0;
    // With a start of 10000, an event at 12500 gets time 2500, and one at 9000 is moved up to 0.
    return recordAt(scid, std::max<qint64>(0, atMs - found->start), std::move(payload));
}

qint64 ReplayEvents::recordAt(const QString& scid, qint64 ts, QJsonObject payload) {
    Live* found = live(scid);
    if (!found)
        return 0;
    // Replaces any id or ts the payload brought along. The id is used up only once the line is
    // written, so after a failure the next event gets the same one.
    payload.insert("id", found->lastId + 1);
    payload.insert("ts", std::max<qint64>(0, ts));
    if (!appendLine(fileOf(scid), payload))
        return 0;
    ++found->lastId;
    // The new id is the highest, so the event lands behind any others with its time and the list
    // stays sorted.
    found->events.insert(std::upper_bound(found->events.begin(), found->events.end(), payload, earlier), payload);
    return found->lastId;
}

QJsonArray ReplayEvents::window(const QString& scid, qint64 from) {
    QJsonArray list;
    const Live* found = live(scid);
    if (!found)
        return list;
    const auto first = std::partition_point(found->events.begin(), found->events.end(),
                                            [from](const QJsonObject& event) { return tsOf(event) < from; });
    // The end is exclusive: an event exactly one window after from belongs to the next window, so
    // adjoining windows never repeat it.
    for (auto event = first; event != found->events.end() && tsOf(*event) < from + kWindow.count(); ++event)
        list.append(*event);
    return list;
}

QJsonArray ReplayEvents::all(const QString& scid) {
    QJsonArray list;
    if (const Live* found = live(scid))
        for (const QJsonObject& event : found->events)
            list.append(event);
    return list;
}

} // namespace backend
