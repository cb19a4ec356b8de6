/*
 * Fits sound files to a video's length. plan only computes pieces, and layTracks opens the files,
 * inserts those pieces and appends a volume parameter for each track that got a sound. fadeOut
 * works on the parameters it is given, so it has to run after layTracks for the queued sounds to
 * fade. loop stands apart and builds a composition of its own.
 */
#include "creation/editor/SoundPlanner.h"

using namespace media_edit;

namespace sound_planner {

namespace {

const MediaTime kFadeLength{88'200, 44'100};

std::optional<AssetTrack> firstSound(const Asset& asset) {
    const auto tracks = asset.tracks(TrackKind::Audio);
    if (tracks.empty())
        return std::nullopt;
    return tracks.front();
}

} // namespace

std::vector<Piece> plan(const SoundTrackEntry& entry, MediaTime file, MediaTime video) {
    const MediaTime zero = MediaTime::zero();
    if (!file.isNumeric() || !video.isNumeric() || file <= zero || video <= zero)
        return {};
    // Looping is tested first, so a repeatable entry ignores its timeRange.
    if (entry.repeatable) {
        if (!(file < video))
            return {{{zero, video}, zero}};
        std::vector<Piece> pieces;
        MediaTime cursor = zero;
        // The strict comparison leaves a last piece that is never empty. A 3 s file in a 10 s
        // video gives whole pieces at 0, 3 and 6 s and 1 s at 9 s; in a 9 s video the last piece
        // is a whole one at 6 s.
        while (video - cursor > file) {
            pieces.push_back({{zero, file}, cursor});
            cursor += file;
        }
        pieces.push_back({{zero, video - cursor}, cursor});
        return pieces;
    }
    if (entry.timeRange) {
        const TimeRange& range = *entry.timeRange;
        if (range.end() < video)
            return {{{zero, range.duration}, range.start}};
        // A sound placed at 8 s for 5 s in a 10 s video is cut to 2 s; one that starts at or after
        // the end gives no piece.
        if (range.start < video)
            return {{{zero, video - range.start}, range.start}};
        return {};
    }
    return {{{zero, min(file, video)}, zero}};
}

MediaTime voiceLength(MediaTime file, MediaTime video) {
    return file > video ? video : file;
}

void layTracks(Composition& composition, const Request& request, MediaTime video,
               std::vector<AudioMixParameters>& parameters) {
    if (request.entries.empty() && request.voicePath.isEmpty())
        return;
    for (const SoundTrackEntry& entry : request.entries) {
        // The track is added before the file is opened, so a file that cannot be used keeps its
        // empty track but gets no volume parameter.
        const int track = composition.addTrack(TrackKind::Audio);
        const auto file = FileAsset::open(entry.url);
        const auto sound = file ? firstSound(*file) : std::nullopt;
        if (!sound)
            continue;
        for (const Piece& piece : plan(entry, file->duration(), video))
            composition.insertTimeRange(track, piece.source, *file, sound->trackId, piece.at);
        AudioMixParameters volume(composition, track);
        volume.volume.setValue(1.0, MediaTime::zero());
        parameters.push_back(std::move(volume));
    }
    if (request.voiceMuted || request.voicePath.isEmpty())
        return;
    const int track = composition.addTrack(TrackKind::Audio);
    const auto file = FileAsset::open(request.voicePath);
    const auto sound = file ? firstSound(*file) : std::nullopt;
    if (!sound)
        return;
    composition.insertTimeRange(track, {MediaTime::zero(), voiceLength(file->duration(), video)}, *file, sound->trackId,
                                MediaTime::zero());
    AudioMixParameters volume(composition, track);
    volume.volume.setValue(2.0, MediaTime::zero());
    parameters.push_back(std::move(volume));
}

void fadeOut(std::vector<AudioMixParameters>& parameters, MediaTime video) {
    // A video of exactly 2 s gets no fade. One of 10 s fades from 8 s to its end.
    if (!video.isNumeric() || video <= kFadeLength)
        return;
    const TimeRange last{(video - kFadeLength).convertScale(44'100), kFadeLength};
    for (AudioMixParameters& volume : parameters)
        volume.volume.setRamp(1.0, 0.0, last);
}

std::optional<Composition> loop(const QString& path, const QString& fallback, MediaTime video) {
    if (path.isEmpty() || !video.isNumeric())
        return std::nullopt;
    auto file = FileAsset::open(path);
    // The fallback is tried when the file cannot be opened or has no sound track.
    if ((!file || !firstSound(*file)) && !fallback.isEmpty())
        file = FileAsset::open(fallback);
    if (!file || !(file->duration() > MediaTime::zero()))
        return std::nullopt;
    Composition composition;
    // Copies are not cut, and one is still added when the cursor lands on the video's end: a 4 s
    // file gives 12 s for a video of 8 s or 10 s. The positive length checked above is what makes
    // the loop end.
    for (MediaTime cursor = MediaTime::zero(); !(cursor > video); cursor += file->duration()) {
        if (!composition.insertTimeRange({MediaTime::zero(), file->duration()}, *file, cursor))
            return std::nullopt;
    }
    return composition;
}

} // namespace sound_planner
