/*
 * Shows a fixed text or the running time, depending on the mode. Only Running keeps the timer
 * going, and show signals just real changes of text.
 */
#include "live_room/LiveClock.h"

#include "platform/Clock.h"

using namespace std::chrono_literals;

void LiveClock::setMode(Mode mode) {
    mode_ = mode;
    switch (mode) {
    case Mode::Preparing:
        timer_.invalidate();
        show(QStringLiteral("准备中..."));
        return;
    case Mode::PoorNetwork:
        timer_.invalidate();
        show(QStringLiteral("网络不佳"));
        return;
    case Mode::Running:
        // The start is kept through a poor network, so time goes on counting while the display
        // stands still.
        if (!start_)
            start_ = Clock::sharedInstance().uptime();
        tick();
        timer_.startRepeating(1s, [this] { tick(); });
        return;
    }
}

std::chrono::seconds LiveClock::elapsed() const {
    return start_ ? std::chrono::duration_cast<std::chrono::seconds>(Clock::sharedInstance().uptime() - *start_) : 0s;
}

QString LiveClock::timeText(std::chrono::seconds elapsed) {
    const qint64 seconds = std::max<qint64>(elapsed.count(), 0);
    // 3725 seconds give 01:02:05. Hours are not wrapped at 24.
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

void LiveClock::tick() {
    if (mode_ == Mode::Running)
        show(timeText(elapsed()));
}

void LiveClock::show(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    emit textChanged();
}
