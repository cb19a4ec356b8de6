#include "comments/replay/ZRPlayBackClass.h"

#include "api/ZRLiveHttpClient.h"
#include "platform/ZRLiveTimer.h"

ZRPlayBackClass::ZRPlayBackClass(ZRLiveHttpClient& api, QString liveId, QObject* parent)
    : QObject(parent), api_(api), liveId_(std::move(liveId)) {}

void ZRPlayBackClass::rollingAt(double position) {
    if (paused_)
        return;
    if (dataLoadTime_ < 0)
        dataLoadTime_ = position;
    if (dataLoadTime_ <= position + kLookAhead)
        requestMoreDataAtTime(dataLoadTime_);
    buildLabelAt(position);
}

void ZRPlayBackClass::resetDataLoadTime() {
    // Entries held from before the seek would block the scan or show out of place: they go, and so do the
    // replies still on their way.
    ++generation_;
    events_.clear();
    next_ = 0;
    lastCommentId_.reset();
    dataLoadTime_ = -1;
}

void ZRPlayBackClass::requestMoreDataAtTime(double start) {
    if (liveId_.isEmpty())
        return;
    dataLoadTime_ += kWindow;
    const quint64 generation = generation_;
    api_.getReplayInfoWithLiveID(liveId_, std::chrono::milliseconds(qint64(start * 1000)),
                                 {.context = this, .success = [this, generation](const QList<ReplayEvent>& list) {
                                      if (generation != generation_)
                                          return;
                                      events_.insert(events_.end(), list.begin(), list.end());
                                      emit windowLoaded();
                                  }});
}

void ZRPlayBackClass::buildLabelAt(double position) {
    std::chrono::milliseconds delay{0};
    while (next_ < events_.size() && !paused_) {
        const ReplayEvent& event = events_[next_];
        // Whole seconds: the fraction of the time stamp is dropped.
        const qint64 dueSeconds = event.ts / 1000;
        const auto due = static_cast<double>(dueSeconds);
        if (due > position)
            return;
        if (position - due <= kWindow && event.id != lastCommentId_) {
            lastCommentId_ = event.id;
            const quint64 generation = generation_;
            ZRLiveTimer::after(delay, this, [this, generation, event] {
                if (generation == generation_)
                    emit playBackInfo(event);
            });
            delay += kStagger;
        }
        ++next_;
    }
}
