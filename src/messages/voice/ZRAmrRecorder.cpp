/*
 * Drives one transcoder through a cycle kept in two flags: recordWithURL() sets recording_, stop()
 * trades it for finishing_, and finished() clears both once the transcoder reports. While either
 * flag is set a new start is refused, because the temporary WAV and the AMR path belong to the
 * take in hand. finished() then copies the WAV, decodes the AMR to measure it, and emits either
 * didRecordWithFile or recordFailed.
 */
#include "messages/voice/ZRAmrRecorder.h"

#include "messages/voice/AmrCodec.h"
#include "platform/QNTFilePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr auto kClipName = "rec";

} // namespace

ZRAmrRecorder::ZRAmrRecorder(FrostelAudioRecordAndTransCoding::MicrophoneSource microphones, QObject* parent)
    : QObject(parent), transcoder_(std::move(microphones)) {
    // Without a shared QNTFilePath the path stays empty, and recordWithURL() refuses to start.
    if (QNTFilePath::hasSharedInstance()) {
        const QString folder = QNTFilePath::sharedInstance().tmpPath() + "/records";
        QDir().mkpath(folder);
        tempRecordFile_ = folder + "/rec.wav";
    }
    connect(&transcoder_, &FrostelAudioRecordAndTransCoding::wavToAmrComplete, this,
            [this](const QString&, bool complete) { finished(complete); });
}

ZRAmrRecorder::~ZRAmrRecorder() {
    if (recording_)
        transcoder_.cancelRecord();
}

bool ZRAmrRecorder::recordWithURL(const QString& amrPath) {
    if (recording_ || finishing_ || amrPath.isEmpty() || tempRecordFile_.isEmpty())
        return false;
    currentRecordFile_ = amrPath;
    QFile::remove(amrPath + ".wav");
    if (!transcoder_.beginRecordToFiles(kClipName, tempRecordFile_, amrPath))
        return false;
    recording_ = true;
    levelTimer_.startRepeating(kLevelInterval, [this] { emit didPickSpeakPower(transcoder_.level()); });
    emit didPickSpeakPower(transcoder_.level());
    return true;
}

void ZRAmrRecorder::stop() {
    if (!recording_)
        return;
    recording_ = false;
    finishing_ = true;
    levelTimer_.invalidate();
    transcoder_.endRecord();
}

void ZRAmrRecorder::finished(bool complete) {
    if (!recording_ && !finishing_)
        return; // a start that failed
    // Both flags go, so a report that comes before stop() also ends the take.
    finishing_ = false;
    recording_ = false;
    levelTimer_.invalidate();
    const QString copy = currentRecordFile_ + ".wav";
    // QFile::copy does not overwrite, so an older copy has to go first.
    QFile::remove(copy);
    if (!complete || !QFile::copy(tempRecordFile_, copy)) {
        emit recordFailed();
        return;
    }
    QFile amr(currentRecordFile_);
    const auto samples = amr.open(QIODevice::ReadOnly) ? amr::decode(amr.readAll()) : std::nullopt;
    if (!samples) {
        emit recordFailed();
        return;
    }
    // 150 frames of 20 ms give 3000 / 1000.0 = 3.0 seconds.
    const auto frames = qint64(samples->size()) / amr::kFrameSamples;
    emit didRecordWithFile({.fileUrl = currentRecordFile_,
                            .duration = double(frames * amr::kFrameDuration.count()) / 1000.0,
                            .fileSize = quint64(QFileInfo(currentRecordFile_).size())});
}
