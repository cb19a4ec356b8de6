/*
 * Lays rows of clips into one composition: the clips of a row follow each other, while all rows
 * start at zero and play together, each clip cropped, scaled and moved to its place.
 * buildMultipleFrameVideo() stores the composition and its instructions in members, and
 * exportVideoForPath() exports what it finds there, so the build has to come first.
 */
#include "creation/export/ZRMultipleFrameExport.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSplitScreen, "chengyutai.creation.split")

using namespace media_edit;

void ZRMultipleFrameExport::buildMultipleFrameComposition(Composition& composition, VideoComposition& videoComposition,
                                                          QSizeF videoSize, const std::vector<MultipleFrameRow>& rows,
                                                          const QColor& background) {
    // Without rows both arguments stay as they were passed in.
    if (rows.empty())
        return;
    TimeRange total{MediaTime::zero(), MediaTime::zero()};
    std::vector<LayerInstruction> layers;
    for (const MultipleFrameRow& row : rows) {
        if (row.empty())
            continue;
        // The clips of a row take turns on two tracks of each kind: the first and third placed
        // clips share one, the second uses the other.
        const int video[2] = {composition.addTrack(TrackKind::Video), composition.addTrack(TrackKind::Video)};
        const int sound[2] = {composition.addTrack(TrackKind::Audio), composition.addTrack(TrackKind::Audio)};
        MediaTime cursor = MediaTime::zero();
        std::size_t placed = 0;
        for (const MultipleFrameClip& clip : row) {
            const auto asset = FileAsset::open(clip.url);
            const auto pictures = asset ? asset->tracks(TrackKind::Video) : std::vector<AssetTrack>{};
            // A file that does not open or has no pictures leaves no gap: cursor and placed stay
            // put, and the next clip takes its turn.
            if (pictures.empty())
                continue;
            const TimeRange whole{MediaTime::zero(), asset->duration()};
            const int track = video[placed % 2];
            composition.insertTimeRange(track, whole, *asset, pictures.front().trackId, cursor);
            const auto sounds = asset->tracks(TrackKind::Audio);
            if (!clip.mute && !sounds.empty())
                composition.insertTimeRange(sound[placed % 2], whole, *asset, sounds.front().trackId, cursor);
            // Moved on only after both inserts, which need the clip's start; from here on it is
            // the clip's end, where the opacity below drops.
            cursor += whole.duration;

            LayerInstruction layer(track);
            QRectF crop = clip.frame;
            // Mirrors the crop into the coordinates of the unflipped source: in a picture 640
            // wide, x 100 with width 200 becomes x 340.
            if (clip.isFliped)
                crop.moveLeft(pictures.front().naturalSize.width() - crop.x() - crop.width());
            layer.crop.setValue(crop, MediaTime::zero());
            const double p = clip.ratio;
            const double s = videoSize.width() * clip.position.x();
            const double t = videoSize.height() * clip.position.y();
            // The order matters, as the offsets are in scaled units. With ratio 0.5, a crop at x
            // 100 and a place at half of 480, the crop's left edge goes from 100 to 50, then to 0,
            // then to 240.
            AffineTransform place = AffineTransform::scaling(p, p)
                                        .then(AffineTransform::translation(-crop.x() * p, -crop.y() * p))
                                        .then(AffineTransform::translation(s, t));
            // Mirrors the clip within its own place. With s at 240 and a scaled crop 100 wide, the
            // left edge goes from 240 to -240 and, moved by 100 + 480, to 340, while the right
            // edge goes from 340 to 240.
            if (clip.isFliped)
                place = place.then(AffineTransform::scaling(-1, 1))
                            .then(AffineTransform::translation(crop.width() * p + 2 * s, 0));
            layer.transform.setValue(place, MediaTime::zero());
            ++placed;
            // Each clip but the row's last vanishes at its end, for the next on the other track.
            if (placed < row.size())
                layer.opacity.setValue(0, cursor);
            layers.push_back(std::move(layer));
        }
        qCDebug(lcSplitScreen) << "row length" << static_cast<qint64>(cursor.seconds());
        // The longest row sets the length of the whole: rows of 4 s and 6 s give 6 s.
        if (cursor > total.duration)
            total.duration = cursor;
    }
    VideoInstruction instruction;
    instruction.timeRange = total;
    instruction.backgroundColor = background;
    instruction.layers = std::move(layers);
    // Replaces any instructions already there with the single one that holds the layers of all
    // rows.
    videoComposition.instructions = {std::move(instruction)};
}

void ZRMultipleFrameExport::buildMultipleFrameVideo(const std::vector<MultipleFrameRow>& rows,
                                                    const QColor& background) {
    // Built from empty objects, so a second build replaces the stored result instead of adding to
    // it.
    Composition composition;
    VideoComposition videoComposition;
    buildMultipleFrameComposition(composition, videoComposition, videoSize, rows, background);
    videoComposition.frameDuration = MediaTime(1, 30);
    videoComposition.renderSize = videoSize.toSize();
    composition_ = std::move(composition);
    videoComposition_ = std::move(videoComposition);
}

QPointer<ExportJob> ZRMultipleFrameExport::exportVideoForPath(const QString& path,
                                                              const std::optional<OverlayLayer>& overlay,
                                                              kit_export::Progress progress,
                                                              kit_export::Completion completion) {
    ExportSettings settings;
    settings.videoComposition = videoComposition_;
    settings.overlay = overlay;
    settings.writer.fileType = FileType::Mpeg4;
    settings.writer.fastStart = true;
    settings.writer.video = VideoSettings{.size = QSize(480, 480), .bitRate = 1'500'000, .level = "4.0"};
    settings.writer.audio = AudioSettings{.sampleRate = 44'100, .channels = 2, .bitRate = 128'000};
    // The job gets its own copy, so a later build can replace the member while the export runs.
    return kit_export::start(std::make_shared<const Composition>(composition_), path, std::move(settings),
                             std::move(progress), std::move(completion));
}

QPointer<ExportJob> ZRMultipleFrameExport::buildAndExportWithVideoInfo(const std::vector<MultipleFrameRow>& rows,
                                                                       const std::optional<OverlayLayer>& overlay,
                                                                       const std::optional<QColor>& background,
                                                                       const QString& path,
                                                                       kit_export::Progress progress,
                                                                       kit_export::Completion completion) {
    buildMultipleFrameVideo(rows, background.value_or(Qt::black));
    return exportVideoForPath(path, overlay, std::move(progress), std::move(completion));
}
