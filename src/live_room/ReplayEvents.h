#pragma once

#include "api/LiveRecords.h"

#include <QObject>

#include <chrono>
#include <deque>

class ZRLiveHttpClient;

/// A replay's recorded comments, hearts and system texts, handed out in step with the play position. It asks for
/// the few seconds ahead of the position as it goes; after a seek it starts again from the new position, and a reply
/// for a position that has been left is dropped.
class ReplayEvents : public QObject {
    Q_OBJECT

public:
    ReplayEvents(ZRLiveHttpClient& http, QString scid, QObject* parent = nullptr);

    /// The player is at this position: every event up to it that was not handed out yet is.
    void rollingAt(std::chrono::milliseconds position);
    /// The position jumped: events are handed out from the next position on.
    void resetDataLoadTime();

signals:
    void eventArrived(const ReplayEvent& event);

private:
    void load(std::chrono::milliseconds from);

    ZRLiveHttpClient& http_;
    const QString scid_;
    std::deque<ReplayEvent> pending_;
    /// Events below this time are all loaded; -1 before the first load.
    std::chrono::milliseconds loadedUntil_{-1};
    std::chrono::milliseconds handedUntil_{-1};
    std::chrono::milliseconds loadingFrom_{-1};
    quint64 generation_ = 0;
    bool loading_ = false;
};
