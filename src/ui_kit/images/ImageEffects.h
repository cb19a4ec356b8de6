#pragma once

#include <QImage>

/// The frosted look of backdrops: a picture blurred and its colours made more vivid, so that what lies over it
/// reads while the picture still shows through.
namespace ImageEffects {

/// The backdrops' blur, in points, and how much their colours are raised.
inline constexpr int kBackdropRadius = 20;
inline constexpr double kBackdropSaturation = 1.8;

/// A Gaussian of the radius in pixels (approximated by three box passes over a reduced copy) with the saturation
/// raised by the factor (1 keeps it), at the picture's own size. Costly enough to be made off the main thread.
QImage blurred(const QImage& image, int radius, double saturation);

} // namespace ImageEffects
