/*
 * Sets how two clips move or fade while they overlap. The outgoing layer starts from its placement
 * f and the incoming one ends at its placement g, which meets the still stretches on either side.
 * incomingOnTop belongs to the same table: a new kind needs a decision in both functions.
 */
#include "creation/editor/TransitionRamps.h"

#include <numbers>

using namespace media_edit;

void applyTransitionRamp(LayerInstruction& from, LayerInstruction& to, const AffineTransform& f,
                         const AffineTransform& g, const TimeRange& range, std::uint32_t kind, double w, double h) {
    using T = AffineTransform;
    const auto outRamp = [&](const T& end) { from.transform.setRamp(f, end, range); };
    const auto inRamp = [&](const T& start) { to.transform.setRamp(start, g, range); };
    const auto fromStill = [&] { from.transform.setValue(f, range.start); };
    const auto toStill = [&] { to.transform.setValue(g, range.start); };
    constexpr double quarter = std::numbers::pi / 2;
    // Scaled to 0.01, a frame 480 wide shrinks to 4.8. Shifting it by 0.495 of the width, 237.6,
    // centres it on 240.
    const T shrunk = T::scaling(0.01, 0.01);
    const T centred = T::translation(0.495 * w, 0.495 * h);
    switch (kind) {
    case 0:
        fromStill();
        toStill();
        break;
    case 1:
        // Both layers shift by a full width over the same range, so they travel side by side. The
        // other slides differ only in direction.
        outRamp(f.then(T::translation(-w, 0)));
        inRamp(g.then(T::translation(w, 0)));
        break;
    case 2:
        outRamp(f.then(T::translation(w, 0)));
        inRamp(g.then(T::translation(-w, 0)));
        break;
    case 3:
        outRamp(f.then(T::translation(0, -h)));
        inRamp(g.then(T::translation(0, h)));
        break;
    case 4:
        outRamp(f.then(T::translation(0, h)));
        inRamp(g.then(T::translation(0, -h)));
        break;
    case 5:
        // The turn comes after the placement, so it pivots on the frame's origin and not on the
        // picture's centre.
        outRamp(f.then(T::rotation(-quarter)));
        inRamp(g.then(T::rotation(quarter)));
        break;
    case 6:
        outRamp(f.then(T::rotation(quarter)));
        inRamp(g.then(T::rotation(-quarter)));
        break;
    case 7:
        outRamp(f.then(shrunk));
        toStill();
        break;
    case 8:
        outRamp(shrunk.then(T::translation(0.99 * w, 0.99 * h)));
        toStill();
        break;
    case 9:
        fromStill();
        // The incoming clip grows from the middle over a still one, so incomingOnTop has to return
        // true for this kind.
        inRamp(g.then(shrunk).then(centred));
        break;
    case 10:
        outRamp(f.then(shrunk).then(centred));
        toStill();
        break;
    case 11:
        fromStill();
        // Only the outgoing layer fades; it has to lie on top for the still incoming clip to show
        // through.
        from.opacity.setRamp(1.0, 0.0, range);
        toStill();
        break;
    default:
        break;
    }
}

bool incomingOnTop(std::int64_t kind) {
    return kind == 3 || kind == 4 || kind == 9;
}
