#pragma once

#include "platform/Service.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

/// Pictures from addresses: memory first, then a folder of files, then the network. Files are read, checked and
/// decoded on worker threads at the size they are shown; callbacks come on the main thread.
class ImageCache : public QObject, public Service<ImageCache> {
    Q_OBJECT

public:
    struct Limits {
        int files = 1000;
        qint64 bytes = 100 * 1024 * 1024;
    };
    using Done = std::function<void(const QImage&)>;

    /// The folder is made when missing.
    explicit ImageCache(QString folder) : ImageCache(std::move(folder), Limits()) {}
    ImageCache(QString folder, Limits limits);
    ~ImageCache() override;

    QString folder() const { return folder_; }
    /// The file that holds an address's picture once it has been downloaded.
    QString fileFor(const QUrl& url) const;

    /// Calls back with the picture no larger than needed to cover the size (any size when it is empty), or with a
    /// null image when it cannot be had. Nothing is called once the context has gone.
    void load(const QUrl& url, QSize size, const QObject* context, Done done);
    /// The same from memory or the folder only; it never downloads.
    void lookUp(const QUrl& url, QSize size, const QObject* context, Done done);

    /// Empties the folder when it holds more files or bytes than the limits allow. Runs on a worker; the call
    /// comes once it is done.
    void trimIfOverLimits(const QObject* context = nullptr, std::function<void(bool cleared)> done = {});

    /// The bytes the folder holds, counted on a worker; the call comes on the main thread unless the context died.
    void measure(const QObject* context, const std::function<void(qint64 bytes)>& done);
    /// Empties the folder and the memory; the call comes once it is done, unless the context died.
    void clear(const QObject* context, const std::function<void()>& done);

    /// Picture decoding as the cache does it: from a file's bytes, at most the size that covers the target. A target
    /// with one side only bounds that side; one with neither keeps the picture's own size.
    static QImage decode(const QByteArray& bytes, QSize target);

signals:
    /// While an address downloads: the bytes so far and the whole length, 0 while the server has not told it.
    void downloadProgress(const QUrl& url, qint64 received, qint64 expected);
    /// A download's callers have had their pictures, or null ones when it failed.
    void downloadFinished(const QUrl& url);

private:
    struct Waiter {
        QSize size;
        QPointer<const QObject> context;
        bool hasContext;
        Done done;
    };

    void request(const QUrl& url, QSize size, const QObject* context, Done done, bool mayDownload);
    void fromDisk(const QUrl& url, Waiter waiter, bool mayDownload);
    void download(const QUrl& url, Waiter waiter);
    void downloaded(const QUrl& url, QNetworkReply* reply);
    void finish(const QString& key, const Waiter& waiter, const QImage& image);
    /// Runs the job on a worker; false when the queue is full.
    bool post(std::function<void()> job);
    void work(const std::stop_token& stop);

    const QString folder_;
    const Limits limits_;
    QCache<QString, QImage> memory_;
    QHash<QUrl, std::vector<Waiter>> downloading_;
    QNetworkAccessManager* network_ = nullptr;

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::jthread> workers_; ///< Last, so that they are joined before anything they use goes.
};
