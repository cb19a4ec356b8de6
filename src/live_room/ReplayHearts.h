#pragma once

#include <QtGlobal>

#include <functional>

/// The hearts a replay flies while it plays: the live's likes spread over its length, one burst at most per second
/// of replay time, never more in all than the live received, and nothing again for time already played.
class ReplayHearts {
public:
    /// A whole number from `from` to `to`, both included.
    using Random = std::function<int(int from, int to)>;

    explicit ReplayHearts(qint64 praiseCount, Random random = uniform);

    /// The hearts to fly at this play time of a replay of that length (both in seconds); 0 for none.
    int flyAt(double at, double duration);

    /// After the viewer dragged the position: bursts start again from wherever it lies now, still within the count.
    void restart() { flownTime_ = 0; }

    static int uniform(int from, int to);

private:
    const qint64 praiseCount_;
    const Random random_;
    double flownTime_ = 0;
    qint64 flownHeartCount_ = 0;
};
