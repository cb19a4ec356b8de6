#include "live_room/overlays/FollowPrompt.h"

#include "shell/AnalyticsEvents.h"
#include "social/ZRFollowButton.h"

FollowPrompt::FollowPrompt(ZRFollowButton& anchor, OverlayStack& overlays, bool ownLive, QObject* parent)
    : QObject(parent), anchor_(anchor), overlays_(overlays), ownLive_(ownLive) {}

void FollowPrompt::arm() {
    if (anchor_.isFollowed() || ownLive_)
        return;
    timer_.startOnce(kDelay, [this] { timeUp(); });
}

void FollowPrompt::timeUp() {
    // The checks run when the time comes, not when the wait began: what happened meanwhile counts.
    if (spent_ || shown_ || ownLive_ || anchor_.isHidden() || anchor_.isFollowed())
        return;
    for (const auto& isUp : blockers_)
        if (isUp())
            return;
    spent_ = true;
    shown_ = true;
    hold_ = overlays_.hold();
    emit changed();
}

void FollowPrompt::close() {
    if (!shown_)
        return;
    shown_ = false;
    hold_.release();
    analytics::event("PleaseFollowClick");
    emit changed();
}

void FollowPrompt::follow() {
    if (!shown_)
        return;
    close();
    // A relation that turned to following meanwhile is left alone: the tap would otherwise undo it.
    if (!anchor_.isFollowed())
        anchor_.attentionUser();
}

void FollowPrompt::dismiss() {
    close();
}
