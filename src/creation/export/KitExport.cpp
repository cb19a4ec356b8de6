/*
 * Turns quality names into writer settings and takes an export job from its start to its end.
 * start() connects the caller's callbacks before the job runs; at the end the file is checked,
 * progress gets 1.0, completion gets the verdict and the job is let go. refuse() makes the same
 * two calls in the same order where there is no job, so callers see one form of ending.
 */
#include "creation/export/KitExport.h"

#include "creation/export/ZRVideoTool.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKitExport, "chengyutai.creation.export")

using namespace media_edit;

namespace kit_export {

namespace {

/// Quality names as bits per pixel of picture a second, and a longest side (0 keeps the render size).
struct Preset {
    const char* name;
    double bitsPerPixel;
    int longestSide;
};

constexpr Preset kPresets[] = {
    {"AVAssetExportPresetLowQuality", 1.0, 0},
    {kMediumQuality, 3.0, 0},
    {kHighestQuality, 8.0, 0},
    {"AVAssetExportPreset640x480", 5.0, 640},
    {"AVAssetExportPreset960x540", 5.0, 960},
    {"AVAssetExportPreset1280x720", 5.0, 1280},
    {"AVAssetExportPreset1920x1080", 5.0, 1920},
};

} // namespace

std::optional<VideoSettings> preset(const QString& name, QSize renderSize) {
    for (const Preset& candidate : kPresets) {
        if (name != QLatin1String(candidate.name))
            continue;
        QSize size = renderSize;
        // Sizes are only ever reduced: 1920 x 1080 with a longest side of 1280 becomes 1280 x 720,
        // which at 5 bits per pixel makes 4'608'000 bits a second, while 640 x 360 stays as it is.
        if (candidate.longestSide > 0 && std::max(size.width(), size.height()) > candidate.longestSide)
            size = size.scaled(candidate.longestSide, candidate.longestSide, Qt::KeepAspectRatio);
        VideoSettings video;
        video.size = size;
        video.bitRate = static_cast<int>(candidate.bitsPerPixel * size.width() * size.height());
        return video;
    }
    return std::nullopt;
}

QPointer<ExportJob> start(std::shared_ptr<const Asset> asset, const QString& path, ExportSettings settings,
                          Progress progress, Completion completion) {
    if (!asset) {
        // The callbacks run here, before start() returns its null pointer.
        refuse(path, QStringLiteral("nothing to export"), progress, completion);
        return nullptr;
    }
    auto* job = new ExportJob(std::move(asset), path, std::move(settings));
    if (progress)
        QObject::connect(job, &ExportJob::progressChanged, job, progress);
    QObject::connect(job, &ExportJob::ended, job,
                     [job, path, progress = std::move(progress),
                      completion = std::move(completion)](ExportJob::Status status, const QString& error) {
                         // A completed job counts as written only if the file at the path also
                         // passes the playability check.
                         const bool written =
                             status == ExportJob::Status::Completed && ZRVideoTool::isPlayableVideo(path);
                         if (written)
                             qCInfo(lcKitExport) << "Video export succeeded";
                         else if (status == ExportJob::Status::Cancelled)
                             qCInfo(lcKitExport) << "Video export cancelled";
                         else
                             qCWarning(lcKitExport).noquote() << "Video export failed with error:" << error;
                         if (progress)
                             progress(1.0);
                         if (completion)
                             completion(path, written);
                         // Deletion is put off because the job is still emitting the signal that
                         // runs this lambda.
                         job->deleteLater();
                     });
    // Comes after both connections, so that no early progress or end is missed.
    job->start();
    return job;
}

void refuse(const QString& path, const QString& why, const Progress& progress, const Completion& completion) {
    qCWarning(lcKitExport).noquote() << "Video export failed with error:" << why;
    if (progress)
        progress(1.0);
    if (completion)
        completion(path, false);
}

} // namespace kit_export
