#include "comments/replay/ZRPlayBackClass.h"

#include "api/ZRLiveHttpClient.h"
#include "platform/ZRLiveTimer.h"

#include <algorithm>

ZRPlayBackClass::ZRPlayBackClass(ZRLiveHttpClient& api, QString liveId, QObject* parent)
    : QObject(parent), api_(api), liveId_(std::move(liveId)) {}

void ZRPlayBackClass::rollingAt(double position) {
    if (paused_)
        return;
    position_ = position;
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
    retryDelay_ = kFirstRetry;
}

void ZRPlayBackClass::requestMoreDataAtTime(double start) {
    if (liveId_.isEmpty())
        return;
    dataLoadTime_ += kWindow;
    requestWindow(start);
}

void ZRPlayBackClass::requestWindow(double start) {
    const quint64 generation = generation_;
    api_.getReplayInfoWithLiveID(liveId_, std::chrono::milliseconds(qint64(start * 1000)),
                                 {.context = this,
                                  .success =
                                      [this, generation, start](const QList<ReplayEvent>& list) {
                                          if (generation != generation_)
                                              return;
                                          retryDelay_ = kFirstRetry;
                                          keep(start, list);
                                          emit windowLoaded();
                                      },
                                  .failure =
                                      [this, generation, start](const ApiError&) {
                                          if (generation != generation_)
                                              return;
                                          retryWindow(start);
                                          emit windowFailed();
                                      }});
}

void ZRPlayBackClass::retryWindow(double start) {
    const quint64 generation = generation_;
    ZRLiveTimer::after(retryDelay_, this, [this, generation, start] {
        // An event older than a window is never shown, so a window that far behind is not worth asking for.
        if (generation == generation_ && position_ - (start + kWindow) <= kWindow)
            requestWindow(start);
    });
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetry);
}

void ZRPlayBackClass::keep(double start, const QList<ReplayEvent>& list) {
    // A window asked again may arrive after a later one: it goes, in the order it came, before the later windows'
    // events not yet handed out, so that the scan, which stops at the first event not yet due, still reaches it.
    const auto later =
        std::find_if(events_.begin() + qsizetype(next_), events_.end(),
                     [start](const ReplayEvent& held) { return double(held.ts) >= (start + kWindow) * 1000; });
    events_.insert(later, list.begin(), list.end());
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
