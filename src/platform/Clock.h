#pragma once

#include "platform/Service.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>

using namespace std::chrono_literals;

/// The main thread's time and the source of its timers (see ZRLiveTimer).
class Clock : public Service<Clock> {
public:
    enum class Mode {
        RealTime,
        Manual, ///< Stands still between calls of advance().
    };

    /// Identifies a scheduled call; alarms with the same deadline ring in the order they were set.
    struct Alarm {
        std::chrono::milliseconds deadline;
        quint64 serial;
        // NOLINTNEXTLINE(modernize-use-nullptr): the check takes the defaulted comparison for one against 0
        auto operator<=>(const Alarm&) const = default;
    };

    explicit Clock(Mode mode);

    QDateTime now() const;
    /// now() as milliseconds since 1970, without now()'s look-up of the local time zone: a stamp for every frame.
    qint64 millisecondsSince1970() const;
    double secondsSince1970() const { return static_cast<double>(millisecondsSince1970()) / 1000; }
    /// Time since the clock was made; it never runs backwards.
    std::chrono::milliseconds uptime() const;

    /// Skips ahead in either mode, ringing each alarm at its own time.
    void advance(std::chrono::milliseconds time);

    Alarm schedule(std::chrono::milliseconds deadline, std::function<void()> call);
    void cancel(Alarm alarm);

private:
    void ringFirst();
    void ringDue();
    void arm();

    const Mode mode_;
    const QDateTime start_ = QDateTime::currentDateTime();
    QElapsedTimer elapsed_;
    std::chrono::milliseconds skipped_{0};
    quint64 serial_ = 0;
    std::map<Alarm, std::function<void()>> alarms_;
    QTimer wakeUp_;
};
