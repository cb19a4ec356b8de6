/*
 * Queues pictures and picture files for one worker thread, which takes them in order, scales each,
 * writes the local copy, encodes the JPEG and posts the result to the application's thread.
 * Callers and worker meet only in the shared block, whose mutex is held to add or take a job but
 * not during the image work. A picture that cannot be read still reports back, with an empty
 * result, so each job taken posts one answer.
 */
#include "messages/room_chat/PhotoEncoder.h"

#include "messages/store/CLMessage.h"
#include "platform/Files.h"
#include "platform/QNTFilePath.h"
#include "platform/ThreadReaper.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QImageReader>
#include <QPointer>

// Owned by the encoder and the worker together, so the worker can go on after the encoder is gone.
// The mutex guards the jobs and the last stem; the folder is set before the worker starts and only
// read after that.
struct PhotoEncoder::Shared {
    struct Job {
        QImage image;
        QString path;
        QPointer<QObject> context;
        std::function<void(const Result&)> done;
    };
    std::mutex mutex;
    std::condition_variable_any wake;
    std::deque<Job> jobs;
    QString folder;
    qint64 lastStem = 0;
};

namespace {

QByteArray bytesOf(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        return {};
    return bytes;
}

} // namespace

QSize PhotoEncoder::scaledSize(QSize size) {
    // Only the width is limited, and the height follows in proportion: 1200 x 901 gives 600 x 451,
    // as 450.5 rounds up, while 600 x 2000 stays as it is.
    if (size.width() <= kWidest || size.width() <= 0)
        return size;
    return {kWidest, int(std::lround(double(size.height()) * kWidest / size.width()))};
}

PhotoEncoder::PhotoEncoder() : shared_(std::make_shared<Shared>()) {
    if (QNTFilePath::hasSharedInstance())
        shared_->folder = QNTFilePath::sharedInstance().documentsPath() + '/' + CLMessage::kLocalImagesFolder;
    worker_ = std::jthread([shared = shared_](std::stop_token stop) {
        for (;;) {
            Shared::Job job;
            QString stem;
            {
                std::unique_lock lock(shared->mutex);
                // A stop ends the wait, but the predicate decides the answer: jobs still queued
                // are worked through first, and the thread leaves once the queue is empty.
                if (!shared->wake.wait(lock, stop, [&] { return !shared->jobs.empty(); }))
                    return;
                job = std::move(shared->jobs.front());
                shared->jobs.pop_front();
                // Microseconds since 1970, each later than the last, so no copy replaces another.
                const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000;
                // Two photos within one millisecond get the same clock value: after 5000, a second
                // 5000 becomes 5001. A clock set back is covered the same way.
                shared->lastStem = std::max(now, shared->lastStem + 1);
                stem = QString::number(shared->lastStem);
            }
            if (!job.path.isEmpty()) {
                QImageReader reader(job.path);
                reader.setAutoTransform(true);
                job.image = reader.read();
            }
            Result result;
            if (!job.image.isNull()) {
                const QSize size = scaledSize(job.image.size());
                result.scaled = size == job.image.size()
                                    ? job.image
                                    : job.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                result.stem = stem;
                // A failed local copy is only logged; the JPEG is still made and the result
                // delivered.
                if (!shared->folder.isEmpty() &&
                    !files::write(shared->folder + '/' + stem + ".jpg", bytesOf(result.scaled, "PNG", -1)))
                    qWarning("a chat photo's local copy could not be written");
                result.jpeg = bytesOf(result.scaled.convertToFormat(QImage::Format_RGB32), "JPEG", kUploadQuality);
            }
            // The context is only looked at on the main thread, where it lives.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [context = job.context, done = std::move(job.done), result] {
                    if (context && done)
                        done(result);
                },
                Qt::QueuedConnection);
        }
    });
}

PhotoEncoder::~PhotoEncoder() {
    worker_.request_stop();
    // A jthread joins when destroyed, which would hold up this thread until the worker had
    // finished, so the thread is moved out first.
    ThreadReaper::shared().retire(std::move(worker_));
}

bool PhotoEncoder::encode(QImage image, QObject* context, std::function<void(const Result&)> done) {
    const std::scoped_lock lock(shared_->mutex);
    // The photo being worked on has already left the queue and does not count, so nine more can
    // wait behind it.
    if (shared_->jobs.size() >= kMaxWaiting)
        return false;
    shared_->jobs.push_back({std::move(image), {}, context, std::move(done)});
    shared_->wake.notify_one();
    return true;
}

bool PhotoEncoder::encodeFile(const QString& path, QObject* context, std::function<void(const Result&)> done) {
    const std::scoped_lock lock(shared_->mutex);
    if (shared_->jobs.size() >= kMaxWaiting)
        return false;
    shared_->jobs.push_back({{}, path, context, std::move(done)});
    shared_->wake.notify_one();
    return true;
}
