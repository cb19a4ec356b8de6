#pragma once

#include <atomic>
#include <cstdint>

/// The buffering rule of the two render threads and the clock they share, which maps stream time (ms) to
/// wall-clock time (ms). It decides; the player changes its state and calls the sinks.
///
/// From empty, the side that leads starts buffering; once the buffered span reaches the buffer time, it starts the
/// clock at its next buffer and playing begins. While playing, a buffer is rendered when it falls due; a backlog
/// beyond a tenth over the longest span tolerated moves the clock on so that the excess plays out at once, and a
/// buffer due further ahead than that span (the stream's time leapt) starts the clock again from it.
class PlaybackPacer {
public:
    enum class Phase { Other, Empty, Buffering, Playing };
    enum class Action {
        Wait,   ///< Until something changes, or `untilMs` when it is not 0.
        Render, ///< The buffer is due.
        StartBuffering,
        StartPlaying, ///< The caller starts the clock at the buffer (startClock) as it enters playing.
    };
    struct Step {
        Action action = Action::Wait;
        std::int64_t untilMs = 0;
    };
    /// What one render thread sees when it holds a buffer.
    struct Side {
        std::uint32_t timestamp = 0; ///< Of the buffer held.
        int spanMs = 0;              ///< Buffered span that counts for this side.
        bool leads = true;           ///< Whether this side moves the buffering states.
        int bufferMs = 0;
        int maxBufferMs = 0;
        int delayMs = 0;           ///< Added to when the buffer falls due (sound still in the output).
        bool renderAtOnce = false; ///< Render whenever playing, due or not.
    };

    Step next(Phase phase, const Side& side, std::int64_t nowMs);
    /// The backlog past which the leading side moves the clock on: a tenth over the longest span tolerated.
    static constexpr int toleratedSpan(int maxBufferMs) { return maxBufferMs + maxBufferMs / 10; }

    void startClock(std::uint32_t timestamp, std::int64_t nowMs);
    /// Wall-clock time at which a buffer of the timestamp is due.
    std::int64_t dueAt(std::uint32_t timestamp) const;

private:
    std::atomic<std::int64_t> clockStartMs_ = 0;
    std::atomic<std::int64_t> clockOffsetMs_ = 0;
};
