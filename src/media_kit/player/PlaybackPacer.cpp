/*
 * Decides whether a render thread waits, renders or changes state, using a shared clock that maps
 * stream time to wall-clock time.
 */
#include "media_kit/player/PlaybackPacer.h"

PlaybackPacer::Step PlaybackPacer::next(Phase phase, const Side& side, std::int64_t nowMs) {
    switch (phase) {
    case Phase::Playing: {
        // Trims back to the maximum, not just to the tolerated span: with 3000 allowed, 3300 is
        // tolerated, and a span of 3400 makes everything due 400 ms earlier.
        if (side.leads && side.spanMs > toleratedSpan(side.maxBufferMs))
            clockOffsetMs_ += side.spanMs - side.maxBufferMs;
        std::int64_t due = dueAt(side.timestamp);
        if (side.leads && due - nowMs > side.maxBufferMs) {
            // A leap back needs nothing: what is overdue plays out, the queues run dry and buffering starts the
            // clock afresh.
            startClock(side.timestamp, nowMs);
            due = nowMs;
        }
        due += side.delayMs;
        if (nowMs >= due || side.renderAtOnce)
            return {Action::Render};
        return {Action::Wait, due};
    }
    case Phase::Buffering:
        if (!side.leads || side.spanMs < side.bufferMs)
            return {Action::Wait};
        return {Action::StartPlaying};
    case Phase::Empty:
        return {side.leads ? Action::StartBuffering : Action::Wait};
    case Phase::Other:
        break;
    }
    return {Action::Wait};
}

void PlaybackPacer::startClock(std::uint32_t timestamp, std::int64_t nowMs) {
    clockOffsetMs_ = timestamp;
    clockStartMs_ = nowMs;
}

std::int64_t PlaybackPacer::dueAt(std::uint32_t timestamp) const {
    // A clock started at timestamp 5000 and time 20000 makes timestamp 5040 due at 20040; the
    // widening lets earlier timestamps give a negative difference.
    return clockStartMs_ + (static_cast<std::int64_t>(timestamp) - clockOffsetMs_);
}
