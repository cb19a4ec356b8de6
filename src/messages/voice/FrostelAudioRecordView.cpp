/*
 * Drives the recording overlay from press to lift on top of a recorder that does the sound work.
 * Starting names a clip by the current time and polls its level on a repeating timer. Lifting
 * measures the clip, then cancels it or lets the recorder finish its files. These endings and a
 * plain cancel meet in recordComplete, which resets the look, reports the outcome and hides the
 * overlay after a delay.
 */
#include "messages/voice/FrostelAudioRecordView.h"

#include "messages/voice/FrostelPublicMethod.h"
#include "platform/Clock.h"

#include <array>

FrostelAudioRecordView::FrostelAudioRecordView(FrostelAudioRecordAndTransCoding::MicrophoneSource microphones,
                                               QObject* parent)
    : QObject(parent), recorder_(std::move(microphones)) {
    connect(&recorder_, &FrostelAudioRecordAndTransCoding::wavToAmrComplete, this,
            &FrostelAudioRecordView::clipFinished);
}

QString FrostelAudioRecordView::levelPictureOf(float level) {
    static constexpr std::array<float, 7> kSteps{0.0f, 0.06f, 0.13f, 0.20f, 0.27f, 0.34f, 0.41f};
    int picture = 8;
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        // The steps are inclusive upper bounds: 0 gives picture 1, 0.1 gives "RecordingSignal003",
        // and a level above 0.41 keeps 8.
        if (level <= kSteps[i]) {
            picture = int(i) + 1;
            break;
        }
    }
    return QStringLiteral("RecordingSignal%1").arg(picture, 3, 10, QChar('0'));
}

QString FrostelAudioRecordView::levelPicture() const {
    return levelPictureOf(level_);
}

int FrostelAudioRecordView::seconds() const {
    return FrostelPublicMethod::secondsOf(recorder_.samples());
}

void FrostelAudioRecordView::beginToRecordAudio() {
    if (recording_)
        cancelRecord();
    // An earlier clip may have left this timer running, and it would hide the new overlay. It
    // comes after cancelRecord(), which arms it too.
    removeTimer_.invalidate();
    recording_ = true;
    shown_ = true;
    clipName_ = FrostelPublicMethod::getCurrentTimeString(Clock::sharedInstance().now());
    // A microphone that would not start leaves a clip of no length, which the lift refuses as too short.
    recorder_.beginRecordByFileName(clipName_);
    levelTimer_.startRepeating(kLevelInterval, [this] {
        level_ = recorder_.level();
        emit levelChanged();
    });
    emit changed();
}

void FrostelAudioRecordView::showRecordView() {
    if (!cancelLook_)
        return;
    cancelLook_ = false;
    emit changed();
}

void FrostelAudioRecordView::showCancelView() {
    if (cancelLook_ || isTooLong_)
        return;
    cancelLook_ = true;
    emit changed();
}

void FrostelAudioRecordView::endRecord() {
    if (!recording_)
        return;
    recording_ = false;
    levelTimer_.invalidate();
    // Read before the recorder lets go of the clip, since samples() is 0 afterwards. Rounding sets
    // the limits: 3999 samples give 0 and are too short, 4000 give 1, and 484000 (60.5 s) give 61
    // and are too long.
    const int length = FrostelPublicMethod::secondsOf(recorder_.samples());
    const QString name = std::exchange(clipName_, {});
    if (length <= 0) {
        recorder_.cancelRecord();
        tooShort_ = true;
        hint_ = kTooShortHint;
        shortTimer_.startOnce(kShortNoticeTime, [this] {
            tooShort_ = false;
            hint_ = kHint;
            emit changed();
        });
        recordComplete({});
        return;
    }
    if (length > kLongestSeconds) {
        recorder_.cancelRecord();
        // Stays set until the remove timer clears it, so the overlay can show it meanwhile.
        isTooLong_ = true;
        recordComplete({});
        return;
    }
    isTooLong_ = false;
    recorder_.endRecord();
    recordComplete(name);
}

void FrostelAudioRecordView::cancelRecord() {
    if (!recording_)
        return;
    recording_ = false;
    levelTimer_.invalidate();
    clipName_.clear();
    recorder_.cancelRecord();
    recordComplete({});
}

void FrostelAudioRecordView::recordComplete(const QString& accepted) {
    cancelLook_ = false;
    level_ = 0;
    emit changed();
    emit recordingComplete(accepted);
    removeTimer_.startOnce(kRemoveDelay, [this] {
        shown_ = false;
        isTooLong_ = false;
        emit changed();
    });
}
