/*
 * Keeps the alarms in a map ordered by deadline and then serial, so the first entry is the next to
 * ring. In real time a single-shot timer is armed for that entry and ringDue() rings what is due;
 * in manual mode the timer is never started and advance() does the ringing.
 */
#include "platform/Clock.h"

#include <algorithm>

using std::chrono::milliseconds;

Clock::Clock(Mode mode) : mode_(mode) {
    elapsed_.start();
    wakeUp_.setSingleShot(true);
    wakeUp_.setTimerType(Qt::PreciseTimer);
    wakeUp_.callOnTimeout([this] { ringDue(); });
}

QDateTime Clock::now() const {
    return (mode_ == Mode::Manual ? start_ : QDateTime::currentDateTime()).addMSecs(skipped_.count());
}

qint64 Clock::millisecondsSince1970() const {
    return (mode_ == Mode::Manual ? start_.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch()) +
           skipped_.count();
}

milliseconds Clock::uptime() const {
    return skipped_ + milliseconds(mode_ == Mode::Manual ? 0 : elapsed_.elapsed());
}

void Clock::advance(milliseconds time) {
    const milliseconds target = uptime() + time;
    // Time moves to each deadline before its call runs, so an alarm set by a call can still ring
    // in this pass: advancing from 0 to 100 ms, a call at 40 that schedules one for 90 sees it
    // ring at 90.
    while (!alarms_.empty() && alarms_.begin()->first.deadline <= target) {
        skipped_ += std::max(0ms, alarms_.begin()->first.deadline - uptime());
        ringFirst();
    }
    skipped_ += std::max(0ms, target - uptime());
    arm();
}

Clock::Alarm Clock::schedule(milliseconds deadline, std::function<void()> call) {
    const Alarm alarm{deadline, ++serial_};
    alarms_.emplace(alarm, std::move(call));
    if (alarms_.begin()->first == alarm)
        arm();
    return alarm;
}

void Clock::cancel(Alarm alarm) {
    alarms_.erase(alarm);
}

void Clock::ringFirst() {
    // Taken out of the map first, so the call may schedule or cancel alarms freely.
    const auto first = alarms_.extract(alarms_.begin());
    first.mapped()();
}

void Clock::ringDue() {
    // Alarms set while ringing wait for the next turn of the event loop, so that input is never starved.
    const milliseconds now = uptime();
    const quint64 newest = serial_;
    while (!alarms_.empty() && alarms_.begin()->first.deadline <= now && alarms_.begin()->first.serial <= newest)
        ringFirst();
    arm();
}

void Clock::arm() {
    // An alarm beyond 24 hours wakes the timer early; ringDue() then finds nothing due and arms
    // again.
    if (mode_ == Mode::RealTime && !alarms_.empty())
        wakeUp_.start(std::clamp<milliseconds>(alarms_.begin()->first.deadline - uptime(), 0ms, 24h));
}
