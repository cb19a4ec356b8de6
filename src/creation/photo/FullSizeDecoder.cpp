/*
 * Passes requests through a one-place slot to a worker thread, which reads the file and posts the
 * image to the application object's thread. Each request carries a rising number, and deliver
 * emits only an image whose number is still the latest. The slot and the stop flag live in Shared,
 * which the worker co-owns, so they outlast the decoder if a read is still running.
 */
#include "creation/photo/FullSizeDecoder.h"

#include "platform/ThreadReaper.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>

#include <optional>

struct FullSizeDecoder::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    /// The one waiting request: a bound of one.
    std::optional<std::pair<quint64, QString>> pending;
    bool stopping = false;
};

FullSizeDecoder::FullSizeDecoder(QObject* parent) : QObject(parent), shared_(std::make_shared<Shared>()) {
    QPointer<FullSizeDecoder> self(this);
    worker_ = std::jthread([shared = shared_, self] {
        for (;;) {
            std::pair<quint64, QString> job;
            {
                std::unique_lock lock(shared->mutex);
                shared->wake.wait(lock, [&] { return shared->stopping || shared->pending; });
                if (shared->stopping)
                    return;
                job = std::move(*shared->pending);
                shared->pending.reset();
            }
            QImageReader reader(job.second);
            reader.setAutoTransform(true);
            QImage image = reader.read();
            // A failed read skips this and travels on as a null image; other pictures arrive in
            // one of two 32-bit formats.
            if (!image.isNull() && image.format() != QImage::Format_RGB32 &&
                image.format() != QImage::Format_ARGB32_Premultiplied)
                image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                      : QImage::Format_RGB32);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, generation = job.first, image = std::move(image)] {
                    // Tested on the application's thread, since the decoder may be gone by the
                    // time the picture is ready.
                    if (self)
                        self->deliver(generation, image);
                },
                Qt::QueuedConnection);
        }
    });
}

FullSizeDecoder::~FullSizeDecoder() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->wake.notify_all();
    ThreadReaper::shared().retire(std::move(worker_));
}

void FullSizeDecoder::request(const QString& path) {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->pending = std::pair{++generation_, path};
    }
    shared_->wake.notify_one();
}

void FullSizeDecoder::supersede() {
    std::lock_guard lock(shared_->mutex);
    // Raising the number also drops a decode under way; clearing the slot alone would cancel only
    // a waiting request.
    ++generation_;
    shared_->pending.reset();
}

void FullSizeDecoder::deliver(quint64 generation, const QImage& image) {
    if (generation == generation_)
        emit decoded(image);
}
