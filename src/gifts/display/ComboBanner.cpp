/*
 * Runs one banner through entrance, counter pops and exit, driven by two timers: `motion_` for
 * entrance and pops, `dismissal_` for leaving. Each pop that ends with `count_` not above
 * `maxCount_` starts another through repeatShow(), so a combo counts itself up. Further gifts only
 * raise `maxCount_`. The counts survive showWithModel() and are reset by clear(), which lets a
 * caller set a mass count before showing the model.
 */
#include "gifts/display/ComboBanner.h"

namespace {

std::chrono::milliseconds now() {
    return Clock::sharedInstance().uptime();
}

} // namespace

int ComboBanner::bandOf(int count) {
    if (count < 50)
        return 0;
    if (count < 100)
        return 1;
    if (count < 500)
        return 2;
    if (count < 1000)
        return 3;
    return 4;
}

void ComboBanner::showWithModel(const ZRGiftModel& model) {
    // A dismissal still under way belongs to the banner's last gift, not to this one.
    dismissal_.invalidate();
    dismissing_ = false;
    startDate_ = now();
    model_ = model;
    isShowing_ = true;
    canjumpInto_ = false;
    counterVisible_ = false;
    withLevel_ = isCombo() || isFloating();
    phase_ = Phase::In;
    emit changed();
    motion_.startOnce(kEntrance, [this] { entered(); });
}

void ComboBanner::entered() {
    if (isFloating()) {
        counterVisible_ = true;
        countIncrease();
        counterText_ = model_->giftid == "25" ? QStringLiteral("x1000") : QStringLiteral("x100");
        pop(false);
    } else if (isCombo()) {
        counterVisible_ = true;
        countIncrease();
        counterText_ = QStringLiteral("x%1").arg(count_);
        pop(true);
    } else {
        countIncrease();
        emit changed();
    }
}

// Raises `popSerial_` so the view can tell two pops apart even when the text is the same. Until
// the pop ends `canjumpInto_` stays false, and repeatShow() calls made meanwhile have no effect on
// the count.
void ComboBanner::pop(bool thenRepeat) {
    ++popSerial_;
    emit changed();
    motion_.startOnce(kPop, [this, thenRepeat] {
        canjumpInto_ = true;
        if (thenRepeat && count_ <= maxCount_)
            repeatShow();
    });
}

// Moves in steps of `increaseUnit_` while more than 9 remain, then one by one. For an amount of
// 30, `maxCount_` is 29 and the counter runs 10, 20, 21 and so on to 30, where it exceeds
// `maxCount_` and stops.
void ComboBanner::countIncrease() {
    const int remaining = maxCount_ - count_;
    if (remaining > 9 && increaseUnit_ >= 2 && count_ + increaseUnit_ <= maxCount_)
        count_ += increaseUnit_;
    else
        count_ += 1;
}

void ComboBanner::addMaxCount() {
    ++maxCount_;
    repeatShow();
}

void ComboBanner::addMassMaxCount(int more) {
    maxCount_ += more;
    increaseUnit_ = 10;
    repeatShow();
}

void ComboBanner::repeatShow() {
    if (!model_)
        return;
    isShowing_ = true;
    if (!canjumpInto_)
        return;
    // A banner already leaving has to slide in again before its next pop; one still on show pops
    // in place.
    const bool slidOut = phase_ != Phase::In;
    dismissal_.invalidate();
    dismissing_ = false;
    startDate_ = now();
    canjumpInto_ = false;
    if (!hidden_)
        countIncrease();
    if (slidOut) {
        phase_ = Phase::In;
        emit changed();
        motion_.startOnce(kEntrance, [this] { step(); });
    } else {
        step();
    }
}

void ComboBanner::step() {
    counterText_ = QStringLiteral("x%1").arg(count_);
    pop(true);
}

void ComboBanner::disMiss() {
    // A combo with counts left goes on counting instead of leaving.
    if (isCombo() && count_ <= maxCount_)
        return repeatShow();
    if (dismissing_ || !model_)
        return;
    dismissing_ = true;
    phase_ = Phase::Out;
    emit changed();
    dismissal_.startOnce(kSlideOut, [this] {
        // A gift may have raised `maxCount_` during the slide, so the check is made again before
        // the model is dropped.
        if (isCombo() && count_ <= maxCount_) {
            dismissing_ = false;
            canjumpInto_ = true;
            return repeatShow();
        }
        clear();
    });
}

void ComboBanner::dismissToMakeRoom() {
    dismissing_ = true;
    motion_.invalidate();
    dismissal_.startOnce(kForcedDelay, [this] {
        phase_ = Phase::Away;
        emit changed();
        dismissal_.startOnce(kForcedFade, [this] { clear(); });
    });
}

void ComboBanner::clear() {
    motion_.invalidate();
    model_.reset();
    count_ = 0;
    maxCount_ = 0;
    increaseUnit_ = 1;
    isShowing_ = false;
    canjumpInto_ = false;
    dismissing_ = false;
    counterVisible_ = false;
    phase_ = Phase::Free;
    emit changed();
}

void ComboBanner::setHidden(bool hidden) {
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    emit changed();
}

void ComboBanner::tappedHeadView() {
    // Answered a moment later, and only by a banner still on show.
    ZRLiveTimer::after(kTapDelay, this, [this] {
        if (model_ && !hidden_)
            emit headTapped(*model_);
    });
}
