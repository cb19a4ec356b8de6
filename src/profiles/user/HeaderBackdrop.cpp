/*
 * Turns a member's avatar into two picture files, a blurred backdrop and a darkened strip for the
 * bar, and publishes their addresses. setSource() derives a key from the address and either finds
 * the files or gets a picture and passes it to make(), whose worker blurs and saves; made() then
 * publishes on the main thread. The current key ties these steps together: a result that comes
 * back under another key is dropped.
 */
#include "profiles/user/HeaderBackdrop.h"

#include "platform/ThreadReaper.h"
#include "ui_kit/images/ImageCache.h"
#include "ui_kit/images/ImageEffects.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace {

constexpr int kWidthPoints = 375;
// Pixels per point: a header of 413 points gives a picture of 750 by 826 pixels.
constexpr int kScale = 2;
QImage defaultBackdrop(QSize size) {
    // The default picture: the accent's warm dusk, for a member without an avatar.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(0xff, 0x9a, 0x6b));
    gradient.setColorAt(0.55, QColor(0xf9, 0x74, 0x3a));
    gradient.setColorAt(1, QColor(0x6b, 0x3f, 0x8f));
    painter.fillRect(image.rect(), gradient);
    return image;
}

} // namespace

HeaderBackdrop::HeaderBackdrop(int height, QString folder, QObject* parent)
    : QObject(parent), height_(height), folder_(std::move(folder)) {}

HeaderBackdrop::~HeaderBackdrop() {
    // A std::jthread that is still joinable joins in its own destructor, which would hold up the
    // caller until the blur is done. Handing it over leaves worker_ empty.
    if (worker_.joinable()) {
        worker_.request_stop();
        ThreadReaper::shared().retire(std::move(worker_));
    }
}

QImage HeaderBackdrop::barStripOf(const QImage& blurredPicture, int barHeight) {
    if (blurredPicture.isNull())
        return {};
    // 64 points are 128 pixels; a picture lower than that is used whole.
    const int pixels = std::min(blurredPicture.height(), barHeight * kScale);
    QImage strip = blurredPicture.copy(0, blurredPicture.height() - pixels, blurredPicture.width(), pixels);
    QPainter painter(&strip);
    painter.fillRect(strip.rect(), QColor(0, 0, 0, 90));
    return strip;
}

void HeaderBackdrop::setSource(const QString& address) {
    // The height is part of the key, so the same avatar on pages with different headers gets
    // separate files.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash((address + '|' + QString::number(height_)).toUtf8(), QCryptographicHash::Md5).toHex());
    if (key == key_)
        return;
    key_ = key;
    const QString picture = folder_ + "/" + key + ".png";
    const QString strip = folder_ + "/" + key + "-bar.png";
    // Both files must be there, since the worker renames them one after the other.
    if (QFileInfo::exists(picture) && QFileInfo::exists(strip)) {
        made(key, QUrl::fromLocalFile(picture), QUrl::fromLocalFile(strip));
        return;
    }
    const QSize size(kWidthPoints * kScale, height_ * kScale);
    if (address.isEmpty() || !ImageCache::hasSharedInstance()) {
        make(key, defaultBackdrop(size));
        return;
    }
    ImageCache::sharedInstance().load(QUrl(address), size, this, [this, key, size](const QImage& image) {
        make(key, image.isNull() ? defaultBackdrop(size) : image);
    });
}

void HeaderBackdrop::make(const QString& key, QImage source) {
    // The load may answer after another address was set; starting a worker then would replace the
    // one for the current key.
    if (key != key_)
        return;
    if (worker_.joinable()) {
        worker_.request_stop();
        ThreadReaper::shared().retire(std::move(worker_));
    }
    const QSize size(kWidthPoints * kScale, height_ * kScale);
    const QString picture = folder_ + "/" + key + ".png";
    const QString strip = folder_ + "/" + key + "-bar.png";
    const QString folder = folder_;
    QPointer<HeaderBackdrop> self(this);
    // The worker owns what it touches: the picture, the paths and a guard that it reads on the main thread only.
    worker_ = std::jthread([source = std::move(source), size, picture, strip, folder, key,
                            self](const std::stop_token& stop) {
        // Fills the size and crops from the top left corner: a square picture for 750 by 826
        // becomes 826 by 826 and loses 76 pixels on the right.
        const QImage scaled = source.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                  .copy(QRect(QPoint(0, 0), size));
        const QImage blurredPicture =
            ImageEffects::blurred(scaled, ImageEffects::kBackdropRadius * kScale, ImageEffects::kBackdropSaturation);
        // The blur itself is not interrupted; a stop asked for meanwhile takes effect here, before
        // anything is written.
        if (stop.stop_requested())
            return;
        QDir().mkpath(folder);
        // Written aside and renamed, so that a page never shows half a file.
        const bool kept = blurredPicture.save(picture + ".part", "PNG") &&
                          barStripOf(blurredPicture, HeaderBackdrop::kBarHeight).save(strip + ".part", "PNG") &&
                          (QFile::remove(picture), QFile::rename(picture + ".part", picture)) &&
                          (QFile::remove(strip), QFile::rename(strip + ".part", strip));
        if (!kept || stop.stop_requested())
            return;
        // Posted to the application object because the backdrop may be gone by now; self is tested
        // only when the call runs on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, key, picture, strip] {
                if (self)
                    self->made(key, QUrl::fromLocalFile(picture), QUrl::fromLocalFile(strip));
            },
            Qt::QueuedConnection);
    });
}

void HeaderBackdrop::made(const QString& key, const QUrl& picture, const QUrl& strip) {
    // Checked again because the source may have changed while the call was queued.
    if (key != key_)
        return;
    picture_ = picture;
    barStrip_ = strip;
    emit changed();
}
