#include "api/BaseDownloadManager.h"

#include "platform/SystemEvents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QSaveFile>

namespace {
Q_LOGGING_CATEGORY(lcDownload, "chengyutai.download")
}

struct BaseDownloadManager::Job {
    QString outputPath;
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QSaveFile> file;
    ZRLiveTimer timeout;
    std::vector<std::pair<QPointer<QObject>, Completion>> waiting;
    bool writeFailed = false;
};

BaseDownloadManager::BaseDownloadManager() = default;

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
                                                  QObject* context, const Completion& completion) {
    const auto call = [context = QPointer<QObject>(context), completion](const QString& path, bool ok) {
        if (context && completion)
            completion(path, ok);
    };
    if (const auto running = jobs_.find(id); running != jobs_.end()) {
        running->second->waiting.emplace_back(context, completion);
        return;
    }
    if (SystemEvents::hasSharedInstance() && !SystemEvents::sharedInstance().isReachable()) {
        const bool present = QFileInfo::exists(outputPath);
        QMetaObject::invokeMethod(
            this, [call, outputPath, present] { call(present ? outputPath : QString(), present); },
            Qt::QueuedConnection);
        return;
    }

    auto job = std::make_unique<Job>();
    job->outputPath = outputPath;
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
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network_.get(request);
    job->reply = reply;
    Job* raw = job.get();
    job->timeout.startOnce(kTimeout, [reply] { reply->abort(); });
    connect(reply, &QNetworkReply::readyRead, this, [raw, reply] {
        const QByteArray chunk = reply->readAll();
        if (raw->file->write(chunk) != chunk.size())
            raw->writeFailed = true;
    });
    connect(reply, &QNetworkReply::finished, this, [this, id, raw, reply] {
        const QByteArray rest = reply->readAll();
        if (raw->file->write(rest) != rest.size())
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
    jobs_.erase(found);
    job->timeout.invalidate();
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
        if (context && completion)
            completion(succeeded ? job->outputPath : QString(), succeeded);
    }
}
