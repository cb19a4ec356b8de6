#pragma once

#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

#include <functional>
#include <optional>

/// The viewer's own hearts in one live: counted on each touch-down and reported in one praise each second, and once
/// more when the live is left, so that none is lost or goes to the next live. A touch-down within kTapInterval of the
/// one before counts nothing, and every touch-down starts the interval again: a burst of quick taps is one heart.
class Likes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a live visit")
    Q_PROPERTY(int pending READ pending NOTIFY pendingChanged)

public:
    static constexpr std::chrono::milliseconds kFlushInterval{1000};
    static constexpr std::chrono::milliseconds kTapInterval{100};
    /// Reports a count; false when it could not be sent (the count is kept for the next flush).
    using Report = std::function<bool(qint64 count)>;

    explicit Likes(Report report, QObject* parent = nullptr);
    ~Likes() override;

    /// A touch-down on the room; true when it counted a like (and `tapped` was emitted).
    Q_INVOKABLE bool tap();
    void flush();
    int pending() const { return int(pending_); }

signals:
    void pendingChanged();
    void tapped();

private:
    Report report_;
    qint64 pending_ = 0;
    std::optional<std::chrono::milliseconds> lastTouch_;
    ZRLiveTimer timer_;
};
