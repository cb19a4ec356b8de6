/*
 * Listens to the shared cache's download signals, keeps those that match one address, and turns
 * them into byte counts a view can bind to. Reports mark it busy; a finish or a new address puts
 * it back to idle.
 */
#include "ui_kit/images/ImageLoading.h"

#include "ui_kit/images/ImageCache.h"

#include <algorithm>

ImageLoading::ImageLoading(QObject* parent) : QObject(parent) {
    if (!ImageCache::hasSharedInstance())
        return;
    ImageCache& cache = ImageCache::sharedInstance();
    connect(&cache, &ImageCache::downloadProgress, this, &ImageLoading::reported);
    connect(&cache, &ImageCache::downloadFinished, this, &ImageLoading::finished);
}

void ImageLoading::setUrl(const QString& address) {
    if (address == address_)
        return;
    address_ = address;
    // As the views ask the cache for it.
    url_ = address.trimmed().isEmpty() ? QUrl() : QUrl(address.trimmed());
    // Reset comes before the signal, so a listener that reads the counts then no longer sees the
    // last address's.
    reset();
    emit urlChanged();
}

double ImageLoading::progress() const {
    // An unknown length is held as 0, so this also keeps the division below from dividing by zero.
    if (expected_ <= 0)
        return 0;
    return std::clamp(double(received_) / double(expected_), 0.0, 1.0);
}

void ImageLoading::reported(const QUrl& url, qint64 received, qint64 expected) {
    if (url_.isEmpty() || url != url_)
        return;
    loading_ = true;
    received_ = std::max<qint64>(received, 0);
    expected_ = std::max<qint64>(expected, 0);
    emit changed();
}

void ImageLoading::finished(const QUrl& url) {
    if (!url_.isEmpty() && url == url_)
        reset();
}

void ImageLoading::reset() {
    // Already idle, so no needless signal goes out.
    if (!loading_ && received_ == 0 && expected_ == 0)
        return;
    loading_ = false;
    received_ = 0;
    expected_ = 0;
    emit changed();
}
