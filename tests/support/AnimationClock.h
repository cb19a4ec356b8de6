#pragma once

#include "tests/support/Waiting.h"

#include <QAbstractAnimation>

#include <algorithm>

#include <chrono>
#include <functional>

/// Runs a thread's animations, the views' transitions, flicks and spinners included, on time that the test moves,
/// so that waiting out a transition costs no wall time and lands on the same frames every run. Make it before the
/// first window of the process, and ask for the render loop that animates on the main thread (see
/// `animateOnMainThread`): the scene graph's own animation pacing then stays idle, and animators are run here too.
class AnimationClock : public QAnimationDriver {
public:
    AnimationClock() { install(); }
    ~AnimationClock() override { uninstall(); }
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    /// Animations and render loop both on the calling thread, which this clock can drive. Call before any window.
    static void animateOnMainThread() { qputenv("QSG_RENDER_LOOP", "basic"); }

    [[nodiscard]] qint64 elapsed() const override { return now; }

    /// Moves animation time on by frames of a sixtieth of a second, delivering what each frame posts.
    void run(std::chrono::milliseconds time) {
        for (qint64 left = time.count(); left > 0; left -= frame) {
            now += std::min(left, frame);
            advance();
            drainEvents();
        }
    }

    /// Runs the event loop, moving animation time by a frame each turn, until the condition holds; false when it
    /// still does not after the limit of wall time.
    [[nodiscard]] bool runUntil(const std::function<bool()>& condition,
                                std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return waitUntil(
            [&] {
                if (condition())
                    return true;
                run(std::chrono::milliseconds(frame));
                return false;
            },
            limit);
    }

private:
    static constexpr qint64 frame = 16;
    qint64 now = 0;
};
