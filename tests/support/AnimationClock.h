#pragma once

#include "tests/support/Waiting.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QQuickWindow>

#include <algorithm>

#include <chrono>
#include <functional>

/// Runs a thread's animations, the views' transitions, flicks and spinners included, on time that the test moves,
/// so that waiting out a transition costs no wall time and lands on the same frames every run. Make it before the
/// first window of the process, and ask for the render loop that animates on the main thread (see
/// `animateOnMainThread`): the scene graph's own animation pacing then stays idle, and animators are run here too.
/// While it is installed, every turn of `waitUntil` moves it on by a frame, so views keep moving while a test waits
/// for a reply or a thread; a fixed stretch of animation time is `run`.
class AnimationClock : public QAnimationDriver {
public:
    AnimationClock() {
        install();
        setWaitingTurn([this] { run(std::chrono::milliseconds(frame)); });
    }
    ~AnimationClock() override {
        setWaitingTurn({});
        uninstall();
    }
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    /// Animations and render loop both on the calling thread, which this clock can drive. Call before any window.
    static void animateOnMainThread() { qputenv("QSG_RENDER_LOOP", "basic"); }

    [[nodiscard]] qint64 elapsed() const override { return now; }

    /// Moves animation time on by frames of a sixtieth of a second, delivering what each frame posts. The windows
    /// draw every few frames and at the end: animators, a navigation's slides among them, start and move only as a
    /// window draws, and drawing every frame in software costs more than the animation it shows.
    void run(std::chrono::milliseconds time) {
        int frames = 0;
        for (qint64 left = time.count(); left > 0; left -= frame) {
            now += std::min(left, frame);
            advance();
            drainEvents();
            if (++frames % framesPerDrawing == 0 || left <= frame)
                drawWindows();
        }
    }

    /// Runs the event loop, moving animation time by a frame each turn, until the condition holds; false when it
    /// still does not after the limit of wall time.
    [[nodiscard]] bool runUntil(const std::function<bool()>& condition,
                                std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return waitUntil(condition, limit);
    }

private:
    static void drawWindows() {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (qobject_cast<QQuickWindow*>(window) && window->isExposed()) {
                QEvent draw(QEvent::UpdateRequest);
                QCoreApplication::sendEvent(window, &draw);
            }
    }

    static constexpr qint64 frame = 16;
    static constexpr int framesPerDrawing = 4;
    qint64 now = 0;
};
