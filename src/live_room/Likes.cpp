#include "live_room/Likes.h"

Likes::Likes(Report report, QObject* parent) : QObject(parent), report_(std::move(report)) {
    timer_.startRepeating(kFlushInterval, [this] { flush(); });
}

Likes::~Likes() {
    flush();
}

void Likes::tap() {
    ++pending_;
    emit pendingChanged();
    emit tapped();
}

void Likes::flush() {
    if (pending_ == 0 || !report_(pending_))
        return;
    pending_ = 0;
    emit pendingChanged();
}
