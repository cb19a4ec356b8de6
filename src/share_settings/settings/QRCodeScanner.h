#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

/// Finds a QR code in a camera picture, only inside the scan window.
namespace qr_scanner {

/// The text of the first QR code within `window` (in the picture's pixels) of an upright picture.
std::optional<QString> scan(const QImage& upright, const QRect& window);
/// The scan window in an upright camera picture of `picture` pixels shown filling a screen of `screen` points (the
/// picture cropped to fill, centred), for a window of `screenWindow` points.
QRect windowInPicture(QSize picture, QSizeF screen, const QRectF& screenWindow);

} // namespace qr_scanner
