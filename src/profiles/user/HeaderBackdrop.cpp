#include "profiles/user/HeaderBackdrop.h"

#include "platform/ThreadReaper.h"
#include "ui_kit/images/ImageCache.h"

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
constexpr int kScale = 2;
// The blur works on a copy this many times smaller, which keeps it cheap and smooths it further.
constexpr int kReduction = 4;

/// One pass of a box blur along rows (or columns), in place, over premultiplied ARGB.
void boxPass(QImage& image, int radius, bool rows) {
    const int w = image.width();
    const int h = image.height();
    const int lines = rows ? h : w;
    const int length = rows ? w : h;
    std::vector<quint32> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> QRgb& {
            return rows ? reinterpret_cast<QRgb*>(image.scanLine(l))[i] : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i)
            line[static_cast<std::size_t>(i)] = at(i);
        int sum[4] = {0, 0, 0, 0};
        const auto add = [&](int i, int sign) {
            const QRgb p = line[static_cast<std::size_t>(std::clamp(i, 0, length - 1))];
            sum[0] += sign * qAlpha(p);
            sum[1] += sign * qRed(p);
            sum[2] += sign * qGreen(p);
            sum[3] += sign * qBlue(p);
        };
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        const int span = 2 * radius + 1;
        for (int i = 0; i < length; ++i) {
            at(i) = qRgba(sum[1] / span, sum[2] / span, sum[3] / span, sum[0] / span);
            add(i + radius + 1, 1);
            add(i - radius, -1);
        }
    }
}

void saturate(QImage& image, double factor) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const double luma = 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
            const auto channel = [&](int c) {
                return std::clamp(static_cast<int>(std::lround(luma + (c - luma) * factor)), 0, qAlpha(p));
            };
            line[x] = qRgba(channel(qRed(p)), channel(qGreen(p)), channel(qBlue(p)), qAlpha(p));
        }
    }
}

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
    if (worker_.joinable()) {
        worker_.request_stop();
        ThreadReaper::shared().retire(std::move(worker_));
    }
}

QImage HeaderBackdrop::blurred(const QImage& image, int radius, double saturation) {
    if (image.isNull())
        return {};
    const QSize size = image.size();
    QImage small = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                       .scaled(std::max(1, size.width() / kReduction), std::max(1, size.height() / kReduction),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Three box passes of a third of the radius each come close to a Gaussian of the radius.
    const int box = std::max(1, radius / kReduction / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(small, box, true);
        boxPass(small, box, false);
    }
    saturate(small, saturation);
    return small.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage HeaderBackdrop::barStripOf(const QImage& blurredPicture, int barHeight) {
    if (blurredPicture.isNull())
        return {};
    const int pixels = std::min(blurredPicture.height(), barHeight * kScale);
    QImage strip = blurredPicture.copy(0, blurredPicture.height() - pixels, blurredPicture.width(), pixels);
    QPainter painter(&strip);
    painter.fillRect(strip.rect(), QColor(0, 0, 0, 90));
    return strip;
}

void HeaderBackdrop::setSource(const QString& address) {
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash((address + '|' + QString::number(height_)).toUtf8(), QCryptographicHash::Md5).toHex());
    if (key == key_)
        return;
    key_ = key;
    const QString picture = folder_ + "/" + key + ".png";
    const QString strip = folder_ + "/" + key + "-bar.png";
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
        const QImage scaled = source.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                  .copy(QRect(QPoint(0, 0), size));
        const QImage blurredPicture = blurred(scaled, HeaderBackdrop::kRadius * kScale, HeaderBackdrop::kSaturation);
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
    if (key != key_)
        return;
    picture_ = picture;
    barStrip_ = strip;
    emit changed();
}
