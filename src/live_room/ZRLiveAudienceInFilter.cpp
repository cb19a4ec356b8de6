/*
 * Remembers shown entrances in a vector and mirrors it to a JSON file, which the constructor reads
 * back. withIn() both answers and records: when it returns false, the entrance has already been
 * noted as shown. Each change rewrites the whole file.
 */
#include "live_room/ZRLiveAudienceInFilter.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

ZRLiveAudienceInFilter::ZRLiveAudienceInFilter(QString cachesFolder) : folder_(std::move(cachesFolder)) {
    // A file that cannot be read leaves the filter empty, which only greets someone once more.
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Content that does not parse yields an empty array, so the loop simply does not run.
    for (const auto& value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject record = value.toObject();
        ZRLiveAudienceInFilterModel shown{.scid = record.value("scid").toString(),
                                          .starMemberid = record.value("starMemberid").toString(),
                                          .inDate = QDateTime::fromMSecsSinceEpoch(record.value("inDate").toInteger())};
        // Records lacking either id are dropped, as withIn() turns such ids away before it
        // searches.
        if (!shown.scid.isEmpty() && !shown.starMemberid.isEmpty())
            models_.push_back(std::move(shown));
    }
}

bool ZRLiveAudienceInFilter::withIn(const QString& memberId, const QString& scid, std::chrono::seconds window) {
    if (memberId.isEmpty() || scid.isEmpty())
        return true;
    const QDateTime now = Clock::sharedInstance().now();
    const auto found = std::find_if(models_.begin(), models_.end(), [&](const ZRLiveAudienceInFilterModel& shown) {
        return shown.starMemberid == memberId && shown.scid == scid;
    });
    if (found == models_.end()) {
        starIn(memberId, scid);
        return false;
    }
    // The limit itself still counts as within: with the default window, 300000 ms withholds the
    // entrance and 300001 ms lets it show. A withheld return does not move the date, so after a
    // showing at 12:00, a return at 12:04 is withheld and one at 12:06 is shown.
    if (found->inDate.msecsTo(now) <= std::chrono::milliseconds(window).count())
        return true;
    found->inDate = now;
    writeToFile();
    return false;
}

// Appends without looking for an earlier record of the pair; withIn() calls it only after finding
// none.
void ZRLiveAudienceInFilter::starIn(const QString& memberId, const QString& scid) {
    models_.push_back({.scid = scid, .starMemberid = memberId, .inDate = Clock::sharedInstance().now()});
    writeToFile();
}

void ZRLiveAudienceInFilter::clearAll() {
    models_.clear();
    QFile::remove(filePath());
}

void ZRLiveAudienceInFilter::writeToFile() const {
    QJsonArray records;
    for (const ZRLiveAudienceInFilterModel& shown : models_)
        records.append(QJsonObject{
            {"scid", shown.scid}, {"starMemberid", shown.starMemberid}, {"inDate", shown.inDate.toMSecsSinceEpoch()}});
    QDir().mkpath(folder_);
    // QSaveFile replaces the old file only on commit(), so an interrupted write leaves the
    // previous records readable.
    QSaveFile file(filePath());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(records).toJson(QJsonDocument::Compact));
        file.commit();
    }
}
