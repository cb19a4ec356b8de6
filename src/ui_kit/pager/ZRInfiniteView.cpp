/*
 * A scroll or drag ends in settle, which picks the coming entry; arrangeViews then has the
 * delegate fill the three pages around it and makes it current. With a mirror, scrolls first ask
 * the view to animate.
 */
#include "ui_kit/pager/ZRInfiniteView.h"

// Meant for single steps: with indexMax_ 4, -1 gives 4 and 5 gives 0, but 7 also gives 0, not 2.
int ZRInfiniteView::wrap(int index) const {
    if (index < 0)
        return indexMax_;
    if (index > indexMax_)
        return 0;
    return index;
}

void ZRInfiniteView::setIndexMax(int indexMax) {
    indexMax = std::max(indexMax, 0);
    if (indexMax == indexMax_)
        return;
    indexMax_ = indexMax;
    current_ = std::min(current_, indexMax_);
    coming_ = std::min(coming_, indexMax_);
    emit changed();
}

void ZRInfiniteView::setScrollEnable(bool enabled) {
    if (enabled == scrollEnabled_)
        return;
    scrollEnabled_ = enabled;
    emit changed();
}

void ZRInfiniteView::setMirrored(bool mirrored) {
    if (mirrored == mirrored_)
        return;
    mirrored_ = mirrored;
    emit changed();
}

void ZRInfiniteView::setBeginIndex(int index) {
    current_ = coming_ = std::clamp(index, 0, indexMax_);
    emit changed();
}

void ZRInfiniteView::arrangeViews() {
    // Off while the delegate fills the pages; the signal on each side lets the view follow.
    interactive_ = false;
    emit changed();
    const int coming = wrap(coming_);
    if (delegate_) {
        delegate_->viewAt1WithIndex(coming);
        delegate_->viewAt0WithIndex(wrap(coming - 1));
        delegate_->viewAt2WithIndex(wrap(coming + 1));
    }
    // With a single entry both neighbours are entry 0, so settling refills the pages without
    // announcing a new index.
    const bool moved = coming != current_;
    current_ = coming;
    interactive_ = true;
    emit changed();
    if (moved)
        emit currentIndexChanged(current_);
}

void ZRInfiniteView::scrollToTop() {
    if (mirrored_)
        emit scrollRequested(0);
    else
        settle(0);
}

void ZRInfiniteView::scrollToBottom() {
    if (mirrored_)
        emit scrollRequested(2);
    else
        settle(2);
}

void ZRInfiniteView::settle(int page) {
    if (page == 1)
        return;
    coming_ = wrap(page == 0 ? current_ - 1 : current_ + 1);
    arrangeViews();
}
