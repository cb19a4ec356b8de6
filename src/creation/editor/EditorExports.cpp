// The editor's exports: the current layout, an optional overlay, into an MPEG-4 file.
#include "creation/editor/ZRVideoEditor.h"

#include "creation/export/KitExport.h"

using namespace media_edit;

// An overlay passed in wins over the remembered one. Size, bit rate and sound are left for the
// callers to fill in.
ExportSettings ZRVideoEditor::exportSettings(const std::optional<OverlayLayer>& overlay) const {
    ExportSettings settings;
    settings.videoComposition = videoComposition_;
    settings.audioMix = audioMix_;
    settings.overlay = overlay ? overlay : overlay_;
    settings.writer.fileType = FileType::Mpeg4;
    settings.writer.fastStart = true;
    return settings;
}

// The same export at the medium preset.
QPointer<ExportJob> ZRVideoEditor::exportWithAnimatedLayer(const std::optional<OverlayLayer>& overlay,
                                                           const QString& path, Progress progress,
                                                           Completion completion) {
    return exportWithQuality(kit_export::kMediumQuality, overlay, path, std::move(progress), std::move(completion));
}

QPointer<ExportJob> ZRVideoEditor::exportWithQuality(const QString& preset, const std::optional<OverlayLayer>& overlay,
                                                     const QString& path, Progress progress, Completion completion) {
    // Remembered before the preset is looked up, so it stays for later exports even when this one
    // is refused. Passing no overlay keeps the earlier one.
    if (overlay)
        overlay_ = overlay;
    ExportSettings settings = exportSettings(overlay);
    const auto video = kit_export::preset(preset, videoComposition_.renderSize);
    // An unknown preset name ends here with a null pointer and no job. The callbacks have not been
    // moved yet, so refuse still gets them whole.
    if (!video) {
        kit_export::refuse(path, QStringLiteral("no quality named ") + preset, progress, completion);
        return nullptr;
    }
    settings.writer.video = video;
    settings.writer.audio = AudioSettings{};
    return kit_export::start(playingComposition(), path, std::move(settings), std::move(progress),
                             std::move(completion));
}

// Takes the frame size from the editor's videoSize, whereas the preset export works from the video
// composition's render size.
QPointer<ExportJob> ZRVideoEditor::exportWithBitRate(int bitRate, const std::optional<OverlayLayer>& overlay,
                                                     const QString& path, Progress progress, Completion completion) {
    if (overlay)
        overlay_ = overlay;
    ExportSettings settings = exportSettings(overlay);
    VideoSettings video;
    video.size = videoSize.toSize();
    video.bitRate = bitRate;
    // Main profile at level 3.1 is a pair of H.264 settings; the level bounds the frame size and
    // bit rate a decoder has to handle.
    video.profile = QStringLiteral("main");
    video.level = QStringLiteral("3.1");
    settings.writer.video = video;
    settings.writer.audio = AudioSettings{.sampleRate = 44'100, .channels = 1, .bitRate = 64'000};
    // The mixed sound has the same rate and channel count as the writer's settings above, 44,100
    // Hz mono; change the two together.
    settings.audioFormat = {44'100, 1};
    return kit_export::start(playingComposition(), path, std::move(settings), std::move(progress),
                             std::move(completion));
}
