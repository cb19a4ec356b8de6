/*
 * Checks how sound is laid under a video, first as a plan of pieces and then as tracks in a
 * composition. The planner tests turn each plan into text, so a whole layout is compared in one
 * string. The editor test gives one editor clips, music and a voice, builds, and reads back the
 * tracks, their volumes and the fade. It then rebuilds the same editor with other flags and clips,
 * so each later block starts from the settings the earlier ones left.
 */
#include "creation/editor/SoundPlanner.h"
#include "creation/editor/ZRVideoEditor.h"
#include "creation/tests/KitFakes.h"
#include "media_edit/tests/TestMedia.h"

#include "tests/support/PlatformTest.h"

using namespace media_edit;
using namespace kit_fakes;

namespace {

// Writes a piece as start+length in the file, then @ and its time in the video, so "0+5@20" is the
// first five seconds of the file heard from second 20. An empty plan gives an empty string.
QString pieces(const std::vector<sound_planner::Piece>& list) {
    QStringList parts;
    for (const auto& piece : list)
        parts << describe(piece.source) + "@" + number(piece.at);
    return parts.join(" ");
}

TEST(SoundPlanner, FitsEachEntryToTheVideo) {
    struct Case {
        SoundTrackEntry entry;
        double file, video;
        const char* pieces;
    };
    // A looped 10 s file under 25 s of video plays whole at 0 and 10 and is cut to 5 s at 20;
    // under 20 s no empty third piece may follow. The span is a place in the video, not a part of
    // the file: span(8, 10) under 12 s starts the file at 0, places it at 8 and leaves 12 - 8 = 4
    // s.
    const Case cases[] = {
        {{"m", true, {}}, 10, 25, "0+10@0 0+10@10 0+5@20"},
        {{"m", true, {}}, 10, 20, "0+10@0 0+10@10"},
        {{"m", true, {}}, 30, 12, "0+12@0"},
        {{"m", false, {}}, 30, 12, "0+12@0"},
        {{"m", false, {}}, 5, 12, "0+5@0"},
        {{"m", false, span(8, 10)}, 30, 12, "0+4@8"},
        {{"m", false, span(2, 3)}, 30, 12, "0+3@2"},
        // A file that lasts nothing cannot be looped: it adds nothing, rather than looping for ever.
        {{"m", true, {}}, 0, 12, ""},
        {{"m", true, {}}, 10, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        EXPECT_EQ(pieces(sound_planner::plan(c.entry, at(c.file), at(c.video))), c.pieces);
    }
    // An invalid video length plans nothing, just like a length of zero.
    EXPECT_EQ(pieces(sound_planner::plan({"m", true, {}}, at(10), MediaTime::invalid())), "");
    EXPECT_EQ(number(sound_planner::voiceLength(at(15), at(12))), "12");
}

class EditorSoundTest : public PlatformTest {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }
};

TEST_F(EditorSoundTest, MusicAndVoiceGetTracksVolumesAndTheClosingFade) {
    // The music is shorter than the 12 s video and must loop; the voice, at 15 s, is longer and
    // must be cut.
    const QString music = media_edit::testing::makeSound(path("music.m4a"), 440, 2, 0.5);
    const QString voice = media_edit::testing::makeSound(path("voice.m4a"), 660, 15, 0.5);
    ZRVideoEditor editor;
    editor.clips = {clip("a", 6), clip("b", 6)};
    editor.arrangeAudioTrackFromFile(music, true);
    editor.arrangeAudioTrackFromFile(QString()); // adds nothing
    editor.xunfeiSoundPath = voice;
    editor.buildSimpleCompositionForClips();

    const Composition& composition = *editor.composition();
    std::vector<int> sound;
    for (const auto& track : composition.compositionTracks()) {
        if (track.kind == TrackKind::Audio)
            sound.push_back(track.trackId);
    }
    ASSERT_EQ(sound.size(), 3U); // the clips' (left empty by the voice-over), the music, the voice
    EXPECT_EQ(describe(composition, sound[0]), "");
    const CompositionTrack* looped = composition.compositionTrack(sound[1]);
    // 12 s of video over 2 s of music makes six loops.
    ASSERT_EQ(looped->segments.size(), 6U);
    EXPECT_EQ(number(looped->end()), "12");
    EXPECT_EQ(number(composition.compositionTrack(sound[2])->end()), "12");

    const AudioMix& mix = editor.audioMix();
    const auto* clipSound = mix.parametersFor(composition.identity(), sound[0]);
    const auto* musicVolume = mix.parametersFor(composition.identity(), sound[1]);
    const auto* voiceVolume = mix.parametersFor(composition.identity(), sound[2]);
    ASSERT_TRUE(clipSound && musicVolume && voiceVolume);
    EXPECT_DOUBLE_EQ(musicVolume->volumeAt(at(5)), 1.0);
    EXPECT_DOUBLE_EQ(voiceVolume->volumeAt(at(5)), 2.0);
    // The fade runs from 10 to 12, so at 11 the music is at half of its 1.0. The voice starts from
    // 2.0 and still reaches 0 at the end.
    EXPECT_NEAR(musicVolume->volumeAt(at(11)), 0.5, 1e-6); // the fade over the last two seconds
    EXPECT_NEAR(voiceVolume->volumeAt(at(12)), 0.0, 1e-6);
    ASSERT_TRUE(editor.bgmComposition());
    EXPECT_EQ(number(editor.bgmComposition()->duration()), "12");

    // Without a fade the volumes hold to the end; a muted original drops the voice too.
    editor.doNotFadeOut = true;
    editor.muteOriginalSound = true;
    editor.buildSimpleCompositionForClips();
    const auto& kept = editor.audioMix().inputParameters;
    ASSERT_EQ(kept.size(), 2U); // the clips' track and the music
    // With the fade on, the volume at 11.9 would be about 0.05, so this time tells the two apart.
    EXPECT_DOUBLE_EQ(kept[1].volumeAt(at(11.9)), 1.0);

    // A video of 2 s gets no fade.
    editor.doNotFadeOut = false;
    editor.clips = {clip("a", 2)};
    editor.buildSimpleCompositionForClips();
    // Read just before the end, where a closing fade would have brought the volume close to zero.
    for (const auto& parameters : editor.audioMix().inputParameters)
        EXPECT_DOUBLE_EQ(parameters.volumeAt(at(1.99)), 1.0);

    // Looping a file covers the video whole; a missing path gives nothing.
    editor.clips = {clip("a", 5)};
    editor.buildSimpleCompositionForClips();
    // Three whole loops of the 2 s music make 6 s for a 5 s clip: the last loop is not trimmed
    // here, unlike in the planner.
    const auto covered = editor.suitAudioAsset(music);
    ASSERT_TRUE(covered);
    EXPECT_EQ(number(covered->duration()), "6");
    EXPECT_FALSE(editor.suitAudioAsset(QString()));
}

} // namespace
