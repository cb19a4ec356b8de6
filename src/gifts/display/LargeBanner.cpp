/*
 * Runs the banner's show as three one-shot steps on one timer, each step starting the next, with
 * every change of state announced through changed().
 */
#include "gifts/display/LargeBanner.h"

void LargeBanner::showWithModel(const ZRGiftModel& model) {
    model_ = model;
    enter(Phase::Entering, kEntrance, [this] {
        enter(Phase::Holding, kHold, [this] {
            enter(Phase::Leaving, kShrink, [this] {
                model_.reset();
                phase_ = Phase::Idle;
                emit changed();
            });
        });
    });
}

void LargeBanner::enter(Phase phase, std::chrono::milliseconds lasting, std::function<void()> then) {
    phase_ = phase;
    emit changed();
    timer_.startOnce(lasting, std::move(then));
}

void LargeBanner::setHidden(bool hidden) {
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    emit changed();
}

void LargeBanner::tappedHeadView() {
    // The gift may have gone or been hidden during the 300 ms wait, so both are checked when it
    // ends.
    ZRLiveTimer::after(kTapDelay, this, [this] {
        if (model_ && !hidden_)
            emit headTapped(*model_);
    });
}
