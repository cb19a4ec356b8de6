#pragma once

#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

#include <functional>

/// The viewer's own hearts in one live: counted on each tap and reported in one praise each second, and once more
/// when the live is left, so that none is lost or goes to the next live.
class Likes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a live visit")
    Q_PROPERTY(int pending READ pending NOTIFY pendingChanged)

public:
    static constexpr std::chrono::milliseconds kFlushInterval{1000};
    /// Reports a count; false when it could not be sent (the count is kept for the next flush).
    using Report = std::function<bool(qint64 count)>;

    explicit Likes(Report report, QObject* parent = nullptr);
    ~Likes() override;

    Q_INVOKABLE void tap();
    void flush();
    int pending() const { return int(pending_); }

signals:
    void pendingChanged();
    void tapped();

private:
    Report report_;
    qint64 pending_ = 0;
    ZRLiveTimer timer_;
};
