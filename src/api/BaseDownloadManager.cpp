/*
 * Streams a URL into a file and reports the outcome to whoever asked for it. A request joins a
 * running job of the same id, is answered at once when it cannot be fetched, or starts a reply
 * whose signals feed `Job::take()`. The finished handler then calls `finish()`, which commits or
 * discards the file and runs the waiting completions. `jobs_` owns the jobs, and the reply's
 * handlers hold raw pointers into it, so an entry has to stay there until its reply has finished.
 */
#include "api/BaseDownloadManager.h"

#include "platform/SystemEvents.h"
#include "shell/ZRLiveAppEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QSaveFile>

namespace {
Q_LOGGING_CATEGORY(lcDownload, "chengyutai.download")

bool mayFetch(const QUrl& url) {
    if (url.scheme() != u"http" && url.scheme() != u"https")
        return false;
    // Before an environment exists there is no host list to compare with, and the scheme alone
    // decides.
    return !ZRLiveAppEnvironment::hasSharedInstance() ||
           ServerSettings::isProductAddress(url, ZRLiveAppEnvironment::sharedInstance().settings().productHosts());
}

} // namespace

// The products are computed as `int`: 128 MiB is 134217728 and fits, but a ceiling of 2 GiB would
// need a 64-bit operand.
qint64 BaseDownloadManager::ceilingOf(Kind kind) {
    switch (kind) {
    case Kind::GiftPack:
        return 64 * 1024 * 1024;
    case Kind::Video:
        return 128 * 1024 * 1024;
    case Kind::Picture:
        return 16 * 1024 * 1024;
    }
    return 0;
}

struct BaseDownloadManager::Job {
    QString outputPath;
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QSaveFile> file;
    ZRLiveTimer timeout;
    std::vector<std::pair<QPointer<QObject>, Completion>> waiting;
    // Set for a body that is too long or cut as well as for a failed write; any of them fails the
    // job.
    bool writeFailed = false;
    qint64 ceiling = 0;
    qint64 declared = -1; ///< the length the server gave, -1 while it has given none
    qint64 written = 0;

    /// Writes what came; false, and the fetch is to fail, past the declared length or the ceiling.
    bool take(const QByteArray& chunk) {
        // Counts before writing, so a chunk that oversteps is dropped whole: with 100 declared and
        // 90 written, a chunk of 20 makes 110 and nothing of it reaches the file.
        written += chunk.size();
        if (written > ceiling || (declared >= 0 && written > declared))
            return false;
        if (file->write(chunk) != chunk.size())
            writeFailed = true;
        return true;
    }
};

BaseDownloadManager::BaseDownloadManager() = default;

// Disconnects before aborting, because `abort()` emits `finished` at once and `finish()` would
// erase from `jobs_` inside this loop. Waiting completions do not run.
BaseDownloadManager::~BaseDownloadManager() {
    for (auto& [id, job] : jobs_) {
        if (job->reply) {
            disconnect(job->reply, nullptr, this, nullptr);
            job->reply->abort();
            job->reply->deleteLater();
        }
    }
}

void BaseDownloadManager::appendDownloadJobWithID(const QString& id, const QUrl& url, const QString& outputPath,
                                                  Kind kind, QObject* context, const Completion& completion) {
    const auto call = [context = QPointer<QObject>(context), completion](const QString& path, bool ok) {
        if (context && completion)
            completion(path, ok);
    };
    // The joining call's address, path and kind are not used: its completion gets the first job's
    // output path.
    if (const auto running = jobs_.find(id); running != jobs_.end()) {
        running->second->waiting.emplace_back(context, completion);
        return;
    }
    if (SystemEvents::hasSharedInstance() && !SystemEvents::sharedInstance().isReachable()) {
        const bool present = QFileInfo::exists(outputPath);
        // Answers known at once are queued too, so a completion never runs before this function
        // has returned.
        QMetaObject::invokeMethod(
            this, [call, outputPath, present] { call(present ? outputPath : QString(), present); },
            Qt::QueuedConnection);
        return;
    }

    if (!mayFetch(url)) {
        qCWarning(lcDownload) << "not fetching from an address not ours:" << id;
        QMetaObject::invokeMethod(
            this, [call] { call({}, false); }, Qt::QueuedConnection);
        return;
    }

    auto job = std::make_unique<Job>();
    job->outputPath = outputPath;
    job->ceiling = ceilingOf(kind);
    job->waiting.emplace_back(context, completion);
    QDir().mkpath(QFileInfo(outputPath).absolutePath());
    job->file = std::make_unique<QSaveFile>(outputPath);
    if (!job->file->open(QIODevice::WriteOnly)) {
        qCWarning(lcDownload) << "cannot write" << outputPath;
        QMetaObject::invokeMethod(
            this, [call] { call({}, false); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // A redirect stays on the server that was asked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* reply = network_.get(request);
    job->reply = reply;
    Job* raw = job.get();
    // Started once and not renewed by progress, so it bounds the whole transfer. The abort ends in
    // the finished handler like any other error.
    job->timeout.startOnce(kTimeout, [reply] { reply->abort(); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [raw, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        raw->declared = length.isValid() ? length.toLongLong() : -1;
        if (raw->declared > raw->ceiling) {
            raw->writeFailed = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [raw, reply] {
        if (!raw->take(reply->readAll())) {
            raw->writeFailed = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, id, raw, reply] {
        // Takes what arrived after the last `readyRead`, before the length is compared.
        if (!raw->writeFailed && !raw->take(reply->readAll()))
            raw->writeFailed = true;
        // A body shorter than it said is cut.
        if (raw->declared >= 0 && raw->written != raw->declared)
            raw->writeFailed = true;
        const bool fetched = reply->error() == QNetworkReply::NoError && !raw->writeFailed;
        reply->deleteLater();
        finish(id, fetched);
    });
    jobs_.emplace(id, std::move(job));
}

void BaseDownloadManager::finish(const QString& id, bool succeeded) {
    const auto found = jobs_.find(id);
    if (found == jobs_.end())
        return;
    std::unique_ptr<Job> job = std::move(found->second);
    // The job leaves the map before the completions run, so one of them may ask for the same id
    // again and start a new fetch.
    jobs_.erase(found);
    job->timeout.invalidate();
    // The commit moves the temporary file over the output; if that fails, the job counts as
    // failed.
    if (succeeded)
        succeeded = job->file->commit();
    else
        job->file->cancelWriting();
    job->file.reset();
    if (!succeeded) {
        QFile::remove(job->outputPath);
        qCInfo(lcDownload) << "a download failed:" << id;
    }
    for (auto& [context, completion] : job->waiting) {
        // Checked just before each call, since an earlier completion may have destroyed a later
        // one's context.
        if (context && completion)
            completion(succeeded ? job->outputPath : QString(), succeeded);
    }
}
