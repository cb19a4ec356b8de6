/*
 * Turns a tap into play or pause, using the subclass's state.
 */
#include "creation/players/PreviewPlayer.h"

void PreviewPlayer::playerTapped() {
    if (!touchEnabled_)
        return;
    if (isPlaying())
        pause();
    else
        play();
}
