#pragma once

#include "api/endpoints/CommentRecords.h"

#include <QObject>

#include <chrono>
#include <vector>

class ZRLiveHttpClient;

/// A replay's comments, praise and system texts at their times: fetched in 5-second windows a second ahead of the
/// play position and handed out as the position passes them, staggered when several fall due together. A seek
/// starts over from the new position: nothing fetched or due before it is delivered afterwards. A window whose
/// request fails is asked again after a pause that doubles with each failure, until it arrives or playback has left
/// it too far behind for any of its events to show.
class ZRPlayBackClass : public QObject {
    Q_OBJECT

public:
    static constexpr double kWindow = 5.0;    ///< seconds per request, and the oldest an event may be when shown
    static constexpr double kLookAhead = 1.0; ///< how far ahead of the position a window is asked for
    static constexpr std::chrono::milliseconds kStagger{150};
    static constexpr std::chrono::milliseconds kFirstRetry{1000};
    static constexpr std::chrono::milliseconds kLongestRetry{8000};

    ZRPlayBackClass(ZRLiveHttpClient& api, QString liveId, QObject* parent = nullptr);

    /// The play position, in seconds, as the player reports progress.
    void rollingAt(double position);
    /// A seek ended: the next position asks for its window afresh.
    void resetDataLoadTime();
    void pause() { paused_ = true; }
    void goOn() { paused_ = false; }

    double dataLoadTime() const { return dataLoadTime_; }
    size_t received() const { return events_.size(); }

signals:
    void playBackInfo(const ReplayEvent& event);
    /// A window's reply arrived and was kept.
    void windowLoaded();
    /// A window's request failed; it is asked again after a pause.
    void windowFailed();

private:
    void requestMoreDataAtTime(double start);
    void requestWindow(double start);
    void retryWindow(double start);
    void keep(double start, const QList<ReplayEvent>& list);
    void buildLabelAt(double position);

    ZRLiveHttpClient& api_;
    const QString liveId_;
    std::vector<ReplayEvent> events_;
    size_t next_ = 0;
    double dataLoadTime_ = 0;
    double position_ = 0;
    std::chrono::milliseconds retryDelay_ = kFirstRetry;
    bool paused_ = false;
    std::optional<qint64> lastCommentId_;
    /// Grows on every seek; replies and deliveries of an earlier one are dropped.
    quint64 generation_ = 0;
};
