/*
 * Holds the pictures and the index on show, and turns them by a repeating timer. Changes to the
 * list, the timing or the index end in restartTimer, which decides whether the timer runs and
 * starts its interval afresh.
 */
#include "ui_kit/pager/ZRRotateScrollView.h"

void ZRRotateScrollView::updateData(const QStringList& urls) {
    urls_ = urls;
    current_ = 0;
    emit urlsChanged();
    emit currentIndexChanged();
    restartTimer();
}

void ZRRotateScrollView::setCurrentIndex(int index) {
    if (urls_.isEmpty())
        return;
    // The remainder of a negative number is negative in C++, hence the added size: with 5
    // pictures, -1 gives 4 and 7 gives 2.
    index = ((index % urls_.size()) + urls_.size()) % urls_.size();
    if (index == current_)
        return;
    current_ = index;
    emit currentIndexChanged();
    restartTimer(); // a turn by hand waits a full interval before the next
}

void ZRRotateScrollView::setAutoScroll(bool on) {
    if (on == autoScroll_)
        return;
    autoScroll_ = on;
    emit timingChanged();
    restartTimer();
}

void ZRRotateScrollView::setAutoTime(double seconds) {
    seconds_ = seconds > 0 ? seconds : 3;
    emit timingChanged();
    restartTimer();
}

void ZRRotateScrollView::setHeld(bool held) {
    if (held == held_)
        return;
    held_ = held;
    emit timingChanged();
    restartTimer();
}

void ZRRotateScrollView::tap(int index) {
    if (index >= 0 && index < urls_.size())
        emit clickImgAtIndex(index);
}

void ZRRotateScrollView::restartTimer() {
    if (!autoScroll_ || held_ || urls_.size() < 2 || !Clock::hasSharedInstance()) {
        timer_.invalidate();
        return;
    }
    const auto interval = std::chrono::milliseconds(static_cast<qint64>(seconds_ * 1000));
    timer_.startRepeating(interval, [this] {
        // The size is at least 2 here, as updateData restarts or stops the timer for each new
        // list.
        current_ = (current_ + 1) % static_cast<int>(urls_.size());
        emit currentIndexChanged();
    });
}
