#include "share_settings/settings/QRCodeScanner.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace qr_scanner {

std::optional<QString> scan(const QImage& upright, const QRect& window) {
    const QImage picture = upright.convertToFormat(QImage::Format_RGB32);
    const QRect inside = window.intersected(picture.rect());
    if (inside.isEmpty())
        return std::nullopt;
    // RGB32 is B, G, R, X in memory.
    const ZXing::ImageView view(picture.constBits(), picture.width(), picture.height(), ZXing::ImageFormat::BGRX,
                                static_cast<int>(picture.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view.cropped(inside.x(), inside.y(), inside.width(), inside.height()),
                           ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true));
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
}

QRect windowInPicture(QSize picture, QSizeF screen, const QRectF& screenWindow) {
    if (picture.isEmpty() || screen.isEmpty())
        return {};
    // Filling the screen, the picture is scaled by the larger factor and its overflow cut evenly.
    const double scale = std::max(screen.width() / picture.width(), screen.height() / picture.height());
    const double offsetX = (picture.width() * scale - screen.width()) / 2;
    const double offsetY = (picture.height() * scale - screen.height()) / 2;
    const QRectF inPicture((screenWindow.x() + offsetX) / scale, (screenWindow.y() + offsetY) / scale,
                           screenWindow.width() / scale, screenWindow.height() / scale);
    return inPicture.toAlignedRect().intersected(QRect(QPoint(0, 0), picture));
}

} // namespace qr_scanner
