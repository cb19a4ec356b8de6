/*
 * A tap only raises the pending count; the repeating timer and the destructor hand it on through
 * flush.
 */
#include "live_room/Likes.h"

Likes::Likes(Report report, QObject* parent) : QObject(parent), report_(std::move(report)) {
    timer_.startRepeating(kFlushInterval, [this] { flush(); });
}

Likes::~Likes() {
    flush();
}

bool Likes::tap() {
    const std::chrono::milliseconds now = Clock::sharedInstance().uptime();
    // Taps at 0, 80 and 160 ms count once, since each gap is only 80 ms.
    const bool counts = !lastTouch_ || now - *lastTouch_ > kTapInterval;
    lastTouch_ = now;
    if (!counts)
        return false;
    ++pending_;
    emit pendingChanged();
    emit tapped();
    return true;
}

void Likes::flush() {
    if (pending_ == 0 || !report_(pending_))
        return;
    pending_ = 0;
    emit pendingChanged();
}
