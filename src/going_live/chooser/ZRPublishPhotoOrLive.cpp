/*
 * Keeps the state of the choice panel and delays its report: btnClick() closes the panel at once,
 * and the owner's block hears the index when the slide is over. Losing the foreground dismisses it
 * without a report.
 */
#include "going_live/chooser/ZRPublishPhotoOrLive.h"

#include "platform/SystemEvents.h"

ZRPublishPhotoOrLive::ZRPublishPhotoOrLive(QObject* parent) : QObject(parent) {
    if (SystemEvents::hasSharedInstance())
        connect(&SystemEvents::sharedInstance(), &SystemEvents::willResignActive, this, &ZRPublishPhotoOrLive::dismiss);
}

ZRPublishPhotoOrLive::~ZRPublishPhotoOrLive() {
    if (report_ && Clock::hasSharedInstance())
        Clock::sharedInstance().cancel(*report_);
}

void ZRPublishPhotoOrLive::showAtView() {
    if (!shown_) {
        shown_ = true;
        emit shownChanged();
    }
}

void ZRPublishPhotoOrLive::dismiss() {
    if (shown_) {
        shown_ = false;
        emit shownChanged();
    }
}

void ZRPublishPhotoOrLive::btnClick(int index) {
    // A pending report blocks further choices, even if the panel is shown again within the 300 ms.
    if (!shown_ || report_ || (index != Photo && index != Live))
        return;
    dismiss();
    QPointer<ZRPublishPhotoOrLive> self(this);
    report_ = Clock::sharedInstance().schedule(kSlide, [self, index] {
        if (!self)
            return;
        // Cleared before the block runs.
        self->report_.reset();
        if (self->dismissBlock_)
            self->dismissBlock_(index);
    });
}
