/*
 * Remembers which member was shown in which live and when, so that a repeat within a time window
 * can be held back. The records are read from a file once, at construction, and the whole list is
 * written back whenever withIn records a showing. The lookup is linear, by member and live
 * together.
 */
#include "live_room/EntranceFilter.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

EntranceFilter::EntranceFilter(QString cachesFolder) : folder_(std::move(cachesFolder)) {
    // A file that cannot be read leaves the filter empty, which only greets someone once more.
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject record = value.toObject();
        Shown shown{.scid = record.value("scid").toString(),
                    .starMemberid = record.value("starMemberid").toString(),
                    .inDate = QDateTime::fromMSecsSinceEpoch(record.value("inDate").toInteger())};
        // A record without both ids could never match, since withIn turns empty ids away.
        if (!shown.scid.isEmpty() && !shown.starMemberid.isEmpty())
            models_.push_back(std::move(shown));
    }
}

bool EntranceFilter::withIn(const QString& memberId, const QString& scid, std::chrono::seconds window) {
    if (memberId.isEmpty() || scid.isEmpty())
        return true;
    const QDateTime now = Clock::sharedInstance().now();
    const auto found = std::find_if(models_.begin(), models_.end(), [&](const Shown& shown) {
        return shown.starMemberid == memberId && shown.scid == scid;
    });
    if (found != models_.end()) {
        // A repeat inside the window leaves the stored time alone. With a window of 60 s and a
        // showing at 0 s, a call at 40 s returns true and one at 70 s returns false, because the
        // time still counts from 0.
        if (found->inDate.msecsTo(now) <= std::chrono::milliseconds(window).count())
            return true;
        found->inDate = now;
    } else {
        models_.push_back({.scid = scid, .starMemberid = memberId, .inDate = now});
    }
    writeToFile();
    return false;
}

void EntranceFilter::clearAll() {
    models_.clear();
    QFile::remove(filePath());
}

void EntranceFilter::writeToFile() const {
    QJsonArray records;
    for (const Shown& shown : models_)
        records.append(QJsonObject{
            {"scid", shown.scid}, {"starMemberid", shown.starMemberid}, {"inDate", shown.inDate.toMSecsSinceEpoch()}});
    QDir().mkpath(folder_);
    // QSaveFile replaces the old file only at commit, so an interrupted write leaves the earlier
    // records whole.
    QSaveFile file(filePath());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(records).toJson(QJsonDocument::Compact));
        file.commit();
    }
}
