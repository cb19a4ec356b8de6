// The editor's exports: the current layout, an optional overlay, into an MPEG-4 file.
#include "creation/editor/ZRVideoEditor.h"

#include "creation/export/ZRVideoTool.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEditorExport, "chengyutai.creation.export")

using namespace media_edit;

namespace {

/// The quality names callers pass, as bit rates per pixel of picture a second and a longest side.
struct Preset {
    const char* name;
    double bitsPerPixel;
    int longestSide; ///< 0 keeps the render size
};

constexpr Preset kPresets[] = {
    {"AVAssetExportPresetLowQuality", 1.0, 0},      {"AVAssetExportPresetMediumQuality", 3.0, 0},
    {"AVAssetExportPresetHighestQuality", 8.0, 0},  {"AVAssetExportPreset640x480", 5.0, 640},
    {"AVAssetExportPreset960x540", 5.0, 960},       {"AVAssetExportPreset1280x720", 5.0, 1280},
    {"AVAssetExportPreset1920x1080", 5.0, 1920},
};

std::optional<VideoSettings> presetSettings(const QString& name, QSize renderSize) {
    for (const Preset& preset : kPresets) {
        if (name != QLatin1String(preset.name))
            continue;
        QSize size = renderSize;
        if (preset.longestSide > 0 && std::max(size.width(), size.height()) > preset.longestSide)
            size = size.scaled(preset.longestSide, preset.longestSide, Qt::KeepAspectRatio);
        VideoSettings video;
        video.size = size;
        video.bitRate = static_cast<int>(preset.bitsPerPixel * size.width() * size.height());
        return video;
    }
    return std::nullopt;
}

} // namespace

ExportSettings ZRVideoEditor::exportSettings(const std::optional<OverlayLayer>& overlay) const {
    ExportSettings settings;
    settings.videoComposition = videoComposition_;
    settings.audioMix = audioMix_;
    settings.overlay = overlay ? overlay : overlay_;
    settings.writer.fileType = FileType::Mpeg4;
    settings.writer.fastStart = true;
    return settings;
}

QPointer<ExportJob> ZRVideoEditor::exportWithAnimatedLayer(const std::optional<OverlayLayer>& overlay,
                                                           const QString& path, Progress progress,
                                                           Completion completion) {
    return exportWithQuality(QStringLiteral("AVAssetExportPresetMediumQuality"), overlay, path, std::move(progress),
                             std::move(completion));
}

QPointer<ExportJob> ZRVideoEditor::exportWithQuality(const QString& preset,
                                                     const std::optional<OverlayLayer>& overlay,
                                                     const QString& path, Progress progress,
                                                     Completion completion) {
    if (overlay)
        overlay_ = overlay;
    ExportSettings settings = exportSettings(overlay);
    const auto video = presetSettings(preset, videoComposition_.renderSize);
    if (!video || !playingComposition()) {
        // Nothing to export with: said at once, as a failure, rather than never.
        if (progress)
            progress(1.0);
        if (completion)
            completion(path, false);
        return nullptr;
    }
    settings.writer.video = video;
    settings.writer.audio = AudioSettings{};
    return startExport(path, std::move(settings), std::move(progress), std::move(completion));
}

QPointer<ExportJob> ZRVideoEditor::exportWithBitRate(int bitRate, const std::optional<OverlayLayer>& overlay,
                                                     const QString& path, Progress progress,
                                                     Completion completion) {
    if (overlay)
        overlay_ = overlay;
    ExportSettings settings = exportSettings(overlay);
    VideoSettings video;
    video.size = videoSize.toSize();
    video.bitRate = bitRate;
    video.profile = QStringLiteral("main");
    video.level = QStringLiteral("3.1");
    settings.writer.video = video;
    settings.writer.audio = AudioSettings{.sampleRate = 44'100, .channels = 1, .bitRate = 64'000};
    settings.audioFormat = {44'100, 1};
    if (!playingComposition()) {
        qCWarning(lcEditorExport) << "Video export failed with error: nothing is built (0)";
        if (progress)
            progress(1.0);
        if (completion)
            completion(path, false);
        return nullptr;
    }
    return startExport(
        path, std::move(settings), std::move(progress),
        [completion = std::move(completion)](const QString& written, bool ok) {
            if (ok)
                qCInfo(lcEditorExport) << "Video export succeeded";
            if (completion)
                completion(written, ok);
        });
}

QPointer<ExportJob> ZRVideoEditor::startExport(const QString& path, ExportSettings settings, Progress progress,
                                               Completion completion) {
    auto* job = new ExportJob(playingComposition(), path, std::move(settings));
    if (progress)
        QObject::connect(job, &ExportJob::progressChanged, job, progress);
    QObject::connect(job, &ExportJob::ended, job,
                     [job, path, progress, completion](ExportJob::Status status, const QString& error) {
                         if (status == ExportJob::Status::Cancelled)
                             qCInfo(lcEditorExport) << "Video export cancelled";
                         else if (status != ExportJob::Status::Completed)
                             qCWarning(lcEditorExport).noquote()
                                 << QStringLiteral("Video export failed with error: %1 (%2)").arg(error).arg(-1);
                         if (progress)
                             progress(1.0);
                         if (completion)
                             completion(path, status == ExportJob::Status::Completed && ZRVideoTool::isPlayableVideo(path));
                         job->deleteLater();
                     });
    job->start();
    return job;
}
