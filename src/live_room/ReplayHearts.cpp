/*
 * Decides how many hearts fly at a play position, at a pace drawn from the replay's praise count
 * and duration.
 */
#include "live_room/ReplayHearts.h"

#include <QRandomGenerator>

#include <cmath>

namespace {

constexpr double kShortReplay = 5;
constexpr qint64 kMostPerSecond = 20;

} // namespace

ReplayHearts::ReplayHearts(qint64 praiseCount, Random random) : praiseCount_(praiseCount), random_(std::move(random)) {}

int ReplayHearts::uniform(int from, int to) {
    // bounded() excludes its upper end, hence the + 1.
    return int(QRandomGenerator::global()->bounded(from, to + 1));
}

int ReplayHearts::flyAt(double at, double duration) {
    if (flownTime_ > at || flownHeartCount_ >= praiseCount_ || !std::isfinite(at))
        return 0;
    // The next burst waits until the position is a full second further on.
    flownTime_ = at + 1;
    int burst = 0;
    // 1000 hearts over 100 seconds give 10 per second, so the burst is drawn from 10 to 20.
    const qint64 perSecond = duration >= kShortReplay && std::isfinite(duration) ? qint64(praiseCount_ / duration) : 0;
    if (perSecond >= 1 && perSecond <= kMostPerSecond)
        burst = random_(int(perSecond), int(2 * perSecond));
    else
        burst = random_(1, 3);
    flownHeartCount_ += burst;
    // A burst that reaches the live's count flies nothing: the count is never exceeded.
    return flownHeartCount_ >= praiseCount_ ? 0 : burst;
}
