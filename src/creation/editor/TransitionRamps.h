#pragma once

#include "media_edit/VideoComposition.h"

#include <cstdint>

/// The twelve transition kinds between an outgoing and an incoming layer over an overlap. `f` and `g` are the two
/// clips' placements (without mirror), `w` and `h` the render size. A kind above 11 sets nothing.
void applyTransitionRamp(media_edit::LayerInstruction& from, media_edit::LayerInstruction& to,
                         const media_edit::AffineTransform& f, const media_edit::AffineTransform& g,
                         const media_edit::TimeRange& range, std::uint32_t kind, double w, double h);

/// Whether the incoming layer of that kind is drawn over the outgoing one.
bool incomingOnTop(std::int64_t kind);
