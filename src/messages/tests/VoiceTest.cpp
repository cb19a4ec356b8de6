/*
 * Checks the voice path from generated tones to AMR files and on to playback. The codec test
 * drives the encoder and decoder directly, while the fixture tests speak tones into the chat box
 * or into a recorder and then read the files and signals that come out. A test chooses what the
 * chat box hears by setting the fixture's sound before the touch begins. Encoding ends some time
 * after a recording stops, so files are read only once a completion signal has been awaited.
 */
#include "messages/delivery/PrivateMessageWriter.h"
#include "messages/room_chat/ChatConversation.h"
#include "messages/tests/MessagesFixture.h"
#include "messages/tests/SpokenSound.h"
#include "messages/voice/AmrCodec.h"
#include "messages/voice/FrostelPublicMethod.h"
#include "messages/voice/ZRAmrRecorder.h"
#include "platform/Files.h"
#include "platform/media/Camera.h"
#include "platform/media/Speaker.h"

#include <QFile>
#include <QSignalSpy>

#include <cmath>

namespace {

// A frame covers 20 ms, which is 160 samples at 8 kHz. Three seconds are 24000 samples, and 24000
// / 160 = 150 frames with nothing left over, so decoding must give exactly 24000 samples back.
TEST(AmrCodec, ThreeSecondsMakeOneHundredFiftyFramesOfTwelvePointTwoAndDecodeBack) {
    amr::Encoder encoder;
    encoder.push(tone(3));
    const QByteArray file = encoder.finish();
    EXPECT_TRUE(file.startsWith("#!AMR\n"));
    EXPECT_EQ(encoder.frames(), 150);
    // The file header takes 6 bytes and each frame 32, one for its type and 31 for speech: 6 + 150
    // * 32 = 4806.
    EXPECT_EQ(file.size(), 6 + 150 * 32);
    // Every frame is of the 12.2 kbit/s mode.
    EXPECT_EQ((static_cast<unsigned char>(file.at(6)) >> 3) & 0x0f, 7);
    const auto samples = amr::decode(file);
    ASSERT_TRUE(samples);
    EXPECT_EQ(samples->size(), 24000U);
    EXPECT_FALSE(amr::decode("RIFF not an amr file"));
    // A partial last frame is padded, not dropped.
    amr::Encoder short_;
    // 0.01 s is 80 samples, half a frame. The count is read after finish(), because the frame is
    // still incomplete when push() returns.
    short_.push(tone(0.01));
    short_.finish();
    EXPECT_EQ(short_.frames(), 1);
}

class VoiceTest : public MessagesFixture {
protected:
    VoiceTest() {
        signInAs("1");
        platform.permissions.setStatus(Permissions::Kind::Microphone, Permissions::Status::Granted);
    }

    // Read by the microphone factory when a recording asks for its microphone, so it has to be set
    // before the touch begins, as hold() does.
    std::vector<std::int16_t> nextSound;
    ChatConversation conversation{ChatConversation::Options{.voiceAllowed = true,
                                                            .microphones = [this]() -> std::unique_ptr<Microphone> {
                                                                return std::make_unique<SpokenMicrophone>(nextSound);
                                                            },
                                                            .speakers = [this]() -> std::unique_ptr<Speaker> {
                                                                auto speaker = std::make_unique<ClockedSpeaker>();
                                                                // The caller owns the speaker. Only a plain pointer
                                                                // stays here, valid for as long as that owner keeps
                                                                // it.
                                                                speakers.push_back(speaker.get());
                                                                return speaker;
                                                            }}};
    std::vector<ClockedSpeaker*> speakers;

    // Plays one press on the record button and returns the accepted clip's name, or an empty
    // string if the box refused it. Passing false for liftInside moves the finger off the button
    // and lifts it there, which cancels the clip.
    QString hold(double seconds, bool liftInside) {
        nextSound = tone(seconds);
        ZRLiveChatBox* box = conversation.box();
        // Both spies are connected before the touch so that no early signal is missed. The wait is
        // on clipFinished, which comes for refused clips too; chatRecordFinish gets no wait of its
        // own, so it has to have been emitted by the time that wait ends.
        QSignalSpy finished(box->recordPopView(), &FrostelAudioRecordView::clipFinished);
        QSignalSpy accepted(box, &ZRLiveChatBox::chatRecordFinish);
        box->recordTouchBegan();
        box->recordTouchMoved(liftInside);
        box->recordTouchEnded(liftInside);
        EXPECT_TRUE(waitUntil([&] { return finished.count() == 1; }));
        return accepted.isEmpty() ? QString() : accepted.at(0).at(0).toString();
    }
};

TEST_F(VoiceTest, AHeldClipIsKeptAsAmrAndAShortOrCancelledOneLeavesNothing) {
    conversation.open(
        [] {
            CLUser partner;
            partner.userID = "2";
            return partner;
        }(),
        0);
    const QString name = hold(3, true);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(FrostelPublicMethod::getVideoLength(name), 3);
    const auto amrFile = files::read(FrostelPublicMethod::amrPathOf(name));
    ASSERT_TRUE(amrFile);
    EXPECT_EQ(amrFile->size(), 6 + 150 * 32);
    // Without an upload service the clip stays in the conversation, marked failed, with its length.
    ASSERT_TRUE(waitUntil([&] { return conversation.messages()->rowCount() == 2; }));
    // A reference into the list, read again after playVoice() below, so nothing in between may add
    // or remove rows.
    const auto& row = conversation.messages()->at(1).message;
    EXPECT_EQ(row.messageType(), CLMessage::Voice);
    EXPECT_EQ(row.voiceSeconds, 3U);
    EXPECT_EQ(row.sendState, CLMessage::Failed);

    // Listening reads the conversation, and one's own clip plays from its recording.
    CLMessage arrived;
    arrived.ownerTyper = CLMessage::Received;
    arrived.setText("听到了吗");
    // Written straight to the store, which leaves exactly one unread message for playVoice() to
    // clear.
    ASSERT_TRUE(roomStore().insertLiveChatFMDBData(arrived, "1", "2"));
    ASSERT_EQ(roomStore().unreadCountOfLoginUserID("1", "2"), 1);
    QSignalSpy unread(&messages->writer(), &PrivateMessageWriter::unreadChanged);
    conversation.playVoice(1);
    EXPECT_EQ(roomStore().unreadCountOfLoginUserID("1", "2"), 0);
    EXPECT_EQ(unread.count(), 1);
    // The player knows a conversation's clip by its message id written as text.
    EXPECT_EQ(conversation.player()->playing(), QString::number(row.msgID));
    conversation.player()->stop();

    advance(std::chrono::seconds(1));
    // The two refusals differ: 0.4 s is too short although the finger lifts inside, while 2 s is
    // long enough but lifted outside.
    EXPECT_TRUE(hold(0.4, true).isEmpty());
    EXPECT_TRUE(conversation.box()->recordPopView()->tooShort());
    EXPECT_TRUE(hold(2, false).isEmpty());
    // Only the accepted clip's two files are left.
    EXPECT_EQ(QDir(QFileInfo(FrostelPublicMethod::wavPathOf(name)).path()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(conversation.messages()->rowCount(), 2);

    // With the microphone refused nothing records.
    platform.permissions.setStatus(Permissions::Kind::Microphone, Permissions::Status::Denied);
    conversation.box()->recordTouchBegan();
    EXPECT_FALSE(conversation.box()->talking());
    EXPECT_FALSE(conversation.box()->recordPopView()->isRecording());
}

TEST_F(VoiceTest, TheLevelComesFromTheSoundAndAClipPlaysToItsEndOnItsOwnFile) {
    EXPECT_EQ(FrostelAudioRecordView::levelPictureOf(0), "RecordingSignal001");
    EXPECT_EQ(FrostelAudioRecordView::levelPictureOf(0.1f), "RecordingSignal003");
    EXPECT_EQ(FrostelAudioRecordView::levelPictureOf(0.9f), "RecordingSignal008");
    FrostelAudioRecordAndTransCoding recorder([] { return std::make_unique<SpokenMicrophone>(tone(0.5, 16000)); });
    ASSERT_TRUE(recorder.beginRecordByFileName("20260101120000000"));
    // The tone peaks at 16000 of a full scale of 32768, about 0.488. No time is advanced after the
    // start, so the recorder must already have measured sound when beginRecordByFileName()
    // returns.
    EXPECT_NEAR(recorder.level(), 16000.0 / 32768, 0.02);
    QSignalSpy done(&recorder, &FrostelAudioRecordAndTransCoding::wavToAmrComplete);
    recorder.endRecord();
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
    const QString amrA = FrostelPublicMethod::amrPathOf("20260101120000000");

    amr::Encoder other;
    other.push(tone(0.3, 3000));
    const QString amrB = FrostelPublicMethod::getPathByFileName("other", "amr");
    ASSERT_TRUE(files::write(amrB, other.finish()));
    // Each clip decodes into a file of its own.
    EXPECT_NE(ZRAmrPlayer::ConvertAmrToWav(amrA), ZRAmrPlayer::ConvertAmrToWav(amrB));

    ZRAmrPlayer& player = *conversation.player();
    QSignalSpy finished(&player, &ZRAmrPlayer::finished);
    // The second play() replaces the first with no stop() between them. The first finished signal
    // must then name "b", which also shows that the replaced clip never reported an end.
    player.play("a", amrA);
    player.play("b", amrB);
    EXPECT_EQ(player.playing(), "b");
    ASSERT_TRUE(waitUntil([&] {
        // Playback follows the test's clock, so each poll moves it by one progress interval until
        // the 0.3 s clip runs out.
        advance(ZRAmrPlayer::kProgressInterval);
        return finished.count() == 1;
    }));
    EXPECT_EQ(finished.at(0).at(0).toString(), "b");
    EXPECT_TRUE(player.playing().isEmpty());
}

TEST_F(VoiceTest, TheStandAloneRecorderDescribesItsAmrFileAndKeepsTheWavBesideIt) {
    std::unique_ptr<Microphone> next;
    // The factory gives away whatever next holds. It is null for the first start, which therefore
    // fails, and is filled once for the recording that follows.
    ZRAmrRecorder recorder([&] { return std::move(next); });
    const QString amrPath = FrostelPublicMethod::getPathByFileName("standalone", "amr");
    EXPECT_FALSE(recorder.recordWithURL(amrPath)) << "no microphone";

    next = std::make_unique<SpokenMicrophone>(tone(5, 16000));
    QSignalSpy levels(&recorder, &ZRAmrRecorder::didPickSpeakPower);
    QSignalSpy recorded(&recorder, &ZRAmrRecorder::didRecordWithFile);
    ASSERT_TRUE(recorder.recordWithURL(amrPath));
    EXPECT_FALSE(recorder.recordWithURL(amrPath)) << "a second start while recording is ignored";
    advance(ZRAmrRecorder::kLevelInterval * 3);
    ASSERT_GE(levels.count(), 3);
    EXPECT_NEAR(levels.last().at(0).toFloat(), 16000.0 / 32768, 0.02);
    recorder.stop();
    ASSERT_TRUE(waitUntil([&] { return recorded.count() == 1; }));
    const auto info = recorded.at(0).at(0).value<ZRAmrFileInfo>();
    EXPECT_EQ(info.fileUrl, amrPath);
    // 5 s / 20 ms = 250 frames, so the file is 6 + 250 * 32 = 8006 bytes, and the WAV holds 5 *
    // 8000 = 40000 samples.
    EXPECT_DOUBLE_EQ(info.duration, 5.0); // 250 frames of 20 ms
    EXPECT_EQ(info.fileSize, 6U + 250 * 32);
    // The ending is added to the whole AMR path and does not replace the one it has.
    const auto wav = files::read(amrPath + ".wav");
    ASSERT_TRUE(wav);
    const auto sound = amr::readWav(*wav);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->samples.size(), 40000U);
    EXPECT_FALSE(recorder.isRecording());
    // Counted after the stop, so a timer still running would show up as extra levels over the next
    // three intervals.
    const int levelsAtEnd = int(levels.count());
    advance(ZRAmrRecorder::kLevelInterval * 3);
    EXPECT_EQ(levels.count(), levelsAtEnd) << "the level stops with the recording";
}

} // namespace
