#pragma once

#include "api/Records.h"

#include <QStringList>

/// The banner strip of the hot lists.
namespace banners {

/// The banners that have a picture, with their links: a tap's index then finds its own banner.
QList<ZRSliderModel> withPictures(const QList<ZRSliderModel>& sliders);
QStringList covers(const QList<ZRSliderModel>& sliders);
/// A tap: the banner's web page (link type 0, web addresses only) or the jump router's screen.
void open(const ZRSliderModel& slider);

} // namespace banners
