/*
 * Turns movies into exports under a placement transform by one of two routes. A file asset becomes
 * the single clip of a temporary ZRVideoEditor, which gets the transform as text and starts the
 * export itself; a composition stays as it is and is drawn through a one-instruction video
 * composition handed to kit_export::start. A further path starts no export: it builds a square
 * composition whose picture track stores the transform, which asShown reads back when such a
 * composition is exported. Batch and counted exports keep their state behind shared pointers held
 * by the callbacks, so it outlives the call that began them.
 */
#include "creation/export/ZRTransformVideoExport.h"

#include "creation/editor/ZRVideoEditor.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSquareExport, "chengyutai.creation.square")

using namespace media_edit;

namespace {

const QSizeF kSquare{480, 480};

// The first match in the composition's track order wins. 0 stands for no such track, so asShown
// checks the track it looks up before reading its transform.
int firstTrackId(const Composition& composition, TrackKind kind) {
    for (const CompositionTrack& track : composition.compositionTracks()) {
        if (track.kind == kind)
            return track.trackId;
    }
    return 0;
}

/// One instruction over the whole composition drawing its first video track under the transform.
VideoComposition underTransform(const Composition& composition, const AffineTransform& transform, QSizeF size) {
    VideoComposition video;
    // toSize() rounds to whole pixels, 480.6 becoming 481; highestQuality picks the encoder preset
    // from this rounded size, so the drawn picture and the encoder agree.
    video.renderSize = size.toSize();
    video.frameDuration = MediaTime(1, 30);
    LayerInstruction layer(firstTrackId(composition, TrackKind::Video));
    layer.transform.setValue(transform, MediaTime::zero());
    VideoInstruction instruction;
    // The range is read from the composition now, so its segments and speed changes must be in
    // place before this call; anything added later would lie outside the instruction.
    instruction.timeRange = {MediaTime::zero(), composition.duration()};
    instruction.layers.push_back(std::move(layer));
    video.instructions.push_back(std::move(instruction));
    return video;
}

ExportSettings highestQuality(const VideoComposition& video) {
    ExportSettings settings;
    settings.videoComposition = video;
    settings.writer.fileType = FileType::Mpeg4;
    settings.writer.video = kit_export::preset(kit_export::kHighestQuality, video.renderSize);
    settings.writer.audio = AudioSettings{};
    return settings;
}

/// A composition's picture as its first video track shows it upright, at the composition's size.
VideoComposition asShown(const Composition& composition, QSizeF size) {
    const CompositionTrack* track = composition.compositionTrack(firstTrackId(composition, TrackKind::Video));
    return underTransform(composition, track ? track->preferredTransform : AffineTransform::identity(), size);
}

// The editor lives only for this call: the layout is built first, then exportWithQuality starts
// the job from it. The clip is taken by value because its transform is overwritten here, and it
// must be set before the clip is moved into the list.
QPointer<ExportJob> throughEditor(ZRVideoComponentVideo clip, const AffineTransform& transform, QSizeF size,
                                  const QString& outputPath, kit_export::Progress progress,
                                  kit_export::Completion completion) {
    ZRVideoEditor editor;
    editor.videoSize = size;
    clip.customTransformString = transform.toString();
    editor.clips.push_back(std::move(clip));
    editor.buildSimpleCompositionForClips();
    return editor.exportWithQuality(kit_export::kHighestQuality, std::nullopt, outputPath, std::move(progress),
                                    std::move(completion));
}

} // namespace

QPointer<ExportJob> ZRTransformVideoExport::build480X480VideoWithPath(const QString& path,
                                                                      const AffineTransform& transform,
                                                                      const QString& outputPath,
                                                                      kit_export::Progress progress,
                                                                      kit_export::Completion completion) {
    return throughEditor(ZRVideoComponentVideo::assetWithURL(path), transform, kSquare, outputPath, std::move(progress),
                         std::move(completion));
}

QPointer<ExportJob> ZRTransformVideoExport::build480X480VideoWithAsset(const std::shared_ptr<const Asset>& asset,
                                                                       const AffineTransform& transform,
                                                                       const QString& outputPath,
                                                                       kit_export::Progress progress,
                                                                       kit_export::Completion completion) {
    return buildVideoWithAsset(asset, transform, kSquare, outputPath, std::move(progress), std::move(completion));
}

QPointer<ExportJob> ZRTransformVideoExport::buildVideoWithAsset(const std::shared_ptr<const Asset>& asset,
                                                                const AffineTransform& transform, QSizeF videoSize,
                                                                const QString& outputPath,
                                                                kit_export::Progress progress,
                                                                kit_export::Completion completion) {
    // The composition test comes first so that an edited movie keeps its own segments and timing
    // instead of being laid out again as one clip.
    if (const auto composition = std::dynamic_pointer_cast<const Composition>(asset)) {
        return kit_export::start(composition, outputPath,
                                 highestQuality(underTransform(*composition, transform, videoSize)),
                                 std::move(progress), std::move(completion));
    }
    if (auto file = std::dynamic_pointer_cast<const FileAsset>(asset)) {
        return throughEditor(ZRVideoComponentVideo::withAsset(std::move(file)), transform, videoSize, outputPath,
                             std::move(progress), std::move(completion));
    }
    // A null asset ends here too, since both casts then give null. The callbacks are still whole
    // at this point, because the branches that move them return.
    kit_export::refuse(outputPath, QStringLiteral("no movie to export"), progress, completion);
    return nullptr;
}

std::optional<Composition>
ZRTransformVideoExport::build480X480CompositionWithAsset(const std::shared_ptr<const Asset>& asset,
                                                         const AffineTransform& transform) {
    std::shared_ptr<const FileAsset> source;
    std::vector<CompositionSegment> segments;
    if (const auto composition = std::dynamic_pointer_cast<const Composition>(asset)) {
        const CompositionTrack* track = composition->compositionTrack(firstTrackId(*composition, TrackKind::Video));
        // The conditional yields a temporary copy of the list, which the loop keeps alive until it
        // ends; a composition without a video track gives an empty one. Gaps are skipped because
        // they have no source to replay.
        for (const CompositionSegment& segment : track ? track->segments : std::vector<CompositionSegment>{}) {
            if (!segment.isGap())
                segments.push_back(segment);
        }
        if (segments.empty())
            return std::nullopt;
        // The first segment's file stands for the whole composition: the pictures and the sound
        // are both taken from it, whatever the later segments refer to.
        source = segments.front().source;
    } else {
        source = std::dynamic_pointer_cast<const FileAsset>(asset);
    }
    const auto pictures = source ? source->tracks(TrackKind::Video) : std::vector<AssetTrack>{};
    if (pictures.empty())
        return std::nullopt;
    Composition square;
    square.setNaturalSize(kSquare.toSize());
    const TimeRange whole{MediaTime::zero(), source->duration()};
    // Stretches the track piece by piece, using only the durations of the segments. The cursor
    // advances by target lengths, because the pieces before it have already been scaled. With
    // segments of 2 s shown in 4 s and 3 s shown in 3 s, it scales 2 s at 0 to 4 s, moves to 4 s,
    // scales 3 s there to 3 s and ends at 7 s. For a plain file the list is empty and nothing is
    // scaled.
    const auto replay = [&](int track) {
        MediaTime cursor = MediaTime::zero();
        for (const CompositionSegment& segment : segments) {
            square.scaleTimeRange(track, {cursor, segment.sourceRange.duration}, segment.targetRange.duration);
            cursor += segment.targetRange.duration;
        }
    };
    const int video = square.addTrack(TrackKind::Video);
    // The whole file must be on the track before replay runs, since replay scales ranges that
    // already lie there.
    square.insertTimeRange(video, whole, *source, pictures.front().trackId, MediaTime::zero());
    replay(video);
    // Stored on the track, not drawn into the pictures; an export through asShown turns it into
    // the layer transform.
    square.setPreferredTransform(video, transform);
    const auto sounds = source->tracks(TrackKind::Audio);
    // A plain file gets an audio track even when it has no sound, and that track then stays empty.
    // A composition gets one only when its file has sound, and the same replay keeps it in step
    // with the picture.
    if (!sounds.empty() || segments.empty()) {
        const int sound = square.addTrack(TrackKind::Audio);
        if (!sounds.empty()) {
            square.insertTimeRange(sound, whole, *source, sounds.front().trackId, MediaTime::zero());
            replay(sound);
        }
    }
    qCDebug(lcSquareExport) << "square composition of" << square.duration().seconds() << "s";
    return square;
}

void ZRTransformVideoExport::exportVideosWithCompositions(const std::vector<Composition>& compositions,
                                                          const QStringList& outputPaths, kit_export::Progress progress,
                                                          std::function<void()> completion) {
    const std::size_t count = std::min(compositions.size(), static_cast<std::size_t>(outputPaths.size()));
    // With nothing to export no callback would ever count down, so the completion is called at
    // once; otherwise the caller would wait for good.
    if (count == 0) {
        if (completion)
            completion();
        return;
    }
    struct Group {
        std::size_t left;
        std::vector<double> shares;
        kit_export::Progress progress;
        std::function<void()> completion;
    };
    // One state for the whole batch, owned jointly by the callbacks, because this function can
    // return while exports are still running.
    auto group = std::make_shared<Group>(
        Group{count, std::vector<double>(count, 0.0), std::move(progress), std::move(completion)});
    for (std::size_t i = 0; i < count; ++i) {
        const Composition& composition = compositions[i];
        kit_export::start(
            std::make_shared<const Composition>(composition), outputPaths[static_cast<qsizetype>(i)],
            highestQuality(asShown(composition, composition.naturalSize())),
            [group, i, count](double share) {
                group->shares[i] = share / static_cast<double>(count);
                if (group->progress && share < 1.0)
                    group->progress(group->shares[i]);
            },
            [group](const QString&, bool) {
                // The success flag is ignored: a failed export counts down like a finished one, so
                // one failure does not hold back the completion. The caller must check the output
                // files to tell them apart.
                if (--group->left == 0 && group->completion)
                    group->completion();
            });
    }
}

void ZRTransformVideoExport::append480X480ExportTaskWithComposition(const Composition& composition,
                                                                    const QString& path) {
    // Counted before the start, so that an export ending at once cannot take the count below zero.
    // The callback holds the counter itself and not this object, and counts down on success and
    // failure alike.
    ++processingCount_;
    kit_export::start(std::make_shared<const Composition>(composition), path,
                      highestQuality(asShown(composition, kSquare)), {},
                      [counter = counter_](const QString&, bool) { --*counter; });
}
