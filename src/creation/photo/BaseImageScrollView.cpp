/*
 * Keeps a photo scaled to cover a square and tracks which part of it the square shows. A new photo
 * or side length starts again centred at zoom 1; pans and zooms then move the offset, and `clamp`
 * keeps it within the content. `capture` maps the same offset and zoom back onto the photo's
 * pixels.
 */
#include "creation/photo/BaseImageScrollView.h"

#include <QPainter>

#include <algorithm>

BaseImageScrollView::BaseImageScrollView(QObject* parent) : QObject(parent) {}

void BaseImageScrollView::displayImage(const QImage& image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return;
    image_ = image;
    zoom_ = kMinimumZoom;
    // The shorter side fills the square.
    const double w = image.width();
    const double h = image.height();
    configureForImageSize(h > w ? QSizeF(side_, side_ * h / w) : QSizeF(side_ * w / h, side_));
    emit imageChanged();
}

void BaseImageScrollView::clear() {
    if (image_.isNull())
        return;
    image_ = {};
    imageSize_ = {};
    contentX_ = contentY_ = 0;
    zoom_ = kMinimumZoom;
    emit imageChanged();
    emit placed();
}

void BaseImageScrollView::configureForImageSize(QSizeF size) {
    imageSize_ = size;
    zoom_ = kMinimumZoom;
    // Only the longer side has something to centre: with a side of 375, a 4000 × 3000 photo
    // becomes 500 × 375 and starts at x 62.5, y 0.
    contentX_ = size.width() > size.height() ? (size.width() - side_) / 2 : 0;
    contentY_ = size.height() > size.width() ? (size.height() - side_) / 2 : 0;
    clamp();
    emit placed();
}

void BaseImageScrollView::setSide(double side) {
    if (side <= 0 || side == side_)
        return;
    side_ = side;
    emit sideChanged();
    if (!image_.isNull()) {
        const QImage shown = image_;
        image_ = {};
        displayImage(shown);
    }
}

void BaseImageScrollView::clamp() {
    const QSizeF content = contentSize();
    // The inner max keeps the upper bound from falling below 0, which `std::clamp` must not be
    // given, should rounding leave the content a hair narrower than the square.
    contentX_ = std::clamp(contentX_, 0.0, std::max(0.0, content.width() - side_));
    contentY_ = std::clamp(contentY_, 0.0, std::max(0.0, content.height() - side_));
}

void BaseImageScrollView::scrollTo(double x, double y) {
    const double oldX = contentX_;
    const double oldY = contentY_;
    contentX_ = x;
    contentY_ = y;
    clamp();
    if (contentX_ != oldX || contentY_ != oldY)
        emit placed();
}

void BaseImageScrollView::zoomTo(double scale, double aroundX, double aroundY) {
    const double zoom = std::clamp(scale, kMinimumZoom, kMaximumZoom);
    if (zoom == zoom_ || image_.isNull())
        return;
    // The point of the photo under the fingers stays there.
    const double factor = zoom / zoom_;
    // From zoom 1 to 2 around x 187.5, an offset of 62.5 becomes (62.5 + 187.5) × 2 - 187.5 =
    // 312.5.
    contentX_ = (contentX_ + aroundX) * factor - aroundX;
    contentY_ = (contentY_ + aroundY) * factor - aroundY;
    // Set before `clamp`, whose limits come from `contentSize` at the new zoom.
    zoom_ = zoom;
    clamp();
    emit placed();
}

QImage BaseImageScrollView::capture(double pixelRatio) const {
    if (image_.isNull() || imageSize_.isEmpty())
        return {};
    const int pixels = static_cast<int>(std::lround(side_ * pixelRatio));
    // Points of the zoomed content to pixels of the decoded photo.
    const double toPhoto = image_.width() / contentSize().width();
    // At zoom 2, a 4000-pixel photo 500 points wide gives 4000 / 1000 = 4, so a side of 375 reads
    // 1500 pixels.
    const QRectF source(contentX_ * toPhoto, contentY_ * toPhoto, side_ * toPhoto, side_ * toPhoto);
    QImage square(pixels, pixels, QImage::Format_RGB32);
    square.fill(Qt::black);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, pixels, pixels), image_, source);
    painter.end();
    return square;
}
