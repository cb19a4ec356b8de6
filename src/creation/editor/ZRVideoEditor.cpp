/*
 * Turns the clip list, the cut-up pieces or the special clips into compositions with music and
 * voice laid in, and keeps the result for playback. The setters record input; a build reads it
 * through buildList(), lays the pictures, adds the sound and stores composition, mix and video
 * composition together. The simple, transition and music-only builds share buildAround(), while
 * the smart build keeps an untrimmed composition in composition_ and a trimmed one in
 * smartComposition_. The player item and duration() read that stored state, so a changed setting
 * shows after the next build.
 */
#include "creation/editor/ZRVideoEditor.h"

using namespace media_edit;

namespace {

const MediaTime kFrame{1, 30};

/// What a smart layout reads: each clip's file and whether its sound goes in.
std::vector<std::uint64_t> sourcesOf(const ZRVideoEditor::Clips& clips) {
    // The low bit holds the mute flag and the rest the asset's identity: identity 5 gives 10 with
    // sound and 11 muted, and a clip without an asset gives 0 or 1. Clip ranges are left out on
    // purpose of the comparison: changing one needs a new trim, not a new full layout.
    std::vector<std::uint64_t> sources;
    for (const ZRVideoComponentVideo& clip : clips)
        sources.push_back((clip.asset ? clip.asset->identity() << 1 : 0) | (clip.muteAudio ? 1 : 0));
    return sources;
}

} // namespace

ZRVideoEditor::ZRVideoEditor() = default;

void ZRVideoEditor::useOriginalVideoSize() {
    if (!clips.empty())
        videoSize = clips.front().getAssetSize();
}

// The index is not checked here. getAllClips() checks it against the clips present when the list
// is read.
void ZRVideoEditor::arrangeClipWithIndex(qsizetype index, const TimeRange& range, bool muteAudio) {
    timeJumps_.emplace_back(TimeJumpPiece{index, range, muteAudio});
    layoutChanged();
}

// The entry is swapped in place, so the count and the positions of the others stay as they were
// and indexes noted earlier still fit.
void ZRVideoEditor::replaceTimeJumpConfigAt(qsizetype index, const QString& path) {
    if (path.isEmpty() || index < 0 || index >= static_cast<qsizetype>(timeJumps_.size()))
        return;
    timeJumps_[static_cast<std::size_t>(index)] = path;
    layoutChanged();
}

// The file supplies the asset and its defaults, the caller the range. Once one special clip
// exists, buildList() returns the special clips alone and the cut-up list is not consulted.
void ZRVideoEditor::appendSpecialClip(const QString& path, const TimeRange& range) {
    const ZRVideoComponentVideo file = ZRVideoComponentVideo::assetWithURL(path);
    ZRVideoComponentVideo clip;
    clip.clipTimeRange = range;
    clip.asset = file.asset;
    clip.preferredTransform = file.preferredTransform;
    clip.reversePlay = file.reversePlay;
    clip.soundEffectIndex = file.soundEffectIndex;
    clip.playRate = file.playRate;
    clip.processorIndex = file.processorIndex;
    clip.originalFileName = file.originalFileName;
    clip.originalFilePath = file.originalFilePath;
    clip.transitionIndex = file.transitionIndex;
    clip.isImageToVideo = file.isImageToVideo;
    clip.imageEffectIndex = file.imageEffectIndex;
    specialClips_.push_back(std::move(clip));
    layoutChanged();
}

void ZRVideoEditor::clearArrangedClips() {
    timeJumps_.clear();
    specialClips_.clear();
    layoutChanged();
}

// It is all or nothing: with three clips, a piece naming clip 5 makes the whole list fall back to
// the plain clips, even if earlier entries were good. Piece indexes refer to the clips as they
// stand now, so reordering the clips changes what a piece shows.
ZRVideoEditor::Clips ZRVideoEditor::getAllClips() const {
    if (timeJumps_.empty())
        return clips;
    Clips derived;
    for (const TimeJumpEntry& entry : timeJumps_) {
        if (const auto* path = std::get_if<QString>(&entry)) {
            // The rendered file is opened anew on each call and used over its full length, at play
            // rate 1 and with a plain cut after it.
            derived.push_back(ZRVideoComponentVideo::assetWithURL(*path));
            continue;
        }
        const auto& piece = std::get<TimeJumpPiece>(entry);
        if (!piece.clipIndex || !piece.timeRange.isValid() || !inRange(*piece.clipIndex))
            return clips;
        const ZRVideoComponentVideo& from = clips[static_cast<std::size_t>(*piece.clipIndex)];
        // The measured sizes and the custom placement are not carried over, so a piece has an
        // empty placement string, which means the aspect fill.
        ZRVideoComponentVideo clip;
        clip.clipTimeRange = piece.timeRange;
        clip.muteAudio = piece.muteAudio;
        clip.asset = from.asset;
        clip.preferredTransform = from.preferredTransform;
        clip.needFlip = from.needFlip;
        clip.reversePlay = from.reversePlay;
        clip.soundEffectIndex = from.soundEffectIndex;
        clip.playRate = from.playRate;
        clip.processorIndex = from.processorIndex;
        clip.originalFileName = from.originalFileName;
        clip.originalFilePath = from.originalFilePath;
        clip.transitionIndex = from.transitionIndex;
        clip.isImageToVideo = from.isImageToVideo;
        clip.imageEffectIndex = from.imageEffectIndex;
        derived.push_back(std::move(clip));
    }
    return derived;
}

bool ZRVideoEditor::needTransition() const {
    return std::any_of(clips.begin(), clips.end(), [](const auto& clip) { return clip.transitionIndex > 0; });
}

// Special clips come first, then the cut-up list, then the plain clips.
ZRVideoEditor::Clips ZRVideoEditor::buildList() const {
    return specialClips_.empty() ? getAllClips() : specialClips_;
}

bool ZRVideoEditor::clipSound() const {
    return !muteOriginalSound && xunfeiSoundPath.isEmpty();
}

clip_layouts::Options ZRVideoEditor::options(bool transitions) const {
    return {.videoSize = videoSize, .clipSound = clipSound(), .transitions = transitions};
}

// This queues the sound; it is laid at the next build. An empty path adds nothing, here and in the
// two overloads below.
void ZRVideoEditor::arrangeAudioTrackFromFile(const QString& path) {
    if (!path.isEmpty())
        audioMixArray_.push_back({path, false, std::nullopt});
}

void ZRVideoEditor::arrangeAudioTrackFromFile(const QString& path, bool repeatable) {
    if (!path.isEmpty())
        audioMixArray_.push_back({path, repeatable, std::nullopt});
}

void ZRVideoEditor::arrangeAudioTrackFromFile(const QString& path, const TimeRange& range) {
    if (!path.isEmpty())
        audioMixArray_.push_back({path, false, range});
}

// The length to cover is that of the last build; before a build, duration() is invalid.
std::optional<Composition> ZRVideoEditor::suitAudioAsset(const QString& path) const {
    return sound_planner::loop(path, muteSoundPath, duration());
}

sound_planner::Request ZRVideoEditor::soundRequest() const {
    return {audioMixArray_, xunfeiSoundPath, muteOriginalSound};
}

// The collected parameters may already hold those of the clips' own sound, so the mix receives
// both together.
void ZRVideoEditor::addCommentaryTracks(Composition& composition, AudioMix& mix) {
    sound_planner::layTracks(composition, soundRequest(), composition.duration(), commentaryTrackMixArray_);
    mix.inputParameters = commentaryTrackMixArray_;
}

// The fade is placed from duration(), so the new composition must be stored before this runs. The
// mix is then assigned again because it holds its own copy of the parameters.
void ZRVideoEditor::makeSoundFadeOutEffect() {
    sound_planner::fadeOut(commentaryTrackMixArray_, duration());
    audioMix_.inputParameters = commentaryTrackMixArray_;
}

// The layout function runs once, before this returns, so callers may pass lambdas that capture
// locals by reference.
void ZRVideoEditor::buildAround(const std::function<clip_layouts::Layout(const Clips&)>& layout) {
    commentaryTrackMixArray_.clear();
    clip_layouts::Layout laid = layout(buildList());
    if (!audioMixArray_.empty()) {
        for (const int track : laid.clipSoundTracks)
            commentaryTrackMixArray_.emplace_back(laid.composition, track);
    }
    // Copied before music and voice are laid, so this one holds the layout's own tracks and
    // nothing added here.
    originalComposition_ = laid.composition;
    AudioMix mix;
    addCommentaryTracks(laid.composition, mix);
    // The same sounds again in a composition without pictures, measured against the finished
    // composition's duration.
    Composition music;
    sound_planner::layTracks(music, soundRequest(), laid.composition.duration(), commentaryTrackMixArray_);
    bgmComposition_ = std::move(music);
    laid.videoComposition.frameDuration = kFrame;
    laid.videoComposition.renderSize = videoSize.toSize();
    laid.composition.setNaturalSize(videoSize.toSize());
    // The sizes and the frame duration are set above because laid is emptied by these moves.
    composition_ = std::move(laid.composition);
    audioMix_ = std::move(mix);
    videoComposition_ = std::move(laid.videoComposition);
    // duration() prefers the trimmed composition, so one left from a smart build would give the
    // fade-out below the wrong length.
    smartComposition_.reset();
    overlay_.reset();
    // The smart layout must read its files again: the composition it would trim is this one now.
    smartLoaded_ = false;
    if (!doNotFadeOut)
        makeSoundFadeOutEffect();
}

void ZRVideoEditor::buildCompositionForClips() {
    const bool transitions = needTransition();
    buildAround([&](const Clips& list) { return clip_layouts::withTransitions(list, options(transitions)); });
}

void ZRVideoEditor::buildSimpleCompositionForClips() {
    buildAround([&](const Clips& list) { return clip_layouts::straight(list, options()); });
}

void ZRVideoEditor::buildMultipleFrameCompositionForConfig() {
    buildAround([&](const Clips&) {
        clip_layouts::Layout empty;
        empty.videoComposition.renderSize = videoSize.toSize();
        return empty;
    });
}

// Works in two stages: the files are laid whole into composition_, then smartTrim() makes the
// trimmed result from it. Moving a clip's range repeats the second stage alone, as long as the
// sources are the same.
void ZRVideoEditor::buildSmartCompositionForClips() {
    commentaryTrackMixArray_.clear();
    const Clips list = buildList();
    // The flag catches changes made through the editor's methods and other builds; the comparison
    // catches direct writes to the public clip list.
    if (!smartLoaded_ || smartSources_ != sourcesOf(list)) {
        if (!composition_)
            composition_.emplace();
        // The full layout goes into the same composition object, so its old content is taken out
        // first.
        composition_->removeTimeRange({MediaTime::zero(), composition_->duration()});
        clip_layouts::smartFull(*composition_, list, options());
        // Keeps the first audio track. With a video track and audio tracks A and B, the exchange
        // yields true for A, which stays, and false for B, which is listed. The ids are gathered
        // first so that the track list is not changed while it is walked.
        bool first = true;
        std::vector<int> extra;
        for (const CompositionTrack& track : composition_->compositionTracks()) {
            if (track.kind == TrackKind::Audio && !std::exchange(first, false))
                extra.push_back(track.trackId);
        }
        for (const int track : extra)
            composition_->removeTrack(track);
        smartComposition_.reset();
        smartLoaded_ = true;
        smartSources_ = sourcesOf(list);
    }
    clip_layouts::Layout trimmed = clip_layouts::smartTrim(*composition_, list, options());
    if (!audioMixArray_.empty()) {
        for (const int track : trimmed.clipSoundTracks)
            commentaryTrackMixArray_.emplace_back(trimmed.composition, track);
    }
    AudioMix mix;
    addCommentaryTracks(trimmed.composition, mix);
    audioMix_ = std::move(mix);
    trimmed.videoComposition.frameDuration = kFrame;
    trimmed.videoComposition.renderSize = videoSize.toSize();
    trimmed.composition.setNaturalSize(videoSize.toSize());
    // Stored before the fade-out, which reads its length through duration(). The untrimmed
    // composition_ stays for the next trim.
    smartComposition_ = std::move(trimmed.composition);
    videoComposition_ = std::move(trimmed.videoComposition);
    overlay_.reset();
    if (!doNotFadeOut)
        makeSoundFadeOutEffect();
}

VideoComposition ZRVideoEditor::buildVideoComposition(const Composition& composition) const {
    return clip_layouts::videoCompositionFor(composition, buildList(), videoSize);
}

AffineTransform ZRVideoEditor::transformation(const Asset* asset) const {
    return clip_layouts::transformation(asset, videoSize);
}

// Before the first build the result is invalid, not zero, so callers can tell it from an empty
// layout.
MediaTime ZRVideoEditor::duration() const {
    if (smartComposition_)
        return smartComposition_->duration();
    if (composition_)
        return composition_->duration();
    return MediaTime::invalid();
}

// Returns a fresh copy on each call, so a player or export holding one is not affected by later
// builds.
std::shared_ptr<const Composition> ZRVideoEditor::playingComposition() const {
    if (smartComposition_)
        return std::make_shared<const Composition>(*smartComposition_);
    if (composition_)
        return std::make_shared<const Composition>(*composition_);
    return nullptr;
}

PlayerItem ZRVideoEditor::getPlayerItem() const {
    return {playingComposition(), videoComposition_, audioMix_};
}

// Made straight from the clip list; the cut-up list, the special clips and the last build have no
// part in it.
PlayerItem ZRVideoEditor::buildNormalPlayerItem() const {
    return clip_layouts::normalPlayerItem(clips, videoSize);
}
