/*
 * Emits the signal only when the flag really changes.
 */
#include "live_room/RoomMedia.h"

void RoomMedia::setShowingVideo(bool showing) {
    if (showing == showingVideo_)
        return;
    showingVideo_ = showing;
    emit showingVideoChanged();
}
