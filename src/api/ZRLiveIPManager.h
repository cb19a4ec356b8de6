#pragma once

#include "api/Records.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

/// The publish addresses of one live, in turn: the delivery network's hosts for the live's `rtmpurl` first, the
/// record's own address last, then round again.
class ZRLiveIPManager : public QObject {
    Q_OBJECT

public:
    using Answer = std::function<void(const QString& address)>;

    explicit ZRLiveIPManager(const ZRLiveModel& live, QObject* parent = nullptr);

    /// The first call schedules and answers the first address; each later call answers the next. A failed
    /// scheduling answers from the list there is. The answer comes on the main thread, never during the call.
    void getChinaNetCenterRtmpWithBlock(const Answer& answer);
    /// Starts the turn over with a fresh scheduling query.
    void reGetChinaNetCenterRtmpWithBlock(const Answer& answer);

    const QStringList& addresses() const { return addresses_; }

private:
    void schedule(const Answer& answer);
    void answerNext(const Answer& answer);

    const QString rtmpurl_;
    QStringList addresses_;
    qsizetype next_ = 0;
    bool scheduled_ = false;
    int generation_ = 0;
};
