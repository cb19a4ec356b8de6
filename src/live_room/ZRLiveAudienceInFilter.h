#pragma once

#include "platform/Service.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <vector>

/// One star or rich entrance that was shown: the entrant, his live and when.
struct ZRLiveAudienceInFilterModel {
    QString scid;
    QString starMemberid;
    QDateTime inDate;
};

/// The star and rich entrances shown, by entrant and live, so that one who comes back within a few minutes is not
/// greeted again. Kept for the whole process and in a file of the caches folder across runs.
class ZRLiveAudienceInFilter : public Service<ZRLiveAudienceInFilter> {
public:
    static constexpr std::chrono::minutes kWindow{5};
    static constexpr auto kFileName = "audienceIn.dat";

    explicit ZRLiveAudienceInFilter(QString cachesFolder);

    static ZRLiveAudienceInFilter& shareFilter() { return sharedInstance(); }

    /// Whether the entrance must not be shown now: an entrant or live not known, or one shown within `window`.
    /// An entrance that may be shown is recorded as shown now; the window counts from the last showing.
    bool withIn(const QString& memberId, const QString& scid, std::chrono::seconds window = kWindow);
    /// Records an entrance of the member in the live as shown now.
    void starIn(const QString& memberId, const QString& scid);
    void clearAll();
    QString filePath() const { return folder_ + '/' + QString::fromLatin1(kFileName); }

private:
    void writeToFile() const;

    const QString folder_;
    std::vector<ZRLiveAudienceInFilterModel> models_;
};
