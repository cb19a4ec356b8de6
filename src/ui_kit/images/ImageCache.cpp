/*
 * Answers requests for pictures from memory, from files, or by download, in that order. The memory
 * cache, the table of running downloads and the network belong to the main thread and have no
 * lock; the mutex guards only the job queue. Reading, checking and decoding run as queued jobs on
 * worker threads, and each job hands its result back to the main thread, where the callbacks are
 * made. A failure at any stage reaches the caller as a null image.
 */
#include "ui_kit/images/ImageCache.h"

#include "platform/Files.h"
#include "platform/HandOver.h"
#include "shell/ZRLiveAppEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cmath>

namespace {

// Beyond this many waiting jobs the queue refuses new ones, and the callers have to answer without
// a worker.
constexpr std::size_t maxQueuedJobs = 512;
constexpr int workerCount = 2;
// Counted in KiB, the same unit as the cost given to each picture when it is stored.
constexpr int memoryKiB = 64 * 1024;
/// No picture shown in the application comes near this; a larger reply is cut off as broken, a larger file unread.
constexpr qint64 maxDownloadBytes = 16 * 1024 * 1024;
constexpr qint64 maxFileBytes = 32 * 1024 * 1024;

// The size is part of the key, so one address shown at two sizes takes two entries in memory while
// sharing one file on disk.
QString memoryKey(const QUrl& url, QSize size) {
    return QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height()) + url.toString();
}

bool isLocal(const QUrl& url) {
    return url.isLocalFile() || url.scheme() == u"qrc";
}

// Looks at the format and dimensions without decoding the pixels, so a picture with a broken body
// can still pass here and fail in decode().
bool isPicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return reader.canRead() && !reader.size().isEmpty();
}

QString localPath(const QUrl& url) {
    // Qt's file classes want a resource as ":/a/b.png", so the scheme of "qrc:/a/b.png" is
    // replaced by a colon.
    return url.scheme() == u"qrc" ? u':' + url.path() : url.toLocalFile();
}

/// Pictures come from the product's servers alone: an address that a member or a server put elsewhere is never
/// fetched.
bool mayFetch(const QUrl& url) {
    if (url.scheme() != u"http" && url.scheme() != u"https")
        return false;
    if (!ZRLiveAppEnvironment::hasSharedInstance())
        return true;
    const ServerSettings& settings = ZRLiveAppEnvironment::sharedInstance().settings();
    return ServerSettings::isProductAddress(url, settings.productHosts());
}

/// A file is read only when it is a plain file of a picture's size: never a device, a pipe or a folder.
std::optional<QByteArray> readBounded(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxFileBytes)
        return std::nullopt;
    std::optional<QByteArray> bytes = files::read(path);
    // The file may have grown since its size was taken, so what was read is measured again.
    if (bytes && bytes->size() > maxFileBytes)
        return std::nullopt;
    return bytes;
}

} // namespace

ImageCache::ImageCache(QString folder, Limits limits) : folder_(std::move(folder)), limits_(limits) {
    QDir().mkpath(folder_);
    memory_.setMaxCost(memoryKiB);
    network_ = new QNetworkAccessManager(this);
    network_->setAutoDeleteReplies(true);
    network_->setTransferTimeout(15000);
    // The workers start last, once the folder and the other members are ready.
    for (int i = 0; i < workerCount; ++i)
        workers_.emplace_back([this](const std::stop_token& stop) { work(stop); });
}

ImageCache::~ImageCache() {
    for (std::jthread& worker : workers_)
        worker.request_stop();
    wake_.notify_all();
    // Clearing joins the threads. Jobs still queued are run first, so this can take a while.
    workers_.clear();
}

QString ImageCache::fileFor(const QUrl& url) const {
    return folder_ + u'/' + files::digestName(url.toString());
}

void ImageCache::load(const QUrl& url, QSize size, const QObject* context, Done done) {
    request(url, size, context, std::move(done), true);
}

void ImageCache::lookUp(const QUrl& url, QSize size, const QObject* context, Done done) {
    request(url, size, context, std::move(done), false);
}

// A refused address or a picture in memory is answered before this returns, so a caller must be
// ready for its callback to run inside the call. Other requests go on to a worker.
void ImageCache::request(const QUrl& url, QSize size, const QObject* context, Done done, bool mayDownload) {
    // Whether a context was given is kept apart from the pointer, since a null QPointer alone
    // could mean either "none given" or "given and since destroyed".
    Waiter waiter{size, context, context != nullptr, std::move(done)};
    if (!url.isValid() || url.isEmpty() || (!isLocal(url) && !mayFetch(url))) {
        finish({}, waiter, {});
        return;
    }
    if (const QImage* cached = memory_.object(memoryKey(url, size))) {
        finish({}, waiter, *cached);
        return;
    }
    fromDisk(url, std::move(waiter), mayDownload);
}

void ImageCache::fromDisk(const QUrl& url, Waiter waiter, bool mayDownload) {
    const QString file = isLocal(url) ? localPath(url) : fileFor(url);
    // False for local files and resources: those are not deleted when they fail to decode, and no
    // download is tried for them.
    const bool cached = !isLocal(url);
    const bool queued = post([this, url, file, cached, mayDownload, waiter]() mutable {
        const std::optional<QByteArray> bytes = readBounded(file);
        QImage image = bytes ? decode(*bytes, waiter.size) : QImage();
        if (image.isNull() && bytes && cached)
            QFile::remove(file); // an entry that does not decode counts as absent
        // The choice between answering and downloading is made back on the main thread, because
        // both touch unlocked members.
        handOver(this,
                 [this, url, image = std::move(image), mayDownload, cached, waiter = std::move(waiter)]() mutable {
                     if (!image.isNull() || !mayDownload || !cached)
                         finish(memoryKey(url, waiter.size), waiter, image);
                     else
                         download(url, std::move(waiter));
                 });
    });
    // The job captured a copy of the waiter, so the callback is still here to be answered.
    if (!queued)
        finish({}, waiter, {});
}

void ImageCache::download(const QUrl& url, Waiter waiter) {
    // One download serves all who ask for an address while it runs. The first waiter starts it and
    // later ones just join the list, so three views wanting three sizes cost one request and three
    // decodings.
    auto& waiting = downloading_[url];
    waiting.push_back(std::move(waiter));
    if (waiting.size() > 1)
        return;
    QNetworkRequest request(url);
    // A redirect stays on the server that was asked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* reply = network_->get(request);
    // What waits unread is bounded too, so that the limit below is met before memory is spent.
    reply->setReadBufferSize(maxDownloadBytes + 1);
    // A declared length over the limit ends the download before the body is taken in. Aborting
    // still leads to finished(), so the waiters get their null images.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxDownloadBytes)
            reply->abort();
    });
    // Covers replies that declare no length, where the total is -1 and only the bytes received can
    // reach the limit.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > maxDownloadBytes || total > maxDownloadBytes)
            reply->abort();
    });
    // Told at every piece that comes: the reply's own progress is held back to a few reports a second, and the
    // body is read only once it is whole, so what it holds is what has come.
    connect(reply, &QNetworkReply::readyRead, reply, [this, url, reply] {
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        emit downloadProgress(url, reply->bytesAvailable(), std::max<qint64>(length, 0));
    });
    connect(reply, &QNetworkReply::finished, this, [this, url, reply] { downloaded(url, reply); });
}

void ImageCache::downloaded(const QUrl& url, QNetworkReply* reply) {
    // Taking the list closes it: a later request for this address that finds no file yet starts a
    // new download.
    std::vector<Waiter> waiting = downloading_.take(url);
    // A failed reply becomes empty bytes, which do not pass as a picture, so errors and unreadable
    // bodies follow the same path below.
    const QByteArray bytes = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    const QString file = fileFor(url);
    const bool queued = post([this, url, bytes, file, waiting]() mutable {
        // Only what decodes is kept, so that a page of text from a broken address never counts as a picture.
        std::vector<QImage> images;
        images.reserve(waiting.size());
        const bool valid = isPicture(bytes);
        // A failed write is only logged; the waiters still get their pictures from the bytes in
        // hand.
        if (valid && !files::write(file, bytes))
            qWarning("Cannot store a downloaded picture in %s", qPrintable(file));
        for (const Waiter& waiter : waiting)
            images.push_back(valid ? decode(bytes, waiter.size) : QImage());
        handOver(this, [this, url, images = std::move(images), waiting = std::move(waiting)] {
            // The two lists run in parallel: image i was decoded at the size of waiter i.
            for (std::size_t i = 0; i < waiting.size(); ++i)
                finish(memoryKey(url, waiting[i].size), waiting[i], images[i]);
            emit downloadFinished(url);
        });
    });
    // With the queue full the bytes are dropped unstored, so the next request has to download them
    // again.
    if (!queued) {
        for (const Waiter& waiter : waiting)
            finish({}, waiter, {});
        emit downloadFinished(url);
    }
}

void ImageCache::finish(const QString& key, const Waiter& waiter, const QImage& image) {
    // An empty key means "do not store", used for failures and for pictures that came from memory.
    // The cost is at least 1 KiB: a 100x100 picture of 40000 bytes costs 39, while a 10x10 one
    // would otherwise round down to 0 and count for nothing.
    if (!key.isEmpty() && !image.isNull() && !memory_.contains(key))
        memory_.insert(key, new QImage(image), std::max<qsizetype>(image.sizeInBytes() / 1024, 1));
    if (waiter.done && (!waiter.hasContext || waiter.context))
        waiter.done(image);
}

void ImageCache::trimIfOverLimits(const QObject* context, std::function<void(bool)> done) {
    QPointer<const QObject> receiver = context;
    const bool hasReceiver = context != nullptr;
    post([this, receiver, hasReceiver, done = std::move(done)] {
        int files = 0;
        qint64 bytes = 0;
        for (QDirIterator it(folder_, QDir::Files); it.hasNext();) {
            it.next();
            ++files;
            bytes += it.fileInfo().size();
        }
        // Exactly at a limit the folder stays. Past it every file goes, not just the oldest, so no
        // record of use is needed.
        const bool clear = files > limits_.files || bytes > limits_.bytes;
        if (clear)
            for (QDirIterator it(folder_, QDir::Files); it.hasNext();)
                QFile::remove(it.next());
        // Memory is emptied here rather than in the job, since only the main thread may touch it.
        handOver(this, [this, clear, receiver, hasReceiver, done] {
            if (clear)
                memory_.clear();
            if (done && (!hasReceiver || receiver))
                done(clear);
        });
    });
}

void ImageCache::measure(const QObject* context, const std::function<void(qint64)>& done) {
    // A null context counts as a destroyed one here, unlike in load(): the callback is then not
    // made.
    QPointer<const QObject> receiver = context;
    const bool posted = post([this, receiver, done] {
        qint64 bytes = 0;
        for (QDirIterator it(folder_, QDir::Files); it.hasNext();) {
            it.next();
            bytes += it.fileInfo().size();
        }
        handOver(this, [receiver, done, bytes] {
            if (done && receiver)
                done(bytes);
        });
    });
    // A full queue is busy with pictures; the size is then unknown rather than late.
    if (!posted && done)
        QMetaObject::invokeMethod(this, [receiver, done] {
            // -1 stands for unknown, which keeps it apart from the 0 of an empty folder.
            if (receiver)
                done(-1);
        });
}

void ImageCache::clear(const QObject* context, const std::function<void()>& done) {
    QPointer<const QObject> receiver = context;
    // Emptied now so that nothing old is served from here on, and again after the files are gone,
    // because jobs queued earlier may put pictures back in between.
    memory_.clear();
    const auto removeFiles = [folder = folder_] {
        for (QDirIterator it(folder, QDir::Files); it.hasNext();)
            QFile::remove(it.next());
    };
    const bool posted = post([this, receiver, done, removeFiles] {
        removeFiles();
        handOver(this, [this, receiver, done] {
            memory_.clear();
            if (done && receiver)
                done();
        });
    });
    // The user asked for it: with the workers' queue full the files go from here.
    if (!posted) {
        removeFiles();
        if (done)
            QMetaObject::invokeMethod(this, [receiver, done] {
                if (receiver)
                    done();
            });
    }
}

// Uses no member state, so both workers can decode at the same time.
QImage ImageCache::decode(const QByteArray& bytes, QSize target) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isEmpty())
        return {};
    // One side given alone bounds that side, as a view's source size does; the other follows the shape.
    QSize bound = target;
    // For a 400x300 picture, a target of 100x0 becomes 100x75. Rounding up keeps the derived side
    // from falling to 0 on very flat pictures.
    if (bound.width() > 0 && bound.height() <= 0)
        bound.setHeight(int(std::ceil(double(full.height()) * bound.width() / full.width())));
    else if (bound.height() > 0 && bound.width() <= 0)
        bound.setWidth(int(std::ceil(double(full.width()) * bound.height() / full.height())));
    if (!bound.isEmpty() && (full.width() > bound.width() || full.height() > bound.height())) {
        // The result covers the bound instead of fitting inside it: 400x300 for 100x100 is read at
        // 133x100, leaving the view enough pixels to crop.
        const QSize covering = full.scaled(bound, Qt::KeepAspectRatioByExpanding);
        // Covering can ask for more than there is: 400x50 for 100x100 would need 800x100. Such a
        // picture is read at its own size, never enlarged.
        if (covering.width() < full.width())
            reader.setScaledSize(covering);
    }
    QImage image = reader.read();
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool ImageCache::post(std::function<void()> job) {
    {
        // The lock ends with this block, before the wake-up, so the woken worker does not run
        // straight into a held mutex.
        const std::scoped_lock lock(mutex_);
        if (jobs_.size() >= maxQueuedJobs)
            return false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void ImageCache::work(const std::stop_token& stop) {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // After a stop request the wait still returns true while jobs remain, so a worker
            // leaves only when the queue is empty.
            if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); }))
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Run outside the lock, so the other worker and new posts are not held up by a slow
        // decode.
        job();
    }
}
