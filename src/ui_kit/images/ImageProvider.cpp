#include "ui_kit/images/ImageProvider.h"

#include "platform/ThreadReaper.h"
#include "ui_kit/images/ImageCache.h"
#include "ui_kit/images/ImageEffects.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QQuickTextureFactory>

#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

class Response;

/// What the main thread's callback and the response share; the response may go first.
struct Handoff {
    std::recursive_mutex mutex;
    Response* response = nullptr;
};

class Response : public QQuickImageResponse {
public:
    explicit Response(std::shared_ptr<Handoff> handoff) : handoff_(std::move(handoff)) { handoff_->response = this; }
    ~Response() override {
        const std::scoped_lock lock(handoff_->mutex);
        handoff_->response = nullptr;
    }

    QQuickTextureFactory* textureFactory() const override {
        const std::scoped_lock lock(handoff_->mutex);
        return QQuickTextureFactory::textureFactoryForImage(image_);
    }

    /// Under the handoff's lock.
    void deliver(const QImage& image) {
        if (std::exchange(done_, true))
            return;
        image_ = image.isNull() ? empty() : image;
        emit finished();
    }

    /// The engine frees a response only once it has finished, a cancelled one too; the picture, should it still
    /// come, goes nowhere.
    void cancel() override {
        const std::scoped_lock lock(handoff_->mutex);
        handoff_->response = nullptr;
        if (!std::exchange(done_, true))
            emit finished();
    }

private:
    static QImage empty() {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }

    std::shared_ptr<Handoff> handoff_;
    QImage image_;
    bool done_ = false;
};

/// The largest centred circle of the picture, the rest transparent: how avatars are shown.
QImage roundCut(const QImage& image) {
    if (image.isNull())
        return image;
    const int side = std::min(image.width(), image.height());
    QImage round(side, side, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    painter.setClipPath(circle);
    painter.drawImage(QPointF((side - image.width()) / 2.0, (side - image.height()) / 2.0), image);
    return round;
}

} // namespace

QQuickImageResponse* ImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize) {
    auto handoff = std::make_shared<Handoff>();
    auto* response = new Response(handoff);
    QString address = id;
    const bool round = address.startsWith(u"round/");
    if (round)
        address = address.mid(6);
    // "blurred/<radius>/<address>": the radius in pixels of the size asked for.
    int blurRadius = 0;
    if (address.startsWith(u"blurred/")) {
        const qsizetype slash = address.indexOf('/', 8);
        blurRadius = slash > 8 ? std::clamp(address.mid(8, slash - 8).toInt(), 0, kMaxBlurRadius) : 0;
        address = slash > 8 ? address.mid(slash + 1) : QString();
    }
    const QUrl url(QUrl::fromPercentEncoding(address.toUtf8()));
    // The cache lives on the main thread; this runs on the image reader's. Queued even when asked from the main
    // thread, so that the response is handed out before it can finish.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [url, requestedSize, handoff, round, blurRadius] {
            const auto deliver = [handoff, round](const QImage& image) {
                const std::scoped_lock lock(handoff->mutex);
                if (handoff->response)
                    handoff->response->deliver(round ? roundCut(image) : image);
            };
            const auto loaded = [deliver, handoff, blurRadius](const QImage& image) {
                if (blurRadius == 0 || image.isNull())
                    return deliver(image);
                // Blurred off the main thread; the response may be gone by the time it is done.
                ThreadReaper::shared().retire(std::jthread([deliver, image, blurRadius] {
                    deliver(ImageEffects::blurred(image, blurRadius, ImageEffects::kBackdropSaturation));
                }));
            };
            if (ImageCache::hasSharedInstance())
                ImageCache::sharedInstance().load(url, requestedSize, nullptr, loaded);
            else
                loaded({});
        },
        Qt::QueuedConnection);
    return response;
}
