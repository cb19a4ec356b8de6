/*
 * Counts the holds taken on the room's buttons and signals only when the count leaves zero or
 * returns to it, so overlapping holds cause no signal between.
 */
#include "live_room/overlays/OverlayStack.h"

OverlayStack::Hold& OverlayStack::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        release();
        stack_ = std::exchange(other.stack_, nullptr);
    }
    return *this;
}

void OverlayStack::Hold::release() {
    if (OverlayStack* stack = std::exchange(stack_, nullptr))
        stack->released();
}

OverlayStack::Hold OverlayStack::hold() {
    if (holds_++ == 0)
        emit changed();
    return Hold(this);
}

void OverlayStack::released() {
    if (--holds_ == 0)
        emit changed();
}
