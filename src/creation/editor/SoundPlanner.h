#pragma once

#include "media_edit/AudioMix.h"
#include "media_edit/Composition.h"

#include <QString>

#include <optional>
#include <vector>

/// A sound file queued for every build: looped to fill the video, placed at a time, or laid from the start.
struct SoundTrackEntry {
    QString url;
    bool repeatable = false;
    /// Where in the video the sound plays; nothing for from the start.
    std::optional<media_edit::TimeRange> timeRange;
};

/// Where the pieces of a sound file go in a video.
namespace sound_planner {

/// A piece of the file (from its start) and where it goes.
struct Piece {
    media_edit::TimeRange source;
    media_edit::MediaTime at;
    bool operator==(const Piece&) const = default;
};

/// The pieces of an entry whose file lasts `file`, for a video that lasts `video`. A file that lasts nothing gives
/// none, so a looped empty file cannot loop for ever.
std::vector<Piece> plan(const SoundTrackEntry& entry, media_edit::MediaTime file, media_edit::MediaTime video);

/// The voice-over's length: the file, cut at the video's end.
media_edit::MediaTime voiceLength(media_edit::MediaTime file, media_edit::MediaTime video);

/// What the tracks of one build lay.
struct Request {
    std::vector<SoundTrackEntry> entries;
    QString voicePath;
    bool voiceMuted = false;
};

/// Lays every entry on a track of its own (volume 1) and the voice-over on one more (volume 2), fitted to the
/// video's length, and appends their parameters. Unreadable and soundless files leave an empty track.
void layTracks(media_edit::Composition& composition, const Request& request, media_edit::MediaTime video,
               std::vector<media_edit::AudioMixParameters>& parameters);

/// The closing fade: every parameter from 1 to 0 over the last 2 s of a video longer than 2 s.
void fadeOut(std::vector<media_edit::AudioMixParameters>& parameters, media_edit::MediaTime video);

/// The sound file repeated whole until it covers the video; `fallback` stands in for a file without sound.
/// Nothing for a file that lasts nothing.
std::optional<media_edit::Composition> loop(const QString& path, const QString& fallback, media_edit::MediaTime video);

} // namespace sound_planner
