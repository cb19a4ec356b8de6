/*
 * Loads a replay's events in five-second windows and releases them as the play position passes
 * their times. rollingAt() drives both the release and the next request, while load() fills the
 * queue when its reply arrives. A generation number ties a reply to the latest request, and a
 * reset raises it too.
 */
#include "live_room/ReplayEvents.h"

#include "api/ZRLiveHttpClient.h"

namespace {
/// What one request brings: the server answers this much from the asked time on.
constexpr std::chrono::milliseconds kWindow{5000};
/// Ask for the next window this long before the loaded one runs out.
constexpr std::chrono::milliseconds kAhead{1500};
} // namespace

ReplayEvents::ReplayEvents(ZRLiveHttpClient& http, QString scid, QObject* parent)
    : QObject(parent), http_(http), scid_(std::move(scid)) {}

void ReplayEvents::rollingAt(std::chrono::milliseconds position) {
    if (handedUntil_ < std::chrono::milliseconds(0)) {
        // The first position after a start or a seek: what lies before it is not shown.
        handedUntil_ = position;
        // After a reset loadedUntil_ is -1, so a first position of 30000 ms loads from 30000.
        if (loadedUntil_ < position || position < loadingFrom_)
            load(position);
    }
    // Only the front is looked at, so the queue relies on events standing in order of time.
    while (!pending_.empty() && std::chrono::milliseconds(pending_.front().ts) <= position) {
        const ReplayEvent event = pending_.front();
        pending_.pop_front();
        if (std::chrono::milliseconds(event.ts) >= handedUntil_)
            emit eventArrived(event);
    }
    // A position that slips back without a reset does not lower the mark.
    handedUntil_ = std::max(handedUntil_, position);
    // With events loaded up to 35000 ms, the next window is asked for once the position reaches
    // 33500. The loading_ check keeps later ticks from asking again meanwhile.
    if (!loading_ && loadedUntil_ >= std::chrono::milliseconds(0) && position + kAhead >= loadedUntil_)
        load(loadedUntil_);
}

void ReplayEvents::resetDataLoadTime() {
    ++generation_;
    pending_.clear();
    // Cleared here because the outdated reply returns before it would clear the flag itself.
    loading_ = false;
    loadedUntil_ = handedUntil_ = loadingFrom_ = std::chrono::milliseconds(-1);
}

void ReplayEvents::load(std::chrono::milliseconds from) {
    loading_ = true;
    loadingFrom_ = from;
    const quint64 generation = ++generation_;
    http_.getReplayInfoWithLiveID(scid_, from,
                                  {.context = this,
                                   .success =
                                       [this, generation, from](const QList<ReplayEvent>& events) {
                                           if (generation != generation_)
                                               return;
                                           loading_ = false;
                                           // Events before `from` are dropped, as the window
                                           // before this one covers them.
                                           for (const ReplayEvent& event : events)
                                               if (event.ts >= from.count())
                                                   pending_.push_back(event);
                                           // The mark advances even when the reply is empty, so a
                                           // quiet stretch does not stop the loading.
                                           loadedUntil_ = from + kWindow;
                                       },
                                   .failure =
                                       [this, generation](const ApiError&) {
                                           if (generation == generation_)
                                               loading_ = false;
                                       }});
}
