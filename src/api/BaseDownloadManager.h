#pragma once

#include "platform/Service.h"
#include "platform/ZRLiveTimer.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

/// Fetches files to paths. A job is known by its identifier: asking again while it runs joins it.
///
/// Only http(s) addresses of the product's servers are fetched. A body is bounded by the length it declares and by
/// a ceiling for its kind; one that passes either is cut off and fails, and a failed fetch leaves nothing behind.
class BaseDownloadManager : public QObject, public Service<BaseDownloadManager> {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kTimeout{3600};
    /// What is fetched, for its ceiling.
    enum class Kind { GiftPack, Video, Picture };
    static qint64 ceilingOf(Kind kind);
    /// The output path and true, or an empty path and false.
    using Completion = std::function<void(const QString& path, bool succeeded)>;

    BaseDownloadManager();
    ~BaseDownloadManager() override;

    /// Fetches the address into a file beside the output path, which replaces the output only when the fetch
    /// succeeded; a failed fetch removes the output. Without a network an existing output counts as done.
    /// The completion runs unless `context` has died.
    void appendDownloadJobWithID(const QString& id, const QUrl& url, const QString& outputPath, Kind kind,
                                 QObject* context, const Completion& completion);
    bool isRunning(const QString& id) const { return jobs_.contains(id); }

private:
    struct Job;
    void finish(const QString& id, bool succeeded);

    QNetworkAccessManager network_;
    std::map<QString, std::unique_ptr<Job>> jobs_;
};
