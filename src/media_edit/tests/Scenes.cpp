/*
 * Lays two files out on four tracks, one video and one audio track per file, so that they overlap
 * in time. One fade range then drives both the picture instructions and the volume ramps, which
 * keeps sight and sound in step.
 */
#include "media_edit/tests/Scenes.h"

namespace media_edit::testing {

Transition crossFade(const FileAsset& first, const FileAsset& second, MediaTime overlap, QSize renderSize) {
    Transition scene;
    scene.composition = std::make_shared<Composition>();
    Composition& c = *scene.composition;
    const int videoA = c.addTrack(TrackKind::Video);
    const int videoB = c.addTrack(TrackKind::Video);
    const int soundA = c.addTrack(TrackKind::Audio);
    const int soundB = c.addTrack(TrackKind::Audio);
    // With a first file of 3 s and an overlap of 1 s, the second starts at 2 s and the fade runs
    // from 2 s to 3 s.
    const MediaTime secondStart = first.duration() - overlap;
    // front() needs a non-empty list, so both files must have a video and an audio track.
    const auto trackOf = [](const FileAsset& file, TrackKind kind) { return file.tracks(kind).front().trackId; };
    c.insertTimeRange(videoA, {MediaTime::zero(), first.duration()}, first, trackOf(first, TrackKind::Video),
                      MediaTime::zero());
    c.insertTimeRange(soundA, {MediaTime::zero(), first.duration()}, first, trackOf(first, TrackKind::Audio),
                      MediaTime::zero());
    c.insertTimeRange(videoB, {MediaTime::zero(), second.duration()}, second, trackOf(second, TrackKind::Video),
                      secondStart);
    c.insertTimeRange(soundB, {MediaTime::zero(), second.duration()}, second, trackOf(second, TrackKind::Audio),
                      secondStart);

    const TimeRange fade{secondStart, overlap};
    scene.video.renderSize = renderSize;
    scene.video.frameDuration = MediaTime(1, 30);
    // The three instructions meet end to start and cover the whole composition; a changed boundary
    // has to move in both neighbours.
    VideoInstruction before{{MediaTime::zero(), secondStart}, Qt::black, {LayerInstruction(videoA)}};
    VideoInstruction during{fade, Qt::black, {LayerInstruction(videoA), LayerInstruction(videoB)}};
    during.layers[0].opacity.setRamp(1, 0, fade);
    VideoInstruction after{TimeRange::fromStartEnd(fade.end(), c.duration()), Qt::black, {LayerInstruction(videoB)}};
    scene.video.instructions = {before, during, after};

    AudioMixParameters out(c, soundA);
    out.volume.setRamp(1, 0, fade);
    AudioMixParameters in(c, soundB);
    in.volume.setRamp(0, 1, fade);
    scene.mix.inputParameters = {out, in};
    return scene;
}

} // namespace media_edit::testing
