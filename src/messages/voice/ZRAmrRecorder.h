#pragma once

#include "messages/voice/FrostelAudioRecordAndTransCoding.h"
#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QString>

#include <chrono>

/// A finished recording: the AMR file, its length and its size.
struct ZRAmrFileInfo {
    QString fileUrl;
    double duration = 0; ///< seconds, 20 ms for each AMR frame
    quint64 fileSize = 0;
};
Q_DECLARE_METATYPE(ZRAmrFileInfo)

/// A recorder on its own, for hosts that want an AMR file and nothing else: it records the microphone into a
/// temporary WAV file ("records/rec.wav" in the temporary folder) and the AMR file asked for at once, reports the
/// speaking level every 10 ms while it records and, once the files are whole, leaves a copy of the WAV beside the
/// AMR file ("<file>.wav") and describes the AMR file. The chat screens record through their input box instead.
class ZRAmrRecorder : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kLevelInterval{10};

    explicit ZRAmrRecorder(FrostelAudioRecordAndTransCoding::MicrophoneSource microphones, QObject* parent = nullptr);
    ~ZRAmrRecorder() override;

    /// Records into the AMR file at `amrPath`, replacing the file and its ".wav" copy; ignored while recording.
    /// False when it did not start (no microphone, no path, or already recording).
    bool recordWithURL(const QString& amrPath);
    /// Ends the recording; didRecordWithFile follows once the files are whole, or recordFailed.
    void stop();

    bool isRecording() const { return recording_; }
    QString tempRecordFile() const { return tempRecordFile_; }
    QString currentRecordFile() const { return currentRecordFile_; }

signals:
    /// The loudest sound of the last moment, from 0 to 1.
    void didPickSpeakPower(float level);
    void didRecordWithFile(const ZRAmrFileInfo& info);
    /// The recording could not be written: no file is described.
    void recordFailed();

private:
    void finished(bool complete);

    FrostelAudioRecordAndTransCoding transcoder_;
    ZRLiveTimer levelTimer_;
    QString tempRecordFile_;
    QString currentRecordFile_;
    bool recording_ = false;
    /// Stopped, waiting for the worker to finish the files.
    bool finishing_ = false;
};
