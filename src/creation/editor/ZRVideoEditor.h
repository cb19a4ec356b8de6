#pragma once

#include "creation/editor/ClipLayouts.h"
#include "creation/editor/SoundPlanner.h"
#include "creation/editor/ZRVideoComponentVideo.h"

#include "media_edit/AudioMix.h"
#include "media_edit/Composition.h"
#include "media_edit/CompositionPlayer.h"
#include "media_edit/ExportJob.h"
#include "media_edit/OverlayLayer.h"
#include "media_edit/VideoComposition.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

/// A piece of one of the editor's clips in a cut-up edit.
struct TimeJumpPiece {
    /// Nothing stops the cut-up list: the editor then plays its clips as they are.
    std::optional<qsizetype> clipIndex;
    media_edit::TimeRange timeRange;
    bool muteAudio = false;
};

/// An entry of the cut-up list: a piece of a clip, or a rendered file that stands in for one.
using TimeJumpEntry = std::variant<TimeJumpPiece, QString>;

/// The short-video editor: a clip list and what it is laid out into. The layouts are the functions of
/// clip_layouts and the music is sound_planner's; the editor keeps what the last build made, so that its player
/// item, its duration and its exports always follow the most recent layout. It is not thread-safe: one owner
/// calls it, and hands snapshots of what it built to other threads.
class ZRVideoEditor {
public:
    using Clips = std::vector<ZRVideoComponentVideo>;
    /// Fraction done, 0 to 1, on the main thread.
    using Progress = std::function<void(double)>;
    /// After every outcome, on the main thread: the output path, and whether a whole new file stands there.
    using Completion = std::function<void(const QString& path, bool written)>;

    ZRVideoEditor();

    // Settings, read by every build.
    QSizeF videoSize{480, 480};
    /// Offered to callers for their exports; the editor does not read it.
    std::int64_t videoRateBit = 600'000;
    Clips clips;
    bool muteOriginalSound = false;
    bool reversePlay = false;
    std::int64_t soundEffectIndex = 0;
    double playRate = 1.0;
    bool doNotFadeOut = false;
    /// A voice-over: when set, the clips' own sound is left out and the voice goes in at volume 2.
    QString xunfeiSoundPath;
    /// Stands in for a sound file without sound when music is looped.
    QString muteSoundPath;

    /// The first clip's own size becomes the render size.
    void useOriginalVideoSize();

    // The cut-up list and special clips.
    void arrangeClipWithIndex(qsizetype index, const media_edit::TimeRange& range, bool muteAudio);
    void replaceTimeJumpConfigAt(qsizetype index, const QString& path);
    void appendSpecialClip(const QString& path, const media_edit::TimeRange& range);
    void clearArrangedClips();
    const std::vector<TimeJumpEntry>& timeJumpArray() const { return timeJumps_; }
    const Clips& specialClipArray() const { return specialClips_; }
    /// The cut-up list as clips when every entry makes one, else the clips.
    Clips getAllClips() const;
    bool needTransition() const;

    // Sound tracks.
    void arrangeAudioTrackFromFile(const QString& path);
    void arrangeAudioTrackFromFile(const QString& path, bool repeatable);
    void arrangeAudioTrackFromFile(const QString& path, const media_edit::TimeRange& range);
    void clearArrangedSoundClips() { audioMixArray_.clear(); }
    const std::vector<SoundTrackEntry>& audioMixArray() const { return audioMixArray_; }
    /// The sound file repeated to cover the video; nothing without a path or for a file that lasts nothing.
    std::optional<media_edit::Composition> suitAudioAsset(const QString& path) const;

    // Building.
    void buildCompositionForClips();
    void buildSimpleCompositionForClips();
    void buildSmartCompositionForClips();
    /// Only the music and the voice, for pictures that come from elsewhere.
    void buildMultipleFrameCompositionForConfig();
    /// The placement of instructions for a composition built elsewhere, one segment per clip.
    media_edit::VideoComposition buildVideoComposition(const media_edit::Composition& composition) const;
    media_edit::AffineTransform transformation(const media_edit::Asset* asset) const;

    /// The smart build's trimmed composition when there is one, else the last composition.
    media_edit::MediaTime duration() const;
    const std::optional<media_edit::Composition>& composition() const { return composition_; }
    const std::optional<media_edit::Composition>& smartComposition() const { return smartComposition_; }
    const std::optional<media_edit::Composition>& originalComposition() const { return originalComposition_; }
    const std::optional<media_edit::Composition>& bgmComposition() const { return bgmComposition_; }
    const media_edit::VideoComposition& videoComposition() const { return videoComposition_; }
    const media_edit::AudioMix& audioMix() const { return audioMix_; }
    /// The composition that plays and exports: the trimmed one after a smart build.
    std::shared_ptr<const media_edit::Composition> playingComposition() const;
    media_edit::PlayerItem getPlayerItem() const;
    media_edit::PlayerItem buildNormalPlayerItem() const;

    // Editing the clip list; an index out of range does nothing.
    void duplicateClipAt(qsizetype index);
    void removeClipAt(qsizetype index);
    void exchangeClipAtIndex(qsizetype first, qsizetype second);
    void replaceAt(qsizetype index, const ZRVideoComponentVideo& clip);
    void insertClipAt(qsizetype index, const ZRVideoComponentVideo& clip);
    void appendVideoComponents(const Clips& more);
    /// Sets every clip's flag and turns the order round (on every call, whatever the value).
    void setEditorReversePlay(bool reverse);
    void setEditorSoundEffect(std::int64_t index);
    void setEditorPlayRate(double rate);
    bool smartLoaded() const { return smartLoaded_; }

    // One stretch of the clips joined whole.
    media_edit::MediaTime getTotalDurationForClips() const;
    void setTimeRangeForClips(const media_edit::TimeRange& range);
    media_edit::TimeRange getTimeRangeForClips() const;

    // Exports of the current layout; the old file at the path stays until the new one is whole.
    /// The overlay drawn over every exported picture until the next build.
    void arrangeAnimatedLayer(const media_edit::OverlayLayer& overlay) { overlay_ = overlay; }
    const std::optional<media_edit::OverlayLayer>& animatedLayer() const { return overlay_; }
    QPointer<media_edit::ExportJob> exportWithAnimatedLayer(const std::optional<media_edit::OverlayLayer>& overlay,
                                                            const QString& path, Progress progress,
                                                            Completion completion);
    /// `preset` names a quality ("AVAssetExportPresetMediumQuality"...); an unknown one fails.
    QPointer<media_edit::ExportJob> exportWithQuality(const QString& preset,
                                                      const std::optional<media_edit::OverlayLayer>& overlay,
                                                      const QString& path, Progress progress, Completion completion);
    /// H.264 Main 3.1 at the render size and the bit rate, mono AAC at 44.1 kHz and 64 kbit/s.
    QPointer<media_edit::ExportJob> exportWithBitRate(int bitRate,
                                                      const std::optional<media_edit::OverlayLayer>& overlay,
                                                      const QString& path, Progress progress, Completion completion);
    /// What an export of the current layout starts from; the caller adds the writer's settings.
    media_edit::ExportSettings exportSettings(const std::optional<media_edit::OverlayLayer>& overlay) const;

private:
    void layoutChanged() { smartLoaded_ = false; }
    bool inRange(qsizetype index) const { return index >= 0 && index < static_cast<qsizetype>(clips.size()); }
    Clips buildList() const;
    /// The steps every build but the smart one shares, around the layout it is given.
    void buildAround(const std::function<clip_layouts::Layout(const Clips&)>& layout);
    clip_layouts::Options options(bool transitions = false) const;
    void addCommentaryTracks(media_edit::Composition& composition, media_edit::AudioMix& mix);
    void makeSoundFadeOutEffect();
    sound_planner::Request soundRequest() const;
    bool clipSound() const;

    std::vector<TimeJumpEntry> timeJumps_;
    Clips specialClips_;
    std::vector<SoundTrackEntry> audioMixArray_;
    std::optional<media_edit::Composition> composition_;
    std::optional<media_edit::Composition> smartComposition_;
    std::optional<media_edit::Composition> originalComposition_;
    std::optional<media_edit::Composition> bgmComposition_;
    media_edit::VideoComposition videoComposition_;
    media_edit::AudioMix audioMix_;
    /// The mix parameters one build collects: the clips' sound (when music is queued), the music, the voice.
    std::vector<media_edit::AudioMixParameters> commentaryTrackMixArray_;
    std::optional<media_edit::OverlayLayer> overlay_;
    /// The untrimmed smart composition stands for the current clip list, so a new trim needs no file read.
    bool smartLoaded_ = false;
    /// What the untrimmed smart composition was laid from, so that a list changed behind the editor's back is
    /// laid again rather than trimmed wrongly.
    std::vector<std::uint64_t> smartSources_;
};
